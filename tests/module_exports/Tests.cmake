# The built Linux module's dynamic symbol table holds the three VST3 entry points and nothing else of
# its own. It reads the built module, so it runs with the host tests.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT KESTA_SANITIZE)
    add_test(NAME kesta_module_exports
             COMMAND "${CMAKE_CURRENT_LIST_DIR}/module-exports-test" "${CMAKE_NM}" "$<TARGET_FILE:kesta_core_VST3>")
    set_tests_properties(kesta_module_exports PROPERTIES LABELS host TIMEOUT 60)
endif()
