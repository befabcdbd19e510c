// The wet delay of 0 to 6 ms for phase alignment, with the polarity factor applied to its output.
#pragma once

#include "processor/SmootherTargets.h"

#include <juce_dsp/juce_dsp.h>

inline constexpr float maximumWetDelayMs = 6.0f;

// The delay parameter in milliseconds as used: not finite or negative gives 0, above 6 gives 6.
inline float usableWetDelayMs (float ms) noexcept
{
    if (! std::isfinite (ms) || ms < 0.0f)
        return 0.0f;
    return std::min (ms, maximumWetDelayMs);
}

inline double wetDelayInSamples (float ms, double sampleRate) noexcept
{
    return (double) usableWetDelayMs (ms) * 0.001 * sampleRate;
}

// The read position actually used, 0..maxDelaySamples. A value that is not finite reads as 0 and is
// never turned into an index.
inline float clampDelayRead (float delaySamples, int maxDelaySamples) noexcept
{
    if (! std::isfinite (delaySamples))
        return 0.0f;
    return juce::jlimit (0.0f, (float) maxDelaySamples, delaySamples);
}

inline double polarityFactor (float wetPolarity) noexcept { return wetPolarity >= 0.5f ? -1.0 : 1.0; }

struct WetDelay
{
    // Our own limit for the read position: the framework's line holds one sample fewer than its
    // maximum suggests at this version, so the limit is never derived from it.
    int maxDelaySamples = 0;
    juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Linear> wetDelayLine;
    juce::SmoothedValue<double> delaySmoother, polaritySmoother;

    void prepare (double sampleRate, int blockSize, float msDelayForPhase, float wetPolarity);
    void setTargets (float msDelayForPhase, float wetPolarity, float fs) noexcept;
    void process (float* const* channels, int numChannels, int numSamples) noexcept;
};
