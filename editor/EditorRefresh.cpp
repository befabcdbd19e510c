// How the editor follows the processor (parameter listener, poller tick, change broadcast), its
// toggle-button refreshes, z-order pass, flashes, slot display set-up, dialog stack and teardown.
#include "editor/KestaAudioProcessorEditor.h"

#include "editor/ButtonStates.h"
#include "editor/EditorClock.h"

namespace
{
// A missing parameter reads as 0, which the toggle refresh shows as FILTERS: PRE and PH 0.
float rawValue (juce::AudioProcessorValueTreeState& state, const char* parameterID)
{
    auto* value = state.getRawParameterValue (parameterID);
    return value != nullptr ? value->load() : 0.0f;
}
} // namespace

void KestaAudioProcessorEditor::parameterChanged (const juce::String& parameterID, float newValue)
{
    // This listener only sets flags and asks the poller for a tick; the components themselves are
    // changed later in handleAsyncUpdate.
    if (parameterID == ParameterIds::bypassOn)
    {
        bypassOn = newValue > 0.5f;
        bypassDirty = true;
        uiPoller.request();
        return;
    }

    if (parameterID == ParameterIds::clipMode || parameterID == ParameterIds::filterPosition
        || parameterID == ParameterIds::wetPolarity)
    {
        toggleLabelsDirty = true;
        uiPoller.request();
    }

    // Only tracked parameter IDs can change a slot's modified state. Others stop here.
    if (trackedIdIndex.find (parameterID) == trackedIdIndex.end())
        return;

    // The framework calls the last-added listener first, so the processor may not have seen this
    // change yet: the tick reads its flag once more.
    if (mirrorLiveSlotModified())
        uiPoller.request();
}

void KestaAudioProcessorEditor::handleAsyncUpdate()
{
    if (closing)
        return;

    // Each flag is cleared with an exchange before its work runs. A change that arrives during the
    // work sets the flag again, so it is handled on the next pass rather than lost.
    if (bypassDirty.exchange (false))
    {
        // The veil only shows or hides when the bypass state differs from what is already
        // displayed.
        if (bypassOn != bypassVeilShown)
        {
            bypassVeilShown = bypassOn;
            if (bypassVeilShown)
                bypassVeil.show (0.8f);
            else
                bypassVeil.hide();
        }
        restackOverlays();
    }

    if (toggleLabelsDirty.exchange (false))
        refreshToggleButtons();

    if (modeDirty.exchange (false))
        refreshModeButton();

    // The processor's dirty flag is read again on every pass. This covers the case noted in
    // parameterChanged, where the editor heard the change first.
    mirrorLiveSlotModified();

    if (presetLabelDirty.exchange (false))
        refreshPresetLabel();
}

bool KestaAudioProcessorEditor::mirrorLiveSlotModified()
{
    // Inside the suppression window the function returns false, and the listener then requests no
    // tick.
    if (sarnworks::ui::isBeforeDeadline (nowMs(), suppressDirtyUntil.load()))
        return false;

    const auto live = liveSlot();
    // A slot with no baseline has nothing to compare against, so its modified state is not
    // mirrored.
    if (! slotHasBaseline[live])
        return false;

    const auto modified = processor.slots[(size_t) live].dirty.load();
    // exchange returns the old value, so the label is only marked for refresh when the modified
    // flag actually flips.
    if (slotDirty[live].exchange (modified) != modified)
        presetLabelDirty = true;
    return true;
}

void KestaAudioProcessorEditor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (closing)
        return;

    if (source == &panelAnimator)
    {
        // This runs on the animator's message. Once the info panel has finished fading out and is
        // hidden, the click-away overlay goes too.
        if (! infoPanel.isVisible() && ! panelAnimator.isAnimating (&infoPanel))
            clickAwayOverlay.setVisible (false);
        return;
    }

    if (source == &processor)
    {
        syncSlotsFromBroadcast();
        syncBypassDisplay();
        refreshToggleButtons();
        refreshModeButton();
        repaint();
    }
}

void KestaAudioProcessorEditor::syncSlotsFromBroadcast()
{
    // A host-state restore reaches the editor only through this broadcast: take both slots' display
    // data from the processor, so the highlight, the name and the " *" follow it.
    bool changed = false;
    for (int slot = 0; slot < 2; ++slot)
    {
        const auto ref = processor.getSlotPresetRef (slot);
        const auto& model = processor.slots[(size_t) slot];
        // An empty reference from the processor never replaces the one the editor already holds.
        if (ref.isNotEmpty() && ref != slotPresetRef[slot])
        {
            slotPresetRef[slot] = ref;
            changed = true;
        }
        const auto modified = model.dirty.load();
        const auto hasBaseline = model.hasBaseline.load();
        // Each exchange adds true only if that slot's value flipped.
        changed |= slotDirty[slot].exchange (modified) != modified;
        changed |= slotHasBaseline[slot].exchange (hasBaseline) != hasBaseline;
    }

    const auto live = liveSlot();
    slotAButton.setHighlighted (live == 0);
    slotBButton.setHighlighted (live == 1);
    // A change of live slot counts as a change even when both references are unchanged.
    if (live != shownLiveSlot)
    {
        shownLiveSlot = live;
        changed = true;
    }

    if (changed)
        refreshPresetLabel();
}

void KestaAudioProcessorEditor::componentVisibilityChanged (juce::Component& component)
{
    // Only call-out boxes matter here. Other watched components are ignored.
    if (closing || dynamic_cast<juce::CallOutBox*> (&component) == nullptr)
        return;

    // JUCE hides a call-out itself on Escape or a click outside; the hover locks fall a moment later.
    juce::Component::SafePointer<KestaAudioProcessorEditor> editor (this);
    // The SafePointer catches the case where the editor is deleted before the queued call runs.
    juce::MessageManager::callAsync ([editor] {
        if (editor != nullptr)
            editor->releasePresetMenuHoverLocks();
    });
}

void KestaAudioProcessorEditor::componentBeingDeleted (juce::Component& component)
{
    if (closing)
        return;
    // The menu pointers are cleared here so that later code does not reach a box that is being
    // deleted.
    if (presetMenu != nullptr && &component == presetMenu.getComponent())
        presetMenu = nullptr;
    if (stateMenu != nullptr && &component == stateMenu.getComponent())
        stateMenu = nullptr;
    releasePresetMenuHoverLocks();
}

void KestaAudioProcessorEditor::syncBypassDisplay()
{
    if (closing)
        return;

    // Unlike handleAsyncUpdate, this sets the veil straight from bypassOn. It also keeps the veil
    // hidden while any dialog is open.
    bypassVeilShown = bypassOn;
    bypassButton.setToggleState (bypassOn, juce::dontSendNotification);
    if (dialogCount > 0 || ! bypassOn)
        bypassVeil.hide();
    else
        bypassVeil.show (0.8f);
    restackOverlays();
}

void KestaAudioProcessorEditor::refreshToggleButtons()
{
    auto& state = processor.apvts;

    const auto filtersPost = rawValue (state, ParameterIds::filterPosition) >= 0.5f;
    filterPositionButton.setButtonText (filtersPost ? "FILTERS: POST" : "FILTERS: PRE");
    filterPositionButton.setToggleState (filtersPost, juce::dontSendNotification);
    applyColours (filterPositionButton, pedalColours (filtersPost));

    const auto inverted = rawValue (state, ParameterIds::wetPolarity) >= 0.5f;
    phaseButton.setToggleState (inverted, juce::dontSendNotification);
    phaseButton.setButtonText (inverted ? "PH 180" : "PH 0");
    applyColours (phaseButton, pedalColours (inverted));

    // The clip mode button takes its text and colours from the choice index, not from a 0.5
    // threshold.
    const auto mode = getChoiceIndex (state, ParameterIds::clipMode);
    clipModeButton.setButtonText (clipModeText (mode));
    applyColours (clipModeButton, clipModeColours (mode));
}

void KestaAudioProcessorEditor::refreshModeButton()
{
    const auto on = processor.isMode2();
    modeButton.setButtonText (on ? "KEST2" : "KEST1");
    applyColours (modeButton, modeColours (on));
}

void KestaAudioProcessorEditor::refreshShortcutsButton()
{
    const auto on = (processor.uiShortcutsEnabled.load() & 1) != 0;
    shortcutsButton.setToggleState (on, juce::dontSendNotification);
    applyColours (shortcutsButton, pinkToggleColours (on));
}

void KestaAudioProcessorEditor::restackOverlays()
{
    // Each later toFront call lands on top. The final order runs from veil, hit box, advanced
    // panel, tuning panel and menus up to the click-away overlay, then the info panel, then the
    // top dialog.
    if (dialogCount > 0)
    {
        // At alpha 0 the overlay stops its fade and hides at once.
        bypassVeil.setAlpha (0.0f);
        bypassVeil.hide();
    }
    if (bypassVeil.isVisible())
        bypassVeil.toFront (false);

    infoPanelHitbox.toFront (false);
    if (advancedPanel.isVisible())
        advancedPanel.toFront (false);
    if (tuningPanel.isVisible())
        tuningPanel.toFront (false);

    for (auto* menu : { presetMenu.getComponent(), stateMenu.getComponent() })
        if (menu != nullptr && menu->isShowing())
            menu->toFront (true);

    if (clickAwayOverlay.isVisible())
        clickAwayOverlay.toFront (false);
    if (infoPanel.isVisible())
    {
        infoPanel.toFront (false);
        if (clickAwayOverlay.isVisible())
            clickAwayOverlay.toBehind (&infoPanel);
    }

    bringTopDialogToFront();
}

void KestaAudioProcessorEditor::bringTopDialogToFront()
{
    // topDialog is only used while dialogCount is above zero.
    if (dialogCount > 0 && topDialog != nullptr)
    {
        // Focus already inside the dialog stays there: a refresh while the user types a preset name
        // must not move the keys from the text field to the dialog's host.
        topDialog->toFront (false);
        if (! topDialog->hasKeyboardFocus (true))
            topDialog->grabKeyboardFocus();
    }
}

void KestaAudioProcessorEditor::flashComponent (juce::Component& target, float peakAlpha)
{
    // A flash from here always runs a single pass.
    startButtonFlash (target, peakAlpha, 1);
}

void KestaAudioProcessorEditor::startButtonFlash (juce::Component& target, float peakAlpha, int passes)
{
    // The flash takes the button's shape, so joined buttons flash without spilling over their seams.
    buttonFlash.colour = juce::Colours::white;
    const auto* button = dynamic_cast<BarButton*> (&target);
    // A component that is not a BarButton flashes as a 12-pixel rounded rectangle with all four
    // corners rounded.
    buttonFlash.cornerRadius = button != nullptr ? button->getCornerRadius() : 12.0f;
    const auto corners = button != nullptr ? button->getRoundedCorners() : std::array<bool, 4> { true, true, true, true };
    buttonFlash.roundTopLeft = corners[0];
    buttonFlash.roundTopRight = corners[1];
    buttonFlash.roundBottomLeft = corners[2];
    buttonFlash.roundBottomRight = corners[3];
    buttonFlash.repaint();

    // The flash sits in the target's parent, so target.getBounds(), which is relative to that
    // parent, lines up exactly. The editor is used when the target has no parent.
    auto* parent = target.getParentComponent() != nullptr ? target.getParentComponent() : this;
    // The flash is only moved to a new parent when the parent has changed.
    if (buttonFlash.getParentComponent() != parent)
    {
        if (auto* oldParent = buttonFlash.getParentComponent())
            oldParent->removeChildComponent (&buttonFlash);
        buttonFlash.setVisible (true);
        parent->addChildComponent (buttonFlash);
    }
    buttonFlash.setBounds (target.getBounds());
    buttonFlash.toFront (false);
    // The peak alpha is clamped to the range 0 to 1 before the flash starts.
    buttonFlash.startFlash (juce::jlimit (0.0f, 1.0f, peakAlpha), 60, 260, passes);
    buttonFlash.toFront (false);
    // The open dialog is put back above the flash.
    bringTopDialogToFront();
}

void KestaAudioProcessorEditor::initialiseSlotDisplay (int slot)
{
    // Only slots 0 and 1 exist; any other index is ignored.
    if (slot < 0 || slot > 1)
        return;

    // A slot that already has a baseline only needs its label refreshed.
    if (slotHasBaseline[slot])
    {
        refreshPresetLabel();
        return;
    }

    if (slotPresetRef[slot].isEmpty())
    {
        if (! presetListScanned)
            rescanPresetList();
        // The fallback order is the list's default, then the processor's default reference. The
        // result is also written to the processor.
        slotPresetRef[slot] = getDefaultPresetRef (presetList);
        if (slotPresetRef[slot].isEmpty())
            slotPresetRef[slot] = KestaAudioProcessor::defaultPresetReference;
        processor.setSlotPresetRef (slot, slotPresetRef[slot]);
    }

    processor.captureBaselineIfMissing (slot);
    // The editor's copies of the flags are taken after captureBaselineIfMissing, so they include
    // any baseline just captured.
    slotDirty[slot] = processor.slots[(size_t) slot].dirty.load();
    slotHasBaseline[slot] = processor.slots[(size_t) slot].hasBaseline.load();
    refreshPresetLabel();
}

void KestaAudioProcessorEditor::suppressDirtyTracking (int milliseconds)
{
    const auto now = nowMs();
    // jmax keeps the deadline at least 1 ms ahead; for example 60 gives now + 60. On a failed
    // exchange, current is reloaded and the loop retries until laterDeadline's choice is stored.
    const auto deadline = now + (juce::uint32) juce::jmax (1, milliseconds);
    auto current = suppressDirtyUntil.load();
    while (! suppressDirtyUntil.compare_exchange_weak (current, sarnworks::ui::laterDeadline (now, current, deadline)))
    {
    }
}

void KestaAudioProcessorEditor::pruneDialogStack (juce::Component* alsoRemove)
{
    // Entries whose host has already been deleted are removed, together with alsoRemove when one
    // is given.
    dialogStack.erase (std::remove_if (dialogStack.begin(), dialogStack.end(),
                                       [alsoRemove] (const juce::Component::SafePointer<juce::Component>& entry) {
                                           return entry == nullptr || entry.getComponent() == alsoRemove;
                                       }),
                       dialogStack.end());
}

void KestaAudioProcessorEditor::dialogOpened (juce::Component* host)
{
    // The stack is pruned first, so dialogCount never counts hosts that have already been deleted.
    pruneDialogStack (nullptr);
    dialogStack.emplace_back (host);
    topDialog = host;
    dialogCount = (int) dialogStack.size();
    // The dialog host is sized to cover the whole editor.
    if (topDialog != nullptr)
        topDialog->setBounds (getLocalBounds());
    bringTopDialogToFront();
    // syncBypassDisplay hides the bypass veil while any dialog is open.
    syncBypassDisplay();
}

void KestaAudioProcessorEditor::dialogClosed (juce::Component* host)
{
    pruneDialogStack (host);
    // Closing the top dialog hands the top position to the newest host still alive.
    topDialog = dialogStack.empty() ? nullptr : dialogStack.back().getComponent();
    dialogCount = (int) dialogStack.size();
    if (topDialog != nullptr)
        topDialog->setBounds (getLocalBounds());
    bringTopDialogToFront();
    syncBypassDisplay();
}

KestaAudioProcessorEditor::~KestaAudioProcessorEditor()
{
    shortcutSubscription.unsubscribe();
    uiPoller.stop();
    // From here on, buttonClicked, handleAsyncUpdate, the change callback and the component
    // callbacks all return early.
    closing = true;

    for (auto& entry : dialogStack)
    {
        // Dialog hosts still open are deleted here by the editor, with their look-and-feel cleared
        // first.
        if (auto* host = entry.getComponent())
        {
            host->setLookAndFeel (nullptr);
            removeChildComponent (host);
            delete host;
        }
    }
    dialogStack.clear();

    closeStateMenu();

    for (auto& entry : dismissingCallOuts)
    {
        if (auto* box = dynamic_cast<juce::CallOutBox*> (entry.getComponent()))
        {
            // The running animation is cancelled before the box is dismissed, with its
            // look-and-feel cleared first.
            juce::Desktop::getInstance().getAnimator().cancelAnimation (box, false);
            box->setLookAndFeel (nullptr);
            box->dismiss();
        }
    }
    dismissingCallOuts.clear();

    // A call-out that the framework dismissed itself (Escape, a click outside) is deleted a moment
    // later and still reports to this editor and draws with its look-and-feel: both go now.
    for (auto* child : getChildren())
    {
        if (auto* box = dynamic_cast<juce::CallOutBox*> (child))
        {
            box->removeComponentListener (this);
            box->setLookAndFeel (nullptr);
        }
    }

    // The listener is removed first, so finishing the animations sends no message to this editor.
    panelAnimator.removeChangeListener (this);
    panelAnimator.cancelAllAnimations (true);
    // Any update already queued for handleAsyncUpdate is dropped.
    cancelPendingUpdate();

    infoPanelHitbox.onClick = nullptr;
    advancedButton.onClick = nullptr;
    trafoKnob.onValueChange = nullptr;
    slotAButton.onRightClick = nullptr;
    slotBButton.onRightClick = nullptr;
    for (auto* button : { &presetDisplay, &prevPresetButton, &nextPresetButton, &slotAButton, &slotBButton,
                          &advancedButton, &bypassButton, &manualButton, &websiteButton, &shortcutsButton,
                          &clipModeButton, &filterPositionButton, &phaseButton, &modeButton })
        button->removeListener (this);
    delayControl.detachCallbacks();

    // The attachments are released while their knobs and buttons still exist.
    sculptAttachment.reset();
    outputGainAttachment.reset();
    attitudeAttachment.reset();
    slamAttachment.reset();
    lowCutAttachment.reset();
    mixAttachment.reset();
    highCutAttachment.reset();
    bypassAttachment.reset();

    for (auto* knob : { &attitudeKnob, &slamKnob, &sculptKnob, &outputGainKnob, &lowCutKnob, &mixKnob, &highCutKnob })
        knob->closeInlineEditor();

    processor.removeChangeListener (this);

    // After this, the processor's parameters send no more parameterChanged calls to this editor.
    for (const auto& id : trackedIds)
        processor.apvts.removeParameterListener (id, this);
    processor.apvts.removeParameterListener (ParameterIds::bypassOn, this);

    // The listener is removed from the editor before it is destroyed.
    removeKeyListener (infoKeyListener.get());
    infoKeyListener.reset();

    slotAButton.onRightClick = nullptr;
    slotBButton.onRightClick = nullptr;

    if (auto* box = presetMenu.getComponent())
    {
        box->removeComponentListener (this);
        box->setLookAndFeel (nullptr);
        closePresetMenu();
    }
    stateMenu = nullptr;

    // Each look-and-feel is reset only after the components that draw with it have been set back
    // to nullptr.
    calloutLook.reset();
    infoPanelHitbox.setLookAndFeel (nullptr);
    hitboxLook.reset();
    setLookAndFeel (nullptr);
}
