// The set-up of every control: bindings, looks, value texts, fonts, colours and callbacks.
#include "editor/KestaAudioProcessorEditor.h"

#include "editor/ButtonStates.h"
#include "editor/EditorControlSetUp.h"
#include "editor/EditorValueTexts.h"
#include "ui/style/Fonts.h"

namespace
{
// Dark text colour for the big captions and the big knobs' value text.
constexpr juce::uint32 captionDarkARGB = 0xFF161616;
constexpr juce::uint32 versionBlueARGB = 0xFF00A3EF;

// setUpKnob sets white value text, so the dark colour has to be set after it to take effect.
void setUpBigKnob (juce::Component& editor, InteractiveSlider& knob, const juce::String& knobType)
{
    setUpKnob (editor, knob, knobType, 26.0f);
    setUpPercentDisplay (knob);
    knob.setColour (juce::Slider::textBoxTextColourId, juce::Colour (captionDarkARGB));
}
} // namespace

void KestaAudioProcessorEditor::setUpControls()
{
    auto& state = processor.apvts;

    setUpBigKnob (*this, slamKnob, "blue");
    slamAttachment = makeSliderAttachment (state, ParameterIds::slam, slamKnob);
    setUpBigKnob (*this, attitudeKnob, "green");
    attitudeAttachment = makeSliderAttachment (state, ParameterIds::attitude, attitudeKnob);
    setUpBigKnob (*this, sculptKnob, "yellow");
    sculptAttachment = makeSliderAttachment (state, ParameterIds::sculpt, sculptKnob);
    setUpBigKnob (*this, mixKnob, "pink");
    mixAttachment = makeSliderAttachment (state, ParameterIds::mix, mixKnob);
    // All four big knobs share one text function, replacing the plain percent text that
    // setUpPercentDisplay would give.
    for (auto* knob : { &slamKnob, &attitudeKnob, &sculptKnob, &mixKnob })
        knob->textFromValueFunction = percentKnobText;

    setUpKnob (advancedPanel, outputGainKnob, "white", 16.0f);
    outputGainKnob.setNumDecimalPlacesToDisplay (2);
    outputGainKnob.setTextValueSuffix ({});
    outputGainKnob.setColour (juce::Slider::textBoxTextColourId, juce::Colours::black);
    outputGainAttachment = makeSliderAttachment (state, ParameterIds::outputGain, outputGainKnob);
    // Gain shows two decimals and no suffix; gainText supplies the shown form.
    outputGainKnob.textFromValueFunction = gainText;

    setUpBigCaption (*this, slamCaption, "SLAM");
    setUpBigCaption (*this, attitudeCaption, "ATTITUDE");
    setUpBigCaption (*this, sculptCaption, "SCULPT");
    setUpBigCaption (*this, mixCaption, "MIX");

    // The three panels start hidden; the overlay and hitbox are added after them, so they sit
    // above the panels in z-order.
    for (auto* panel : { &advancedPanel, &tuningPanel, &infoPanel })
    {
        addAndMakeVisible (*panel);
        panel->setOpaque (false);
        panel->setVisible (false);
    }
    addAndMakeVisible (clickAwayOverlay);
    clickAwayOverlay.setVisible (false);
    // Clicks outside close the information panel only when it is showing, the editor is not
    // closing and no dialog is open; a count at or below zero means none open.
    clickAwayOverlay.onMouseDown = [this] (const juce::MouseEvent&) {
        if (! closing && dialogCount <= 0 && infoPanel.isVisible())
            toggleInfoPanel();
    };

    addAndMakeVisible (infoPanelHitbox);
    infoPanelHitbox.setButtonText ({});
    // Every button colour is transparent, so the hitbox draws nothing itself and acts only as a
    // clickable area.
    for (auto colourId : { juce::TextButton::buttonColourId, juce::TextButton::buttonOnColourId,
                           juce::TextButton::textColourOffId, juce::TextButton::textColourOnId })
        infoPanelHitbox.setColour (colourId, juce::Colours::transparentBlack);
    infoPanelHitbox.setWantsKeyboardFocus (false);
    // The look is kept in a member because the button holds only a reference to it and it must
    // outlive that use.
    hitboxLook = std::make_unique<SarnworksHitboxLNF>();
    infoPanelHitbox.setLookAndFeel (hitboxLook.get());
    infoPanelHitbox.onClick = [this] { toggleInfoPanel(); };

    advancedPanel.addAndMakeVisible (phaseButton);
    phaseButton.addListener (this);
    phaseButton.getProperties().set ("pedalStyle", true);
    advancedPanel.addAndMakeVisible (delayControl);
    // The four callbacks read, write, begin and end a change of the delay parameter; reading gives
    // 0 when the parameter is missing.
    delayControl.attachCallbacks (
        [&state] {
            auto* value = state.getRawParameterValue (ParameterIds::msDelayForPhase);
            return value != nullptr ? value->load() : 0.0f;
        },
        [&state] (float ms) {
            if (auto* parameter = state.getParameter (ParameterIds::msDelayForPhase))
            {
                const auto& range = parameter->getNormalisableRange();
                // The value is snapped to one the range allows before it is normalised, so a
                // dragged value between legal values never reaches the host.
                parameter->setValueNotifyingHost (range.convertTo0to1 (range.snapToLegalValue (ms)));
            }
        },
        [&state] {
            // Begin and end mark one drag as one gesture for the host; both do nothing when the
            // parameter is missing.
            if (auto* parameter = state.getParameter (ParameterIds::msDelayForPhase))
                parameter->beginChangeGesture();
        },
        [&state] {
            if (auto* parameter = state.getParameter (ParameterIds::msDelayForPhase))
                parameter->endChangeGesture();
        });
    filterPositionButton.getProperties().set ("pedalStyle", true);
    advancedPanel.addAndMakeVisible (filterPositionButton);
    filterPositionButton.addListener (this);
    advancedPanel.addAndMakeVisible (clipModeButton);
    clipModeButton.addListener (this);

    for (auto* button : { &manualButton, &websiteButton, &shortcutsButton })
    {
        infoPanel.addAndMakeVisible (*button);
        button->addListener (this);
    }

    // Both cut knobs share size, whole-number display and black text; their attachments and text
    // functions differ below.
    for (auto* knob : { &lowCutKnob, &highCutKnob })
    {
        setUpKnob (advancedPanel, *knob, "white", 16.0f);
        setUpIntegerDisplay (*knob);
        knob->setColour (juce::Slider::textBoxTextColourId, juce::Colours::black);
    }
    lowCutAttachment = makeSliderAttachment (state, ParameterIds::outLowCutFreq, lowCutKnob);
    lowCutKnob.textFromValueFunction = lowCutText;
    highCutAttachment = makeSliderAttachment (state, ParameterIds::outHighCutFreq, highCutKnob);
    highCutKnob.textFromValueFunction = highCutText;

    const auto smallCaptionFont = makeMontserratMediumFontNoFallback (16.0f);
    setUpSmallLabel (advancedPanel, lowCutCaption, "hpf", smallCaptionFont, juce::Colours::white, true);
    setUpSmallLabel (advancedPanel, outputGainCaption, "out", smallCaptionFont, juce::Colours::white, true);
    setUpSmallLabel (advancedPanel, highCutCaption, "lpf", smallCaptionFont, juce::Colours::white, true);
    // The version label keeps whatever text it already holds and only takes the bold blue style.
    setUpSmallLabel (advancedPanel, versionLabel, versionLabel.getText(), makeMontserratBoldFontNoFallback (16.0f),
                     juce::Colour (versionBlueARGB), false);

    setUpKnob (tuningPanel, trafoKnob, "white", 14.0f);
    trafoKnob.setColour (juce::Slider::textBoxTextColourId, juce::Colours::black);
    setUpPercentDisplay (trafoKnob);
    // Trafo runs 50 to 150 in steps of 1 and starts at 100 without notification, so onValueChange
    // does not fire for it.
    trafoKnob.setRange (50.0, 150.0, 1.0);
    trafoKnob.setValue (100.0, juce::dontSendNotification);
    trafoKnob.onValueChange = [this] { processor.setTrafoAmount ((float) trafoKnob.getValue()); };
    // Because the initial setValue sent no notification, the processor is set to 100 directly to
    // match the knob.
    processor.setTrafoAmount (100.0f);
    tuningPanel.addAndMakeVisible (modeButton);
    modeButton.addListener (this);
    modeButton.setWantsKeyboardFocus (false);
    setUpSmallLabel (tuningPanel, trafoCaption, "trafo", smallCaptionFont, juce::Colours::white, false);

    // setUpButtonLooks gives the shortcuts button its off colours, so refreshShortcutsButton runs
    // after it and its result is not overwritten.
    setUpTopBar();
    setUpButtonLooks();
    refreshShortcutsButton();

    if (auto* bypass = state.getParameter (ParameterIds::bypassOn))
    {
        // Bypass uses a toggle attachment with the state's undo manager; a missing parameter
        // leaves the button unbound and untagged.
        bypassAttachment = std::make_unique<ToggleParameterAttachment> (*bypass, bypassButton, state.undoManager);
        sarnAaxAutomation::tagParameterComponent (bypassButton, state, ParameterIds::bypassOn);
    }

    addAndMakeVisible (bypassVeil);
    bypassVeil.setVisible (false);
    // The veil ignores clicks, so the controls beneath it still respond while it shows.
    bypassVeil.setInterceptsMouseClicks (false, false);
    bypassVeil.colour = juce::Colours::black;
    bypassVeil.cornerRadius = 0.0f;

    addAndMakeVisible (presetFlash);
    presetFlash.setVisible (false);
    presetFlash.colour = juce::Colours::white;
    presetFlash.cornerRadius = 0.0f;
    // The flash covers its area with square corners on every side.
    presetFlash.roundTopLeft = presetFlash.roundTopRight = presetFlash.roundBottomLeft = presetFlash.roundBottomRight = false;

    addAndMakeVisible (levelMeter);
    levelMeter.setOpaque (false);
}

void KestaAudioProcessorEditor::setUpTopBar()
{
    for (auto* button : { &prevPresetButton, &nextPresetButton })
    {
        addTopBarButton (*this, *button, *this, false);
        // The preset arrows never take keyboard focus.
        button->setWantsKeyboardFocus (false);
    }

    addTopBarButton (*this, presetDisplay, *this, false);
    // The display fires on mouse down rather than on release.
    presetDisplay.setTriggeredOnMouseDown (true);
    presetDisplay.getProperties().set ("isPresetDisplay", true);

    // A single read of the live slot sets both highlights, so exactly one of A and B is
    // highlighted.
    const auto slotAIsLive = processor.isStateA.load();
    addTopBarButton (*this, slotAButton, *this, false);
    slotAButton.setHighlighted (slotAIsLive);
    // Right-clicks pass the slot index, 0 for A and 1 for B, with the button to showStateMenu.
    slotAButton.onRightClick = [this] (const juce::MouseEvent&) { showStateMenu (0, slotAButton); };
    addTopBarButton (*this, slotBButton, *this, false);
    slotBButton.setHighlighted (! slotAIsLive);
    slotBButton.onRightClick = [this] (const juce::MouseEvent&) { showStateMenu (1, slotBButton); };

    // Only the advanced and bypass buttons toggle on click; the others act through the listener
    // alone.
    addTopBarButton (*this, advancedButton, *this, true);
    advancedButton.onClick = [this] { toggleAdvancedPanel(); };
    addTopBarButton (*this, bypassButton, *this, true);

    for (auto* button : { &prevPresetButton, &nextPresetButton, &presetDisplay })
        button->lightText = true;
}

void KestaAudioProcessorEditor::setUpButtonLooks()
{
    for (auto* button : { &prevPresetButton, &nextPresetButton, &presetDisplay, &slotAButton, &slotBButton,
                          &advancedButton, &bypassButton })
    {
        // Every bar button gets four rounded corners here first; the end buttons are narrowed to
        // their outer corners below, so this loop must run before those.
        button->setBarStyle();
        button->setCornerRadius (12.0f);
        button->setRoundedCorners (true, true, true, true);
    }
    // "<", the display and ">" join into one bar with rounded outer ends, and so do "A" and "B".
    for (auto* leftEnd : { &prevPresetButton, &slotAButton })
        leftEnd->setRoundedCorners (true, false, true, false);
    for (auto* rightEnd : { &nextPresetButton, &slotBButton })
        rightEnd->setRoundedCorners (false, true, false, true);
    // The display sits between "<" and ">", so it has no radius and no rounded corners.
    presetDisplay.setCornerRadius (0.0f);
    presetDisplay.setRoundedCorners (false, false, false, false);

    for (auto* button : { &clipModeButton, &phaseButton, &filterPositionButton, &modeButton, &manualButton,
                          &websiteButton, &shortcutsButton })
    {
        button->setColourStyle();
        button->setCornerRadius (12.0f);
        button->setRoundedCorners (true, true, true, true);
    }

    // The information panel's buttons start in the pink off colours.
    for (auto* button : { &manualButton, &websiteButton, &shortcutsButton })
        applyColours (*button, pinkToggleColours (false));
}
