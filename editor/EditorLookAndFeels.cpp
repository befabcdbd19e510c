// The editor's call-out and hit-box look-and-feels.
#include "editor/EditorLookAndFeels.h"

#include "ui/widgets/InfoPanelPieces.h"

// The empty body draws no box, outline or arrow, so only the call-out's content is seen.
void TransparentCalloutLaf_Global::drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics&, const juce::Path&,
                                                             juce::Image&)
{
}

// A border of 0 lets the content fill the whole call-out.
int TransparentCalloutLaf_Global::getCallOutBoxBorderSize (const juce::CallOutBox&) { return 0; }

void SarnworksHitboxLNF::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) {}

void SarnworksHitboxLNF::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                               bool highlighted, bool down)
{
    float alpha = 0.0f;
    // A hit box takes its alpha from its own hover fade and draws nothing at or below 0.001. Any
    // other button is fully shaded, but only while hovered or pressed.
    if (auto* hitbox = dynamic_cast<InfoPanelToggleHitbox*> (&button))
    {
        alpha = hitbox->getHoverAlpha();
        if (! (alpha > 0.001f))
            return;
    }
    else
    {
        if (! (highlighted || down))
            return;
        alpha = 1.0f;
    }

    // The shade never goes above 0.8. Example: a hover alpha of 0.5 becomes 0.4, which rounds to
    // 102 out of 255.
    alpha *= 0.8f;
    const auto alphaByte = alpha <= 0.0f ? 0 : (alpha >= 1.0f ? 255 : juce::roundToInt (alpha * 255.0f));
    g.setColour (juce::Colour ((juce::uint8) 0x1C, (juce::uint8) 0x1C, (juce::uint8) 0x1C, (juce::uint8) alphaByte));
    g.fillRoundedRectangle (button.getLocalBounds().toFloat(), 12.0f);
}
