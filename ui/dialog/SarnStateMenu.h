// The slot menu: four stacked rows (a slot command whose text the caller gives, "Copy state",
// "Paste state", "Reset to default"), each running the caller's action and then asking for dismissal.
#pragma once

#include "ui/widgets/BarButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace SarnDialog
{
class SarnStateMenu : public juce::Component
{
public:
    static constexpr int rowHeight = 32;

    SarnStateMenu (const juce::String& firstItemText, bool pasteEnabled, std::function<void()> firstItemAction,
                   std::function<void()> copyAction, std::function<void()> pasteAction,
                   std::function<void()> resetAction, std::function<void()> dismiss);
    ~SarnStateMenu() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    BarButton& getFirstRow() noexcept { return firstRow; }
    BarButton& getCopyRow() noexcept { return copyRow; }
    BarButton& getPasteRow() noexcept { return pasteRow; }
    BarButton& getResetRow() noexcept { return resetRow; }

private:
    void setUpRow (BarButton& row, std::function<void()> action);

    BarButton firstRow;
    BarButton copyRow;
    BarButton pasteRow;
    BarButton resetRow;
    std::function<void()> onDismiss;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SarnStateMenu)
};
} // namespace SarnDialog
