// The phase-delay pill's gestures, parameter following and drawing.
#include "ui/widgets/MsDelayForPhaseControl.h"

#include "ui/style/ToolkitClock.h"
#include "ui/style/Fonts.h"

#include <cmath>

MsDelayForPhaseControl::MsDelayForPhaseControl()
{
    setOpaque (false);
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
}

MsDelayForPhaseControl::~MsDelayForPhaseControl()
{
    detachCallbacks();
}

// Detaching first closes any drag or wheel gesture that is still open on the old callbacks before
// they are replaced. The value is then read once, so the pill shows the parameter straight away
// instead of waiting for the first poll.
void MsDelayForPhaseControl::attachCallbacks (std::function<float()> getValueFunction,
                                              std::function<void (float)> setValueFunction,
                                              std::function<void()> beginGestureFunction,
                                              std::function<void()> endGestureFunction)
{
    detachCallbacks();
    startTimer (16);

    getValue = std::move (getValueFunction);
    setValue = std::move (setValueFunction);
    beginGesture = std::move (beginGestureFunction);
    endGesture = std::move (endGestureFunction);

    if (getValue != nullptr)
        value = snapDelayMs (getValue());

    repaint();
}

// The destructor also calls this, so a gesture still open when the pill goes away is closed with
// the host before the callbacks are cleared. The hover fade is dropped because the timer no longer
// runs to finish it.
void MsDelayForPhaseControl::detachCallbacks()
{
    stopTimer();

    if (dragging || wheelActive)
        endHostGesture();

    getValue = nullptr;
    setValue = nullptr;
    beginGesture = nullptr;
    endGesture = nullptr;
    dragging = false;
    wheelActive = false;
    hoverAnimating = false;
}

float MsDelayForPhaseControl::snapDelayMs (float ms) noexcept
{
    // Checked before anything rounds: a NaN must never reach an integer conversion.
    if (std::isnan (ms))
        return 0.0f;

    // For example, 2.345 ms becomes round(234.5) = 235, then 2.35 ms; 7 ms is limited to 6.00 and
    // -1 ms to 0.00.
    const auto snapped = std::round (juce::jlimit (0.0f, 6.0f, ms) * 100.0f) * 0.01f;
    return std::isfinite (snapped) ? snapped : 0.0f;
}

float MsDelayForPhaseControl::readValue() const
{
    // Without a getter, the last shown value stands in, so the wheel starts from what the user
    // sees.
    return getValue != nullptr ? snapDelayMs (getValue()) : value;
}

void MsDelayForPhaseControl::writeValue (float ms)
{
    if (setValue != nullptr)
        setValue (ms);
}

void MsDelayForPhaseControl::beginHostGesture()
{
    if (beginGesture != nullptr)
        beginGesture();
}

void MsDelayForPhaseControl::endHostGesture()
{
    if (endGesture != nullptr)
        endGesture();
}

void MsDelayForPhaseControl::setValueFromUser (float ms)
{
    // Without a parameter to write to, the pill keeps showing what it showed.
    if (setValue == nullptr)
        return;

    const auto v = snapDelayMs (ms);

    // This skips the write and the repaint when snapping leaves the value unchanged, as in a drag
    // of less than one 0.01 ms step. The shown value changes before the parameter, so the pill
    // answers at once.
    if (std::abs (v - value) > 0.000001f)
    {
        value = v;
        writeValue (v);
        repaint();
    }
}

void MsDelayForPhaseControl::animateHoverTo (float target)
{
    // The fade starts from the present hoverAmount rather than 0 or 1, so leaving during an entry
    // fade turns back from where it was; timerCallback advances it.
    hoverStart = hoverAmount;
    hoverTarget = juce::jlimit (0.0f, 1.0f, target);
    hoverStartMs = sarnworks::ui::ToolkitClock::getMillisecondCounter();
    hoverAnimating = true;
}

void MsDelayForPhaseControl::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    animateHoverTo (1.0f);
}

void MsDelayForPhaseControl::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    animateHoverTo (0.0f);
}

void MsDelayForPhaseControl::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;

    // A press ends any wheel gesture still waiting for its timeout, so the drag or reset below
    // does not overlap it in the host.
    if (wheelActive)
    {
        wheelActive = false;
        endHostGesture();
    }

    // The parameter is read again so that a drag starts from its current value, not from a value
    // the 32 ms poll has not yet caught up with.
    if (getValue != nullptr)
        value = snapDelayMs (getValue());

    if (! e.mods.isAltDown())
    {
        dragStartValue = value;
        dragStartY = e.position.y;
        // Shift selects fine mode, 6000 pixels per 6 ms (0.001 ms per pixel), instead of 750
        // pixels (0.008 ms per pixel).
        dragPixels = e.mods.isShiftDown() ? finePixelsForFullRange : pixelsForFullRange;
        dragging = true;
        beginHostGesture();
        repaint();
        return;
    }

    if (setValue == nullptr)
        return;

    // Alt-click resets to zero as one complete host gesture; when the value is already zero, only
    // a repaint happens, so no empty gesture reaches the host.
    if (std::abs (value) > 0.000001f)
    {
        beginHostGesture();
        setValueFromUser (0.0f);
        endHostGesture();
    }
    else
    {
        value = 0.0f;
        repaint();
    }
}

void MsDelayForPhaseControl::mouseDrag (const juce::MouseEvent& e)
{
    // The offset is measured from the press point, not from the previous event, so only the total
    // travel counts: 75 px up at 750 px gives 6 × 75 / 750 = 0.6 ms above the start value.
    if (! dragging)
        return;

    // Up increases the delay: 6 ms over dragPixels.
    setValueFromUser (snapDelayMs (dragStartValue + (dragStartY - e.position.y) * 6.0f / (float) dragPixels));
}

void MsDelayForPhaseControl::mouseUp (const juce::MouseEvent&)
{
    if (! dragging)
        return;

    dragging = false;
    // The final snapped value is written once more before the gesture closes.
    writeValue (snapDelayMs (value));
    endHostGesture();
    repaint();
}

void MsDelayForPhaseControl::mouseDoubleClick (const juce::MouseEvent&)
{
    if (setValue == nullptr)
        return;

    // A drag or wheel gesture may already be open here; the reset then joins it instead of opening
    // a nested gesture.
    const auto gestureOpen = dragging || wheelActive;

    if (! gestureOpen)
        beginHostGesture();

    setValueFromUser (0.0f);
    // Resetting both start points makes a drag or wheel that continues measure from zero instead
    // of jumping back to the old value.
    dragStartValue = 0.0f;
    wheelValue = 0.0;

    if (! gestureOpen)
        endHostGesture();
}

void MsDelayForPhaseControl::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // The wheel is ignored during a drag, and a movement whose deltaY is 0 gives no direction.
    if (setValue == nullptr || dragging || wheel.deltaY == 0.0f)
        return;

    auto direction = wheel.deltaY > 0.0f ? 1.0 : -1.0;

    if (wheel.isReversed)
        direction = -direction;

    // A wheel has no release, so the first notch opens a host gesture that timerCallback closes
    // once no notch has come for wheelGestureTimeoutMs (250 ms).
    if (! wheelActive)
    {
        wheelActive = true;
        wheelValue = readValue();
        wheelPixels = e.mods.isShiftDown() ? finePixelsForFullRange : pixelsForFullRange;
        beginHostGesture();
    }

    lastWheelMs = sarnworks::ui::ToolkitClock::getMillisecondCounter();
    // Each notch moves 6 / wheelPixels: 0.008 ms normally and 0.001 ms with Shift.
    wheelValue = juce::jlimit (0.0, 6.0, wheelValue + 6.0 / (double) wheelPixels * direction);

    // Without Shift each notch lands on the next 0.01 ms step; with Shift the fine steps accumulate.
    const auto v = snapDelayMs ((float) wheelValue);

    // In normal mode the running value becomes its snapped form, so from 1.00 a notch gives 1.008,
    // shown as 1.01, and the next gives 1.02. In fine mode the unsnapped sum is kept, so several
    // 0.001 steps add up until the shown value moves by 0.01.
    if (wheelPixels == pixelsForFullRange)
        wheelValue = v;

    setValueFromUser (v);
}

bool MsDelayForPhaseControl::hitTest (int x, int y)
{
    // Every point of the bounds counts, including the corners outside the rounded fill.
    return x >= 0 && y >= 0 && x < getWidth() && y < getHeight();
}

void MsDelayForPhaseControl::timerCallback()
{
    const auto now = sarnworks::ui::ToolkitClock::getMillisecondCounter();

    if (hoverAnimating)
    {
        // The fade lasts 250 ms; t·t·(3 − 2t) starts and ends slowly, and at 125 ms, where t =
        // 0.5, it is halfway.
        const auto t = juce::jlimit (0.0f, 1.0f, (float) (now - hoverStartMs) / 250.0f);
        hoverAmount = hoverStart + (hoverTarget - hoverStart) * t * t * (3.0f - 2.0f * t);

        if (t >= 1.0f)
        {
            // Setting the exact target at the end leaves no float remainder and stops the
            // repaints.
            hoverAmount = hoverTarget;
            hoverAnimating = false;
        }

        repaint();
    }

    // The unsigned difference stays correct when the millisecond counter wraps.
    if (wheelActive && (int) (now - lastWheelMs) > wheelGestureTimeoutMs)
    {
        wheelActive = false;
        endHostGesture();
    }

    // Follows automation and preset loads while the user is not moving it.
    if (! dragging && ! wheelActive && getValue != nullptr && now - lastPollMs > 32)
    {
        // The parameter is polled at most about every 32 ms, which is every second or third 16 ms
        // tick.
        lastPollMs = now;
        const auto v = snapDelayMs (getValue());

        // The 0.0005 threshold is far below the 0.01 ms step, so any change in the snapped value
        // is shown.
        if (std::abs (v - value) > 0.0005f)
        {
            value = v;
            repaint();
        }
    }
}

bool MsDelayForPhaseControl::isZero() const noexcept
{
    // The value is compared as shown to two decimals, so the zero styling matches the "0.00ms"
    // text.
    return std::abs (std::round (value * 100.0f) * 0.01f) <= 0.000001f;
}

juce::Colour MsDelayForPhaseControl::getFillColour() const noexcept
{
    // A drag overrides both hover and zero styling with one fixed grey.
    if (dragging)
        return juce::Colour (0xff4c4c4c);

    const auto hover = juce::jlimit (0.0f, 1.0f, hoverAmount);

    // Zero draws as a dark pill with white text and any other value as a light pill with black
    // text; hover blends each toward its lighter colour.
    if (isZero())
        return juce::Colour (0xff2d2d2d).interpolatedWith (juce::Colour (0xff4c4c4c), hover);

    return juce::Colour (0xffe6e7e8).interpolatedWith (juce::Colours::white, hover);
}

juce::Colour MsDelayForPhaseControl::getTextColour() const noexcept
{
    return (dragging || isZero()) ? juce::Colours::white : juce::Colours::black;
}

void MsDelayForPhaseControl::paint (juce::Graphics& g)
{
    // For example, 1.25 shows as "1.25ms".
    const auto shown = std::round (value * 100.0f) * 0.01f;

    g.setColour (getFillColour());
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 12.0f);

    g.setColour (getTextColour());
    g.setFont (makeMontserratMediumFontNoFallback (15.0f));
    g.drawText (juce::String (shown, 2) + "ms", getLocalBounds(), juce::Justification::centred, false);
}
