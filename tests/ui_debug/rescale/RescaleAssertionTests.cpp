// The resizable wrapper with the framework's debug assertions on: opening it, every size it offers,
// and a host that sizes it to nothing, with an audio processor editor or a plain component inside,
// trip no assertion.
#include "ui/rescale/RescaleEditor.h"

#include "support/BareProcessor.h"

#include <gtest/gtest.h>

namespace
{
// Collects the framework's assertion reports while it exists.
struct AssertionLog : juce::Logger
{
    AssertionLog() { juce::Logger::setCurrentLogger (this); }
    ~AssertionLog() override { juce::Logger::setCurrentLogger (nullptr); }

    void logMessage (const juce::String& message) override
    {
        if (message.startsWith ("JUCE Assertion failure"))
            failures.add (message);
    }

    juce::StringArray failures;
};

struct SmallEditor : juce::AudioProcessorEditor
{
    explicit SmallEditor (juce::AudioProcessor& p) : juce::AudioProcessorEditor (p) { setSize (200, 100); }
};

struct SmallComponent : juce::Component
{
    SmallComponent() { setSize (200, 100); }
};
} // namespace

TEST (RescaleAssertions, TheFrameworksAssertionsReachTheLog)
{
    // Without this the tests below would pass in a build that compiled the assertions out.
    AssertionLog log;
    kesta::test::BareProcessor processor;
    SmallEditor editor (processor);
    editor.setTransform (juce::AffineTransform::scale (1.5f));
    EXPECT_FALSE (log.failures.isEmpty());
}

TEST (RescaleAssertions, OpeningResizingAndAnEmptyHostSizeAssertNothing)
{
    for (const bool editorInside : { true, false })
    {
        SCOPED_TRACE (editorInside ? "audio processor editor" : "plain component");
        AssertionLog log;
        kesta::test::BareProcessor processor;
        std::unique_ptr<juce::Component> owned;
        if (editorInside)
            owned = std::make_unique<SmallEditor> (processor);
        else
            owned = std::make_unique<SmallComponent>();
        auto* content = owned.get();

        {
            sarnRescale::Editor wrapper (processor, std::move (owned), "KESTA", juce::Font (14.0f));
            auto& surface = wrapper.getSurface();

            for (const int percent : { 75, 150, 200, 100, 150 })
                surface.requestPercent (percent, false);
            EXPECT_EQ (wrapper.getWidth(), 300);
            EXPECT_FLOAT_EQ (content->getTransform().mat00, 1.5f);

            // Hosts may size the editor to nothing while they hide or rearrange it.
            for (const auto size : { juce::Point<int> (0, 150), juce::Point<int> (300, 0), juce::Point<int> (0, 0) })
                wrapper.setSize (size.x, size.y);
            wrapper.setSize (600, 300);
            EXPECT_FLOAT_EQ (content->getTransform().mat00, 3.0f);
        }

        EXPECT_EQ (log.failures.joinIntoString ("\n"), juce::String());
    }
}
