# Bounded fuzz loops over the preset loader and the parameter-state checks; the test command runs
# them in the address and undefined-behaviour sanitizer build.
kesta_add_tests(kesta_presets_fuzz_tests LABELS sanitize SOURCES "presets/fuzz/*.cpp")
