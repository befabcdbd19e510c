// Output filter ramps and the per-position filter sets.
#include "processor/OutputFilters.h"

namespace
{
// Glide times for the cut-offs and fade times for switching each filter, and the position, on or
// off.
constexpr float highPassCutoffRampSeconds = 0.04f;
constexpr float lowPassCutoffRampSeconds = 0.025f;
constexpr double highPassOnRampSeconds = 0.04;
constexpr double lowPassOnRampSeconds = 0.03;
constexpr double positionRampSeconds = 0.03;

// While cut-offs glide, coefficients are recomputed at most this often (and at the end of the block).
constexpr int coefficientUpdateInterval = 32;
// In Hz: a cut-off that moves by no more than this does not recompute the coefficients.
constexpr float cutoffChangeThreshold = 1.0e-4f;

// A resonance of 1/√2 gives the state variable filters a flat response with no peak at the
// cut-off.
constexpr float resonance = 0.707f;

float onWeight (bool on) noexcept { return on ? 1.0f : 0.0f; }
// Thresholded at 0.5, so the position smoother only ever ramps between 0 and 1.
double positionWeight (float filterPosition) noexcept { return filterPosition >= 0.5f ? 1.0 : 0.0; }
} // namespace

void FilterControlRamps::prepare (double sampleRate, int blockSize, float fs, float outLowCutFreq,
                                  float outHighCutFreq, float filterPosition)
{
    // The rows are sized for the prepared block, so compute must never be asked for more samples
    // than blockSize.
    rows.setSize (numRows, blockSize, false, false, true);

    // Each smoother starts at its current target, so no ramp plays right after preparation.
    resetSmoother (filterPositionSmoother, sampleRate, positionRampSeconds, positionWeight (filterPosition));
    resetSmoother (highPassCutoffSmoother, sampleRate, (double) highPassCutoffRampSeconds,
                   sanitiseHighPassCutoff (outLowCutFreq, fs));
    resetSmoother (lowPassCutoffSmoother, sampleRate, (double) lowPassCutoffRampSeconds,
                   sanitiseLowPassCutoff (outHighCutFreq, fs));
    resetSmoother (highPassOnSmoother, sampleRate, highPassOnRampSeconds, onWeight (isHighPassOn (outLowCutFreq)));
    resetSmoother (lowPassOnSmoother, sampleRate, lowPassOnRampSeconds, onWeight (isLowPassOn (outHighCutFreq)));
    rampCadence = 0;
}

void FilterControlRamps::setFilterTargets (float outLowCutFreq, float outHighCutFreq, float fs) noexcept
{
    const auto highPassOn = isHighPassOn (outLowCutFreq);
    const auto lowPassOn = isLowPassOn (outHighCutFreq);

    // A filter being switched off keeps its last cut-off, so it fades out at the frequency it had
    // rather than gliding.
    if (highPassOn)
        setSmootherTarget (highPassCutoffSmoother, sanitiseHighPassCutoff (outLowCutFreq, fs));
    if (lowPassOn)
        setSmootherTarget (lowPassCutoffSmoother, sanitiseLowPassCutoff (outHighCutFreq, fs));

    setSmootherTarget (highPassOnSmoother, onWeight (highPassOn));
    setSmootherTarget (lowPassOnSmoother, onWeight (lowPassOn));
}

void FilterControlRamps::setPositionTarget (float filterPosition) noexcept
{
    setSmootherTarget (filterPositionSmoother, positionWeight (filterPosition));
}

void FilterControlRamps::compute (int numSamples, float fs) noexcept
{
    const auto glide = highPassCutoffSmoother.isSmoothing() || lowPassCutoffSmoother.isSmoothing();
    const auto highPassOnRamping = highPassOnSmoother.isSmoothing();
    const auto lowPassOnRamping = lowPassOnSmoother.isSmoothing();
    const auto positionRamping = filterPositionSmoother.isSmoothing();

    // Returns 1 and remembers the new cut-offs when either has moved past the threshold, otherwise
    // 0. Example: a last value of 100 and a new value of 100.00005 give 0.
    auto raiseFlagIfMoved = [this] (float hpf, float lpf)
    {
        if (std::abs (hpf - lastHighPassCutoff) > cutoffChangeThreshold
            || std::abs (lpf - lastLowPassCutoff) > cutoffChangeThreshold)
        {
            lastHighPassCutoff = hpf;
            lastLowPassCutoff = lpf;
            return 1.0f;
        }
        return 0.0f;
    };

    // When nothing ramps, the filter set reads six constants instead of the rows.
    constantOverBlock = ! (glide || highPassOnRamping || lowPassOnRamping || positionRamping);

    if (constantOverBlock)
    {
        const auto hpf = sanitiseHighPassCutoff (highPassCutoffSmoother.getCurrentValue(), fs);
        const auto lpf = sanitiseLowPassCutoff (lowPassCutoffSmoother.getCurrentValue(), fs);
        constantValues = { hpf,
                           lpf,
                           highPassOnSmoother.getCurrentValue(),
                           lowPassOnSmoother.getCurrentValue(),
                           (float) filterPositionSmoother.getNextValue(),
                           raiseFlagIfMoved (hpf, lpf) };
        rampCadence = 0;
        return;
    }

    auto* hpfRow = rows.getWritePointer (highPassCutoffRow);
    auto* lpfRow = rows.getWritePointer (lowPassCutoffRow);
    auto* flagRow = rows.getWritePointer (updateFlagRow);

    // The cadence carries across blocks. Starting at 0 with 64 samples, the flag is tested at
    // samples 0, 32 and the last one, 63.
    if (glide)
    {
        for (int k = 0; k < numSamples; ++k)
        {
            const auto hpf = sanitiseHighPassCutoff (highPassCutoffSmoother.getNextValue(), fs);
            const auto lpf = sanitiseLowPassCutoff (lowPassCutoffSmoother.getNextValue(), fs);
            hpfRow[k] = hpf;
            lpfRow[k] = lpf;
            flagRow[k] = (rampCadence == 0 || k == numSamples - 1) ? raiseFlagIfMoved (hpf, lpf) : 0.0f;
            rampCadence = (rampCadence + 1) % coefficientUpdateInterval;
        }
    }
    else
    {
        const auto hpf = sanitiseHighPassCutoff (highPassCutoffSmoother.getCurrentValue(), fs);
        const auto lpf = sanitiseLowPassCutoff (lowPassCutoffSmoother.getCurrentValue(), fs);
        juce::FloatVectorOperations::fill (hpfRow, hpf, numSamples);
        juce::FloatVectorOperations::fill (lpfRow, lpf, numSamples);
        juce::FloatVectorOperations::clear (flagRow, numSamples);
        flagRow[0] = raiseFlagIfMoved (hpf, lpf);
        rampCadence = 0;
    }

    auto fillOnWeight = [numSamples] (juce::SmoothedValue<float>& smoother, bool ramping, float* row)
    {
        if (ramping)
            for (int k = 0; k < numSamples; ++k)
                row[k] = smoother.getNextValue();
        else
            juce::FloatVectorOperations::fill (row, smoother.getCurrentValue(), numSamples);
    };
    fillOnWeight (highPassOnSmoother, highPassOnRamping, rows.getWritePointer (highPassOnRow));
    fillOnWeight (lowPassOnSmoother, lowPassOnRamping, rows.getWritePointer (lowPassOnRow));

    auto* positionValues = rows.getWritePointer (positionRow);
    // getNextValue returns the current value when the smoother is not ramping, so this fill is
    // correct either way.
    for (int k = 0; k < numSamples; ++k)
        positionValues[k] = (float) filterPositionSmoother.getNextValue();
}

//==============================================================================
void OutputFilterSet::prepare (double sampleRate, int blockSize, float highPassCutoff, float lowPassCutoff)
{
    // Each filter handles one channel, so the spec is mono and channel c uses filter c.
    const juce::dsp::ProcessSpec spec { sampleRate, (juce::uint32) blockSize, 1 };
    for (auto& filter : highPass)
    {
        filter.prepare (spec);
        filter.setType (juce::dsp::StateVariableTPTFilterType::highpass);
        filter.setResonance (resonance);
        filter.setCutoffFrequency (highPassCutoff);
    }
    for (auto& filter : lowPass)
    {
        filter.prepare (spec);
        filter.setType (juce::dsp::StateVariableTPTFilterType::lowpass);
        filter.setResonance (resonance);
        filter.setCutoffFrequency (lowPassCutoff);
    }
}

void OutputFilterSet::process (float* const* channels, int numChannels, int numSamples,
                               const FilterControlRamps& ramps, bool prePosition) noexcept
{
    for (int c = 0; c < numChannels; ++c)
    {
        // The template argument is chosen once per channel, so the constant case reads no rows
        // inside the sample loop.
        if (ramps.constantOverBlock)
            processChannel<true> (c, channels[c], numSamples, ramps, prePosition);
        else
            processChannel<false> (c, channels[c], numSamples, ramps, prePosition);
    }
}

template <bool constantControls>
void OutputFilterSet::processChannel (int channel, float* samples, int numSamples, const FilterControlRamps& ramps,
                                      bool prePosition) noexcept
{
    using Row = FilterControlRamps::Row;
    auto& hpf = highPass[(size_t) channel];
    auto& lpf = lowPass[(size_t) channel];

    std::array<const float*, FilterControlRamps::numRows> rowValues {};
    if constexpr (! constantControls)
        for (int r = 0; r < FilterControlRamps::numRows; ++r)
            rowValues[(size_t) r] = ramps.rows.getReadPointer (r);

    auto row = [&] (Row r, int k)
    {
        if constexpr (constantControls)
            return ramps.constantValues[(size_t) r];
        else
            return rowValues[(size_t) r][k];
    };

    for (int k = 0; k < numSamples; ++k)
    {
        // b is the share of this set's filtered signal. The pre set uses 1 − b, so the two sets
        // crossfade as the position moves: at 0.25, the post set mixes in 25% and the pre set 75%.
        auto b = row (Row::positionRow, k);
        if (prePosition)
            b = 1.0f - b;

        // Under constant controls every sample would carry the same flag, so only sample 0 is
        // checked.
        if ((! constantControls || k == 0) && row (Row::updateFlagRow, k) != 0.0f)
        {
            hpf.setCutoffFrequency (row (Row::highPassCutoffRow, k));
            lpf.setCutoffFrequency (row (Row::lowPassCutoffRow, k));
        }

        const auto x = samples[k];
        // Both filters run even at an on-weight of 0, so their state follows the signal and a
        // fade-in starts from a running filter.
        const auto y = hpf.processSample (0, x);
        auto u = x + (y - x) * row (Row::highPassOnRow, k);
        const auto v = lpf.processSample (0, u);
        u = u + (v - u) * row (Row::lowPassOnRow, k);

        // At b = 0 the sample is left untouched. Between 0 and 1 it is a mix: with x = 1, u = 0
        // and b = 0.5, the output is 0.5.
        if (b >= 1.0f)
            samples[k] = u;
        else if (b > 0.0f)
            samples[k] = x + (u - x) * b;
    }
}
