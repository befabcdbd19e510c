// What clicks and keys do: the command handler, the shortcut key listener, the tuning-panel key, every
// button's action, the three panels and previous/next preset.
#include "editor/KestaAudioProcessorEditor.h"

#include "editor/ButtonStates.h"
#include "editor/EditorCommands.h"

namespace
{
// Shared fade length in milliseconds for opening and closing both the advanced panel and the info
// panel.
constexpr int panelFadeMs = 250;

// Asked before the editor's own keyPressed: shortcut keys become commands, sent directly.
class InfoKeyListener : public juce::KeyListener
{
public:
    // The editor is held through a SafePointer. If this listener outlives the editor, the pointer
    // reads null and every key is passed on unhandled.
    explicit InfoKeyListener (KestaAudioProcessorEditor& owner) : editor (&owner) {}

    bool keyPressed (const juce::KeyPress& key, juce::Component*) override
    {
        if (editor == nullptr)
            return false;
        const auto command = editor->shortcutCommandFor (key);
        // A result of 0 means the key maps to no command. Returning false lets the key go on to
        // the editor's own keyPressed, where the tuning-panel key is handled.
        if (command == 0)
            return false;
        editor->handleCommandMessage (command);
        return true;
    }

private:
    juce::Component::SafePointer<KestaAudioProcessorEditor> editor;
};

// Wrapping the single set in begin and end gesture calls gives the host one complete, discrete
// change to record, as a click on a host control would.
void changeWithGesture (juce::RangedAudioParameter& parameter, float normalisedValue)
{
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (normalisedValue);
    parameter.endChangeGesture();
}
} // namespace

// The caller owns the returned listener. The destructor removes it from the editor before
// resetting it.
std::unique_ptr<juce::KeyListener> KestaAudioProcessorEditor::makeInfoKeyListener (KestaAudioProcessorEditor& editor)
{
    return std::make_unique<InfoKeyListener> (editor);
}

bool KestaAudioProcessorEditor::isTextEditorFocused() const
{
    // The walk goes from the focused component up through its parents. Focus on a TextEditor, or
    // on anything inside one, therefore counts as typing.
    for (auto* c = juce::Component::getCurrentlyFocusedComponent(); c != nullptr; c = c->getParentComponent())
        if (dynamic_cast<juce::TextEditor*> (c) != nullptr)
            return true;
    return false;
}

int KestaAudioProcessorEditor::shortcutCommandFor (const juce::KeyPress& key) const
{
    // Only bit 0 of uiShortcutsEnabled decides whether shortcuts are on. The open-dialog and
    // typing states go to commandForKey alongside it.
    return commandForKey (key, (processor.uiShortcutsEnabled.load() & 1) != 0, dialogCount > 0, isTextEditorFocused());
}

void KestaAudioProcessorEditor::handleCommandMessage (int commandId)
{
    // The same gates are checked again here, so a command that arrives by any route is dropped
    // while a dialog is open or text is being typed.
    if (dialogCount > 0 || isTextEditorFocused())
        return;

    switch (commandId)
    {
        case cmdToggleAdvancedPanel:
            // Sends the click notifications, so the flash and the panel follow as after a mouse click.
            advancedButton.setToggleState (! advancedButton.getToggleState(), juce::sendNotificationSync);
            // toggleAdvancedPanel reads the toggle state, so the state has to be flipped on the
            // line above first.
            toggleAdvancedPanel();
            restackOverlays();
            break;

        case cmdSwitchSlot:
            // Slot 0 goes to slot 1, and any other live slot goes to slot 0.
            switchToSlot (liveSlot() == 0 ? 1 : 0);
            break;

        case cmdToggleBypass:
            if (auto* bypass = processor.apvts.getParameter (ParameterIds::bypassOn))
                changeWithGesture (*bypass, bypass->getValue() < 0.5f ? 1.0f : 0.0f);
            break;

        case cmdCopyToOtherSlot:
        {
            const auto live = liveSlot();
            // 1 - live names the other slot, for example live 0 gives 1. The display sync and the
            // flash only happen if the copy reports success.
            if (processor.copySlot (live, 1 - live))
            {
                syncSlotFromProcessor (1 - live);
                flashSlotButton (1 - live);
            }
            break;
        }

        case cmdTogglePresetMenu: togglePresetMenu(); break;
        // Stepping goes through buttonClicked, so the arrow button flashes exactly as it would
        // after a mouse click.
        case cmdNextPreset: buttonClicked (&nextPresetButton); break;
        case cmdPreviousPreset: buttonClicked (&prevPresetButton); break;
        default: break;
    }
}

bool KestaAudioProcessorEditor::keyPressed (const juce::KeyPress& key)
{
    // The tuning-panel key is gated by the same dialog and typing checks. Any other key returns
    // false and travels on.
    if (! isTuningPanelKey (key, dialogCount > 0, isTextEditorFocused()))
        return false;

    // The panel is only brought forward when it is being shown. restackOverlays then puts the
    // other overlays back in their order.
    tuningPanelShown = ! tuningPanelShown;
    tuningPanel.setVisible (tuningPanelShown);
    if (tuningPanelShown)
        tuningPanel.toFront (false);
    restackOverlays();
    return true;
}

void KestaAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    // closing is set in the destructor, so clicks that arrive during teardown are ignored.
    if (closing || button == nullptr)
        return;

    // Every BarButton except the preset display flashes at a peak alpha of 0.4 before its action
    // runs.
    if (button != &presetDisplay)
        if (auto* barButton = dynamic_cast<BarButton*> (button))
            flashComponent (*barButton, 0.4f);

    if (button == &slotAButton)
        switchToSlot (0);
    else if (button == &slotBButton)
        switchToSlot (1);
    else if (button == &prevPresetButton)
        stepPreset (-1);
    else if (button == &nextPresetButton)
        stepPreset (1);
    else if (button == &presetDisplay)
        togglePresetMenu();
    else if (button == &manualButton)
        openWebPage (manualPageUrl);
    else if (button == &websiteButton)
        openWebPage (productPageUrl);
    else if (button == &shortcutsButton)
    {
        // The shortcuts flag is flipped, with the product name and the host wrapper type passed
        // along. The button is then recoloured from the new bit.
        sarnUiShortcuts::switchEnabledFlag (processor.uiShortcutsEnabled, "KESTA", (int) processor.wrapperType);
        refreshShortcutsButton();
    }
    else if (button == &phaseButton)
        flipToggleParameter (ParameterIds::wetPolarity);
    else if (button == &filterPositionButton)
        flipToggleParameter (ParameterIds::filterPosition);
    else if (button == &clipModeButton)
        cycleClipMode();
    else if (button == &modeButton)
    {
        // Mode lives on the processor rather than in a parameter here, so the button is refreshed
        // directly afterwards.
        processor.setMode2 (! processor.isMode2());
        refreshModeButton();
    }
}

void KestaAudioProcessorEditor::flipToggleParameter (const char* parameterID)
{
    // The buttons are refreshed even if the parameter is not found.
    if (auto* parameter = processor.apvts.getParameter (parameterID))
        changeWithGesture (*parameter, parameter->getValue() >= 0.5f ? 0.0f : 1.0f);
    refreshToggleButtons();
}

void KestaAudioProcessorEditor::cycleClipMode()
{
    // OFF, SAFE, AGGRO, OFF, ...
    const auto next = (getChoiceIndex (processor.apvts, ParameterIds::clipMode) + 1) % 3;
    // Example: AGGRO is index 2, and (2 + 1) % 3 = 0 gives OFF. convertTo0to1 turns the choice
    // index into the normalised value the host expects.
    if (auto* parameter = processor.apvts.getParameter (ParameterIds::clipMode))
        changeWithGesture (*parameter, parameter->convertTo0to1 ((float) next));
    refreshToggleButtons();
}

void KestaAudioProcessorEditor::openWebPage (const char* address)
{
    // With no launcher set, the manual and website buttons do nothing.
    if (webPageLauncher != nullptr)
        webPageLauncher (juce::URL (address));
}

void KestaAudioProcessorEditor::switchToSlot (int slot)
{
    // For 60 ms, mirrorLiveSlotModified returns early. This keeps the parameter changes caused by
    // the switch from marking the slot as modified.
    suppressDirtyTracking (60);
    if (slot == 0)
        processor.switchToSlotA();
    else
        processor.switchToSlotB();

    // The live slot is read back from the processor rather than taken from the argument.
    // shownLiveSlot is updated so the next broadcast does not count this switch as a change.
    const auto live = liveSlot();
    slotAButton.setHighlighted (live == 0);
    slotBButton.setHighlighted (live == 1);
    shownLiveSlot = live;
    initialiseSlotDisplay (live);
    refreshPresetLabel();
}

void KestaAudioProcessorEditor::stepPreset (int direction)
{
    // The presets on disk as they are now: another instance, or the user's file manager, may have
    // added or removed some since the last step.
    rescanPresetList();
    // Without a library or any presets found on disk, a step does nothing.
    if (presetLibrary == nullptr || presetList.empty())
        return;

    const auto slot = liveSlot();
    const auto live = slotPresetRef[slot];
    // The failed target is only reused when the same slot is live and its preset is unchanged.
    // Example: stepping from A to B fails, so failedStep becomes {B, A, slot}; the next step
    // starts from B and lands on C.
    const auto goOnAfterFailure = failedStep.slot == slot && failedStep.liveReference == live;
    const auto target = stepPresetRef (presetList, goOnAfterFailure ? failedStep.attempted : live, direction,
                                       presetLibrary->getPresetsRoot());

    // A preset that does not load must not hold the user there: the next step goes on beyond it.
    failedStep = {};
    // failedStep is cleared before the load, so a successful load leaves it empty.
    if (! loadPreset (target))
        failedStep = { target, live, slot };
}

void KestaAudioProcessorEditor::toggleAdvancedPanel()
{
    // The toggle state has already been flipped by the click or the command. An open panel shows
    // "-" on its button and a closed one shows "+".
    const auto open = advancedButton.getToggleState();
    advancedButton.setButtonText (open ? "-" : "+");

    if (open)
    {
        // The panel is raised and made visible before it fades in. Closing only starts a fade-out
        // here.
        advancedPanel.toFront (false);
        advancedPanel.setVisible (true);
        panelAnimator.fadeIn (&advancedPanel, panelFadeMs);
    }
    else
    {
        panelAnimator.fadeOut (&advancedPanel, panelFadeMs);
    }
    restackOverlays();
}

void KestaAudioProcessorEditor::toggleInfoPanel()
{
    if (infoPanel.isVisible())
    {
        panelAnimator.fadeOut (&infoPanel, panelFadeMs);
        // While the fade runs the overlay stays; the animator's change message hides it at the end.
        if (! panelAnimator.isAnimating (&infoPanel))
            clickAwayOverlay.setVisible (false);
    }
    else
    {
        // The click-away overlay is shown along with the panel. restackOverlays then keeps it
        // directly behind the info panel.
        clickAwayOverlay.setVisible (true);
        infoPanel.toFront (false);
        infoPanel.setVisible (true);
        panelAnimator.fadeIn (&infoPanel, panelFadeMs);
    }
    restackOverlays();
}
