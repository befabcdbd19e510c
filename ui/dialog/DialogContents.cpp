// The dialog contents: header labels, message, buttons and the name field, and their layouts.
#include "ui/dialog/DialogContents.h"

#include "ui/style/Fonts.h"
#include "ui/style/ShadowedPanel.h"

#include <cmath>

namespace SarnDialog
{
namespace
{
// Used for both the label text and its width measurement, so the two always agree.
const juce::String prefixText ("sarnworks  |");
constexpr juce::uint32 headerTextARGB = 0xFFF2F0E9;
// Every button gets this fixed size in setUpButton; the layouts below only change its position.
constexpr int buttonWidth = 128;
constexpr int buttonHeight = 32;

// Both header labels use 16-point type, the prefix bold and the title medium, in the same light
// colour.
void setUpHeader (juce::Component& owner, juce::Label& prefix, juce::Label& title, const juce::String& titleText)
{
    prefix.setText (prefixText, juce::dontSendNotification);
    prefix.setFont (makeMontserratBoldFontNoFallback (16.0f));
    prefix.setColour (juce::Label::textColourId, juce::Colour (headerTextARGB));
    prefix.setJustificationType (juce::Justification::centredLeft);

    title.setText (titleText, juce::dontSendNotification);
    title.setFont (makeMontserratMediumFontNoFallback (16.0f));
    title.setColour (juce::Label::textColourId, juce::Colour (headerTextARGB));
    title.setJustificationType (juce::Justification::centredLeft);

    owner.addAndMakeVisible (prefix);
    owner.addAndMakeVisible (title);
}

void setUpMessage (juce::Component& owner, sarnworks::ui::ModalMessageLabel& label, const juce::String& message)
{
    label.setFont (makeMontserratMediumFontNoFallback (16.0f));
    label.setColour (juce::Label::textColourId, juce::Colours::white);
    label.setJustificationType (juce::Justification::centred);
    label.setText (message, juce::dontSendNotification);
    owner.addAndMakeVisible (label);
}

void setUpButton (juce::Component& owner, BarButton& button)
{
    button.setColourStyle();
    button.lightText = true;
    button.setCornerRadius (12.0f);
    button.setRoundedCorners (true, true, true, true);
    button.setForceHoverAccent();
    button.setSize (buttonWidth, buttonHeight);
    owner.addAndMakeVisible (button);
}

// The prefix and title share the header row; the prefix is as wide as its text.
void layOutHeaderLabels (juce::Label& prefix, juce::Label& title, int width, int headerHeight)
{
    // Keeps a 12 px margin on each side; the clamp to 0 keeps a very small dialog from getting
    // negative bounds.
    const int headerWidth = juce::jmax (0, width - 24);
    const int rowHeight = juce::jmax (0, headerHeight - 12);
    // The prefix width is its measured text plus 10 px, capped at the header width, and the title
    // takes the rest. For example, width 480 gives headerWidth 456; a prefix measuring 100 gives p
    // 110, so the title starts at x 122 and is 346 wide.
    const int p = juce::jmin (headerWidth, measureTextWidth (prefixText, makeMontserratBoldFontNoFallback (16.0f)) + 10);
    prefix.setBounds (12, 6, p, rowHeight);
    title.setBounds (12 + p, 6, headerWidth - p, rowHeight);
}

void layOutButtonPair (BarButton& confirm, BarButton& cancel, int w, int h)
{
    // The button row's top sits 54 px above the bottom; with a 32 px height this leaves a 22 px
    // margin below.
    const int y = h - 54;
    if (cancel.isVisible())
    {
        // The pair is 128 + 20 + 128 = 276 px wide, centred. With w 480, x0 is 102 and the cancel
        // button starts at 250.
        const int x0 = (w - 276) / 2;
        confirm.setBounds (x0, y, buttonWidth, buttonHeight);
        cancel.setBounds (x0 + 148, y, buttonWidth, buttonHeight);
    }
    else
    {
        // A single button is centred; with w 480 it starts at 176.
        confirm.setBounds ((w - buttonWidth) / 2, y, buttonWidth, buttonHeight);
    }
}
} // namespace

int measureTextWidth (const juce::String& text, const juce::Font& font)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    // The glyph box, with whitespace excluded, is used so that trailing spaces add no width.
    return static_cast<int> (std::ceil (glyphs.getBoundingBox (0, -1, false).getWidth()));
}

SarnModalContent::SarnModalContent()
{
    dialogLookAndFeel.setColour (juce::ResizableWindow::backgroundColourId, juce::Colour (0xFF4C4C4C));
    // Not opaque: the panel paints rounded corners and a shadow, so whatever lies behind must show
    // through at the edges.
    setOpaque (false);
}

SarnModalContent::~SarnModalContent()
{
    // The look-and-feel is a member: detach it before it dies.
    setLookAndFeel (nullptr);
}

// A plain confirmation always accepts Return.
bool SarnModalContent::acceptsReturnKey (const juce::KeyPress&) const { return true; }

void SarnModalContent::paint (juce::Graphics& g)
{
    auto style = makeDefaultPanelStyle();
    style.cornerRadius = 12.0f;
    drawShadowedPanel (g, getLocalBounds().toFloat(), style);
}

ConfirmContent::ConfirmContent (const juce::String& title, const juce::String& message,
                                const juce::String& confirmText, const juce::String& cancelText)
    : confirmButton ((confirmText.isEmpty() ? juce::String ("OK") : confirmText).toUpperCase(),
                     makeMontserratMediumFontNoFallback (16.0f)),
      cancelButton ((cancelText.isEmpty() ? juce::String ("CANCEL") : cancelText).toUpperCase(),
                    makeMontserratMediumFontNoFallback (16.0f))
{
    setUpHeader (*this, prefixLabel, titleLabel, title);
    setUpMessage (*this, messageLabel, message);
    setUpButton (*this, confirmButton);
    setUpButton (*this, cancelButton);

    // A hidden cancel button makes layOutButtonPair centre the confirm button on its own.
    if (cancelText.isEmpty())
        cancelButton.setVisible (false);

    // The height is the message's height at 452 px (480 - 28) plus 112 px for the header and
    // buttons, limited to 180..360. A 40 px message gives 152, raised to 180; a 200 px message
    // gives 312.
    setSize (480, juce::jlimit (180, 360, messageLabel.getTextHeightForWidth (452) + 112));
}

void ConfirmContent::resized()
{
    const int w = getWidth(), h = getHeight();
    const int d = juce::jmin (h, 40);
    layOutHeaderLabels (prefixLabel, titleLabel, w, d);

    // For h 180: d is 40, and m is min(140, 80) = 80, so the message label is 68 px tall at y 46.
    const int m = juce::jmin (h - d, juce::jmax (0, h - 100));
    messageLabel.setBounds (14, d + 6, juce::jmax (0, w - 28), juce::jmax (0, m - 12));

    layOutButtonPair (confirmButton, cancelButton, w, h);
}

void SarnDialogTextEditor::returnPressed()
{
    // A set onReturn replaces the base Return handling entirely.
    if (onReturn != nullptr)
        onReturn();
    else
        juce::TextEditor::returnPressed();
}

TextInputContent::TextInputContent (const juce::String& title, const juce::String& message,
                                    const juce::String& initialText, bool isSingleLine)
    : confirmButton ({}, makeMontserratMediumFontNoFallback (16.0f)),
      cancelButton ("CANCEL", makeMontserratMediumFontNoFallback (16.0f)),
      singleLine (isSingleLine)
{
    setUpHeader (*this, prefixLabel, titleLabel, title);
    setUpMessage (*this, messageLabel, message);

    // Return never inserts a newline, even in multi-line mode.
    textEditor.setMultiLine (! singleLine, false);
    textEditor.setReturnKeyStartsNewLine (false);
    textEditor.setPopupMenuEnabled (true);
    textEditor.setFont (makeMontserratMediumFontNoFallback (16.0f));
    textEditor.setText (initialText, true);
    textEditor.setJustification (juce::Justification::centred);
    textEditor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xFF2D2D2D));
    textEditor.setColour (juce::TextEditor::textColourId, juce::Colours::white);
    // Both outline colours are fully transparent, so the editor has no border whether focused or
    // not.
    textEditor.setColour (juce::TextEditor::outlineColourId, juce::Colour (0x00000000));
    textEditor.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0x00000000));
    textEditor.setColour (juce::TextEditor::highlightColourId, juce::Colour (0x42D368AC));
    textEditor.setColour (juce::TextEditor::highlightedTextColourId, juce::Colours::white);
    textEditor.setColour (juce::CaretComponent::caretColourId, juce::Colour (0xFFD368AC));
    textEditor.setColour (juce::ScrollBar::thumbColourId, juce::Colour (0x80FFFFFF));
    textEditor.setColour (juce::ScrollBar::trackColourId, juce::Colour (0xFF383838));
    addAndMakeVisible (textEditor);

    // Only single-line mode routes Return to onSubmit; a multi-line editor leaves Return to the
    // base handling.
    if (singleLine)
        textEditor.onReturn = [this] {
            if (onSubmit != nullptr)
                onSubmit();
        };

    setUpButton (*this, confirmButton);
    setUpButton (*this, cancelButton);

    // The same size as the host's fallback content size.
    setSize (640, 384);
}

// In multi-line mode plain Return is refused, so the host confirms only on Ctrl+Return.
bool TextInputContent::acceptsReturnKey (const juce::KeyPress&) const { return singleLine; }

void TextInputContent::layOutHeader (int headerHeight)
{
    layOutHeaderLabels (prefixLabel, titleLabel, getWidth(), headerHeight);
}

void TextInputContent::resized()
{
    const int w = getWidth(), h = getHeight();
    const int d = juce::jmin (h, 48);
    layOutHeader (d);

    // The message band is its text height plus 12 px, limited to 40..80.
    const int t = juce::jlimit (40, 80, messageLabel.getTextHeightForWidth (w - 24) + 12);
    const int m = juce::jmin (h - d, t);
    messageLabel.setBounds (12, d + 6, juce::jmax (0, w - 24), juce::jmax (0, m - 12));

    const int r = h - d - m;
    // Keeps 72 px under the editor for the buttons, then takes off a 12 px margin. For example, h
    // 384, d 48 and m 40 give r 296, so the editor is min(296, 224) - 12 = 212 px tall at y 94.
    textEditor.setBounds (24, d + 6 + m, juce::jmax (0, w - 48), juce::jmax (0, juce::jmin (r, juce::jmax (0, r - 72)) - 12));

    layOutButtonPair (confirmButton, cancelButton, w, h);
}

PresetNameContent::PresetNameContent (const juce::String& title, const juce::String& message,
                                      const juce::String& initialText)
    : TextInputContent (title, message, initialText, true)
{
    messageLabel.setFont (makeMontserratMediumFontNoFallback (15.0f));
    confirmButton.setButtonText ("SAVE");
    // A shorter dialog than the base size, since it holds only a one-line name.
    setSize (640, 224);
}

void PresetNameContent::resized()
{
    const int w = getWidth(), h = getHeight();
    const int d = juce::jmin (h, 48);
    layOutHeader (d);

    const int l = juce::jlimit (36, 48, messageLabel.getTextHeightForWidth (w - 24) + 12);
    // Centres the message and a 40 px editor block between the header and the button row. For
    // example, h 224, d 48 and l 36 give (224 - 54 - 48 - 36 - 40) / 2 = 23.
    const int top = juce::jmax (0, (h - 54 - d - l - 40) / 2);

    messageLabel.setBounds (12, d + 6 + top, juce::jmax (0, w - 24), juce::jmax (0, l - 12));
    textEditor.setBounds (24, d + 8 + top + l, juce::jmax (0, w - 48), 32);
    // Places the two buttons directly without checking visibility; both are always shown here.
    confirmButton.setBounds ((w - 276) / 2, h - 54, 128, 32);
    cancelButton.setBounds ((w - 276) / 2 + 148, h - 54, 128, 32);
}
} // namespace SarnDialog
