# Compiles the VST3 module's wrapper against a mended copy of the framework's juce_VST3Common.h, made
# in the build tree at configure time. Included right after the module target is created.
#
# JUCE 7.0.5's wrapper copies each input bus's channel mapping, a struct holding a std::vector, on
# every block: one allocation and one free per block on the host's audio thread. Later framework
# versions take it by reference, and so does our copy. The system's framework stays untouched.
function(kesta_patch_vst3_common target)
    set(header "juce_audio_processors/format_types/juce_VST3Common.h")
    set(original "${JUCE_MODULES_DIR}/${header}")
    set(patchedRoot "${CMAKE_BINARY_DIR}/patched-juce")
    set(copying "const auto mapping = map[busIndex];")
    set(referring "const auto& mapping = map[busIndex];")

    if(NOT EXISTS "${original}")
        message(FATAL_ERROR "Cannot mend the VST3 wrapper: ${original} does not exist.")
    endif()
    file(READ "${original}" text)

    string(FIND "${text}" "${copying}" first)
    string(FIND "${text}" "${copying}" last REVERSE)
    if(first EQUAL -1 OR NOT first EQUAL last)
        message(FATAL_ERROR
            "Cannot mend the VST3 wrapper: ${original} does not contain the line "
            "'${copying}' exactly once. The framework has changed: check whether its wrapper "
            "still copies the channel mapping on every block, then update or drop ${CMAKE_CURRENT_FUNCTION_LIST_FILE}.")
    endif()

    string(REPLACE "${copying}" "${referring}" text "${text}")
    # Written only when different, so a reconfigure does not rebuild the wrapper. (CMake reads the
    # file as text, so the copy has LF line endings: compare with diff --strip-trailing-cr.)
    set(patched "${patchedRoot}/${header}")
    set(previous "")
    if(EXISTS "${patched}")
        file(READ "${patched}" previous)
    endif()
    if(NOT previous STREQUAL text)
        file(WRITE "${patched}" "${text}")
    endif()
    set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${original}")

    # The wrapper includes the header by its module path, so a folder ahead of the framework's
    # modules on this target's include path is enough.
    target_include_directories(${target} BEFORE PRIVATE "${patchedRoot}")
endfunction()

kesta_patch_vst3_common(kesta_core_VST3)
