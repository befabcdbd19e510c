// The host's editor object: wraps a fixed-size product editor in a scaled surface offered at four
// sizes, forwards the host's editor questions to it, keeps its host context current, keeps it
// painting where the display reports no vertical blanks, and ends a mouse press held in it when the
// host takes it away.
#pragma once

#include "ui/rescale/Surface.h"
#include "ui/rescale/VBlankFallback.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace sarnRescale
{
class Editor : public juce::AudioProcessorEditor, public juce::Timer
{
public:
    Editor (juce::AudioProcessor& processor, std::unique_ptr<juce::Component> content, const juce::String& productId,
            juce::Font menuFont, SurfaceEnvironment* environment = nullptr);
    ~Editor() override;

    void resized() override;
    void parentHierarchyChanged() override;
    int getControlParameterIndex (juce::Component& component) override;
    void setControlHighlight (juce::AudioProcessorEditor::ParameterControlHighlightInfo info) override;
    bool supportsHostMIDIControllerPresence (bool hostMIDIControllerIsAvailable) override;
    // Copies the host context into the content (every 200 ms).
    void timerCallback() override;

    Surface& getSurface() noexcept { return surface; }

private:
    juce::AudioProcessorEditor* getContentEditor() const;

    Surface surface;
    VBlankFallback vBlankFallback { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Editor)
};
} // namespace sarnRescale
