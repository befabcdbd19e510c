// The product editor opened as a host opens it: the processor's editor (the resizable wrapper around
// the product editor) in a desktop window, with keys and clicks sent through the window's peer.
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
    explicit EditorWindow (KestaAudioProcessor& processorToEdit)
        : wrapper (dynamic_cast<sarnRescale::Editor*> (processorToEdit.createEditorIfNeeded()))
    {
        if (wrapper == nullptr)
            return;
        // Sized before it reaches the desktop, as hosts open their plug-in windows: a window manager
        // may put a window that changes size just after mapping back to the size it was mapped with.
        window.setUsingNativeTitleBar (true);
        window.setContentNonOwned (wrapper.get(), true);
        window.setTopLeftPosition (64, 64);
        window.addToDesktop();
        window.setVisible (true);
        window.toFront (true);
    }

    // As a host closes its plug-in window: the window lets go of the editor, then the editor goes.
    ~EditorWindow()
    {
        window.clearContentComponent();
        wrapper.reset();
    }

    bool isOpen() const { return wrapper != nullptr && editorOrNull() != nullptr; }
    sarnRescale::Editor& getWrapper() { return *wrapper; }
    KestaAudioProcessorEditor& editor() { return *editorOrNull(); }

    bool waitUntilShowing()
    {
        return waitUntil ([this] { return isOpen() && editor().isShowing(); });
    }

    bool waitForFocus() { return waitForWindowFocus (window); }

    // A click on the editor's bare background, as a user does before typing a shortcut.
    bool focusEditor()
    {
        click (editor(), { 20, 360 });
        return waitUntil ([this] { return editor().hasKeyboardFocus (false); });
    }

    bool press (const juce::KeyPress& key) { return window.getPeer()->handleKeyPress (key); }

    bool pressCharacter (juce::juce_wchar character, juce::ModifierKeys modifiers = {})
    {
        return press (juce::KeyPress ((int) character, modifiers, character));
    }

    void click (juce::Component& target, juce::Point<int> local)
    {
        auto* peer = window.getPeer();
        const auto inPeer = peer->globalToLocal (target.localPointToGlobal (local).toFloat());
        const auto now = juce::Time::currentTimeMillis();
        const auto source = juce::MouseInputSource::InputSourceType::mouse;
        peer->handleMouseEvent (source, inPeer, {}, juce::MouseInputSource::defaultPressure, 0.0f, now);
        peer->handleMouseEvent (source, inPeer, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                juce::MouseInputSource::defaultPressure, 0.0f, now + 20);
        peer->handleMouseEvent (source, inPeer, {}, juce::MouseInputSource::defaultPressure, 0.0f, now + 60);
    }

    juce::DocumentWindow window { "KESTA", juce::Colours::black, 0, false };

private:
    KestaAudioProcessorEditor* editorOrNull() const
    {
        return dynamic_cast<KestaAudioProcessorEditor*> (wrapper->getSurface().getContent());
    }

    std::unique_ptr<sarnRescale::Editor> wrapper;
};

inline juce::RangedAudioParameter& parameter (KestaAudioProcessor& processor, const char* id)
{
    auto* found = processor.apvts.getParameter (id);
    jassert (found != nullptr);
    return *found;
}

// A change as a host's automation or a controller makes it: inside a gesture, in the parameter's units.
inline void setAsHost (KestaAudioProcessor& processor, const char* id, float value)
{
    auto& target = parameter (processor, id);
    target.beginChangeGesture();
    target.setValueNotifyingHost (target.convertTo0to1 (value));
    target.endChangeGesture();
}
} // namespace kesta::test
