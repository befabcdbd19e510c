# The real-time host test: loads the built module and logs every allocation and mutex lock that it
# makes on the host's audio thread. It replaces the process's allocation functions, so it is a
# program of its own, exporting only those (and pthread_mutex_lock) for the loaded module to bind to.
# The sanitizers replace the same functions, and the probe is Linux-only.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND KESTA_SANITIZE STREQUAL "")
    kesta_add_tests(kesta_host_realtime_tests LABELS host HOST SOURCES "host_realtime/*.cpp")
    set(exportList "${CMAKE_CURRENT_LIST_DIR}/exported-symbols.list")
    target_link_options(kesta_host_realtime_tests PRIVATE "-Wl,--dynamic-list=${exportList}")
    set_property(TARGET kesta_host_realtime_tests APPEND PROPERTY LINK_DEPENDS "${exportList}")
    target_link_libraries(kesta_host_realtime_tests PRIVATE ${CMAKE_DL_LIBS})
endif()
