// A full-size overlay that owns one content component, dims everything behind it and fades in and
// out. Hosts stacked in one parent hand the backdrop over, so only one paints it and the dimming
// never dips when one dialog opens over another or closes back to it.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace sarnworks::ui
{
class ModalTransitionHost : public juce::Component, public juce::Timer
{
public:
    explicit ModalTransitionHost (juce::Component* contentToOwn);
    ~ModalTransitionHost() override;

    void beginOpenTransition();
    // The callback runs once when the fade-out ends and is expected to remove and delete the host.
    // A second request is ignored and its callback dropped.
    void beginCloseTransition (std::function<void()> onClosedCallback);

    bool isClosing() const noexcept { return closing; }
    bool isPaintingBackdrop() const noexcept { return paintsBackdrop; }
    float getDimLevel() const noexcept { return dim; }
    juce::Component* getContent() const noexcept { return content.get(); }

    void paint (juce::Graphics& g) override;
    bool hitTest (int, int) override { return true; }
    // One step of the running transition (the 16-ms timer calls it).
    void timerCallback() override;

    static constexpr int transitionMs = 250;
    static constexpr float backdropAlpha = 0.55f;

private:
    std::unique_ptr<juce::Component> content;
    std::function<void()> onClosed;
    double transitionStartMs = 0.0;
    float contentStartAlpha = 0.0f;
    float dimStart = 0.0f;
    float dim = 0.0f;
    bool closing = false;
    bool paintsBackdrop = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModalTransitionHost)
};
} // namespace sarnworks::ui
