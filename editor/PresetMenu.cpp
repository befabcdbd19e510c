// The preset menu in its call-out below the preset display, its hover locks and re-open block, and the
// close operations of both call-out menus (which any thread may call).
#include "editor/KestaAudioProcessorEditor.h"

#include "editor/EditorClock.h"
#include "editor/PresetMenuRows.h"
#include "ui/dialog/PresetCalloutContent.h"

namespace
{
// Fade length in milliseconds for both call-outs' fade-in and the state menu's fade-out;
// closeStateMenu also waits exactly this long before it dismisses the faded box.
constexpr int callOutFadeMs = 250;
// After togglePresetMenu closes the menu, further toggles are ignored for this long, so a toggle
// that comes right after a close does not reopen the menu.
constexpr juce::uint32 reopenBlockMs = 220;
// Property on the three top-bar buttons: showPresetMenu sets it true, and closePresetMenu and
// releasePresetMenuHoverLocks set it false again.
const juce::Identifier menuHoverLock ("menuHoverLock");

juce::ComponentAnimator& desktopAnimator() { return juce::Desktop::getInstance().getAnimator(); }
} // namespace

// The framework owns the launched box, so callers should keep it only through SafePointers. It
// gets the editor's call-out look when there is one, no arrow, and the editor as its component
// listener.
juce::CallOutBox* KestaAudioProcessorEditor::launchCallOut (std::unique_ptr<juce::Component> content,
                                                            juce::Rectangle<int> area)
{
    auto& box = juce::CallOutBox::launchAsynchronously (std::move (content), area, this);
    if (calloutLook != nullptr && &box.getLookAndFeel() != calloutLook.get())
        box.setLookAndFeel (calloutLook.get());
    box.setArrowSize (0.0f);
    box.addComponentListener (this);
    return &box;
}

// If an open menu is closed here, reopening is blocked for reopenBlockMs. For example, a close at
// 1000 ms blocks until 1220 ms, so a toggle at 1100 ms does nothing.
void KestaAudioProcessorEditor::togglePresetMenu()
{
    if (closing)
        return;

    if (presetMenu != nullptr)
    {
        closePresetMenu();
        blockPresetMenuReopen();
    }
    else if (! isPresetMenuReopenBlocked())
    {
        showPresetMenu();
    }
}

void KestaAudioProcessorEditor::showPresetMenu()
{
    // Only one of the two call-out menus is open at a time, so the state menu is closed before
    // this one opens.
    closeStateMenu();
    if (closing)
        return;

    // The presets on disk as they are now: another instance may have saved or deleted some.
    rescanPresetList();

    // The entry ticked is the one of the file the live reference loads, whichever form a project stored;
    // "Delete Current Preset" is offered exactly when that file is a user preset the delete can remove.
    const auto& currentRef = slotPresetRef[liveSlot()];
    // With no library the root is an empty File.
    const auto root = presetLibrary != nullptr ? presetLibrary->getPresetsRoot() : juce::File();
    const auto currentEntry = findPresetEntry (presetList, currentRef, root);
    // When the live reference matches an entry, the tick follows that entry's id, so a stored
    // "User\\Solo" ticks "User/Solo". Otherwise the raw reference goes through, and only a row
    // whose id is exactly that text is ticked.
    auto rows = buildPresetMenuRows (buildPresetCategoryGroups(),
                                     currentEntry >= 0 ? presetList[(size_t) currentEntry].id : currentRef);
    // An empty File back means no user preset is loaded by the reference. With no library, delete
    // is never offered.
    const auto canDelete = presetLibrary != nullptr && presetLibrary->userPresetLoadedBy (currentRef) != juce::File();
    // Only preset rows of expanded categories add height. The same map goes to the content by
    // pointer, so both use one expanded state.
    const auto height = presetMenuHeight (rows, expandedCategories);

    // The call-out can outlive the editor, so every callback checks this SafePointer and does
    // nothing once the editor is gone.
    juce::Component::SafePointer<KestaAudioProcessorEditor> editor (this);
    auto browser = std::make_unique<SarnDialog::PresetCalloutContent> (
        std::move (rows),
        [editor] (const juce::String& id) {
            if (editor != nullptr)
                editor->loadPreset (id);
        },
        [editor] {
            // Save and delete close the menu before they run their action.
            if (editor == nullptr)
                return;
            if (editor->presetMenu != nullptr)
                editor->closePresetMenu();
            editor->savePresetAs();
        },
        [editor] {
            if (editor == nullptr)
                return;
            if (editor->presetMenu != nullptr)
                editor->closePresetMenu();
            editor->deleteCurrentPreset();
        },
        canDelete, &expandedCategories,
        [editor] {
            if (editor != nullptr)
                editor->closePresetMenu();
        });

    // The buttons stay at full hover while the menu is open. The lock is cleared by
    // closePresetMenu or by releasePresetMenuHoverLocks.
    for (auto* button : { &prevPresetButton, &presetDisplay, &nextPresetButton })
    {
        button->getProperties().set (menuHoverLock, true);
        button->animateHoverTo (1.0f);
    }

    // The menu runs from the left edge of the previous button to the right edge of the next
    // button, 6 pixels below the display.
    const auto x = prevPresetButton.getX();
    const auto y = presetDisplay.getBottom() + 6;
    const auto width = nextPresetButton.getRight() - x;
    browser->anchorX = x;
    browser->anchorY = y;
    browser->anchorWidth = width;
    browser->setSize (width, height);

    // It is launched at a 1-pixel-high strip at the menu's top edge; the size and position are
    // then set directly.
    auto* box = launchCallOut (std::move (browser), { x, y, width, 1 });
    box->setSize (width, height);
    box->setTopLeftPosition (x, y);
    // The call-out places itself once more when it first lays out; put it back where it belongs.
    juce::Component::SafePointer<juce::CallOutBox> boxRef (box);
    juce::Timer::callAfterDelay (1, [boxRef, x, y] {
        if (boxRef != nullptr)
            boxRef->setTopLeftPosition (x, y);
    });

    // The box starts fully transparent and fades in over callOutFadeMs.
    box->setAlpha (0.0f);
    desktopAnimator().fadeIn (box, callOutFadeMs);

    // Once this is set, togglePresetMenu treats the menu as open.
    presetMenu = box;
    restackOverlays();
}

// Returns false only on the message thread, where the caller goes on. It returns true (the caller
// stops) when there is no MessageManager, or when called from another thread. In that case the
// operation is posted to the message thread unless the editor is closing, and it runs only if the
// editor still exists then.
bool KestaAudioProcessorEditor::postedToMessageThread (void (KestaAudioProcessorEditor::*operation)())
{
    auto* manager = juce::MessageManager::getInstanceWithoutCreating();
    if (manager == nullptr)
        return true;
    if (manager->isThisTheMessageThread())
        return false;

    if (! closing)
    {
        juce::Component::SafePointer<KestaAudioProcessorEditor> editor (this);
        juce::MessageManager::callAsync ([editor, operation] {
            if (auto* target = editor.getComponent())
                (target->*operation)();
        });
    }
    return true;
}

void KestaAudioProcessorEditor::closePresetMenu()
{
    if (postedToMessageThread (&KestaAudioProcessorEditor::closePresetMenu))
        return;

    if (auto* box = presetMenu.getComponent())
    {
        // The fade-in is cut short and the box is dismissed at once, with no fade-out, unlike the
        // state menu. The listener is removed before dismissing.
        desktopAnimator().cancelAnimation (box, true);
        box->removeComponentListener (this);
        box->setLookAndFeel (nullptr);
        box->dismiss();
    }
    // This is cleared even when the box was already gone, so the menu always counts as closed
    // afterwards.
    presetMenu = nullptr;

    for (auto* button : { &prevPresetButton, &presetDisplay, &nextPresetButton })
        button->getProperties().set (menuHoverLock, false);

    // While closing, the buttons are only repainted without a hover animation. Otherwise any
    // button not under the mouse fades out.
    if (closing)
    {
        for (auto* button : { &prevPresetButton, &presetDisplay, &nextPresetButton })
            button->repaint();
    }
    else
    {
        fadeOutTopBarHover();
    }
}

void KestaAudioProcessorEditor::closeStateMenu()
{
    if (postedToMessageThread (&KestaAudioProcessorEditor::closeStateMenu))
        return;

    if (auto* box = stateMenu.getComponent())
    {
        // The fade-in stops where it is (false: the box is not moved to its final state), and the
        // box stops taking clicks while it fades.
        desktopAnimator().cancelAnimation (box, false);
        box->removeComponentListener (this);
        box->setInterceptsMouseClicks (false, false);

        // While closing there is no fade: the box is dismissed at once.
        if (closing)
        {
            box->setLookAndFeel (nullptr);
            box->dismiss();
        }
        else
        {
            // Entries whose boxes are already deleted are purged before this box is recorded, so
            // the list does not grow with dead entries.
            dismissingCallOuts.erase (std::remove (dismissingCallOuts.begin(), dismissingCallOuts.end(), nullptr),
                                      dismissingCallOuts.end());
            dismissingCallOuts.emplace_back (box);
            desktopAnimator().fadeOut (box, callOutFadeMs);

            juce::Component::SafePointer<juce::CallOutBox> boxRef (box);
            juce::Component::SafePointer<KestaAudioProcessorEditor> editor (this);
            // After the fade, the box is dismissed if it still exists, and it is dropped from
            // dismissingCallOuts together with any deleted entries. Both SafePointers turn each
            // step into a no-op once their target is gone.
            juce::Timer::callAfterDelay (callOutFadeMs, [boxRef, editor] {
                if (auto* fading = boxRef.getComponent())
                {
                    fading->setLookAndFeel (nullptr);
                    fading->dismiss();
                }
                if (editor != nullptr)
                {
                    auto& list = editor->dismissingCallOuts;
                    list.erase (std::remove_if (list.begin(), list.end(),
                                                [&boxRef] (const juce::Component::SafePointer<juce::Component>& entry) {
                                                    return entry == nullptr || entry.getComponent() == boxRef.getComponent();
                                                }),
                                list.end());
                }
            });
        }
    }
    // Cleared at once, so a new state menu can open while the old box is still fading.
    stateMenu = nullptr;
}

// Sets the deadline to now plus 220 ms; isPresetMenuReopenBlocked compares the clock against it.
void KestaAudioProcessorEditor::blockPresetMenuReopen() { presetMenuBlockedUntil = nowMs() + reopenBlockMs; }

bool KestaAudioProcessorEditor::isPresetMenuReopenBlocked() const
{
    return sarnworks::ui::isBeforeDeadline (nowMs(), presetMenuBlockedUntil);
}

void KestaAudioProcessorEditor::releasePresetMenuHoverLocks()
{
    // Also called while the framework deletes the call-out, from its base destructor: then the safe
    // pointer still compares as set, but its typed pointer is already null.
    if (auto* menu = presetMenu.getComponent(); menu != nullptr && menu->isShowing())
        return;

    // Reached only when no preset menu is showing. The locks are released and any button not under
    // the mouse fades its hover.
    for (auto* button : { &prevPresetButton, &presetDisplay, &nextPresetButton })
        button->getProperties().set (menuHoverLock, false);
    fadeOutTopBarHover();
}

void KestaAudioProcessorEditor::fadeOutTopBarHover()
{
    const auto mouse = juce::Desktop::getInstance().getMousePosition();
    for (auto* button : { &prevPresetButton, &presetDisplay, &nextPresetButton })
        if (! button->getScreenBounds().contains (mouse))
            button->animateHoverTo (0.0f);
}
