// The text button of the whole interface: a flat rounded shape with per-corner rounding (so
// neighbours join into one bar), three looks (plain, bar, colour), an animated hover amount and a
// right-press callback that never clicks.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class BarButton : public juce::Button, public juce::Timer
{
public:
    BarButton (const juce::String& buttonText, const juce::Font& initialFont);
    ~BarButton() override;

    void setHighlighted (bool shouldBeHighlighted);
    bool isHighlighted() const noexcept { return highlighted; }

    void animateHoverTo (float target);
    void fadeHoverIn() { animateHoverTo (1.0f); }
    void fadeHoverOut() { animateHoverTo (0.0f); }
    float getHoverValue() const noexcept { return hoverValue; }

    void setColours (juce::Colour fill, juce::Colour textColour);
    void setColourStyle();
    void setBarStyle();
    void setForceHoverAccent();
    void setCornerRadius (float radius);
    float getCornerRadius() const noexcept { return cornerRadius; }
    void setRoundedCorners (bool topLeft, bool topRight, bool bottomLeft, bool bottomRight);
    std::array<bool, 4> getRoundedCorners() const noexcept
    {
        return { roundTopLeft, roundTopRight, roundBottomLeft, roundBottomRight };
    }
    bool hasRoundedCorners() const noexcept;

    void setFont (const juce::Font& newFont);
    const juce::Font& getFont() const noexcept { return font; }

    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    // Keys always pass on to the parent.
    bool keyPressed (const juce::KeyPress& key) override;

    // One step of the hover animation (the 16-ms timer calls it).
    void timerCallback() override;

    std::function<void (const juce::MouseEvent&)> onRightClick;

    // Set directly by owners.
    bool lightText = false;
    int justification = juce::Justification::centred;
    int textInset = 0;

    static constexpr juce::uint32 darkTextARGB = 0xFF1C1C1C;
    static constexpr juce::uint32 lightTextARGB = 0xFFF2F0E9;
    static constexpr juce::uint32 barFillARGB = 0xFF383838;
    static constexpr juce::uint32 hoverGreyARGB = 0xFF4C4C4C;
    static constexpr juce::uint32 colourLookFillARGB = 0xFF2D2D2D;
    static constexpr juce::uint32 defaultHoverARGB = 0xFFD368AC;
    static constexpr int hoverAnimationMs = 250;

protected:
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    // The filled area: the bounds, with sides that meet a neighbour put on a pixel boundary.
    juce::Rectangle<float> getShapeArea (juce::Graphics& g) const;
    void fillShape (juce::Graphics& g, juce::Colour colour) const;
    juce::Path makeShape (juce::Rectangle<float> area, float radius) const;
    bool getBoolProperty (const juce::Identifier& name) const;

    juce::Font font;
    bool highlighted = false;
    float cornerRadius = 12.0f;
    bool roundTopLeft = true, roundTopRight = true, roundBottomLeft = true, roundBottomRight = true;
    bool colourStyle = false;
    bool barStyle = false;
    bool forceHoverAccent = false;
    bool hasCustomColours = false;
    juce::Colour customFill, customText;
    bool rightClickPending = false;
    float hoverValue = 0.0f, hoverStart = 0.0f, hoverTarget = 0.0f;
    juce::uint32 hoverStartMs = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BarButton)
};
