# Windows cross build: the libraries the framework and the platform layer need beyond its own
# modules. Debian's JUCE uses the system image and compression libraries, which exist only for
# Linux: libpng and libjpeg-turbo are built once as static mingw libraries by
# tools/windows/build-image-libs (skipped when up to date), zlib comes from libz-mingw-w64-dev.
set(KESTA_WINDOWS_DEPS "${CMAKE_BINARY_DIR}/deps" CACHE PATH "Folder of the mingw image libraries")

execute_process(COMMAND "${CMAKE_SOURCE_DIR}/tools/windows/build-image-libs" "${KESTA_WINDOWS_DEPS}"
                RESULT_VARIABLE kestaImageLibsResult)
if(NOT kestaImageLibsResult EQUAL 0)
    message(FATAL_ERROR "Building the mingw image libraries failed (tools/windows/build-image-libs)")
endif()

# The static archive, not the DLL's import library: the module must need no runtime DLLs.
find_library(KESTA_MINGW_ZLIB NAMES libz.a REQUIRED)

# Every target of the Windows build compiles some of the framework (the module, the hosts), so the
# libraries are set for the whole project. The wrapper folder comes first: its jpeglib.h declares
# boolean where the framework expects it, then includes the real header.
include_directories(SYSTEM
    "${KESTA_WINDOWS_DEPS}/jpeg-wrapper"
    "${KESTA_WINDOWS_DEPS}/prefix/include")
link_libraries(
    "${KESTA_WINDOWS_DEPS}/prefix/lib/libpng.a"
    "${KESTA_WINDOWS_DEPS}/prefix/lib/libjpeg.a"
    "${KESTA_MINGW_ZLIB}"
    shell32
    user32)
