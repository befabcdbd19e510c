// The maker-wide look-and-feel, which answers every font request with an embedded typeface, and
// the dialog look-and-feel derived from it.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Keeps LookAndFeel_V4's dark colour scheme; owners set the colours they need.
class SarnGlobalLNF : public juce::LookAndFeel_V4
{
public:
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;
};

// Rounded text fields with a white outline only while focused, and no window frame or title bar.
class SarnDialogLookAndFeel : public SarnGlobalLNF
{
public:
    void fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor) override;
    void drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor) override;
    void drawResizableWindowBorder (juce::Graphics& g, int w, int h, const juce::BorderSize<int>& border,
                                    juce::ResizableWindow& window) override;
    void drawDocumentWindowTitleBar (juce::DocumentWindow& window, juce::Graphics& g, int w, int h, int titleSpaceX,
                                     int titleSpaceW, const juce::Image* icon, bool drawTitleTextOnLeft) override;
};
