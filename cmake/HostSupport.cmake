# kesta_host_support: the framework with its VST3 hosting, for programs that load the built module
# the way a host does (the smoke host and the host tests). Kept apart from kesta_core: a host must not
# link the plug-in's own code.
# Its programs are hosts for checks, whose own work is small (the module does the audio and the
# drawing): the framework is compiled for them without optimisation, in half the time. (With mingw
# unoptimised objects are four times larger, and archiving and linking them take minutes: -O1 there.)
add_library(kesta_host_support STATIC)
_juce_initialise_target(kesta_host_support VERSION ${PROJECT_VERSION})
target_link_libraries(kesta_host_support PRIVATE juce::juce_audio_processors)
target_compile_options(kesta_host_support PUBLIC $<IF:$<BOOL:${MINGW}>,-O1,-O0>)
target_compile_definitions(kesta_host_support PUBLIC JUCE_PLUGINHOST_VST3=1 ${KESTA_STANDALONE_FRAMEWORK_DEFINITIONS})

# A program of ours on this library: its own files take our warnings.
function(kesta_link_host_support target)
    target_link_libraries(${target} PRIVATE kesta_host_support)
    target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:kesta_host_support,INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:kesta_host_support,COMPILE_DEFINITIONS>)
    target_compile_options(${target} PRIVATE ${KESTA_WARNINGS})
endfunction()
