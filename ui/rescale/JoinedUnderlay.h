// Paints the seams between pairs of adjacent components (placed behind them, in the same parent), so
// that buttons standing side by side read as one bar.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace sarnRescale
{
class JoinedUnderlay : public juce::Component
{
public:
    struct Pair
    {
        juce::Component* left = nullptr;
        juce::Component* right = nullptr;
    };

    void paint (juce::Graphics& g) override;

    std::array<Pair, 3> pairs {};
    juce::Colour colour { 0x00000000 };
};
} // namespace sarnRescale
