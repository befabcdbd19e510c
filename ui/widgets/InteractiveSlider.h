// The editor's knob: no text box; it shows its value while pressed and for 2.5 s after, drags at
// 500 px (4000 px with Shift) for the full range, and takes a typed value on double-click.
#pragma once

#include "ui/style/Fonts.h"
#include "ui/widgets/DeferredInlineEditors.h"
#include "ui/widgets/FocusReclaimingTextEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class InteractiveSlider : public juce::Slider,
                          private juce::Timer
{
public:
    /** The inline value field over the knob. */
    class InlineEditLabel : public juce::Label
    {
    public:
        /** A text editor whose Return runs onReturn instead of the usual asynchronous command. */
        class InlineConfirmTextEditor : public SarnUI::FocusReclaimingTextEditor
        {
        public:
            void returnPressed() override;

            std::function<void()> onReturn;
        };

        InlineEditLabel() = default;
        ~InlineEditLabel() override;

        juce::TextEditor* createEditorComponent() override;
        /** Keeps the field open when the focus went to the host's window or nowhere: only a focus
            taken by another part of the editor closes it, as the framework's label would. */
        void textEditorTextChanged (juce::TextEditor& editorThatChanged) override;
        /** Keys that reach the label, as the modal component, while its field lacks the focus. */
        bool keyPressed (const juce::KeyPress& key) override;

        juce::Colour textColour;
        SarnFontOptions fontOptions;

    private:
        bool focusIsElsewhereInThisWindow() const;
    };

    struct TypedNumber
    {
        double value = 0.0;
        bool ok = false;
    };

    InteractiveSlider();
    ~InteractiveSlider() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    /** Keeps the last finite value when the knob is handed NaN or an infinity. */
    void valueChanged() override;

    double getValueFromText (const juce::String& text) override;
    juce::String getTextFromValue (double value) override;

    /** Value-text tick: 2.5 s after release the fade starts, then every 33 ms until it is gone. */
    void timerCallback() override;

    /** Removes and deletes an open inline editor at once. */
    void closeInlineEditor();
    void resetHighlight();

    /** Montserrat Medium for the small "black" and "white" knobs, Jost for the others. */
    SarnFontOptions getValueFont() const;

    /** Strict, locale-independent reading of a typed number: digits, one "." or one ",", a leading
        sign; no exponents, spaces or words. */
    static TypedNumber parseTypedNumber (const juce::String& text);

    bool isEditing() const noexcept { return editing; }
    InlineEditLabel* getInlineEditor() const noexcept { return inlineEditor.getComponent(); }
    float getHighlightAlpha() const noexcept { return highlightAlpha; }
    bool isHighlightFading() const noexcept { return highlightFading; }
    bool isHighlightTimerRunning() const noexcept { return isTimerRunning(); }
    int getHighlightTimerInterval() const noexcept { return getTimerInterval(); }

    int dragSensitivity = 500;
    int fineDragSensitivity = 4000;
    float valueFontHeight = 18.0f;

private:
    double displayScale() const;
    bool isIntegerDisplay() const;
    void commitInlineEdit();
    void finishInlineEdit (juce::Component::SafePointer<InlineEditLabel> label);

    // JUCE measures a drag from the press point at the present sensitivity, so changing the sensitivity
    // mid-drag would jump the value. The drag is re-based instead: the pointer handed to the base
    // class is shifted along the drag axis so that the drag continues from the current value.
    bool dragUsesPressOrigin() const;
    float dragDistance (juce::Point<float> from, juce::Point<float> to) const;
    juce::MouseEvent withDragShift (const juce::MouseEvent& e) const;

    juce::Component::SafePointer<InlineEditLabel> inlineEditor;
    SarnUI::DeferredInlineEditors deferredEditors;
    bool highlightFading = false;
    juce::int64 fadeStartMs = 0;
    float highlightAlpha = 0.0f;
    bool editing = false;

    juce::Point<float> pressPosition;
    double pressProportion = 0.0;
    int activeSensitivity = 0;
    float dragShiftPixels = 0.0f;
    double lastFiniteValue = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InteractiveSlider)
};
