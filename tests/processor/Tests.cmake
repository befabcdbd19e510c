# The host state restore under fuzzing (address and undefined-behaviour sanitizer build) and the slot
# model under concurrent parameter changes (thread sanitizer build).
kesta_add_tests(kesta_state_fuzz_tests LABELS sanitize SOURCES "processor/fuzz/*.cpp")
kesta_add_tests(kesta_state_tsan_tests LABELS tsan SOURCES "processor/tsan/*.cpp")

# The real-time safety program replaces malloc, operator new and mutex locking for its whole process,
# so it is a program of its own, and it is left out of sanitizer builds, which replace them too.
if(NOT KESTA_SANITIZE)
    kesta_add_tests(kesta_realtime_tests LABELS unit SOURCES "processor/realtime/*.cpp")
endif()
