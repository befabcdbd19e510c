// The label that shows a dialog's message: multi-line, centred, vertically centred when it fits and
// scrollable when it does not; it also tells a dialog how tall its message wants to be.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace sarnworks::ui
{
class ModalMessageLabel : public juce::Label, private juce::ScrollBar::Listener
{
public:
    ModalMessageLabel();
    ~ModalMessageLabel() override;

    // Height of the text laid out for the given label width, plus a small margin.
    int getTextHeightForWidth (int width);

    float getTextHeight() const noexcept { return layout.getHeight(); }
    juce::ScrollBar& getScrollBar() noexcept { return scrollBar; }

    void resized() override;
    void paint (juce::Graphics& g) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;

protected:
    void textWasChanged() override;
    void colourChanged() override;

private:
    void scrollBarMoved (juce::ScrollBar* bar, double newRangeStart) override;
    void layOutText (juce::TextLayout& target, int width);

    juce::TextLayout layout;
    juce::ScrollBar scrollBar { true };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModalMessageLabel)
};
} // namespace sarnworks::ui
