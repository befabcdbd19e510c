// The contents of the embedded dialogs: a confirmation with one or two buttons and a single-line
// name entry, on a shared base that paints the shadowed panel and owns the dialog look-and-feel.
#pragma once

#include "ui/dialog/ModalMessageLabel.h"
#include "ui/style/SarnLookAndFeels.h"
#include "ui/widgets/BarButton.h"
#include "ui/widgets/FocusReclaimingTextEditor.h"

#include <functional>

namespace SarnDialog
{
// Width of the text on one line in the font (trailing white space not counted), rounded up.
int measureTextWidth (const juce::String& text, const juce::Font& font);

class SarnModalContent : public juce::Component
{
public:
    SarnModalContent();
    ~SarnModalContent() override;

    // Whether Return confirms the dialog.
    virtual bool acceptsReturnKey (const juce::KeyPress& key) const;

    void paint (juce::Graphics& g) override;

    SarnDialogLookAndFeel dialogLookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SarnModalContent)
};

class ConfirmContent : public SarnModalContent
{
public:
    // An empty confirm text shows "OK"; an empty cancel text hides the cancel button.
    ConfirmContent (const juce::String& title, const juce::String& message, const juce::String& confirmText,
                    const juce::String& cancelText);

    void resized() override;

    juce::Label prefixLabel;
    juce::Label titleLabel;
    sarnworks::ui::ModalMessageLabel messageLabel;
    BarButton confirmButton;
    BarButton cancelButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConfirmContent)
};

class SarnDialogTextEditor : public SarnUI::FocusReclaimingTextEditor
{
public:
    // Runs in place of the plain Return handling. It must not delete this editor: the framework's
    // key handler still uses it after returning from here.
    std::function<void()> onReturn;

    void returnPressed() override;
};

class TextInputContent : public SarnModalContent
{
public:
    TextInputContent (const juce::String& title, const juce::String& message, const juce::String& initialText,
                      bool singleLine);

    bool acceptsReturnKey (const juce::KeyPress& key) const override;
    void resized() override;

    std::function<void()> onSubmit;
    juce::Label prefixLabel;
    juce::Label titleLabel;
    sarnworks::ui::ModalMessageLabel messageLabel;
    SarnDialogTextEditor textEditor;
    BarButton confirmButton;
    BarButton cancelButton;

protected:
    void layOutHeader (int headerHeight);

    bool singleLine;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextInputContent)
};

class PresetNameContent : public TextInputContent
{
public:
    PresetNameContent (const juce::String& title, const juce::String& message, const juce::String& initialText);

    void resized() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetNameContent)
};
} // namespace SarnDialog
