// The complete signal chain: preparation and the per-block run of every stage, in signal-flow order,
// plus the dry copy for the mix and the block's peaks for the meters.
#pragma once

#include "processor/ChainParameters.h"
#include "processor/CharacterStages.h"
#include "processor/OutputFilters.h"
#include "processor/OutputLimiter.h"
#include "processor/WetDelay.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <limits>

// Peaks of the processed channels of one block (at most two), for the meters.
struct BlockPeaks
{
    int numChannels = 0;
    std::array<float, 2> peak {};
};

// Meter level in dB of a block peak: -100 for silence, otherwise unclamped (a 1e-6 peak is -120 dB).
inline float peakLevelDb (float peak) noexcept { return peak <= 1.0e-12f ? -100.0f : 20.0f * std::log10 (peak); }

struct SignalChain
{
    // Rates that are zero, negative, not finite or above any host's leave the chain inert. Far above
    // 768 kHz the single-precision low-frequency filters run away (NaN from about 2.5 MHz).
    static constexpr double maximumSampleRate = 768000.0;
    static bool isUsableSampleRate (double sampleRate) noexcept
    {
        return std::isfinite (sampleRate) && sampleRate > 0.0 && sampleRate <= maximumSampleRate;
    }

    static constexpr int minimumBlockSize = 32768;

    // Above this rate the 10 Hz high-pass always runs in double precision.
    static constexpr double highestSinglePrecisionHighPassRate = 96000.0;

    // 0 until prepared: the chain then passes audio through untouched.
    int preparedBlockSize = 0;

    juce::AudioBuffer<float> dryBuffer;
    FilterControlRamps filterControlRamps;
    OutputFilterSet outputFiltersPre, outputFiltersPost;
    PreDrive preDrive;
    SlamStage slam;
    AttitudeStage attitude;
    SculptStage sculpt;
    BiquadPair<float> fixedLowPass;
    BiquadPair<float> dcHighPass;
    BiquadPair<double> dcHighPassDouble;
    bool useDoubleHighPass = false;
    OutputLimiter limiter;
    WetDelay wetDelay;

    juce::SmoothedValue<float> outputGainSmoother, sculptMakeupSmoother, mixSmoother, bypassSmoother;

    // Change detectors of updateCharacterFilters; lastSampleRate also triggers a new limiter release.
    float lastSampleRate = 0.0f;
    float lastAttitude = std::numeric_limits<float>::quiet_NaN();

    // Sizes every buffer, designs every filter and settles every smoother and state at the given
    // parameters. Allocates; never call it while process() may run.
    void prepare (double sampleRate, int maximumExpectedSamplesPerBlock, const ChainParameters& parameters);

    // Runs one block of at most preparedBlockSize samples in place on the first two channels, silences
    // any further channel and returns the peaks. fs is the current sample rate in single precision; the
    // caller makes sure the chain is prepared and fs usable.
    BlockPeaks process (juce::AudioBuffer<float>& buffer, const ChainParameters& parameters, float fs) noexcept;

    // Redesigns the filters that follow the sample rate or the smoothed attitude (g = attitude, 0..1),
    // at most once per block and only when one of them moved.
    void updateCharacterFilters (float fs, float attitudeValue) noexcept;

private:
    void setSmootherTargets (const ChainParameters& parameters, int limiterMode, float fs) noexcept;
    void copyDry (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples) noexcept;
    void applyOutputGain (float* const* channels, int numChannels, int numSamples) noexcept;
    void runHighPass (float* const* channels, int numChannels, int numSamples) noexcept;
    void applySculptMakeup (float* const* channels, int numChannels, int numSamples) noexcept;
    void mixWithDry (float* const* channels, int numChannels, int numSamples) noexcept;
};

// Non-finite samples become 0, so one bad input sample cannot lodge in filter, limiter or delay states.
void zeroNonFiniteSamples (float* const* channels, int numChannels, int numSamples) noexcept;

// Stereo cross-feed of 0.001 each way.
void crossFeed (float* left, float* right, int numSamples) noexcept;

// Runs a biquad pair over whole channel blocks, then snaps tiny filter states (|v| <= 1e-8) to zero.
void filterChannels (BiquadPair<float>& pair, float* const* channels, int numChannels, int numSamples) noexcept;
