// The one door through which tests reach the product editor's insides.
#pragma once

#include "editor/KestaAudioProcessorEditor.h"

// Holds no state: each static function takes the editor and returns one of its members, by
// reference where the test may change it or call its handlers, so tests depend on these names and
// types rather than on the editor's layout.
struct KestaEditorTestAccess
{
    using Editor = KestaAudioProcessorEditor;

    static BarButton& presetDisplay (Editor& e) { return e.presetDisplay; }
    static BarButton& prevPresetButton (Editor& e) { return e.prevPresetButton; }
    static BarButton& nextPresetButton (Editor& e) { return e.nextPresetButton; }
    static BarButton& slotAButton (Editor& e) { return e.slotAButton; }
    static BarButton& slotBButton (Editor& e) { return e.slotBButton; }
    static BarButton& advancedButton (Editor& e) { return e.advancedButton; }
    static BarButton& bypassButton (Editor& e) { return e.bypassButton; }
    static BarButton& manualButton (Editor& e) { return e.manualButton; }
    static BarButton& websiteButton (Editor& e) { return e.websiteButton; }
    static BarButton& shortcutsButton (Editor& e) { return e.shortcutsButton; }
    static BarButton& phaseButton (Editor& e) { return e.phaseButton; }
    static BarButton& filterPositionButton (Editor& e) { return e.filterPositionButton; }
    static BarButton& clipModeButton (Editor& e) { return e.clipModeButton; }
    static BarButton& modeButton (Editor& e) { return e.modeButton; }
    static MsDelayForPhaseControl& delayControl (Editor& e) { return e.delayControl; }

    // The knob text test stores these as pointers of type InteractiveSlider& (*) (Editor&), so a
    // changed signature breaks that table.
    static InteractiveSlider& slamKnob (Editor& e) { return e.slamKnob; }
    static InteractiveSlider& attitudeKnob (Editor& e) { return e.attitudeKnob; }
    static InteractiveSlider& sculptKnob (Editor& e) { return e.sculptKnob; }
    static InteractiveSlider& mixKnob (Editor& e) { return e.mixKnob; }
    static InteractiveSlider& outputGainKnob (Editor& e) { return e.outputGainKnob; }
    static InteractiveSlider& lowCutKnob (Editor& e) { return e.lowCutKnob; }
    static InteractiveSlider& highCutKnob (Editor& e) { return e.highCutKnob; }
    static InteractiveSlider& trafoKnob (Editor& e) { return e.trafoKnob; }

    static juce::Label& slamCaption (Editor& e) { return e.slamCaption; }
    static juce::Label& attitudeCaption (Editor& e) { return e.attitudeCaption; }
    static juce::Label& sculptCaption (Editor& e) { return e.sculptCaption; }
    static juce::Label& mixCaption (Editor& e) { return e.mixCaption; }
    static juce::Label& lowCutCaption (Editor& e) { return e.lowCutCaption; }
    static juce::Label& outputGainCaption (Editor& e) { return e.outputGainCaption; }
    static juce::Label& highCutCaption (Editor& e) { return e.highCutCaption; }
    static juce::Label& versionLabel (Editor& e) { return e.versionLabel; }
    static juce::Label& trafoCaption (Editor& e) { return e.trafoCaption; }

    // The advanced and tuning panels share InfoPanel's type with the info panel; the key-map test
    // reads tuningPanel's visibility against the tuningPanelShown flag.
    static InfoPanel& infoPanel (Editor& e) { return e.infoPanel; }
    static InfoPanel& advancedPanel (Editor& e) { return e.advancedPanel; }
    static InfoPanel& tuningPanel (Editor& e) { return e.tuningPanel; }
    static InfoPanelToggleHitbox& infoPanelHitbox (Editor& e) { return e.infoPanelHitbox; }
    static InfoPanelClickAwayOverlay& clickAwayOverlay (Editor& e) { return e.clickAwayOverlay; }
    static EphemeralOverlay& bypassVeil (Editor& e) { return e.bypassVeil; }
    static EphemeralOverlay& presetFlash (Editor& e) { return e.presetFlash; }
    static EphemeralOverlay& buttonFlash (Editor& e) { return e.buttonFlash; }
    static LEDBar& levelMeter (Editor& e) { return e.levelMeter; }
    static sarnRescale::JoinedUnderlay& buttonUnderlay (Editor& e) { return e.buttonUnderlay; }
    static juce::ComponentAnimator& panelAnimator (Editor& e) { return e.panelAnimator; }

    // Null while no call-out box is held; the key-map test reads only whether each is null.
    static juce::CallOutBox* presetMenu (Editor& e) { return e.presetMenu.getComponent(); }
    static juce::CallOutBox* stateMenu (Editor& e) { return e.stateMenu.getComponent(); }
    // Refers to the editor's own vector, so a held reference sees later rescans.
    static const std::vector<PresetListEntry>& presetList (Editor& e) { return e.presetList; }
    static std::map<juce::String, bool>& expandedCategories (Editor& e) { return e.expandedCategories; }
    // Returns a copy of the editor's reference for the slot, 0 for A and 1 for B, which tests
    // compare against the processor's.
    static juce::String slotPresetRef (Editor& e, int slot) { return e.slotPresetRef[slot]; }
    // These flags are atomics and are read with load.
    static bool slotDirty (Editor& e, int slot) { return e.slotDirty[slot].load(); }
    static bool slotHasBaseline (Editor& e, int slot) { return e.slotHasBaseline[slot].load(); }
    // Zero means no dialog was raised, which the preset tests take as no failed load.
    static int dialogCount (Editor& e) { return e.dialogCount; }
    static juce::Component* topDialog (Editor& e) { return e.topDialog.getComponent(); }
    static bool tuningPanelShown (Editor& e) { return e.tuningPanelShown; }
    static bool bypassVeilShown (Editor& e) { return e.bypassVeilShown; }
    // A counter of preset display updates; the refresh test expects one increase per tick that
    // follows any burst of parameter changes.
    static int presetLabelRefreshes (Editor& e) { return e.presetLabelRefreshes; }
    static juce::uint32 suppressDirtyUntil (Editor& e) { return e.suppressDirtyUntil.load(); }

    // One 16 ms tick of the editor's poller, without waiting for the timer.
    static void tick (Editor& e) { e.uiPoller.timerCallback(); }
};
