// The screen and window questions of the resizable surface, behind a small seam so that its size
// rules can be exercised without a display. The default answers come from the real desktop.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace sarnRescale
{
class SurfaceEnvironment
{
public:
    virtual ~SurfaceEnvironment() = default;

    virtual bool isShowing (const juce::Component& component) const;
    // Whether the component sits in a native window.
    virtual bool hasWindow (const juce::Component& component) const;
    virtual juce::Rectangle<int> getScreenBounds (const juce::Component& component) const;
    // The user area of the display that holds the given screen rectangle; none when no display does.
    virtual std::optional<juce::Rectangle<int>> getUserAreaFor (juce::Rectangle<int> screenBounds) const;

    static SurfaceEnvironment& getDesktop();
};
} // namespace sarnRescale
