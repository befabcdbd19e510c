// The dialog message label: text layout, vertical centring and scrolling.
#include "ui/dialog/ModalMessageLabel.h"

#include <cmath>

namespace sarnworks::ui
{
namespace
{
constexpr int scrollBarGutter = 14;
constexpr float layoutHeightLimit = 10000000.0f;
} // namespace

ModalMessageLabel::ModalMessageLabel()
{
    setMinimumHorizontalScale (1.0f);
    setEditable (false, false, false);
    setWantsKeyboardFocus (false);

    addChildComponent (scrollBar);
    scrollBar.setAutoHide (true);
    scrollBar.setColour (juce::ScrollBar::thumbColourId, juce::Colour (0x80FFFFFF));
    scrollBar.setColour (juce::ScrollBar::trackColourId, juce::Colour (0x00000000));
    scrollBar.setSingleStepSize (20.0);
    scrollBar.addListener (this);
}

ModalMessageLabel::~ModalMessageLabel() { scrollBar.removeListener (this); }

// Both measuring and painting call this, so the height reported for a width matches what is drawn;
// the text colour is baked into the layout at this point.
void ModalMessageLabel::layOutText (juce::TextLayout& target, int width)
{
    juce::AttributedString text;
    text.append (getText(), getFont(), findColour (juce::Label::textColourId));
    text.setJustification (juce::Justification::centred);
    text.setLineSpacing (0.0f);
    text.setWordWrap (juce::AttributedString::byChar);
    target.createLayout (text, static_cast<float> (width), layoutHeightLimit);
}

// The label width is reduced by the gutter first, so a 300-pixel label is measured at 286; the
// width is kept at 1 or more so a label narrower than the gutter still lays out.
int ModalMessageLabel::getTextHeightForWidth (int width)
{
    juce::TextLayout measured;
    layOutText (measured, juce::jmax (1, width - scrollBarGutter));
    // The 4-pixel margin matches the one resized() adds to the content height.
    return static_cast<int> (std::ceil (measured.getHeight())) + 4;
}

void ModalMessageLabel::resized()
{
    const int w = getWidth(), h = getHeight();
    layOutText (layout, juce::jmax (1, w - scrollBarGutter));

    // The range limits run to the larger of content and view height, so text that fits leaves
    // nothing to scroll; with content 500 and height 200 the start can move from 0 to 300.
    const double contentHeight = layout.getHeight() + 4.0;
    scrollBar.setBounds (w - 10, 0, 10, h);
    scrollBar.setRangeLimits (0.0, juce::jmax (contentHeight, static_cast<double> (h)));
    scrollBar.setCurrentRange (scrollBar.getCurrentRangeStart(), static_cast<double> (h));
    scrollBar.setVisible (contentHeight > h);
}

void ModalMessageLabel::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    const float textHeight = layout.getHeight();

    const juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (0, 0, juce::jmax (0, w - scrollBarGutter), h);

    // When scrolling, the text moves up by the range start; otherwise it is centred and never
    // placed above the top, so text 80 high in a 200-high label starts at y 60.
    const float y = scrollBar.isVisible() ? -static_cast<float> (scrollBar.getCurrentRangeStart())
                                          : juce::jmax (0.0f, (static_cast<float> (h) - textHeight) * 0.5f);
    layout.draw (g, { 0.0f, y, static_cast<float> (juce::jmax (1, w - scrollBarGutter)), textHeight });
}

void ModalMessageLabel::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    // When all text fits, the wheel falls back to the base label handling.
    if (! scrollBar.isVisible())
    {
        juce::Label::mouseWheelMove (event, wheel);
        return;
    }

    // Wheel up gives a positive deltaY and so a smaller start, showing earlier text; the scroll
    // bar keeps the start within its limits.
    const double step = wheel.isSmooth ? 512.0 : 140.0;
    scrollBar.setCurrentRangeStart (scrollBar.getCurrentRangeStart() - wheel.deltaY * step);
}

void ModalMessageLabel::textWasChanged()
{
    // New text starts at the top: the start goes back to 0 with the view length kept, before the
    // relayout.
    scrollBar.setCurrentRange (0.0, scrollBar.getCurrentRange().getLength());
    resized();
    repaint();
}

// The colour is stored in the layout, so a colour change needs a fresh layout and not only a
// repaint.
void ModalMessageLabel::colourChanged()
{
    resized();
    repaint();
}

// paint() reads the range start directly, so a repaint is all that scrolling needs.
void ModalMessageLabel::scrollBarMoved (juce::ScrollBar*, double) { repaint(); }
} // namespace sarnworks::ui
