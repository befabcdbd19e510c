// Deferred deletion of finished inline value editors.
#include "ui/widgets/DeferredInlineEditors.h"

namespace SarnUI
{
DeferredInlineEditors::~DeferredInlineEditors()
{
    cancelPendingUpdate();
    deleteAll();
}

void DeferredInlineEditors::add (std::unique_ptr<juce::Label> label)
{
    if (label == nullptr)
        return;

    labels.push_back (std::move (label));
    triggerAsyncUpdate();
}

void DeferredInlineEditors::handleAsyncUpdate()
{
    deleteAll();
}

void DeferredInlineEditors::deleteAll()
{
    // Taken out first: a label's destruction must not find itself still listed.
    auto finished = std::move (labels);
    labels.clear();

    for (auto& label : finished)
    {
        label->onEditorShow = nullptr;
        label->onEditorHide = nullptr;
        label.reset();
    }
}
} // namespace SarnUI
