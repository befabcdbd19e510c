// The knob's value highlight, drag rates, value texts and inline value entry.
#include "ui/widgets/InteractiveSlider.h"

#include "ui/style/ToolkitClock.h"

#include <charconv>
#include <cmath>
#include <string>

namespace
{
// Within this relative distance of a whole number of hundredths a typed value counts as exact, so
// that "0.29" (28.999999999999996 hundredths in binary) stays 0.29 instead of truncating to 0.28.
constexpr double exactDecimalTolerance = 1.0e-9;

double truncateToHundredths (double value)
{
    const auto hundredths = value * 100.0;
    const auto nearest = std::round (hundredths);

    if (std::abs (hundredths - nearest) <= exactDecimalTolerance * std::max (1.0, std::abs (hundredths)))
        return nearest / 100.0;

    return std::trunc (hundredths) / 100.0;
}

juce::String withoutNegativeZeroText (const juce::String& text)
{
    return text == "-0.00" ? juce::String ("0.00") : text;
}
} // namespace

//==============================================================================
void InteractiveSlider::InlineEditLabel::InlineConfirmTextEditor::returnPressed()
{
    if (onReturn != nullptr)
    {
        auto handler = onReturn;
        handler();
        return;
    }

    juce::TextEditor::returnPressed();
}

InteractiveSlider::InlineEditLabel::~InlineEditLabel()
{
    // The hide callback reaches into the slider; it must not run for a label that is going away.
    onEditorShow = nullptr;
    onEditorHide = nullptr;
}

bool InteractiveSlider::InlineEditLabel::focusIsElsewhereInThisWindow() const
{
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    auto* peer = getPeer();
    if (focused == nullptr || peer == nullptr || ! peer->isFocused())
        return false;

    auto* window = getTopLevelComponent();
    return (focused == window || window->isParentOf (focused)) && ! isParentOf (focused);
}

void InteractiveSlider::InlineEditLabel::textEditorTextChanged (juce::TextEditor& editorThatChanged)
{
    // The framework's label closes its field as soon as the field changes or loses the focus while the
    // label lacks it: also when the host's window took the focus, or keys passed on changed the text.
    if (focusIsElsewhereInThisWindow())
        juce::Label::textEditorTextChanged (editorThatChanged);
}

bool InteractiveSlider::InlineEditLabel::keyPressed (const juce::KeyPress& key)
{
    // While the field is open the label is the modal component, so the keys this window gets without
    // the field holding the focus come here; keys meant for another window go on as before.
    auto* field = getCurrentTextEditor();
    if (field == nullptr || field->hasKeyboardFocus (false))
        return false;

    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    auto* window = getTopLevelComponent();
    if (focused != nullptr && focused != window && ! window->isParentOf (focused))
        return false;

    field->grabKeyboardFocus();
    return field->keyPressed (key);
}

juce::TextEditor* InteractiveSlider::InlineEditLabel::createEditorComponent()
{
    auto* textEditor = new InlineConfirmTextEditor();
    textEditor->setOpaque (false);

    const juce::Colour transparent (0x00000000);
    textEditor->setColour (juce::TextEditor::backgroundColourId, transparent);
    textEditor->setColour (juce::TextEditor::outlineColourId, transparent);
    textEditor->setColour (juce::TextEditor::focusedOutlineColourId, transparent);
    textEditor->setColour (juce::TextEditor::highlightColourId, transparent);
    textEditor->setColour (juce::TextEditor::textColourId, textColour);
    textEditor->setColour (juce::TextEditor::highlightedTextColourId, textColour);
    textEditor->setColour (juce::CaretComponent::caretColourId, textColour);

    textEditor->setJustification (juce::Justification::centred);
    textEditor->setFont (fontOptions.toFont());
    textEditor->setBorder ({});
    textEditor->setScrollbarsShown (false);
    textEditor->setCaretVisible (true);
    return textEditor;
}

//==============================================================================
InteractiveSlider::InteractiveSlider()
{
    setTextBoxIsEditable (false);
    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
}

InteractiveSlider::~InteractiveSlider()
{
    stopTimer();
    closeInlineEditor();
}

//==============================================================================
bool InteractiveSlider::dragUsesPressOrigin() const
{
    if (getVelocityBasedMode())
        return false;

    switch (getSliderStyle())
    {
        case RotaryHorizontalDrag:
        case RotaryVerticalDrag:
        case RotaryHorizontalVerticalDrag:
            return true;
        case LinearHorizontal:
        case LinearVertical:
        case LinearBar:
        case LinearBarVertical:
            return ! getSliderSnapsToMousePosition();
        default:
            return false;
    }
}

float InteractiveSlider::dragDistance (juce::Point<float> from, juce::Point<float> to) const
{
    switch (getSliderStyle())
    {
        case RotaryHorizontalDrag:
        case LinearHorizontal:
        case LinearBar:
            return to.x - from.x;
        case RotaryHorizontalVerticalDrag:
            return (to.x - from.x) + (from.y - to.y);
        default:
            return from.y - to.y;
    }
}

juce::MouseEvent InteractiveSlider::withDragShift (const juce::MouseEvent& e) const
{
    if (dragShiftPixels == 0.0f)
        return e;

    // Moving the pointer along x lengthens horizontal drags; moving it up lengthens vertical ones.
    const auto style = getSliderStyle();
    const auto alongX = style == RotaryHorizontalDrag || style == LinearHorizontal || style == LinearBar
                        || style == RotaryHorizontalVerticalDrag;
    return e.withNewPosition (alongX ? e.position.translated (dragShiftPixels, 0.0f)
                                     : e.position.translated (0.0f, -dragShiftPixels));
}

void InteractiveSlider::mouseDown (const juce::MouseEvent& e)
{
    activeSensitivity = e.mods.isShiftDown() ? fineDragSensitivity : dragSensitivity;
    setMouseDragSensitivity (activeSensitivity);

    pressPosition = e.position;
    pressProportion = valueToProportionOfLength (getValue());
    dragShiftPixels = 0.0f;

    juce::Slider::mouseDown (e);

    stopTimer();
    highlightFading = false;
    highlightAlpha = 1.0f;
    repaint();
}

void InteractiveSlider::mouseDrag (const juce::MouseEvent& e)
{
    const auto sensitivity = e.mods.isShiftDown() ? fineDragSensitivity : dragSensitivity;

    if (sensitivity != activeSensitivity)
    {
        if (dragUsesPressOrigin())
        {
            // Chosen so that press origin, shifted pointer and new rate reproduce the current value here.
            dragShiftPixels = (float) ((valueToProportionOfLength (getValue()) - pressProportion) * sensitivity)
                              - dragDistance (pressPosition, e.position);
        }

        activeSensitivity = sensitivity;
    }

    setMouseDragSensitivity (sensitivity);

    if (isEnabled())
        juce::Slider::mouseDrag (withDragShift (e));
}

// A parameter attachment hands the knob whatever a host sent, NaN included, even where the parameter
// ignored it. A slider holding NaN can be neither drawn nor dragged, and its value object, which never
// finds NaN equal to itself, posts change messages without end.
void InteractiveSlider::valueChanged()
{
    const auto value = getValue();
    if (std::isfinite (value))
        lastFiniteValue = value;
    else
        setValue (lastFiniteValue, juce::dontSendNotification);
}

void InteractiveSlider::mouseUp (const juce::MouseEvent& e)
{
    juce::Slider::mouseUp (withDragShift (e));

    stopTimer();
    highlightFading = false;
    startTimer (2500);
}

//==============================================================================
void InteractiveSlider::timerCallback()
{
    if (! highlightFading)
    {
        highlightFading = true;
        fadeStartMs = (juce::int64) sarnworks::ui::ToolkitClock::getMillisecondCounterHiRes();
        startTimer (33);
        return;
    }

    const auto elapsed = (double) ((juce::int64) sarnworks::ui::ToolkitClock::getMillisecondCounterHiRes() - fadeStartMs);
    highlightAlpha = (float) juce::jlimit (0.0, 1.0, 1.0 - elapsed / 500.0);
    repaint();

    if (elapsed >= 500.0)
    {
        stopTimer();
        highlightAlpha = 0.0f;
        repaint();
    }
}

void InteractiveSlider::resetHighlight()
{
    stopTimer();
    highlightFading = false;
    highlightAlpha = 1.0f;
    repaint();
}

//==============================================================================
SarnFontOptions InteractiveSlider::getValueFont() const
{
    const auto knobType = getProperties()["knob_type"].toString();

    if (knobType == "black" || knobType == "white")
        return makeMontserratMediumFontNoFallbackOptions (valueFontHeight);

    return makeJostFontOptions (valueFontHeight);
}

void InteractiveSlider::paint (juce::Graphics& g)
{
    juce::Slider::paint (g);

    if (editing || highlightAlpha <= 0.0f)
        return;

    const auto textColour = findColour (juce::Slider::textBoxTextColourId);
    const auto alpha = juce::jmin (255, juce::roundToInt ((float) textColour.getAlpha() * highlightAlpha));

    g.setColour (textColour.withAlpha ((juce::uint8) alpha));
    g.setFont (getValueFont().toFont());
    g.drawText (withoutNegativeZeroText (getTextFromValue (getValue())), getLocalBounds(), juce::Justification::centred,
                false);
}

//==============================================================================
bool InteractiveSlider::isIntegerDisplay() const
{
    return (bool) getProperties()["integerDisplay"];
}

double InteractiveSlider::displayScale() const
{
    const auto percent = (bool) getProperties()["percentDisplay"];
    return (percent && getMinimum() >= 0.0 && getMaximum() <= 1.000000001) ? 100.0 : 1.0;
}

juce::String InteractiveSlider::getTextFromValue (double value)
{
    if (textFromValueFunction != nullptr)
        return textFromValueFunction (value);

    const auto scaled = value * displayScale();
    juce::String text;

    if (isIntegerDisplay())
        text = std::isfinite (scaled) ? juce::String ((juce::int64) std::llround (juce::jlimit (-9.0e18, 9.0e18, scaled)))
                                      : juce::String (scaled);
    else
        text = withoutNegativeZeroText (juce::String (scaled, 2));

    const auto suffix = getTextValueSuffix();
    return suffix.isNotEmpty() ? text + suffix : text;
}

double InteractiveSlider::getValueFromText (const juce::String& text)
{
    auto result = getValue();
    auto typed = text.trim();

    const auto suffix = getTextValueSuffix();

    if (suffix.isNotEmpty() && typed.endsWithIgnoreCase (suffix))
        typed = typed.dropLastCharacters (suffix.length()).trim();

    if (typed.endsWithChar ('%'))
        typed = typed.dropLastCharacters (1).trim();

    const auto number = parseTypedNumber (typed);

    if (number.ok)
    {
        const auto scale = displayScale();

        // Whole numbers are rounded as doubles and limited before any integer conversion, so a huge
        // typed number clamps to the top of the range instead of wrapping.
        const auto wanted = isIntegerDisplay() ? std::round (number.value) / scale
                                               : truncateToHundredths (number.value / scale);

        const auto lowest = getMinimum();
        const auto highest = std::max (getMaximum(), lowest);
        result = wanted < lowest ? lowest : (wanted > highest ? highest : wanted);
    }

    return result;
}

InteractiveSlider::TypedNumber InteractiveSlider::parseTypedNumber (const juce::String& text)
{
    const auto trimmed = text.trim();

    if (trimmed.isEmpty())
        return {};

    int dots = 0, commas = 0, index = 0;

    for (auto character : trimmed)
    {
        if (character == '.')
            ++dots;
        else if (character == ',')
            ++commas;
        else if ((character == '+' || character == '-') && index == 0)
            ;
        else if (! (character >= '0' && character <= '9'))
            return {};

        ++index;
    }

    if (dots > 1 || commas > 1 || (dots > 0 && commas > 0))
        return {};

    // std::from_chars ignores the process locale (a host may run with a comma decimal separator) but
    // takes no "+", so that is dropped first.
    auto digits = trimmed.replaceCharacter (',', '.').toStdString();

    if (digits.front() == '+')
        digits.erase (0, 1);

    double value = 0.0;
    const auto* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars (digits.data(), end, value);

    if (error != std::errc() || stop == digits.data() || stop != end || ! std::isfinite (value))
        return {};

    return { value, true };
}

//==============================================================================
void InteractiveSlider::mouseDoubleClick (const juce::MouseEvent&)
{
    if (editing)
        return;

    closeInlineEditor();
    editing = true;
    highlightAlpha = 0.0f;
    repaint();

    auto* label = new InlineEditLabel();
    label->textColour = findColour (juce::Slider::textBoxTextColourId);
    label->fontOptions = getValueFont();
    addAndMakeVisible (label);
    inlineEditor = label;

    const auto fontHeight = juce::roundToInt (label->fontOptions.height);
    label->setBounds (0, juce::jmax (0, (getHeight() - fontHeight - 2) / 2), getWidth(), fontHeight + 2);

    label->setColour (juce::Label::outlineColourId, juce::Colour (0x00000000));
    label->setColour (juce::Label::textColourId, label->textColour);
    label->setJustificationType (juce::Justification::centred);
    label->setFont (label->fontOptions.toFont());
    label->setText ({}, juce::dontSendNotification);
    label->setEditable (true, true, true);
    label->setWantsKeyboardFocus (true);

    label->showEditor();

    if (auto* editor = dynamic_cast<InlineEditLabel::InlineConfirmTextEditor*> (label->getCurrentTextEditor()))
    {
        editor->grabKeyboardFocus();
        editor->setBorder ({});
        editor->setJustification (juce::Justification::centred);
        const auto top = juce::jmax (0, juce::roundToInt (((float) label->getHeight() - label->fontOptions.height) * 0.5f));
        editor->setIndents (0, top);
        editor->onReturn = [this] { commitInlineEdit(); };
    }

    label->onEditorHide = [this, safeLabel = juce::Component::SafePointer<InlineEditLabel> (label)] {
        finishInlineEdit (safeLabel);
    };
}

void InteractiveSlider::commitInlineEdit()
{
    auto* label = inlineEditor.getComponent();
    auto* editor = label != nullptr ? label->getCurrentTextEditor() : nullptr;

    if (editor == nullptr)
        return;

    const auto newValue = getValueFromText (editor->getText());
    const auto current = getValue();

    if (newValue != current || std::isnan (newValue) || std::isnan (current))
    {
        // Hosts record touch automation and build undo steps from gestures: a typed value is one.
        ScopedDragNotification gesture (*this);
        setValue (newValue, juce::sendNotificationSync);
    }

    // Hiding the label deletes its text editor, and this runs inside that editor's key handler:
    // the editor goes once the handler has returned.
    juce::MessageManager::callAsync ([safeLabel = juce::Component::SafePointer<InlineEditLabel> (label)] {
        if (safeLabel != nullptr)
            safeLabel->hideEditor (true);
    });
}

void InteractiveSlider::finishInlineEdit (juce::Component::SafePointer<InlineEditLabel> label)
{
    // Nothing is written back: an edit that ends without Return never changed the value, and the
    // knob shows whatever the parameter holds now, including a change made while the field was open.
    stopTimer();
    inlineEditor = nullptr;
    editing = false;
    highlightFading = false;
    highlightAlpha = 1.0f;
    repaint();
    startTimer (2500);

    if (auto* finished = label.getComponent())
    {
        removeChildComponent (finished);
        finished->setVisible (false);
        // Deleted later: this runs inside the label's own hide callback.
        deferredEditors.add (std::unique_ptr<juce::Label> (finished));
    }
}

void InteractiveSlider::closeInlineEditor()
{
    if (auto* label = inlineEditor.getComponent())
    {
        inlineEditor = nullptr;
        label->onEditorShow = nullptr;
        label->onEditorHide = nullptr;
        label->hideEditor (true);
        removeChildComponent (label);
        delete label;
    }

    if (editing)
    {
        editing = false;
        resetHighlight();
    }
}
