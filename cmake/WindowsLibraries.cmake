# Windows cross build: the libraries the framework and the platform layer need beyond its own
# modules. Debian's JUCE uses the system image and compression libraries, which exist only for
# Linux: libpng and libjpeg-turbo are built as static mingw libraries by
# tools/windows/build-image-libs, once per version of what builds them, into a folder of their own
# that it prints; zlib comes from libz-mingw-w64-dev.
set(KESTA_WINDOWS_DEPS "${CMAKE_BINARY_DIR}/deps" CACHE PATH "Folder of the mingw image library sets")

execute_process(COMMAND "${CMAKE_SOURCE_DIR}/tools/windows/build-image-libs" "${KESTA_WINDOWS_DEPS}"
                OUTPUT_VARIABLE kestaImageLibs OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE kestaImageLibsResult)
if(NOT kestaImageLibsResult EQUAL 0 OR NOT IS_DIRECTORY "${kestaImageLibs}")
    message(FATAL_ERROR "Building the mingw image libraries failed (tools/windows/build-image-libs)")
endif()
message(STATUS "Mingw image libraries: ${kestaImageLibs}")

# The static archive, not the DLL's import library: the module must need no runtime DLLs.
find_library(KESTA_MINGW_ZLIB NAMES libz.a REQUIRED)

# Every target of the Windows build compiles some of the framework (the module, the hosts), so the
# libraries are set for the whole project. The wrapper folder comes first: its jpeglib.h declares
# boolean where the framework expects it, then includes the real header.
include_directories(SYSTEM
    "${kestaImageLibs}/jpeg-wrapper"
    "${kestaImageLibs}/prefix/include")
link_libraries(
    "${kestaImageLibs}/prefix/lib/libpng.a"
    "${kestaImageLibs}/prefix/lib/libjpeg.a"
    "${KESTA_MINGW_ZLIB}"
    shell32
    user32)
