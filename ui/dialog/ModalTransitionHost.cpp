// The modal transition host: backdrop hand-over and the smoothstep fades.
#include "ui/dialog/ModalTransitionHost.h"

#include "ui/style/ToolkitClock.h"

namespace sarnworks::ui
{
// The content is owned from here on; it is visible but fully transparent until the opening fade
// raises its alpha.
ModalTransitionHost::ModalTransitionHost (juce::Component* contentToOwn) : content (contentToOwn)
{
    setOpaque (false);
    // Clicks on the backdrop go nowhere else.
    setInterceptsMouseClicks (true, false);
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (false);

    if (content != nullptr)
    {
        content->setVisible (true);
        addChildComponent (content.get());
        content->setAlpha (0.0f);
    }
}

ModalTransitionHost::~ModalTransitionHost()
{
    // The timer stops first so no fade step runs during teardown, and the close callback is
    // dropped before the content is deleted.
    stopTimer();
    setLookAndFeel (nullptr);
    onClosed = nullptr;
    content.reset();
}

void ModalTransitionHost::beginOpenTransition()
{
    // The sibling now painting the backdrop gives it up and this host starts its dim from that
    // level, so the dimming continues instead of restarting from 0; if several siblings paint, the
    // last one found sets the start.
    if (auto* parent = getParentComponent())
    {
        for (auto* child : parent->getChildren())
        {
            auto* other = dynamic_cast<ModalTransitionHost*> (child);
            if (other == nullptr || other == this || ! other->paintsBackdrop)
                continue;

            // Take the backdrop over at the level it has now.
            dimStart = other->dim;
            other->paintsBackdrop = false;
            other->repaint();
        }
    }

    dim = dimStart;
    transitionStartMs = ToolkitClock::getMillisecondCounterHiRes();
    // A 16-ms timer drives the fade; each tick recomputes the state from the elapsed time, so late
    // ticks do not slow it.
    startTimer (16);
}

void ModalTransitionHost::beginCloseTransition (std::function<void()> onClosedCallback)
{
    if (closing)
        return;

    closing = true;
    onClosed = std::move (onClosedCallback);
    // The fade-out starts from whatever alpha and dim the content and backdrop have now, even if
    // the opening fade was still running.
    contentStartAlpha = content != nullptr ? content->getAlpha() : 0.0f;
    dimStart = dim;

    if (paintsBackdrop)
    {
        if (auto* parent = getParentComponent())
        {
            // Siblings are walked from the front: the frontmost other host that is not closing
            // takes the backdrop at the current dim, so the darkness does not drop while this host
            // fades.
            for (int i = parent->getNumChildComponents(); --i >= 0;)
            {
                auto* other = dynamic_cast<ModalTransitionHost*> (parent->getChildComponent (i));
                if (other == nullptr || other == this || other->closing)
                    continue;

                other->paintsBackdrop = true;
                other->dim = other->dimStart = dim;
                other->repaint();
                // Only a host that really hands the backdrop over stops painting it; the last dialog
                // keeps it and fades it out with its content.
                paintsBackdrop = false;
                break;
            }
        }
    }

    // Disabling the content stops it taking input while it fades out.
    if (content != nullptr)
        content->setEnabled (false);

    transitionStartMs = ToolkitClock::getMillisecondCounterHiRes();
    startTimer (16);
}

void ModalTransitionHost::paint (juce::Graphics& g)
{
    if (! paintsBackdrop)
        return;

    const float a = dim * backdropAlpha;
    // The dim level is scaled by backdropAlpha and clamped to 0–255: at full dim, 0.55 × 255
    // rounds to 140.
    const auto alpha = a <= 0.0f ? 0 : (a >= 1.0f ? 255 : juce::roundToInt (a * 255.0f));
    g.fillAll (juce::Colours::black.withAlpha (static_cast<juce::uint8> (alpha)));
}

void ModalTransitionHost::timerCallback()
{
    const double elapsed = ToolkitClock::getMillisecondCounterHiRes() - transitionStartMs;
    // Time is normalised to 0–1 over 250 ms and eased with smoothstep: t 0.5 gives f 0.5, and t
    // 0.25 gives 0.15625.
    const float t = juce::jlimit (0.0f, 1.0f, static_cast<float> (elapsed / transitionMs));
    const float f = (3.0f - 2.0f * t) * t * t;

    if (closing)
    {
        if (content != nullptr)
            content->setAlpha ((1.0f - f) * contentStartAlpha);
        dim = (1.0f - f) * dimStart;
    }
    else
    {
        if (content != nullptr)
            content->setAlpha (f);
        // Opening runs the dim from its inherited start up to 1 and the content alpha from 0 to 1;
        // closing, above, runs both down to 0 from their starting values.
        dim = dimStart + (1.0f - dimStart) * f;
    }

    repaint();

    if (t >= 1.0f)
    {
        stopTimer();
        if (closing && onClosed != nullptr)
        {
            // The callback is moved to a local before it runs because it may delete this host;
            // nothing of the host is touched after the call.
            auto callback = std::move (onClosed);
            onClosed = nullptr;
            callback();
        }
    }
}
} // namespace sarnworks::ui
