// The host that shows one dialog content over the whole parent, centred, and turns Escape and Return
// into results 0 and 1.
#pragma once

#include "ui/dialog/ModalTransitionHost.h"

#include <functional>

namespace SarnDialog
{
class EmbeddedDialogHost : public sarnworks::ui::ModalTransitionHost
{
public:
    EmbeddedDialogHost (juce::Component* contentToOwn, std::function<void (int)> callback);
    ~EmbeddedDialogHost() override;

    void setResultCallback (std::function<void (int)> callback);

    void resized() override;
    bool keyPressed (const juce::KeyPress& key) override;

    static constexpr int fallbackContentWidth = 640;
    static constexpr int fallbackContentHeight = 384;

private:
    void deliver (int result);

    juce::Component* dialogContent = nullptr;
    std::function<void (int)> resultCallback;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EmbeddedDialogHost)
};

// What a parent implements to keep a stack of its open dialogs (the product editor does); the show
// and close steps of showEmbeddedDialog call it when the parent has it.
class DialogStackOwner
{
public:
    virtual ~DialogStackOwner() = default;
    virtual void dialogOpened (juce::Component* host) = 0;
    virtual void dialogClosed (juce::Component* host) = 0;
};
} // namespace SarnDialog
