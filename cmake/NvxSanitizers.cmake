# Checking builds, each made by scripts/test.sh in a build folder of its own:
#   NVX_SANITIZE  AddressSanitizer and UndefinedBehaviorSanitizer over all code, JUCE's included
#                 (GCC); any report ends the program with an error, so the test fails.
#   NVX_TSAN      ThreadSanitizer over all code, for the thread-race test program.
#   NVX_FUZZ      libFuzzer targets with AddressSanitizer and UndefinedBehaviorSanitizer (clang).
option(NVX_SANITIZE "Build everything with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(NVX_TSAN "Build everything with ThreadSanitizer, with the thread-race test" OFF)
option(NVX_FUZZ "Build the libFuzzer targets (clang)" OFF)

if((NVX_SANITIZE AND NVX_TSAN) OR (NVX_FUZZ AND NVX_TSAN))
    message(FATAL_ERROR "ThreadSanitizer cannot be combined with AddressSanitizer: use a build folder of its own")
endif()

if(NVX_SANITIZE OR NVX_FUZZ)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g1)
    add_link_options(-fsanitize=address,undefined)
endif()
if(NVX_TSAN)
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer -g1)
    add_link_options(-fsanitize=thread)
endif()
if(NVX_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "NVX_FUZZ needs clang (libFuzzer): configure with -DCMAKE_CXX_COMPILER=clang++")
    endif()
    # Coverage for the fuzzer everywhere; the targets themselves link libFuzzer's main.
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
