// The real desktop's answers to the surface's screen and window questions.
#include "ui/rescale/SurfaceEnvironment.h"

namespace sarnRescale
{
bool SurfaceEnvironment::isShowing (const juce::Component& component) const { return component.isShowing(); }

bool SurfaceEnvironment::hasWindow (const juce::Component& component) const
{
    return component.getPeer() != nullptr;
}

juce::Rectangle<int> SurfaceEnvironment::getScreenBounds (const juce::Component& component) const
{
    return component.getScreenBounds();
}

std::optional<juce::Rectangle<int>> SurfaceEnvironment::getUserAreaFor (juce::Rectangle<int> screenBounds) const
{
    // Picks the display whose total area overlaps the rectangle the most. Only a strictly larger
    // area replaces the current best, so on a tie the earlier display wins, and a rectangle that
    // touches no display leaves best null.
    const juce::Displays::Display* best = nullptr;
    int bestArea = 0;
    for (const auto& display : juce::Desktop::getInstance().getDisplays().displays)
    {
        const auto overlap = display.totalArea.getIntersection (screenBounds);
        // For example, a 400 x 300 window with 100 and 300 pixels of its width on two displays
        // scores 30000 and 90000, so the second display wins.
        const int area = overlap.getWidth() * overlap.getHeight();
        if (area > bestArea)
        {
            bestArea = area;
            best = &display;
        }
    }
    if (best == nullptr)
        return std::nullopt;
    return best->userArea;
}

SurfaceEnvironment& SurfaceEnvironment::getDesktop()
{
    // Built on first use and shared by every surface that takes the default.
    static SurfaceEnvironment desktop;
    return desktop;
}
} // namespace sarnRescale
