// The offered interface sizes and the two interfaces that the content of a resizable editor may
// implement (appearance of the size button; an area where it must not paint or take clicks).
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace sarnRescale
{
// Percent of the content's design size, ascending. 100 is the default; 75 the fallback when no
// size fits on the screen.
inline constexpr std::array<int, 4> percentOptions { 75, 100, 150, 200 };
inline constexpr int defaultPercent = 100;
inline constexpr int fallbackPercent = 75;

inline bool isPercentOption (int percent) noexcept
{
    for (const auto option : percentOptions)
        if (option == percent)
            return true;
    return false;
}

struct Appearance
{
    // 0 draws a light size icon, 1 a dark one (clamped when used).
    float contrast = 0.0f;
    // When above 0, the size button and menu sit above min(controlsBottom, design height).
    int controlsBottom = 0;
};

class AppearanceProvider
{
public:
    virtual ~AppearanceProvider() = default;
    virtual Appearance getAppearance() = 0;
};

class ResizeOcclusionProvider
{
public:
    virtual ~ResizeOcclusionProvider() = default;
    // In content coordinates; an empty rectangle occludes nothing.
    virtual juce::Rectangle<int> getOcclusionBounds() = 0;
};
} // namespace sarnRescale
