# The resizable wrapper against the framework built with its debug assertions on: the release and
# sanitizer builds compile them out, yet the framework asserts on transforms of a host-side editor
# that it does not expect. JUCE_LOG_ASSERTIONS hands every assertion to the current logger, where
# the test collects them. The wrapper and the framework are compiled once more for this program,
# only in the plain builds.
if(NOT KESTA_SANITIZE)
    file(GLOB debugRescaleSources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/ui/rescale/*.cpp")
    list(APPEND debugRescaleSources "${CMAKE_SOURCE_DIR}/ui/style/ToolkitClock.cpp")
    set_source_files_properties(${debugRescaleSources} PROPERTIES COMPILE_OPTIONS "${KESTA_WARNINGS}")

    add_library(kesta_debug_rescale STATIC ${debugRescaleSources})
    _juce_initialise_target(kesta_debug_rescale VERSION ${PROJECT_VERSION})
    target_include_directories(kesta_debug_rescale PUBLIC "${CMAKE_SOURCE_DIR}")
    # Unoptimised, as a debug build is: the test looks at assertions, not speed, and the framework
    # compiles in a third of the time.
    target_link_libraries(kesta_debug_rescale PRIVATE juce::juce_audio_processors)
    target_compile_options(kesta_debug_rescale PUBLIC -O0)
    target_compile_definitions(kesta_debug_rescale PUBLIC
        JUCE_FORCE_DEBUG=1 JUCE_LOG_ASSERTIONS=1 ${KESTA_STANDALONE_FRAMEWORK_DEFINITIONS})

    kesta_add_tests(kesta_ui_debug_tests LABELS unit LINK kesta_debug_rescale SOURCES "ui_debug/*/*.cpp")
endif()
