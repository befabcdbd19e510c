// The output high-pass and low-pass filters: the per-sample control ramps shared by both positions
// (cut-offs, on-weights, position weight, coefficient-update flags) and one filter set per position.
#pragma once

#include "processor/FilterDesign.h"
#include "processor/SmootherTargets.h"

#include <juce_dsp/juce_dsp.h>

#include <array>

struct FilterControlRamps
{
    enum Row
    {
        highPassCutoffRow,
        lowPassCutoffRow,
        highPassOnRow,
        lowPassOnRow,
        positionRow,
        updateFlagRow,
        numRows
    };

    juce::SmoothedValue<float> highPassCutoffSmoother, lowPassCutoffSmoother;
    juce::SmoothedValue<float> highPassOnSmoother, lowPassOnSmoother;
    juce::SmoothedValue<double> filterPositionSmoother; // 1 = POST

    float lastHighPassCutoff = -1.0f, lastLowPassCutoff = -1.0f;
    int rampCadence = 0; // samples since the last coefficient update while cut-offs glide, 0..31

    // Six rows per sample; filled only when something moves within the block.
    juce::AudioBuffer<float> rows;

    // When nothing moves within the block every row holds one value, kept here instead.
    bool constantOverBlock = true;
    std::array<float, numRows> constantValues {};

    void prepare (double sampleRate, int blockSize, float fs, float outLowCutFreq, float outHighCutFreq,
                  float filterPosition);

    // Targets from the block's parameters. A cut-off target is set only while its filter is on, so an
    // off filter fades out at its last cut-off.
    void setFilterTargets (float outLowCutFreq, float outHighCutFreq, float fs) noexcept;
    void setPositionTarget (float filterPosition) noexcept;

    void compute (int numSamples, float fs) noexcept;
};

// One position's filters: high-pass and low-pass state-variable filters, one object per channel.
struct OutputFilterSet
{
    std::array<juce::dsp::StateVariableTPTFilter<float>, 2> highPass, lowPass;

    void prepare (double sampleRate, int blockSize, float highPassCutoff, float lowPassCutoff);

    // Runs both filters on every sample and keeps as much of the result as the position weight says
    // (1 - weight for the PRE position).
    void process (float* const* channels, int numChannels, int numSamples, const FilterControlRamps& ramps,
                  bool prePosition) noexcept;

private:
    template <bool constantControls>
    void processChannel (int channel, float* samples, int numSamples, const FilterControlRamps& ramps,
                         bool prePosition) noexcept;
};
