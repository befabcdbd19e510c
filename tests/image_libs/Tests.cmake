# The Windows image-library folder shared by checkouts on two versions of tools/windows/build-image-libs,
# with a stand-in for the fetch and build. A test of the build scripts, so only in the plain Linux build.
if(NOT KESTA_SANITIZE AND NOT CMAKE_CROSSCOMPILING)
    add_test(NAME kesta_image_libs_versions
             COMMAND "${CMAKE_CURRENT_LIST_DIR}/image-libs-versions-test" "${CMAKE_SOURCE_DIR}")
    set_tests_properties(kesta_image_libs_versions PROPERTIES LABELS unit TIMEOUT 300)
endif()
