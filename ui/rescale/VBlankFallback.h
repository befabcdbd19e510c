// Keeps a window painting where the display reports no vertical blanks: the framework's Windows windows
// carry out repaint requests only on a vertical blank, so without them a window keeps its first paint.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace sarnRescale
{
// Watches the vertical blanks of the window that holds the given component. While none has come for a
// few frames (under Wine none ever does), it has the window perform its pending repaints itself, once a
// frame; while they come it only looks at their time a few times a second.
class VBlankFallback : private juce::Timer
{
public:
    explicit VBlankFallback (juce::Component& componentInWindow);
    ~VBlankFallback() override;

private:
    void timerCallback() override;

    juce::Component& component;
    juce::uint32 lastVBlankMs;
    juce::VBlankAttachment vBlankAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VBlankFallback)
};
} // namespace sarnRescale
