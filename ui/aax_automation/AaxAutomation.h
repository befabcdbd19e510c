// The AAX automation click: under the AAX host, a Ctrl + Windows-key left click on a control names
// its parameter to the host. A transparent shield over the product editor claims such clicks (and
// only those) and remembers the parameter; the editor answers the host's question with it. Nothing
// here is active in other plug-in formats.
#pragma once

#include "platform/Platform.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

namespace sarnAaxAutomation
{
// Component property naming the parameter index a control stands for.
extern const juce::Identifier sarnAaxAutomationParameter;

// Where the present key and mouse-button state comes from (the platform layer unless replaced; an
// empty function restores it). Tests inject their own.
using KeyStateSource = std::function<kesta::platform::KeyState()>;
void setKeyStateSource (KeyStateSource source);
kesta::platform::KeyState readKeyState();

// 0 unless Ctrl and a Windows key are down with Shift up and neither the right nor the middle
// button down; then 2 with Alt, else 1.
int getAutomationModifiers();

// A component that knows which parameter a point inside it concerns.
class ParameterHitTest
{
public:
    virtual ~ParameterHitTest() = default;
    virtual int getParameterIndexAt (juce::Point<int> localPoint) = 0;
};

// Under the AAX wrapper only: names the parameter (when it exists and is automatable) on the component.
void tagParameterComponent (juce::Component& component, juce::AudioProcessorValueTreeState& state,
                            const juce::String& parameterID);

class Editor : public juce::AudioProcessorEditor
{
public:
    class GestureShield : public juce::Component, private juce::ComponentListener
    {
    public:
        explicit GestureShield (Editor& owner);
        ~GestureShield() override;

        struct SearchResult
        {
            bool found = false;
            int parameterIndex = -1;
        };
        SearchResult findParameterAt (juce::Point<int> shieldPoint);

        bool hitTest (int x, int y) override;
        void mouseDown (const juce::MouseEvent& event) override;
        void mouseDrag (const juce::MouseEvent&) override {}
        void mouseUp (const juce::MouseEvent&) override {}
        void mouseDoubleClick (const juce::MouseEvent&) override {}

        int lastParameterIndex = -1;

    private:
        void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;
        void componentChildrenChanged (juce::Component& component) override;

        Editor& editor;
        bool busy = false;
        bool reordering = false;
    };

    explicit Editor (juce::AudioProcessor& processor);
    ~Editor() override;

    int getControlParameterIndex (juce::Component& component) override;

    GestureShield* getShield() const noexcept { return shield.get(); }

private:
    std::unique_ptr<GestureShield> shield;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Editor)
};
} // namespace sarnAaxAutomation
