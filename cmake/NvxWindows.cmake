# Windows build (cross-compiled with cmake/mingw-w64-x86_64.cmake): the codecs
# come from the static prefix that scripts/build-windows.sh makes.
# NO_CACHE: a rebuilt prefix has a new folder, and old paths must not stick.
find_path(NVX_CODEC_INCLUDE_DIR jpeglib.h REQUIRED NO_CACHE)
add_library(nvx_codecs INTERFACE)
foreach(lib jpeg png16 FLAC vorbisfile vorbisenc vorbis ogg z)
    find_library(NVX_LIB_${lib} NAMES lib${lib}.a REQUIRED NO_CACHE)
    target_link_libraries(nvx_codecs INTERFACE ${NVX_LIB_${lib}})
endforeach()
target_include_directories(nvx_codecs SYSTEM INTERFACE ${NVX_CODEC_INCLUDE_DIR})
target_compile_definitions(nvx_codecs INTERFACE FLAC__NO_DLL)

# M_PI and friends, which glibc declares by default and MinGW only on request.
add_compile_definitions(_USE_MATH_DEFINES)
