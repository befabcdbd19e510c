// The resizable editor wrapper.
#include "ui/rescale/RescaleEditor.h"

#include "ui/rescale/HeldMouseRelease.h"

namespace sarnRescale
{
// The surface is handed a callback that resizes this editor, so each size the surface asks for
// becomes the editor's own size, which is what the host sees and answers to.
Editor::Editor (juce::AudioProcessor& processorToEdit, std::unique_ptr<juce::Component> content,
                const juce::String& productId, juce::Font menuFont, SurfaceEnvironment* environment)
    : juce::AudioProcessorEditor (processorToEdit),
      surface (std::move (content), productId, std::move (menuFont),
               [this] (int width, int height) { setSize (width, height); }, environment)
{
    addAndMakeVisible (surface);
    // Asks for the stored size without rewriting the settings file; requestPercent lowers it to
    // the largest option that still fits.
    surface.requestPercent (surface.getStoredPercent(), false);
    startTimer (200);
}

Editor::~Editor()
{
    stopTimer();
    // Runs while the surface and the content under it still exist, which the release needs.
    releaseMouseHeldIn (*this);
}

// When the editor is placed into a window, a release that earlier found no window is passed on
// through it.
void Editor::parentHierarchyChanged() { passOnPendingMouseRelease (*this); }

void Editor::resized() { surface.setBounds (getLocalBounds()); }

juce::AudioProcessorEditor* Editor::getContentEditor() const
{
    // Null when the content is not an audio processor editor; the forwarding methods then answer
    // -1, nothing, or true.
    return dynamic_cast<juce::AudioProcessorEditor*> (surface.getContent());
}

int Editor::getControlParameterIndex (juce::Component& component)
{
    if (auto* content = getContentEditor())
        return content->getControlParameterIndex (component);
    return -1;
}

void Editor::setControlHighlight (juce::AudioProcessorEditor::ParameterControlHighlightInfo info)
{
    if (auto* content = getContentEditor())
        content->setControlHighlight (info);
}

bool Editor::supportsHostMIDIControllerPresence (bool hostMIDIControllerIsAvailable)
{
    if (auto* content = getContentEditor())
        return content->supportsHostMIDIControllerPresence (hostMIDIControllerIsAvailable);
    return true;
}

void Editor::timerCallback()
{
    if (auto* content = getContentEditor())
        content->setHostContext (getHostContext());
}
} // namespace sarnRescale
