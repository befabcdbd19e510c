# The framework files that configure copies and patches into the build folder, and the copies
# themselves, are configure dependencies. A throwaway project over a private modules folder, only
# ever configured; a test of the build scripts, so only in the plain Linux build.
if(NOT KESTA_SANITIZE AND NOT CMAKE_CROSSCOMPILING)
    add_test(NAME kesta_framework_copies
             COMMAND "${CMAKE_CURRENT_LIST_DIR}/framework-copies-test"
                     "${CMAKE_SOURCE_DIR}" "${JUCE_MODULES_DIR}" "${CMAKE_COMMAND}" "${CMAKE_CXX_COMPILER}")
    set_tests_properties(kesta_framework_copies PROPERTIES LABELS unit TIMEOUT 300)
endif()
