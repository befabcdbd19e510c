// The slot menu's rows, their look and their click handling.
#include "ui/dialog/SarnStateMenu.h"

#include "ui/style/Fonts.h"

namespace SarnDialog
{
// The first row's text is the caller's; the other three are fixed, and any row's action is
// followed by the dismiss callback.
SarnStateMenu::SarnStateMenu (const juce::String& firstItemText, bool pasteEnabled,
                              std::function<void()> firstItemAction, std::function<void()> copyAction,
                              std::function<void()> pasteAction, std::function<void()> resetAction,
                              std::function<void()> dismiss)
    : firstRow (firstItemText, makeMontserratMediumFontNoFallback (18.0f)),
      copyRow ("Copy state", makeMontserratMediumFontNoFallback (18.0f)),
      pasteRow ("Paste state", makeMontserratMediumFontNoFallback (18.0f)),
      resetRow ("Reset to default", makeMontserratMediumFontNoFallback (18.0f)),
      onDismiss (std::move (dismiss))
{
    setOpaque (false);

    setUpRow (firstRow, std::move (firstItemAction));
    setUpRow (copyRow, std::move (copyAction));
    setUpRow (pasteRow, std::move (pasteAction));
    setUpRow (resetRow, std::move (resetAction));

    // The four rows read as one rounded block.
    firstRow.setRoundedCorners (true, true, false, false);
    copyRow.setRoundedCorners (false, false, false, false);
    pasteRow.setRoundedCorners (false, false, false, false);
    resetRow.setRoundedCorners (false, false, true, true);

    // Paste stays clickable only when the caller allows it.
    pasteRow.setEnabled (pasteEnabled);
}

SarnStateMenu::~SarnStateMenu()
{
    // Clearing the dismiss callback here means no copy of it is reached through this menu during
    // teardown.
    onDismiss = nullptr;
}

void SarnStateMenu::setUpRow (BarButton& row, std::function<void()> action)
{
    addAndMakeVisible (row);

    row.setBarStyle();
    row.lightText = true;
    row.justification = juce::Justification::centredLeft;
    row.textInset = 16;
    row.setCornerRadius (12.0f);

    // The menu is captured through a safe pointer so the callback can tell whether the action
    // deleted it.
    row.onClick = [safeMenu = juce::Component::SafePointer<SarnStateMenu> (this), rowAction = std::move (action)] {
        // The action may delete this menu, and with it the row and this very function object:
        // everything needed afterwards is copied to the stack first.
        const auto menu = safeMenu;
        const auto actionToRun = rowAction;

        if (actionToRun != nullptr)
            actionToRun();

        if (menu == nullptr)
            return;

        // The dismiss callback is copied to a local before it runs, as it too may delete the menu.
        if (const auto dismiss = menu->onDismiss)
            dismiss();
    };

    // The property marks each row as a slot menu button for code that looks it up by this key.
    row.getProperties().set ("sarnStateMenuButton", true);
}

// Nothing is painted here; the rows draw the whole visible menu.
void SarnStateMenu::paint (juce::Graphics&) {}

void SarnStateMenu::resized()
{
    auto area = getLocalBounds();

    // Rows are stacked from the top, each taking rowHeight or whatever height remains, so rows
    // past the bottom end up with zero height.
    for (auto* row : { &firstRow, &copyRow, &pasteRow, &resetRow })
        row->setBounds (area.removeFromTop (std::min (rowHeight, area.getHeight())));
}
} // namespace SarnDialog
