// The generic dialog flow: build a content, show it in a host over the parent, let the caller wire
// its buttons, and deliver exactly one result (1 confirm, 0 cancel) while the dialog fades out.
#pragma once

#include "ui/dialog/DialogContents.h"
#include "ui/dialog/EmbeddedDialogHost.h"

#include <atomic>
#include <functional>
#include <memory>

namespace SarnDialog
{
using FinishFunction = std::function<void (int)>;

// Run by the host once its fade-out has ended: leave the parent's stack and the parent, then go.
inline void closeEmbeddedDialog (juce::Component::SafePointer<juce::Component> parent,
                                 juce::Component::SafePointer<EmbeddedDialogHost> host)
{
    if (host == nullptr)
        return;

    host->setLookAndFeel (nullptr);

    if (parent != nullptr)
    {
        if (auto* owner = dynamic_cast<DialogStackOwner*> (parent.getComponent()))
            owner->dialogClosed (host.getComponent());
        parent->removeChildComponent (host.getComponent());
    }

    delete host.getComponent();
}

// Neither wire nor onResult may delete the dialog: finishing only starts the fade-out, and the host
// and its content are deleted when it ends (a text field may still be inside its Return handler).
template <typename Content>
void showEmbeddedDialog (juce::Component* parent, std::function<Content*()> create,
                         std::function<void (Content*, juce::Component*, FinishFunction)> wire,
                         std::function<void (Content*, int)> onResult)
{
    if (parent == nullptr || create == nullptr)
        return;

    auto* content = create();
    if (content == nullptr)
        return;

    juce::Component::SafePointer<juce::Component> parentRef (parent);
    juce::Component::SafePointer<Content> contentRef (content);
    auto finished = std::make_shared<std::atomic<bool>> (false);

    auto* host = new EmbeddedDialogHost (content, nullptr);
    juce::Component::SafePointer<EmbeddedDialogHost> hostRef (host);

    FinishFunction finish = [parentRef, contentRef, hostRef, finished, onResult] (int result) {
        // The first result wins: a double click, or a key after a click, changes nothing.
        if (finished->exchange (true))
            return;
        if (hostRef == nullptr || parentRef == nullptr)
            return;

        hostRef->beginCloseTransition ([parentRef, hostRef] { closeEmbeddedDialog (parentRef, hostRef); });

        if (onResult != nullptr && contentRef != nullptr)
            onResult (contentRef.getComponent(), result);
    };
    host->setResultCallback (finish);

    host->setVisible (true);
    parent->addChildComponent (host);
    host->setBounds (0, 0, parent->getWidth(), parent->getHeight());
    host->toFront (true);
    host->grabKeyboardFocus();

    if (auto* owner = dynamic_cast<DialogStackOwner*> (parent))
        owner->dialogOpened (host);

    if (hostRef != nullptr)
        hostRef->beginOpenTransition();

    if (wire != nullptr && contentRef != nullptr && hostRef != nullptr)
        wire (contentRef.getComponent(), hostRef.getComponent(), finish);
}

// The usual wiring of the two contents: the buttons finish with 1 and 0, Return in the name field
// confirms, the host takes the content's look-and-feel, and the name field takes the focus with its
// whole text selected so that typing replaces it.
inline void wireConfirmDialog (ConfirmContent* content, juce::Component* host, FinishFunction finish)
{
    content->confirmButton.onClick = [finish] { finish (1); };
    content->cancelButton.onClick = [finish] { finish (0); };
    content->setLookAndFeel (&content->dialogLookAndFeel);
    if (host != nullptr && &host->getLookAndFeel() != &content->dialogLookAndFeel)
        host->setLookAndFeel (&content->dialogLookAndFeel);
}

inline void wirePresetNameDialog (PresetNameContent* content, juce::Component* host, FinishFunction finish)
{
    content->confirmButton.onClick = [finish] { finish (1); };
    content->cancelButton.onClick = [finish] { finish (0); };
    content->onSubmit = [finish] { finish (1); };
    content->setLookAndFeel (&content->dialogLookAndFeel);
    if (host != nullptr && &host->getLookAndFeel() != &content->dialogLookAndFeel)
        host->setLookAndFeel (&content->dialogLookAndFeel);

    content->textEditor.grabKeyboardFocus();
    content->textEditor.moveCaretToTop (false);
    content->textEditor.selectAll();
}
} // namespace SarnDialog
