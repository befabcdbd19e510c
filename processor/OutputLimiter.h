// The output limiter (modes OFF, SAFE, AGGRO): instant attack to a -0.01 dBFS threshold, a one-pole
// release, a hard ceiling at -0.003 dBFS, faded in and out by a 23 ms enable ramp.
#pragma once

#include "processor/SmootherTargets.h"

#include <array>

enum class LimiterMode
{
    off = 0,
    safe = 1,
    aggro = 2
};

// The raw "clipMode" value truncated toward zero. It is limited first so that no value can overflow the
// conversion; every integer below 0 or above 2 keeps the meaning it would have had (limiting with the
// SAFE release). A value that is not a number reads as SAFE.
inline int limiterModeFromParameter (float clipMode) noexcept
{
    if (std::isnan (clipMode))
        return (int) LimiterMode::safe;
    return (int) juce::jlimit (-2.0f, 3.0f, clipMode);
}

inline bool isLimiterOn (int mode) noexcept { return mode != (int) LimiterMode::off; }

struct LimiterConstants
{
    float threshold; // T = 10^(-0.0005), -0.01 dBFS
    float ceiling;   // C = 10^(-0.00015), -0.003 dBFS
};

// Computed once per process, in single precision.
const LimiterConstants& limiterConstants() noexcept;

// Release coefficient for the mode: 10 ms for AGGRO, 150 ms otherwise.
float limiterReleaseCoefficientFor (int mode, float fs) noexcept;

// One sample of the limiter for one channel: updates the channel's gain and returns the blended sample.
inline float limitSample (float x, float& gain, float release, float enable, const LimiterConstants& k) noexcept
{
    const auto magnitude = std::abs (x);
    const auto target = magnitude > k.threshold ? k.threshold / magnitude : 1.0f;
    gain = gain > target ? target : (1.0f - release) * target + release * gain;
    const auto y = juce::jlimit (-k.ceiling, k.ceiling, x * gain);
    return x + (y - x) * enable;
}

struct OutputLimiter
{
    std::array<float, 2> limiterGain { 1.0f, 1.0f };
    float limiterReleaseCoefficient = 0.0f;
    int lastClipMode = -1;
    juce::SmoothedValue<float> limiterEnableSmoother, limiterReleaseSmoother;

    void prepare (double sampleRate, float fs, int mode) noexcept;
    void setEnableTarget (int mode) noexcept;
    // Recomputes the release when the mode changed or the sample rate moved from the one the character
    // filters were last designed for.
    void updateRelease (int mode, float fs, float lastSampleRate) noexcept;
    void process (float* const* channels, int numChannels, int numSamples) noexcept;
};
