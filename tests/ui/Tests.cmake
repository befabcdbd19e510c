# Toolkit tests that need a real window (keyboard focus, key dispatch, call-out boxes, a host window
# that follows the editor's size): run under Xvfb with a small window manager.
kesta_add_tests(kesta_ui_window_tests LABELS gui GUI SOURCES "ui/window/*.cpp")
