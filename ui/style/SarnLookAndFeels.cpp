// The maker-wide and dialog look-and-feels.
#include "ui/style/SarnLookAndFeels.h"

#include "ui/style/Fonts.h"

juce::Typeface::Ptr SarnGlobalLNF::getTypefaceForFont (const juce::Font& font)
{
    // findTypefaceForFont is null only when its chosen slot failed; Medium is then tried, and it
    // may be null too.
    if (auto typeface = findTypefaceForFont (font))
        return typeface;
    return getMontserratMediumTypeface();
}

void SarnDialogLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height,
                                                      juce::TextEditor& editor)
{
    g.setColour (editor.findColour (juce::TextEditor::backgroundColourId));
    // The 12-pixel radius matches the focus outline drawn below.
    g.fillRoundedRectangle (0.0f, 0.0f, static_cast<float> (width), static_cast<float> (height), 12.0f);
}

void SarnDialogLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height,
                                                   juce::TextEditor& editor)
{
    // The true argument counts focus held by the editor's child components too.
    if (! editor.hasKeyboardFocus (true))
        return;

    juce::Path outline;
    // The half-pixel inset and one-pixel-smaller size put the outline's centre half a pixel inside
    // the edges.
    outline.addRoundedRectangle (0.5f, 0.5f, static_cast<float> (width - 1), static_cast<float> (height - 1),
                                 12.0f, 12.0f, true, true, true, true);
    g.setColour (juce::Colours::white);
    g.strokePath (outline, juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

// Empty overrides draw nothing, so windows using this look-and-feel get no painted border or title
// bar.
void SarnDialogLookAndFeel::drawResizableWindowBorder (juce::Graphics&, int, int, const juce::BorderSize<int>&,
                                                       juce::ResizableWindow&)
{
}

void SarnDialogLookAndFeel::drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int, int, int,
                                                        int, const juce::Image*, bool)
{
}
