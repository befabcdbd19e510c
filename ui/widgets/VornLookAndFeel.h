// The editor's look-and-feel: every rotary knob is one of six pre-rendered knob images, chosen by the
// knob's "knob_type" property and turned to its position; fonts follow the toolkit's typeface rule.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>

class VornLookAndFeel : public juce::LookAndFeel_V4
{
public:
    VornLookAndFeel();
    ~VornLookAndFeel() override;

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

    /** The image drawn for a knob type; null for an unknown key. */
    juce::Image getKnobImage (const juce::String& knobType) const;

    /** Replaces or adds the image of a knob type (tools and tests draw their own pictures). */
    void setKnobImage (const juce::String& knobType, const juce::Image& image);

private:
    std::map<juce::String, juce::Image> knobImages;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VornLookAndFeel)
};
