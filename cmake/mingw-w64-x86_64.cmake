# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (posix threads, for std::thread).
# NVX_WINDOWS_PREFIX names the static prefix with the codecs and GoogleTest built for Windows.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(NVX_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${NVX_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${NVX_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${NVX_MINGW_TRIPLE}-windres)
set(CMAKE_ASM_NASM_COMPILER nasm)

# Only Windows libraries and packages; programs (nasm, juceaide) come from the build host.
set(CMAKE_FIND_ROOT_PATH /usr/${NVX_MINGW_TRIPLE})
if(NVX_WINDOWS_PREFIX)
    list(PREPEND CMAKE_FIND_ROOT_PATH ${NVX_WINDOWS_PREFIX})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Static runtime: the binaries then import nothing but Windows system DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# ctest and GoogleTest discovery run the test programs through wine, in one
# wine prefix kept inside the build folder.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh ${CMAKE_BINARY_DIR}/wine)
