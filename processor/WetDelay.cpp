// The wet delay and polarity.
#include "processor/WetDelay.h"

namespace
{
// Ramp lengths in seconds; polarity at 48 kHz ramps over 2400 samples, so a flip passes through
// zero gain over that span rather than jumping from 1 to -1.
constexpr double delayRampSeconds = 0.023;
constexpr double polarityRampSeconds = 0.05;
// Extra capacity beyond maxDelaySamples, so the largest clamped read stays inside the line.
constexpr int delayLineHeadroom = 8;
} // namespace

void WetDelay::prepare (double sampleRate, int blockSize, float msDelayForPhase, float wetPolarity)
{
    // Both smoothers start settled at the current targets, so no ramp runs after prepare.
    resetSmoother (polaritySmoother, sampleRate, polarityRampSeconds, polarityFactor (wetPolarity));

    // 6 ms rounded up: 44.1 kHz gives 264.6, so 265 samples.
    maxDelaySamples = (int) std::ceil (sampleRate * 0.006);
    wetDelayLine.setMaximumDelayInSamples (maxDelaySamples + delayLineHeadroom);
    wetDelayLine.prepare ({ sampleRate, (juce::uint32) blockSize, 2 });
    wetDelayLine.reset();

    resetSmoother (delaySmoother, sampleRate, delayRampSeconds, wetDelayInSamples (msDelayForPhase, sampleRate));
}

void WetDelay::setTargets (float msDelayForPhase, float wetPolarity, float fs) noexcept
{
    setSmootherTarget (delaySmoother, wetDelayInSamples (msDelayForPhase, (double) fs));
    setSmootherTarget (polaritySmoother, polarityFactor (wetPolarity));
}

void WetDelay::process (float* const* channels, int numChannels, int numSamples) noexcept
{
    // With both smoothers settled, the delay is set once and each channel runs through on its own,
    // since the line keeps its positions per channel.
    if (! delaySmoother.isSmoothing() && ! polaritySmoother.isSmoothing())
    {
        wetDelayLine.setDelay (clampDelayRead ((float) delaySmoother.getCurrentValue(), maxDelaySamples));
        const auto polarity = (float) polaritySmoother.getCurrentValue();
        for (int c = 0; c < numChannels; ++c)
        {
            auto* samples = channels[c];
            for (int k = 0; k < numSamples; ++k)
            {
                wetDelayLine.pushSample (c, samples[k]);
                samples[k] = polarity * wetDelayLine.popSample (c);
            }
        }
        return;
    }

    // While either ramps, each smoother advances once per sample and every channel gets that same
    // delay and polarity.
    for (int k = 0; k < numSamples; ++k)
    {
        const auto delay = clampDelayRead ((float) delaySmoother.getNextValue(), maxDelaySamples);
        const auto polarity = (float) polaritySmoother.getNextValue();
        for (int c = 0; c < numChannels; ++c)
        {
            wetDelayLine.pushSample (c, channels[c][k]);
            channels[c][k] = polarity * wetDelayLine.popSample (c, delay);
        }
    }
}
