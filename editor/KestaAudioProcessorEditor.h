// The product window: a fixed 752 x 384 design with the four character knobs, the top bar (presets,
// A/B, advanced panel, bypass), the information, advanced and tuning panels, the level meter and the
// embedded dialogs. The resizable wrapper shows it scaled.
#pragma once

#include "editor/EditorLookAndFeels.h"
#include "editor/PresetList.h"
#include "processor/KestaAudioProcessor.h"
#include "processor/MessageThreadPoller.h"
#include "ui/aax_automation/AaxAutomation.h"
#include "ui/dialog/EmbeddedDialogHost.h"
#include "ui/rescale/JoinedUnderlay.h"
#include "ui/rescale/RescaleTypes.h"
#include "ui/shortcuts/ShortcutSwitch.h"
#include "ui/style/InfoPanel.h"
#include "ui/widgets/BarButton.h"
#include "ui/widgets/EphemeralOverlay.h"
#include "ui/widgets/InfoPanelPieces.h"
#include "ui/widgets/InteractiveSlider.h"
#include "ui/widgets/LEDBar.h"
#include "ui/widgets/MsDelayForPhaseControl.h"
#include "ui/widgets/ToggleParameterAttachment.h"
#include "ui/widgets/VornLookAndFeel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

class KestaAudioProcessorEditor : public sarnAaxAutomation::Editor,
                                  public sarnRescale::ResizeOcclusionProvider,
                                  public sarnRescale::AppearanceProvider,
                                  public juce::Button::Listener,
                                  public juce::ChangeListener,
                                  public juce::ComponentListener,
                                  public juce::AudioProcessorValueTreeState::Listener,
                                  public juce::AsyncUpdater,
                                  public SarnDialog::DialogStackOwner
{
public:
    explicit KestaAudioProcessorEditor (KestaAudioProcessor& processorToEdit);
    ~KestaAudioProcessorEditor() override;

    static constexpr int designWidth = 752;
    static constexpr int designHeight = 384;

    // juce::Component
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;
    void handleCommandMessage (int commandId) override;

    // The resizable wrapper's questions.
    juce::Rectangle<int> getOcclusionBounds() override;
    sarnRescale::Appearance getAppearance() override;

    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void componentVisibilityChanged (juce::Component& component) override;
    void componentBeingDeleted (juce::Component& component) override;
    // Any thread: stores flags and raises the poller, nothing else.
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void handleAsyncUpdate() override;

    void dialogOpened (juce::Component* host) override;
    void dialogClosed (juce::Component* host) override;

    // Preset list and display.
    void rescanPresetList();
    PresetCategoryGroups buildPresetCategoryGroups() const;
    juce::String getDefaultPresetRef (const std::vector<PresetListEntry>& list) const;
    void refreshPresetLabel();

    // Refresh from the processor.
    void syncBypassDisplay();
    void refreshToggleButtons();
    void refreshModeButton();
    void refreshShortcutsButton();
    void restackOverlays();
    void flashComponent (juce::Component& target, float peakAlpha);
    void initialiseSlotDisplay (int slot);
    void suppressDirtyTracking (int milliseconds);

    // Panels and keys.
    void toggleInfoPanel();
    bool isTextEditorFocused() const;
    // The command a shortcut key stands for now (0 for none): the editor's key listener sends it.
    int shortcutCommandFor (const juce::KeyPress& key) const;

    // Preset menu and the call-out close operations (the two closes may be called from any thread).
    void togglePresetMenu();
    void showPresetMenu();
    void closePresetMenu();
    void closeStateMenu();
    void blockPresetMenuReopen();
    bool isPresetMenuReopenBlocked() const;
    void releasePresetMenuHoverLocks();
    void fadeOutTopBarHover();

    // Preset actions. loadPreset returns whether the preset loaded (a failure is also shown to the user).
    bool loadPreset (const juce::String& reference);
    void savePresetAs();
    void onPresetNameEntered (int result, const juce::String& text);
    void saveUserPreset (const juce::String& name);
    void deleteCurrentPreset();
    void onDeleteConfirmed (int result, const juce::String& reference);
    void showConfirmDialog (const juce::String& title, const juce::String& message, const juce::String& confirmText,
                            const juce::String& cancelText, std::function<void (int)> onResult);
    void showPresetNameDialog (const juce::String& title, const juce::String& prompt, const juce::String& initialText,
                               std::function<void (int, const juce::String&)> onResult);

    // A/B controls.
    void switchToSlot (int slot);
    void showStateMenu (int slot, juce::Component& anchor);
    bool copySlotToClipboard (int slot);
    bool pasteClipboardIntoSlot (int slot);
    void syncSlotFromProcessor (int slot);
    void flashSlotButton (int slot);

    // Opens a page of the maker's web site; tests put a recorder in its place.
    std::function<bool (const juce::URL&)> webPageLauncher;

    static constexpr const char* manualPageUrl = "https://www.sarnworks.com/manuals/";
    static constexpr const char* productPageUrl = "https://www.sarnworks.com/KESTA";

private:
    friend struct KestaEditorTestAccess;

    static std::unique_ptr<juce::KeyListener> makeInfoKeyListener (KestaAudioProcessorEditor& editor);
    int liveSlot() const noexcept { return processor.getLiveSlotIndex(); }
    void setUpControls();
    void setUpTopBar();
    void setUpButtonLooks();
    void toggleAdvancedPanel();
    void stepPreset (int direction);
    void openWebPage (const char* address);
    void cycleClipMode();
    void flipToggleParameter (const char* parameterID);
    void syncSlotsFromBroadcast();
    // Copies the live slot's modified flag from the processor unless suppressed or without baseline;
    // raises presetLabelDirty when it changed. Any thread. False when it did not look.
    bool mirrorLiveSlotModified();
    // Off the message thread, posts the operation there (unless the editor is going) and says so.
    bool postedToMessageThread (void (KestaAudioProcessorEditor::*operation)());
    void startButtonFlash (juce::Component& target, float peakAlpha, int passes);
    void bringTopDialogToFront();
    void pruneDialogStack (juce::Component* alsoRemove);
    juce::String proposedPresetName() const;
    juce::CallOutBox* launchCallOut (std::unique_ptr<juce::Component> content, juce::Rectangle<int> area);

    sarnworks::rt::MessageThreadPoller uiPoller;
    juce::String slotPresetRef[2] { "Default", "Default" };
    std::atomic<bool> slotDirty[2] { false, false };
    std::atomic<bool> slotHasBaseline[2] { false, false };
    std::vector<juce::String> trackedIds;
    std::unordered_map<juce::String, int> trackedIdIndex;
    std::atomic<juce::uint32> suppressDirtyUntil { 0 };
    KestaAudioProcessor& processor;
    VornLookAndFeel knobLook;
    juce::Image backgroundImage;
    PresetLibrary* presetLibrary = nullptr;
    std::vector<PresetListEntry> presetList;
    bool presetListScanned = false;
    std::map<juce::String, bool> expandedCategories;
    // A step whose preset did not load: "<" and ">" go on from that entry, not from the live reference
    // (which stays the last preset that loaded), while the live slot still names what it named then.
    struct FailedStep
    {
        juce::String attempted, liveReference;
        int slot = -1;
    } failedStep;
    std::atomic<bool> presetLabelDirty { false }, bypassDirty { false }, modeDirty { false }, toggleLabelsDirty { false };
    std::atomic<bool> bypassOn { false };
    int dialogCount = 0;
    juce::Component::SafePointer<juce::Component> topDialog;
    std::vector<juce::Component::SafePointer<juce::Component>> dialogStack;
    InteractiveSlider attitudeKnob, slamKnob, sculptKnob, outputGainKnob, lowCutKnob, mixKnob, highCutKnob;
    juce::Component::SafePointer<juce::CallOutBox> presetMenu, stateMenu;
    std::vector<juce::Component::SafePointer<juce::Component>> dismissingCallOuts;
    juce::uint32 presetMenuBlockedUntil = 0;
    std::unique_ptr<juce::KeyListener> infoKeyListener;
    std::unique_ptr<TransparentCalloutLaf_Global> calloutLook;
    std::unique_ptr<SarnworksHitboxLNF> hitboxLook;
    // Read by the call-out close operations from any thread while the destructor sets it.
    std::atomic<bool> closing { false };
    BarButton presetDisplay, prevPresetButton, nextPresetButton, slotAButton, slotBButton, advancedButton, bypassButton;
    InfoPanel infoPanel;
    InfoPanelToggleHitbox infoPanelHitbox;
    InfoPanelClickAwayOverlay clickAwayOverlay;
    InfoPanel advancedPanel;
    InfoPanel tuningPanel;
    BarButton manualButton, websiteButton, shortcutsButton, phaseButton;
    MsDelayForPhaseControl delayControl;
    BarButton filterPositionButton, clipModeButton, modeButton;
    InteractiveSlider trafoKnob;
    juce::Label trafoCaption;
    sarnUiShortcuts::Subscription shortcutSubscription;
    using SliderAttachmentHolder = std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>;
    SliderAttachmentHolder sculptAttachment, outputGainAttachment, attitudeAttachment, slamAttachment, lowCutAttachment,
        mixAttachment, highCutAttachment;
    juce::Label lowCutCaption, outputGainCaption, highCutCaption, slamCaption, attitudeCaption, sculptCaption, mixCaption;
    std::unique_ptr<ToggleParameterAttachment> bypassAttachment;
    EphemeralOverlay bypassVeil, presetFlash, buttonFlash;
    bool bypassVeilShown = false;
    LEDBar levelMeter;
    juce::Label versionLabel;
    juce::ComponentAnimator panelAnimator;
    bool tuningPanelShown = false;
    sarnRescale::JoinedUnderlay buttonUnderlay;

    // The live slot the A/B highlights last showed, and how often the preset display was refreshed.
    int shownLiveSlot = 0;
    int presetLabelRefreshes = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KestaAudioProcessorEditor)
};
