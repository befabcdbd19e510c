# Mends of faults inside the framework that our code cannot reach. Each is one patch file in
# cmake/framework-patches that names the fault, the framework file it fits ("File:", below the modules
# folder) and that file's SHA-256 as Debian ships it. Configure applies it to a copy in the build tree,
# so the system's framework stays untouched, and stops when the file is not the one the patch was made
# for. Included by plugin/CMakeLists.txt right after the module's targets are made.

set(KESTA_PATCHED_FRAMEWORK_DIR "${CMAKE_BINARY_DIR}/patched-juce")
find_program(KESTA_PATCH_PROGRAM patch REQUIRED)

# Writes the patched copy of the file that cmake/framework-patches/NAME fits to the same path below
# KESTA_PATCHED_FRAMEWORK_DIR.
function(kesta_apply_framework_patch name)
    set(patch "${CMAKE_SOURCE_DIR}/cmake/framework-patches/${name}")
    file(STRINGS "${patch}" fileLine REGEX "^File: " LIMIT_COUNT 1)
    file(STRINGS "${patch}" checksumLine REGEX "^SHA-256: " LIMIT_COUNT 1)
    string(REGEX REPLACE "^File: " "" relative "${fileLine}")
    string(REGEX REPLACE "^SHA-256: " "" expected "${checksumLine}")
    if(relative STREQUAL "" OR expected STREQUAL "")
        message(FATAL_ERROR "${patch} names no framework file (\"File:\") or no checksum (\"SHA-256:\").")
    endif()

    set(original "${JUCE_MODULES_DIR}/${relative}")
    if(NOT EXISTS "${original}")
        message(FATAL_ERROR "Cannot mend the framework with ${name}: ${original} does not exist.")
    endif()
    file(SHA256 "${original}" actual)
    if(NOT actual STREQUAL expected)
        message(FATAL_ERROR
            "Cannot mend the framework with ${name}: ${original} is not the file the patch was made for "
            "(its SHA-256 is ${actual}, the patch fits ${expected}). The framework has changed: check "
            "whether it still has the fault the patch names, then remake the patch or drop it.")
    endif()

    # The framework's files have CRLF line endings, the patches LF ones.
    file(READ "${original}" text)
    string(REPLACE "\r\n" "\n" text "${text}")
    set(work "${CMAKE_BINARY_DIR}/framework-patch-work/${relative}")
    file(WRITE "${work}.orig" "${text}")
    execute_process(
        COMMAND "${KESTA_PATCH_PROGRAM}" --quiet --fuzz=0 --reject-file=- --output "${work}" "${work}.orig" "${patch}"
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "Cannot mend the framework: ${name} does not apply to ${original}:\n${output}")
    endif()

    # Copied only when different, so that a reconfigure does not rebuild what includes it.
    set(patched "${KESTA_PATCHED_FRAMEWORK_DIR}/${relative}")
    get_filename_component(patchedFolder "${patched}" DIRECTORY)
    file(MAKE_DIRECTORY "${patchedFolder}")
    file(COPY_FILE "${work}" "${patched}" ONLY_IF_DIFFERENT)
    # The patched copy too: a removed one is made again at the next build.
    set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
        "${original}" "${patch}" "${patched}")
endfunction()

# Compiles TARGET with a copy of one of the framework's module files (MODULE_FILE, such as
# "juce_gui_basics/juce_gui_basics.cpp") beside the patched files it includes by relative path, in
# place of the framework's own: a quoted include looks beside the including file first, so it finds
# the patched files, and everything else it includes still comes from the framework's folders. The
# framework's file is left out of every target of the calling folder.
function(kesta_compile_with_patched_files target moduleFile)
    set(original "${JUCE_MODULES_DIR}/${moduleFile}")
    set(copy "${KESTA_PATCHED_FRAMEWORK_DIR}/${moduleFile}")
    get_filename_component(copyFolder "${copy}" DIRECTORY)
    file(MAKE_DIRECTORY "${copyFolder}")
    file(COPY_FILE "${original}" "${copy}" ONLY_IF_DIFFERENT)
    # Made only here, at configure time: a framework update or a removed copy must bring configure back
    # before the build compiles a stale copy, or none.
    set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${original}" "${copy}")

    set(lookIn)
    foreach(file IN ITEMS "${moduleFile}" ${ARGN})
        get_filename_component(folder "${JUCE_MODULES_DIR}/${file}" DIRECTORY)
        list(APPEND lookIn "-iquote${folder}")
    endforeach()
    # The compiler's record of what the copy includes names the framework's file until a patched one
    # first exists beside it: the patched files are dependencies of their own.
    set(patchedFiles)
    foreach(file IN LISTS ARGN)
        list(APPEND patchedFiles "${KESTA_PATCHED_FRAMEWORK_DIR}/${file}")
    endforeach()

    set_source_files_properties("${original}" PROPERTIES HEADER_FILE_ONLY ON)
    target_sources(${target} PRIVATE "${copy}")
    set_source_files_properties("${copy}" PROPERTIES
        SKIP_PRECOMPILE_HEADERS ON SKIP_UNITY_BUILD_INCLUSION ON COMPILE_OPTIONS "-w;${lookIn}"
        OBJECT_DEPENDS "${patchedFiles}")
endfunction()

# Every block, the VST3 wrapper's input channel mapping (Linux and Windows). The wrapper includes the
# header by its module path, so the patched folder ahead of the framework's on its include path is enough.
kesta_apply_framework_patch(vst3-channel-mapping-copy.patch)
target_include_directories(kesta_core_VST3 BEFORE PRIVATE "${KESTA_PATCHED_FRAMEWORK_DIR}")

# The Linux-only faults: editors left dead when another closes, mouse events of one editor given to
# another, X errors of the module's connection handed to the host.
if(NOT WIN32)
    kesta_apply_framework_patch(vst3-editor-run-loop.patch)
    kesta_compile_with_patched_files(kesta_core_VST3 juce_audio_plugin_client/juce_audio_plugin_client_VST3.cpp
        juce_audio_plugin_client/VST3/juce_VST3_Wrapper.cpp)
    kesta_apply_framework_patch(linux-embedded-window-input.patch)
    kesta_apply_framework_patch(x11-error-handler.patch)
    kesta_compile_with_patched_files(kesta_core juce_gui_basics/juce_gui_basics.cpp
        juce_gui_basics/native/juce_linux_Windowing.cpp juce_gui_basics/native/x11/juce_linux_XWindowSystem.cpp)
endif()
