// The AAX automation click: the modifier rule, component tagging and the gesture shield.
#include "ui/aax_automation/AaxAutomation.h"

namespace sarnAaxAutomation
{
// Key under which tagParameterComponent stores an int parameter index in a component's properties;
// findParameterAt reads it back.
const juce::Identifier sarnAaxAutomationParameter ("sarnAaxAutomationParameter");

namespace
{
// Function-local static that holds the injected source; it stays empty until setKeyStateSource is
// given a non-empty function.
KeyStateSource& keyStateSource()
{
    static KeyStateSource source;
    return source;
}

bool isAaxProcessor (const juce::AudioProcessor& processor)
{
    return processor.wrapperType == juce::AudioProcessor::wrapperType_AAX;
}
} // namespace

void setKeyStateSource (KeyStateSource source) { keyStateSource() = std::move (source); }

kesta::platform::KeyState readKeyState()
{
    // An empty std::function tests false, so only an injected source is called; otherwise the
    // platform state is read.
    if (const auto& source = keyStateSource())
        return source();
    return kesta::platform::readAsyncKeyState();
}

int getAutomationModifiers()
{
    const auto keys = readKeyState();
    // Ctrl with the left Windows key gives 1, and with Alt added gives 2. Adding Shift gives 0,
    // and so does Ctrl alone. The left button is not checked here; callers check it.
    if (! keys.ctrl || ! (keys.leftWindows || keys.rightWindows) || keys.shift || keys.rightButton
        || keys.middleButton)
        return 0;
    return keys.alt ? 2 : 1;
}

void tagParameterComponent (juce::Component& component, juce::AudioProcessorValueTreeState& state,
                            const juce::String& parameterID)
{
    if (! isAaxProcessor (state.processor))
        return;

    // Removing the tag first means that re-tagging with a missing or non-automatable parameter
    // clears any old index instead of leaving it in place.
    component.getProperties().remove (sarnAaxAutomationParameter);
    if (auto* parameter = state.getParameter (parameterID); parameter != nullptr && parameter->isAutomatable())
        component.getProperties().set (sarnAaxAutomationParameter, parameter->getParameterIndex());
}

//==============================================================================
Editor::Editor (juce::AudioProcessor& processorToEdit) : juce::AudioProcessorEditor (processorToEdit)
{
    if (! isAaxProcessor (processorToEdit))
        return;

    // Only under AAX is a shield made; elsewhere shield stays null and getControlParameterIndex
    // always returns -1.
    shield = std::make_unique<GestureShield> (*this);
    shield->setInterceptsMouseClicks (true, false);
    // The shield never takes keyboard focus and is hidden from accessibility, so it cannot pull
    // focus away from the controls beneath it.
    shield->setWantsKeyboardFocus (false);
    shield->setMouseClickGrabsKeyboardFocus (false);
    shield->setAccessible (false);
    addAndMakeVisible (*shield);
    // Covers the editor from the start; componentMovedOrResized keeps it matched to the editor's
    // size afterwards.
    shield->setBounds (0, 0, getWidth(), getHeight());
}

Editor::~Editor() { shield.reset(); }

int Editor::getControlParameterIndex (juce::Component& component)
{
    // Only the shield gives an answer: the index remembered by its last mouseDown, which may be
    // -1.
    if (shield != nullptr && &component == shield.get())
        return shield->lastParameterIndex;
    return -1;
}

//==============================================================================
Editor::GestureShield::GestureShield (Editor& owner) : editor (owner) { editor.addComponentListener (this); }

Editor::GestureShield::~GestureShield() { editor.removeComponentListener (this); }

Editor::GestureShield::SearchResult Editor::GestureShield::findParameterAt (juce::Point<int> shieldPoint)
{
    // While searching, the shield's own hit test refuses, so the search sees what lies beneath it.
    const juce::ScopedValueSetter<bool> searching (busy, true);

    // getComponentAt runs hit tests down the tree, including the shield's own; busy makes that one
    // refuse.
    auto* hit = editor.getComponentAt (editor.getLocalPoint (this, shieldPoint));
    if (hit == nullptr)
        return {};

    // No automation click inside text entry (such as a knob's inline value editor).
    for (auto* c = hit; c != nullptr && c != &editor; c = c->getParentComponent())
        if (dynamic_cast<juce::TextEditor*> (c) != nullptr)
            return {};

    SearchResult result;
    // Walks up from the hit component towards the editor, and stops at a disabled component or at
    // one whose parent is disabled. Disabled controls therefore never claim the click.
    for (auto* c = hit; c != nullptr && c != &editor && c->isEnabled()
                        && (c->getParentComponent() == nullptr || c->getParentComponent()->isEnabled());
         c = c->getParentComponent())
    {
        // A ParameterHitTest answer takes precedence over a property tag. It is asked in its own
        // coordinates, so one component can map different areas to different parameters.
        if (auto* custom = dynamic_cast<ParameterHitTest*> (c))
        {
            result = { true, custom->getParameterIndexAt (c->getLocalPoint (this, shieldPoint)) };
            break;
        }
        if (c->getProperties().contains (sarnAaxAutomationParameter))
        {
            result = { true, static_cast<int> (c->getProperties()[sarnAaxAutomationParameter]) };
            break;
        }
    }

    if (result.found)
    {
        // A stale or invalid index still claims the click; the host is then told -1.
        const auto& parameters = editor.processor.getParameters();
        // For example, a tag of 7 when there are 5 parameters becomes -1, but found stays true.
        if (result.parameterIndex < 0 || result.parameterIndex >= parameters.size()
            || ! parameters[result.parameterIndex]->isAutomatable())
            result.parameterIndex = -1;
    }
    return result;
}

bool Editor::GestureShield::hitTest (int x, int y)
{
    // Refuses unless the left button is physically down with the automation modifiers and no modal
    // component is open; refused clicks fall through to the controls beneath. busy also refuses
    // while a search is running.
    if (busy || ! readKeyState().leftButton || getAutomationModifiers() == 0
        || juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0)
        return false;
    return findParameterAt ({ x, y }).found;
}

void Editor::GestureShield::mouseDown (const juce::MouseEvent& event)
{
    // Reset first, so that a click which does not qualify leaves no old index for the host to
    // read.
    lastParameterIndex = -1;
    // Checks again against the event's own buttons, because hitTest read the asynchronous key
    // state instead.
    if (getAutomationModifiers() == 0 || ! event.mods.isLeftButtonDown() || event.mods.isRightButtonDown()
        || event.mods.isMiddleButtonDown())
        return;

    const auto search = findParameterAt (event.getPosition());
    lastParameterIndex = search.found ? search.parameterIndex : -1;
}

void Editor::GestureShield::componentMovedOrResized (juce::Component&, bool, bool)
{
    setBounds (0, 0, editor.getWidth(), editor.getHeight());
}

void Editor::GestureShield::componentChildrenChanged (juce::Component&)
{
    // toFront reorders the editor's children and so calls back here; the flag stops that
    // recursion.
    if (reordering)
        return;
    // Stay in front of the controls the product editor adds after the base was built.
    const juce::ScopedValueSetter<bool> reorder (reordering, true);
    toFront (false);
}
} // namespace sarnAaxAutomation
