# Real-window tests of the knob's inline value entry, the preset browser and the slot menu in
# call-out boxes: run under Xvfb with a window manager (label gui; also run in the address-sanitizer
# build, where a use-after-free in these paths aborts the test).
kesta_add_tests(kesta_widget_window_tests LABELS gui GUI SOURCES "ui2/window/*.cpp")
