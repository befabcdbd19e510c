// The editor's construction, fixed layout, background and the answers it gives the resizable wrapper.
#include "editor/KestaAudioProcessorEditor.h"

#include "editor/EditorControlSetUp.h"
#include "platform/Platform.h"
#include "presets/EmbeddedResources.h"
#include "ui/style/Fonts.h"
#include "ui/style/ToolkitClock.h"

namespace
{
// Builds the level meter's source from the processor's output level and update counter; the
// channel count is asked through a callback on each call, not fixed now, and the callback holds
// the processor by reference.
LevelMeterSource meterSourceFor (KestaAudioProcessor& processor)
{
    return { processor.outputLevelDb, processor.meterUpdateCount,
             [&processor] { return processor.getTotalNumOutputChannels(); } };
}

// A missing resource or a non-positive size gives an invalid image, which paint then skips,
// leaving the background undrawn.
juce::Image decodeBackground()
{
    int size = 0;
    const auto* data = EmbeddedResources::getResource ("KESTA_BG_png", size);
    if (data == nullptr || size <= 0)
        return {};
    return juce::ImageCache::getFromMemory (data, size);
}
} // namespace

KestaAudioProcessorEditor::KestaAudioProcessorEditor (KestaAudioProcessor& processorToEdit)
    : sarnAaxAutomation::Editor (processorToEdit),
      uiPoller ([this] { handleAsyncUpdate(); }),
      processor (processorToEdit),
      presetLibrary (&processorToEdit.getPresetLibrary()),
      presetDisplay ("Default", makeMontserratMediumFont (17.0f)),
      prevPresetButton ("<", makeMontserratMediumFontNoFallback (18.0f)),
      nextPresetButton (">", makeMontserratMediumFontNoFallback (18.0f)),
      slotAButton ("A", makeMontserratMediumFontNoFallback (18.0f)),
      slotBButton ("B", makeMontserratMediumFontNoFallback (18.0f)),
      advancedButton ("+", makeMontserratMediumFontNoFallback (23.0f)),
      bypassButton ("BYP", makeMontserratMediumFontNoFallback (18.0f)),
      infoPanelHitbox ("infoPanelHitbox"),
      manualButton ("MANUAL", makeMontserratMediumFontNoFallback (15.0f)),
      websiteButton ("WEBSITE", makeMontserratMediumFontNoFallback (15.0f)),
      shortcutsButton ("SHORTCUTS", makeMontserratMediumFontNoFallback (15.0f)),
      phaseButton ("PH 0", makeMontserratMediumFontNoFallback (15.0f)),
      filterPositionButton ("FILTERS: POST", makeMontserratMediumFontNoFallback (15.0f)),
      clipModeButton ("SAFE", makeMontserratMediumFontNoFallback (15.0f)),
      modeButton ("KEST2", makeMontserratMediumFontNoFallback (15.0f)),
      levelMeter (meterSourceFor (processorToEdit)),
      versionLabel ({}, juce::String ("KESTA v") + JucePlugin_VersionString)
{
    webPageLauncher = [] (const juce::URL& page) { return kesta::platform::openWebPage (page); };
    // Both deadlines start as already passed: 0 would read as pending during the last second before
    // the millisecond counter wraps, blocking the preset menu and the modified mark until the wrap.
    presetMenuBlockedUntil = sarnworks::ui::ToolkitClock::getMillisecondCounter();
    suppressDirtyUntil = presetMenuBlockedUntil;
    // A click on the background takes the keyboard focus, so the shortcut keys reach the editor.
    setWantsKeyboardFocus (true);

    // The subscription member keeps this link alive, so the shortcuts button is refreshed whenever
    // the processor's shortcut flag changes.
    sarnUiShortcuts::attachProcessorFlag (processor, shortcutSubscription, [this] { refreshShortcutsButton(); });

    auto& state = processor.apvts;
    sarnAaxAutomation::tagParameterComponent (clipModeButton, state, ParameterIds::clipMode);
    sarnAaxAutomation::tagParameterComponent (filterPositionButton, state, ParameterIds::filterPosition);
    sarnAaxAutomation::tagParameterComponent (phaseButton, state, ParameterIds::wetPolarity);
    sarnAaxAutomation::tagParameterComponent (delayControl, state, ParameterIds::msDelayForPhase);

    // The knob look applies to every child that sets no look of its own; the call-out look is kept
    // separately for the menus the editor launches.
    setLookAndFeel (&knobLook);
    calloutLook = std::make_unique<TransparentCalloutLaf_Global>();

    // The processor and the panel animator both report to the same changeListenerCallback.
    processor.addChangeListener (this);
    panelAnimator.addChangeListener (this);

    backgroundImage = decodeBackground();

    setUpControls();

    // getDefaultPresetRef below reads presetList, so the list must be scanned before the slots are
    // checked.
    if (! presetListScanned)
        rescanPresetList();

    {
        // Both references are read under the processor's state lock, so they come from one
        // consistent state.
        const juce::ScopedLock lock (processor.stateLock);
        slotPresetRef[0] = processor.getSlotPresetRef (0);
        slotPresetRef[1] = processor.getSlotPresetRef (1);
    }
    // An empty slot reference becomes the list's default preset and is written back to the
    // processor. For example, with A holding "User/Solo" and B empty, B gets the default and both
    // are stored again.
    if (slotPresetRef[0].isEmpty() || slotPresetRef[1].isEmpty())
    {
        const auto fallback = getDefaultPresetRef (presetList);
        for (auto& ref : slotPresetRef)
            if (ref.isEmpty())
                ref = fallback;
        processor.setSlotPresetRef (0, slotPresetRef[0]);
        processor.setSlotPresetRef (1, slotPresetRef[1]);
    }

    for (int i = 0; i < 2; ++i)
        slotDirty[i] = processor.slots[(size_t) i].dirty.load();

    // trackedIds keeps the processor's order; trackedIdIndex, built further down, maps each ID
    // back to its position in that order.
    trackedIds.assign (processor.trackedParameterIds.begin(), processor.trackedParameterIds.end());

    refreshPresetLabel();

    if (auto* bypass = state.getParameter (ParameterIds::bypassOn))
    {
        // The normalised value counts as on above 0.5; the veil starts at its full 0.8 alpha with
        // no fade, so an editor opened while bypassed shows the veil at once.
        bypassOn = bypass->getValue() > 0.5f;
        bypassVeilShown = bypassOn.load();
    }
    bypassVeil.setAlpha (bypassOn ? 0.8f : 0.0f);
    bypassVeil.setVisible (bypassOn);

    syncBypassDisplay();
    refreshToggleButtons();
    refreshModeButton();

    infoKeyListener = makeInfoKeyListener (*this);
    addKeyListener (infoKeyListener.get());

    trackedIdIndex.clear();
    for (size_t i = 0; i < trackedIds.size(); ++i)
        trackedIdIndex[trackedIds[i]] = (int) i;

    // The baseline and modified flags are read just before initialiseSlotDisplay, and
    // shownLiveSlot records which slot the A/B highlights now show.
    for (int i = 0; i < 2; ++i)
    {
        slotHasBaseline[i] = processor.slots[(size_t) i].hasBaseline.load();
        slotDirty[i] = processor.slots[(size_t) i].dirty.load();
    }
    initialiseSlotDisplay (0);
    initialiseSlotDisplay (1);
    shownLiveSlot = liveSlot();

    // Listeners are added only for IDs the state really has, so parameterChanged arrives only for
    // tracked parameters and the bypass.
    for (const auto& id : trackedIds)
        if (state.getParameter (id) != nullptr)
            state.addParameterListener (id, this);
    if (state.getParameter (ParameterIds::bypassOn) != nullptr)
        state.addParameterListener (ParameterIds::bypassOn, this);

    // setSize lays the children out through resized; the poller then calls handleAsyncUpdate about
    // every 16 ms.
    setSize (designWidth, designHeight);
    uiPoller.start (16);

    // The underlay paints one joined background behind each pair of touching buttons; it ignores
    // clicks and sits behind the top bar, so the buttons draw over it.
    buttonUnderlay.pairs = { { { &prevPresetButton, &presetDisplay },
                               { &presetDisplay, &nextPresetButton },
                               { &slotAButton, &slotBButton } } };
    buttonUnderlay.colour = juce::Colour (0xFF383838);
    buttonUnderlay.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (buttonUnderlay);
    buttonUnderlay.setBounds (getLocalBounds());
    buttonUnderlay.toBehind (&prevPresetButton);
}

void KestaAudioProcessorEditor::paint (juce::Graphics& g)
{
    // The picture is drawn at twice the design size, so it is shown at one half.
    if (backgroundImage.isValid())
        g.drawImage (backgroundImage, getLocalBounds().toFloat(), juce::RectanglePlacement::fillDestination);
}

// The top bar is laid out from the right. With w = 752: bypass at 654, advanced at 608, B at 562,
// A at 528 (touching B), next at 482, and the preset display from 206 to 482, touching both arrows
// as the underlay pairs need.
void KestaAudioProcessorEditor::resized()
{
    const auto w = getWidth(), h = getHeight();

    buttonUnderlay.setBounds (0, 0, w, h);
    buttonUnderlay.repaint();

    prevPresetButton.setBounds (172, 15, 34, 34);
    bypassButton.setBounds (w - 98, 15, 50, 34);
    advancedButton.setBounds (bypassButton.getX() - 46, 15, 34, 34);
    slotBButton.setBounds (advancedButton.getX() - 46, 15, 34, 34);
    slotAButton.setBounds (slotBButton.getX() - 34, 15, 34, 34);
    nextPresetButton.setBounds (slotAButton.getX() - 46, 15, 34, 34);
    presetDisplay.setBounds (206, 15, nextPresetButton.getX() - 206, 34);

    InteractiveSlider* bigKnobs[] { &slamKnob, &attitudeKnob, &sculptKnob, &mixKnob };
    juce::Label* bigCaptions[] { &slamCaption, &attitudeCaption, &sculptCaption, &mixCaption };
    for (int i = 0; i < 4; ++i)
    {
        // The big knobs sit on a 144-pixel pitch at x = 48, 192, 336 and 480, each with its
        // caption 4 pixels below.
        bigKnobs[i]->setBounds (48 + 144 * i, 144, 128, 128);
        bigCaptions[i]->setBounds (48 + 144 * i, 276, 128, 32);
    }

    infoPanelHitbox.setBounds (32, 0, 128, 64);
    infoPanel.setBounds (8, 72, 240, 288);
    manualButton.setBounds (56, 152, 128, 32);
    websiteButton.setBounds (56, 192, 128, 32);
    shortcutsButton.setBounds (56, 232, 128, 32);

    advancedPanel.setBounds (504, 72, 240, 288);
    tuningPanel.setBounds (504, 72, 240, 208);
    clipModeButton.setBounds (56, 24, 128, 32);
    phaseButton.setBounds (56, 64, 60, 32);
    delayControl.setBounds (124, 64, 60, 32);
    filterPositionButton.setBounds (56, 104, 128, 32);
    lowCutKnob.setBounds (16, 152, 64, 64);
    outputGainKnob.setBounds (88, 152, 64, 64);
    highCutKnob.setBounds (160, 152, 64, 64);
    lowCutCaption.setBounds (16, 224, 64, 16);
    outputGainCaption.setBounds (88, 224, 64, 16);
    highCutCaption.setBounds (160, 224, 64, 16);
    versionLabel.setBounds (16, 248, 208, 16);

    trafoKnob.setBounds (160, 64, 64, 64);
    trafoCaption.setBounds (160, 136, 64, 16);
    modeButton.setBounds (56, 64, 128, 32);

    levelMeter.setBounds (648, 72, 48, 272);
    // The veil covers everything under the 64-pixel top bar; jmax keeps its height from going
    // negative when the editor is shorter than 64.
    bypassVeil.setBounds (0, 64, w, juce::jmax (0, h - 64));
    clickAwayOverlay.setBounds (0, 0, w, h);

    // An open dialog is stretched over the whole editor again on each layout and raised above the
    // overlays.
    if (dialogCount > 0 && topDialog != nullptr)
    {
        topDialog->setBounds (0, 0, w, h);
        topDialog->toFront (true);
    }
}

// Gives the wrapper the area its size control must keep clear, and an empty rectangle when no
// panel is showing.
juce::Rectangle<int> KestaAudioProcessorEditor::getOcclusionBounds()
{
    // Also while the panel fades out, so the size button never paints over its fading picture.
    if (advancedPanel.isVisible() || panelAnimator.isAnimating (&advancedPanel))
        return advancedPanel.getBounds();
    return {};
}

sarnRescale::Appearance KestaAudioProcessorEditor::getAppearance() { return { 1.0f, 0 }; }
