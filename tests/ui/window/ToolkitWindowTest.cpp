// The toolkit in real desktop windows: the name field's focus outline, Escape and Return through the
// window's key dispatch, and the size menu and size change of the resizable wrapper over a host
// window that follows the editor's size.
#include "ui/dialog/ShowEmbeddedDialog.h"
#include "ui/rescale/RescaleEditor.h"

#include "support/WindowWaits.h"
#include "ui/TestProcessor.h"
#include "ui/style/Fonts.h"

#include <gtest/gtest.h>

using namespace SarnDialog;

namespace
{
using kesta::test::waitUntil;

// A plain desktop window, standing in for the host's plug-in window.
struct DesktopWindow : juce::Component
{
    // The window is made opaque, shown on the taskbar and brought to the front with focus, so the
    // peer's key and mouse handling reach it.
    DesktopWindow (int w, int h)
    {
        setOpaque (true);
        setSize (w, h);
        addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
        setTopLeftPosition (40, 40);
        setVisible (true);
        toFront (true);
    }
    // Every child still attached is deleted here. The wrapper test therefore removes its editor,
    // which a unique_ptr owns, before the window goes.
    ~DesktopWindow() override { deleteAllChildren(); }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xFF202020)); }

    // Sends the key through the peer's key dispatch and returns whether anything consumed it.
    bool typeKey (int keyCode)
    {
        return getPeer()->handleKeyPress (juce::KeyPress (keyCode, juce::ModifierKeys(), 0));
    }

    // Converts the target's point to peer coordinates, then sends a move, a left press 20 ms later
    // and a release 40 ms after that, as the platform would.
    void click (juce::Component& target, juce::Point<int> local)
    {
        auto* peer = getPeer();
        const auto inPeer = peer->globalToLocal (target.localPointToGlobal (local).toFloat());
        const auto now = juce::Time::currentTimeMillis();
        const auto source = juce::MouseInputSource::InputSourceType::mouse;
        peer->handleMouseEvent (source, inPeer, {}, juce::MouseInputSource::defaultPressure, 0.0f, now);
        peer->handleMouseEvent (source, inPeer, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                juce::MouseInputSource::defaultPressure, 0.0f, now + 20);
        peer->handleMouseEvent (source, inPeer, {}, juce::MouseInputSource::defaultPressure, 0.0f, now + 60);
    }
};

struct DialogWindow : ::testing::Test
{
    DesktopWindow window { 752, 384 };
    std::vector<int> results;
    std::vector<juce::String> texts;

    DialogWindow()
    {
        // Dialogs are opened from a window that has the focus (the user just clicked in it).
        EXPECT_TRUE (kesta::test::waitForWindowFocus (window));
    }

    // Searches from the last child backwards, so the newest dialog host is found.
    EmbeddedDialogHost* lastHost() const
    {
        for (int i = window.getNumChildComponents(); --i >= 0;)
            if (auto* host = dynamic_cast<EmbeddedDialogHost*> (window.getChildComponent (i)))
                return host;
        return nullptr;
    }

    // The completion callback records the result and the field's text at that moment. The returned
    // pointer relies on the dialog host having been added synchronously.
    PresetNameContent* openName()
    {
        showEmbeddedDialog<PresetNameContent> (
            &window, [] { return new PresetNameContent ("Save Preset", "Enter a name.", "My Preset"); },
            wirePresetNameDialog, [this] (PresetNameContent* content, int result) {
                results.push_back (result);
                texts.push_back (content->textEditor.getText());
            });
        return dynamic_cast<PresetNameContent*> (lastHost()->getContent());
    }

    EmbeddedDialogHost* openConfirm()
    {
        showEmbeddedDialog<ConfirmContent> (
            &window, [] { return new ConfirmContent ("Delete Preset", "Delete it?", "DELETE", "CANCEL"); },
            wireConfirmDialog, [this] (ConfirmContent*, int result) { results.push_back (result); });
        return lastHost();
    }

    // Returns 1 when the top-middle pixel of a snapshot of the field is near white, and 0
    // otherwise.
    static int outlineBrightness (juce::TextEditor& field)
    {
        const auto snapshot = field.createComponentSnapshot (field.getLocalBounds());
        // The 2-pixel white line sits on the half-pixel inset: the top row is fully covered.
        return snapshot.getPixelAt (field.getWidth() / 2, 0).getBrightness() > 0.9f ? 1 : 0;
    }
};

// Waiting for full alpha lets the fade-in finish before the outline is sampled. Moving focus to
// the host must then remove the outline.
TEST_F (DialogWindow, NameFieldShowsItsOutlineOnlyWhileFocused)
{
    auto* content = openName();
    auto& field = content->textEditor;
    ASSERT_TRUE (waitUntil ([&] { return field.hasKeyboardFocus (true); }));
    ASSERT_TRUE (waitUntil ([&] { return content->getAlpha() >= 1.0f; }));
    EXPECT_EQ (field.getHighlightedText(), "My Preset");
    EXPECT_EQ (outlineBrightness (field), 1);

    lastHost()->grabKeyboardFocus();
    ASSERT_TRUE (waitUntil ([&] { return ! field.hasKeyboardFocus (true); }));
    EXPECT_EQ (outlineBrightness (field), 0);
}

// The second Return is still consumed, but the result list must hold one entry. The last check
// repeats after the dialog is gone, to catch a late second completion.
TEST_F (DialogWindow, ReturnTypedIntoTheNameFieldConfirmsOnceAndTheDialogGoes)
{
    auto* content = openName();
    ASSERT_TRUE (waitUntil ([&] { return content->textEditor.hasKeyboardFocus (true); }));
    content->textEditor.insertTextAtCaret ("Bus Glue");

    EXPECT_TRUE (window.typeKey (juce::KeyPress::returnKey));
    EXPECT_TRUE (window.typeKey (juce::KeyPress::returnKey));
    EXPECT_EQ (results, std::vector<int> { 1 });
    EXPECT_EQ (texts, std::vector<juce::String> { "Bus Glue" });

    ASSERT_TRUE (waitUntil ([&] { return window.getNumChildComponents() == 0; }));
    EXPECT_EQ (results, std::vector<int> { 1 });
}

TEST_F (DialogWindow, EscapeInTheNameFieldDoesNotCancel)
{
    auto* content = openName();
    ASSERT_TRUE (waitUntil ([&] { return content->textEditor.hasKeyboardFocus (true); }));
    window.typeKey (juce::KeyPress::escapeKey);
    // Messages are pumped so that a deferred close, if one were queued, would have run before the
    // checks.
    kesta::test::pumpMessages (50);
    EXPECT_TRUE (results.empty());
    EXPECT_EQ (window.getNumChildComponents(), 1);
}

// Escape completes with 0 and Return with 1. An Escape typed after a Return must add nothing.
TEST_F (DialogWindow, EscapeAndReturnOnAConfirmDialogGiveZeroAndOne)
{
    auto* first = openConfirm();
    ASSERT_TRUE (waitUntil ([&] { return first->hasKeyboardFocus (true); }));
    EXPECT_TRUE (window.typeKey (juce::KeyPress::escapeKey));
    EXPECT_EQ (results, std::vector<int> { 0 });
    ASSERT_TRUE (waitUntil ([&] { return window.getNumChildComponents() == 0; }));

    auto* second = openConfirm();
    ASSERT_TRUE (waitUntil ([&] { return second->hasKeyboardFocus (true); }));
    EXPECT_TRUE (window.typeKey (juce::KeyPress::returnKey));
    EXPECT_TRUE (window.typeKey (juce::KeyPress::escapeKey));
    EXPECT_EQ (results, (std::vector<int> { 0, 1 }));
    ASSERT_TRUE (waitUntil ([&] { return window.getNumChildComponents() == 0; }));
}

// A host window that applies every size its editor asks for, as most hosts do.
struct HostWindow : DesktopWindow, juce::ComponentListener
{
    // Opened at the editor's size: a window manager that takes the window over after it was mapped
    // may otherwise put back the size it was mapped with.
    explicit HostWindow (juce::Component& editor) : DesktopWindow (editor.getWidth(), editor.getHeight())
    {
        addAndMakeVisible (editor);
        editor.addComponentListener (this);
    }

    // Only size changes are copied, so the host window's size follows the editor's size.
    void componentMovedOrResized (juce::Component& editor, bool, bool wasResized) override
    {
        if (wasResized)
            setSize (editor.getWidth(), editor.getHeight());
    }
};

struct Content : juce::Component
{
    Content() { setSize (752, 384); }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xFF5A5A5A)); }
};

// Deleting this file before the test makes the wrapper start from its default rather than from a
// previously stored size.
juce::File settingsFile()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory)
        .getChildFile ("sarnworks")
        .getChildFile ("Rescale-KESTA.settings");
}

TEST (WrapperWindow, SizeMenuOpensInACallOutAndTheChosenSizeIsConfirmedAndStored)
{
    settingsFile().deleteFile();
    kesta::test::TestProcessor processor;
    auto editor = std::make_unique<sarnRescale::Editor> (processor, std::make_unique<Content>(), "KESTA",
                                                         makeMontserratMediumFontNoFallback (14.0f));
    HostWindow host (*editor);
    auto& surface = editor->getSurface();

    // On failure, the message prints the window, editor and surface state.
    ASSERT_TRUE (waitUntil ([&] { return surface.getConfirmedPercent() == 100; }))
        << "host " << host.getBounds().toString() << " editor " << editor->getBounds().toString() << " showing "
        << surface.isShowing() << " pending " << surface.getPendingPercent();
    EXPECT_EQ (host.getPeer()->getBounds().getWidth(), 752);

    auto& button = surface.getResizeButton();
    host.click (button, button.getLocalBounds().getCentre());
    ASSERT_TRUE (waitUntil ([&] { return surface.getMenuState() == sarnRescale::Surface::menuOpen; }));

    auto* box = surface.getMenuBox();
    ASSERT_NE (box, nullptr);
    EXPECT_TRUE (box->isShowing());
    EXPECT_TRUE (box->isCurrentlyModal (false));
    EXPECT_FLOAT_EQ (box->getAlpha(), 1.0f);
    juce::StringArray rows;
    for (auto& row : surface.getMenu()->rows)
        rows.add (row->getName());
    EXPECT_EQ (rows, juce::StringArray ({ "75%", "100%", "150%", "200%" })); // a 1920 x 1080 screen

    // A click outside the call-out closes it.
    host.click (host, { 20, 20 });
    ASSERT_TRUE (waitUntil ([&] { return surface.getMenuState() == sarnRescale::Surface::menuClosed; }));
    EXPECT_EQ (surface.getMenuBox(), nullptr);

    host.click (button, button.getLocalBounds().getCentre());
    ASSERT_TRUE (waitUntil ([&] { return surface.getMenuState() == sarnRescale::Surface::menuOpen; }));
    // Row 2 is 150% in the order checked above.
    auto& row150 = *surface.getMenu()->rows[2];
    host.click (row150, row150.getLocalBounds().getCentre());

    ASSERT_TRUE (waitUntil ([&] { return surface.getConfirmedPercent() == 150; }));
    // At 150%, 752 x 384 becomes 1128 x 576.
    EXPECT_EQ (host.getPeer()->getBounds().getWidth(), 1128);
    EXPECT_EQ (host.getPeer()->getBounds().getHeight(), 576);
    ASSERT_TRUE (waitUntil ([&] { return surface.getMenuState() == sarnRescale::Surface::menuClosed; }));

    juce::PropertiesFile::Options options;
    juce::PropertiesFile stored (settingsFile(), options);
    EXPECT_EQ (stored.getIntValue ("percent"), 150);

    // The editor is removed first, because DesktopWindow's destructor deletes every remaining
    // child while the unique_ptr still owns it.
    host.removeChildComponent (editor.get());
    editor.reset();
}
} // namespace
