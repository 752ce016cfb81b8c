# Windows build (cross-compiled with cmake/mingw-w64-x86_64.cmake). Debian's
# JUCE compiles against the system's codecs instead of its bundled copies; on
# Windows they come from the static prefix that scripts/build-windows.sh makes.
find_path(NVX_CODEC_INCLUDE_DIR jpeglib.h REQUIRED)
set(nvx_codec_libs)
foreach(lib jpeg png16 FLAC vorbisfile vorbisenc vorbis ogg z)
    find_library(NVX_LIB_${lib} NAMES lib${lib}.a REQUIRED)
    list(APPEND nvx_codec_libs ${NVX_LIB_${lib}})
endforeach()
target_include_directories(nvx_juce SYSTEM PRIVATE ${NVX_CODEC_INCLUDE_DIR})
target_compile_definitions(nvx_juce PRIVATE FLAC__NO_DLL)
target_link_libraries(nvx_juce PUBLIC ${nvx_codec_libs})
