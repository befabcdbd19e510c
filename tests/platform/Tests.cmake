# The platform layer's Linux side. The Windows side (windows/) is built by the Windows configuration
# and run under Wine by tools/windows/test-under-wine.
kesta_add_tests(kesta_platform_tests LABELS unit SOURCES "platform/linux/*.cpp")
