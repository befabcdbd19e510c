# The product editor: headless tests of its free parts (preset list, key map, value texts, slot
# clipboard) and of the editor built without a window; real-window tests under Xvfb (label gui, also
# run in the address-sanitizer build); and the built module's editor opened through the framework's
# VST3 hosting in a real window (label host).
kesta_add_tests(kesta_editor_tests LABELS unit SOURCES "editor/*.cpp")
kesta_add_tests(kesta_editor_window_tests LABELS gui GUI SOURCES "editor/window/*.cpp")
kesta_add_tests(kesta_host_editor_tests LABELS host HOST GUI SOURCES "host_editor/window/*.cpp")
# The hosted editor's screenshots stay in the build folder for a look after the run.
if(TARGET kesta_host_editor_tests)
    target_compile_definitions(kesta_host_editor_tests PRIVATE KESTA_TEST_ARTEFACTS_DIR="${CMAKE_BINARY_DIR}/test-artefacts")
    # The host's own X connections: Xlib's headers clash with the framework's names, so its file
    # compiles on its own.
    find_package(X11 REQUIRED)
    target_link_libraries(kesta_host_editor_tests PRIVATE X11::X11)
    set_source_files_properties("${CMAKE_CURRENT_SOURCE_DIR}/host_editor/window/HostXConnection.cpp"
        PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endif()
