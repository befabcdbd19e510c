// The product editor opened as a host opens it: the processor's editor (the resizable wrapper around
// the product editor) in a desktop window, with clicks and keys sent through the window's peer, and
// parameter changes made as a host makes them.
#pragma once

#include "editor/EditorTestAccess.h"
#include "editor/KestaAudioProcessorEditor.h"
#include "processor/KestaAudioProcessor.h"
#include "ui/rescale/RescaleEditor.h"

#include "support/WindowWaits.h"

#include <gtest/gtest.h>

#include <memory>

namespace kesta::test
{
using Access = KestaEditorTestAccess;

class EditorWindow
{
public:
    explicit EditorWindow (KestaAudioProcessor& processorToEdit, juce::Point<int> topLeft = { 40, 40 })
        : processor (processorToEdit),
          wrapper (processorToEdit.createEditorIfNeeded()),
          productEditor (findProductEditor (wrapper.get()))
    {
        if (! isOpen())
            return;
        // A test never starts a browser: the web-page buttons only record their addresses.
        editor().webPageLauncher = [this] (const juce::URL& page) {
            openedPages.add (page.toString (true));
            return true;
        };
        // The window manager takes the focus from a newly mapped window and gives it back a moment later.
        // When what had the focus is gone by then (a closed panel), the framework hands the focus to the
        // window itself if it wants it, and keys typed afterwards reach nothing; so it goes to the editor.
        window.setWantsKeyboardFocus (false);
        // Sized before it reaches the desktop, as hosts open their plug-in windows: a window manager
        // may put a window that changes size just after mapping back to the size it was mapped with.
        window.setUsingNativeTitleBar (true);
        window.setContentNonOwned (wrapper.get(), true);
        window.setTopLeftPosition (topLeft);
        window.addToDesktop();
        window.setVisible (true);
        window.toFront (true);
    }

    ~EditorWindow() { close(); }

    // As a host closes its plug-in window: the window lets go of the editor and goes, then the editor goes.
    // The editor stays reachable while it is being destroyed.
    void close()
    {
        window.clearContentComponent();
        window.removeFromDesktop();
        wrapper.reset();
        productEditor = nullptr;
    }

    bool isOpen() const { return productEditor != nullptr; }
    sarnRescale::Editor& getWrapper() { return dynamic_cast<sarnRescale::Editor&> (*wrapper); }
    KestaAudioProcessorEditor& editor() { return *productEditor; }

    bool waitUntilShowing()
    {
        return isOpen() && waitUntil ([this] { return editor().isShowing(); });
    }

    // Ready for input: mapped, and the keyboard focus is the window's.
    bool waitForFocus() { return isOpen() && waitForWindowFocus (window); }

    juce::String displayText() { return Access::presetDisplay (editor()).getButtonText(); }

    // Mouse. The position is taken before the press, which may delete the target (a row that closes
    // its menu).
    void click (juce::Component& target, juce::Point<int> local,
                juce::ModifierKeys button = juce::ModifierKeys::leftButtonModifier)
    {
        const auto position = inPeer (target, local);
        mouse (position, {});
        mouse (position, button);
        mouse (position, {});
    }

    void click (juce::Component& target) { click (target, target.getLocalBounds().getCentre()); }

    void rightClick (juce::Component& target)
    {
        click (target, target.getLocalBounds().getCentre(), juce::ModifierKeys::rightButtonModifier);
    }

    // A click on the editor's bare background, as a user does before typing a shortcut or to close
    // a menu or panel.
    void clickBackground() { click (editor(), { 400, 350 }); }

    bool focusEditor()
    {
        clickBackground();
        return waitUntil ([this] { return editor().hasKeyboardFocus (false); });
    }

    // Keys.
    bool press (const juce::KeyPress& key) { return peer().handleKeyPress (key); }
    bool press (int keyCode, juce::ModifierKeys modifiers = {})
    {
        return press (juce::KeyPress (keyCode, modifiers, 0));
    }

    // Typed characters as the X11 peer delivers them: the character is its own key code, and capitals
    // come with Shift.
    void type (const juce::String& text, juce::ModifierKeys modifiers = {})
    {
        for (auto character : text)
            press (juce::KeyPress ((int) character,
                                   juce::CharacterFunctions::isUpperCase (character)
                                       ? modifiers.withFlags (juce::ModifierKeys::shiftModifier)
                                       : modifiers,
                                   character));
    }

    KestaAudioProcessor& processor;
    juce::DocumentWindow window { "KESTA", juce::Colours::black, 0, false };
    juce::StringArray openedPages;

private:
    static KestaAudioProcessorEditor* findProductEditor (juce::AudioProcessorEditor* processorEditor)
    {
        auto* rescaleWrapper = dynamic_cast<sarnRescale::Editor*> (processorEditor);
        return rescaleWrapper != nullptr
                   ? dynamic_cast<KestaAudioProcessorEditor*> (rescaleWrapper->getSurface().getContent())
                   : nullptr;
    }

    juce::ComponentPeer& peer() { return *window.getPeer(); }

    juce::Point<float> inPeer (juce::Component& target, juce::Point<int> local)
    {
        return peer().globalToLocal (target.localPointToGlobal (local).toFloat());
    }

    void mouse (juce::Point<float> position, juce::ModifierKeys buttons)
    {
        peer().handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, buttons,
                                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                 juce::Time::currentTimeMillis());
    }

    std::unique_ptr<juce::AudioProcessorEditor> wrapper;
    KestaAudioProcessorEditor* productEditor;
};

inline juce::RangedAudioParameter& parameter (KestaAudioProcessor& processor, const char* id)
{
    auto* found = processor.apvts.getParameter (id);
    jassert (found != nullptr);
    return *found;
}

// The parameter's value in its own units.
inline float plainValue (KestaAudioProcessor& processor, const char* id)
{
    auto& target = parameter (processor, id);
    return target.convertFrom0to1 (target.getValue());
}

inline bool isBypassed (KestaAudioProcessor& processor)
{
    return parameter (processor, ParameterIds::bypassOn).getValue() > 0.5f;
}

// A change as a host's automation or a controller makes it: inside a gesture.
inline void changeAsHost (juce::RangedAudioParameter& target, float normalisedValue)
{
    target.beginChangeGesture();
    target.setValueNotifyingHost (normalisedValue);
    target.endChangeGesture();
}

// The same in the parameter's own units.
inline void setAsHost (KestaAudioProcessor& processor, const char* id, float value)
{
    auto& target = parameter (processor, id);
    changeAsHost (target, target.convertTo0to1 (value));
}
} // namespace kesta::test
