// The editor's two small look-and-feels: call-outs whose content paints itself (no frame, no border),
// and the logo hit box's hover shade.
#pragma once

#include "ui/style/SarnLookAndFeels.h"

class TransparentCalloutLaf_Global : public SarnGlobalLNF
{
public:
    void drawCallOutBoxBackground (juce::CallOutBox& box, juce::Graphics& g, const juce::Path& path,
                                   juce::Image& cachedImage) override;
    int getCallOutBoxBorderSize (const juce::CallOutBox& box) override;
};

class SarnworksHitboxLNF : public juce::LookAndFeel_V4
{
public:
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool down) override;
    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
};
