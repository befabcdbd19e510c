// Finished inline value editors wait here until the callback chain that finished them has returned.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace SarnUI
{
class DeferredInlineEditors : public juce::AsyncUpdater
{
public:
    DeferredInlineEditors() = default;
    ~DeferredInlineEditors() override;

    /** Takes the label and schedules its deletion. */
    void add (std::unique_ptr<juce::Label> label);

    void handleAsyncUpdate() override;

    int size() const noexcept { return (int) labels.size(); }

private:
    void deleteAll();

    std::vector<std::unique_ptr<juce::Label>> labels;

    JUCE_DECLARE_NON_COPYABLE (DeferredInlineEditors)
};
} // namespace SarnUI
