// The resizable wrapper in a window that carries out repaint requests only on the display's vertical
// blank, as the framework's Windows windows do: it keeps painting when the vertical blanks stop, and
// leaves the painting to them while they come.
#include "ui/rescale/RescaleEditor.h"

#include "support/WindowWaits.h"
#include "ui/TestProcessor.h"
#include "ui/style/Fonts.h"
#include "ui/style/ToolkitClock.h"

#include <gtest/gtest.h>

namespace
{
using kesta::test::pumpMessages;
using kesta::test::waitUntil;

// Keeps repaint requests until the next vertical blank, which comes only when the test sends one, or
// until it is asked to perform them now.
class VBlankGatedPeer : public juce::ComponentPeer
{
public:
    using juce::ComponentPeer::ComponentPeer;

    void sendVBlank()
    {
        vBlankListeners.call ([] (auto& listener) { listener.onVBlank(); });
        pending.clear();
    }
    bool hasPendingRepaints() const { return ! pending.isEmpty(); }
    int repaintsPerformedOnRequest = 0;

    void repaint (const juce::Rectangle<int>& area) override { pending.add (area); }
    void performAnyPendingRepaintsNow() override
    {
        ++repaintsPerformedOnRequest;
        pending.clear();
    }

    void* getNativeHandle() const override { return nullptr; }
    void setVisible (bool) override {}
    void setTitle (const juce::String&) override {}
    void setBounds (const juce::Rectangle<int>& newBounds, bool) override { bounds = newBounds; }
    juce::Rectangle<int> getBounds() const override { return bounds; }
    juce::Point<float> localToGlobal (juce::Point<float> p) override { return p + bounds.getPosition().toFloat(); }
    juce::Point<float> globalToLocal (juce::Point<float> p) override { return p - bounds.getPosition().toFloat(); }
    void setMinimised (bool) override {}
    bool isMinimised() const override { return false; }
    void setFullScreen (bool) override {}
    bool isFullScreen() const override { return false; }
    void setIcon (const juce::Image&) override {}
    bool contains (juce::Point<int> p, bool) const override { return bounds.withZeroOrigin().contains (p); }
    OptionalBorderSize getFrameSizeIfPresent() const override { return {}; }
    juce::BorderSize<int> getFrameSize() const override { return {}; }
    bool setAlwaysOnTop (bool) override { return false; }
    void toFront (bool) override {}
    void toBehind (juce::ComponentPeer*) override {}
    bool isFocused() const override { return false; }
    void grabFocus() override {}
    void setAlpha (float) override {}
    juce::StringArray getAvailableRenderingEngines() override { return { "Software Renderer" }; }
    void textInputRequired (juce::Point<int>, juce::TextInputTarget&) override {}

private:
    juce::RectangleList<int> pending;
    juce::Rectangle<int> bounds;
};

struct GatedWindow : juce::Component
{
    GatedWindow()
    {
        setSize (752, 384);
        addToDesktop (0);
        setVisible (true);
    }

    juce::ComponentPeer* createNewPeer (int styleFlags, void*) override { return new VBlankGatedPeer (*this, styleFlags); }
    VBlankGatedPeer& peer() { return *static_cast<VBlankGatedPeer*> (getPeer()); }
};

TEST (VBlankFallback, TheWrapperPerformsPendingRepaintsOnlyWhileNoVerticalBlankComes)
{
    const sarnworks::ui::ScopedManualToolkitClock clock;
    kesta::test::TestProcessor processor;
    GatedWindow window;
    sarnRescale::Editor editor (processor, std::make_unique<juce::Component>(), "KESTA",
                                makeMontserratMediumFontNoFallback (14.0f));
    window.addAndMakeVisible (editor);
    editor.setSize (752, 384); // no display here to choose a size by
    auto& peer = window.peer();
    const auto performedBefore = peer.repaintsPerformedOnRequest;

    auto frames = [&] (int count) {
        for (int frame = 0; frame < count; ++frame)
        {
            editor.repaint();
            clock.advance (16.0);
            peer.sendVBlank();
            pumpMessages (16);
        }
    };

    // While vertical blanks come, they carry out the repaints and the wrapper adds nothing.
    frames (20);
    EXPECT_EQ (peer.repaintsPerformedOnRequest, performedBefore);

    // The display stops reporting vertical blanks: a repaint asked for now must still be carried out.
    editor.repaint();
    ASSERT_TRUE (peer.hasPendingRepaints());
    clock.advance (120.0);
    EXPECT_TRUE (waitUntil ([&] { return ! peer.hasPendingRepaints(); }, 2000));

    // They come again: the wrapper leaves the repaints to them.
    peer.sendVBlank();
    const auto performedWithoutVBlanks = peer.repaintsPerformedOnRequest;
    frames (20);
    EXPECT_EQ (peer.repaintsPerformedOnRequest, performedWithoutVBlanks);
}
} // namespace
