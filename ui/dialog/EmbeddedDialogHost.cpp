// The embedded dialog host: centring and the Escape and Return keys.
#include "ui/dialog/EmbeddedDialogHost.h"

#include "ui/dialog/DialogContents.h"

namespace SarnDialog
{
// dialogContent is a plain pointer to the same component that is handed to the base.
EmbeddedDialogHost::EmbeddedDialogHost (juce::Component* contentToOwn, std::function<void (int)> callback)
    : sarnworks::ui::ModalTransitionHost (contentToOwn), dialogContent (contentToOwn), resultCallback (std::move (callback))
{
}

EmbeddedDialogHost::~EmbeddedDialogHost() { resultCallback = nullptr; }

void EmbeddedDialogHost::setResultCallback (std::function<void (int)> callback)
{
    resultCallback = std::move (callback);
}

void EmbeddedDialogHost::resized()
{
    if (dialogContent == nullptr)
        return;

    // The content keeps its own size and only its position changes; content not yet sized gets 640
    // x 384.
    int w = dialogContent->getWidth(), h = dialogContent->getHeight();
    if (w <= 0 || h <= 0)
    {
        w = fallbackContentWidth;
        h = fallbackContentHeight;
    }
    dialogContent->setBounds ((getWidth() - w) / 2, (getHeight() - h) / 2, w, h);
}

void EmbeddedDialogHost::deliver (int result)
{
    // A copy, so the callback may replace or drop the member while it runs.
    if (auto callback = resultCallback)
        callback (result);
}

bool EmbeddedDialogHost::keyPressed (const juce::KeyPress& key)
{
    // While the host is closing, every key is swallowed, so no second result can be delivered.
    if (isClosing())
        return true;

    if (key.getKeyCode() == juce::KeyPress::escapeKey)
    {
        // Escape always delivers 0.
        deliver (0);
        return true;
    }

    if (key.getKeyCode() == juce::KeyPress::returnKey && dialogContent != nullptr)
    {
        auto* modalContent = dynamic_cast<SarnModalContent*> (dialogContent);
        // Content that is not a SarnModalContent accepts Return. Ctrl+Return confirms even where
        // plain Return is refused, such as in multi-line text.
        const bool accepted = modalContent == nullptr || modalContent->acceptsReturnKey (key);
        if (accepted || key.getModifiers().isCtrlDown())
        {
            deliver (1);
            return true;
        }
    }

    // Other keys, and a refused Return, pass on to other handlers.
    return false;
}
} // namespace SarnDialog
