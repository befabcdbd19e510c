// Opening and closing the editor's window: what a new editor resets, and many open and close cycles
// while the audio thread plays a tone and automates parameters (also run in the address-sanitizer build).
#include "EditorWindowFixture.h"

#include "processor/ChainTestSupport.h"

#include <atomic>
#include <cmath>
#include <thread>

namespace
{
using namespace kesta::test;

// A host's audio thread: a 1 kHz tone through processBlock, and a few parameters automated in
// gestures every block (the bypass among them, so the veil keeps fading in and out).
class PlayingHost
{
public:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 256;

    explicit PlayingHost (KestaAudioProcessor& processorToPlay) : processor (processorToPlay), buffer (2, blockSize)
    {
        chain_test::prepare (processor, sampleRate, blockSize);
        thread = std::thread ([this] { run(); });
    }

    ~PlayingHost()
    {
        stopping = true;
        thread.join();
        processor.releaseResources();
    }

    int getBlocksPlayed() const noexcept { return blocksPlayed.load(); }

private:
    void automate (const char* id, float normalisedValue) { changeAsHost (parameter (processor, id), normalisedValue); }

    void run()
    {
        juce::MidiBuffer midi;
        double phase = 0.0;
        const auto step = juce::MathConstants<double>::twoPi * 1000.0 / sampleRate;

        for (int block = 0; ! stopping; ++block)
        {
            for (int i = 0; i < blockSize; ++i, phase += step)
                for (int channel = 0; channel < 2; ++channel)
                    buffer.setSample (channel, i, 0.5f * (float) std::sin (phase));

            const auto sweep = (float) (block % 64) / 63.0f;
            automate (ParameterIds::slam, sweep);
            automate (ParameterIds::mix, 1.0f - sweep);
            automate (ParameterIds::clipMode, (float) (block % 3) / 2.0f);
            automate (ParameterIds::bypassOn, (block / 16) % 2 == 0 ? 0.0f : 1.0f);

            processor.processBlock (buffer, midi);
            ++blocksPlayed;
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    }

    KestaAudioProcessor& processor;
    juce::AudioBuffer<float> buffer;
    std::atomic<bool> stopping { false };
    std::atomic<int> blocksPlayed { 0 };
    std::thread thread;
};
} // namespace

TEST (EditorLifecycleWindow, ReopeningSetsTheTrafoAmountBackTo100)
{
    KestaAudioProcessor processor;
    {
        EditorWindow open (processor);
        ASSERT_TRUE (open.waitUntilShowing());
        auto& trafo = Access::trafoKnob (open.editor());
        trafo.setValue (150.0, juce::sendNotificationSync);
        EXPECT_EQ (processor.getTrafoAmount(), 150.0f);
    }
    EXPECT_EQ (processor.getTrafoAmount(), 150.0f); // closing leaves it alone

    EditorWindow reopened (processor);
    ASSERT_TRUE (reopened.waitUntilShowing());
    auto& trafo = Access::trafoKnob (reopened.editor());
    EXPECT_EQ (processor.getTrafoAmount(), 100.0f);
    EXPECT_EQ (trafo.getValue(), 100.0);
    EXPECT_EQ (trafo.getTextFromValue (trafo.getValue()), "100%");
}

TEST (EditorLifecycleWindow, TwentyOpenAndCloseCyclesWhileTheAudioThreadPlaysAndAutomates)
{
    KestaAudioProcessor processor;
    const auto metersBefore = processor.meterUpdateCount.load();
    PlayingHost host (processor);

    for (int cycle = 0; cycle < 20; ++cycle)
    {
        SCOPED_TRACE (cycle);
        EditorWindow open (processor);
        ASSERT_TRUE (open.waitUntilShowing());
        pumpMessages (60);
        EXPECT_EQ (processor.getActiveEditor(), &open.getWrapper());
    }

    // Whatever the closed editors left posted runs now, with the audio thread still going.
    pumpMessages (100);
    EXPECT_EQ (processor.getActiveEditor(), nullptr);
    EXPECT_GT (host.getBlocksPlayed(), 20);
    EXPECT_GT (processor.meterUpdateCount.load(), metersBefore);
}
