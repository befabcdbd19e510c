// The signal chain: preparation, then per block the stages in the order the signal flows.
#include "processor/SignalChain.h"

namespace
{
// Ramp lengths handed to resetSmoother together with the rate; at 48 kHz 0.02 s is 960 samples and
// the 0.03 s bypass ramp 1440.
constexpr float outputGainRampSeconds = 0.02f;
constexpr float mixRampSeconds = 0.02f;
constexpr double bypassRampSeconds = 0.03;
constexpr float sculptMakeupRampSeconds = 0.02f;

constexpr float dcHighPassHz = 10.0f;
constexpr float crossFeedAmount = 0.001f;

// A bypass value above 0.5 gives a wet weight of 0 and anything else gives 1. mixWithDry
// multiplies this weight into the mix, and the bypass smoother ramps between the two, so toggling
// bypass fades to the dry copy instead of switching abruptly.
float bypassWeight (float bypassOn) noexcept { return bypassOn > 0.5f ? 0.0f : 1.0f; }

// 0 dB down to -1.5 dB as sculpt goes from 0 to 100 %.
float sculptMakeupGain (float sculptPercent) noexcept { return decibelsToGainFactor (-1.5f * sculptPercent / 100.0f); }
} // namespace

// Works in place. Only NaN and infinities are replaced; finite samples, denormals included, pass
// unchanged.
void zeroNonFiniteSamples (float* const* channels, int numChannels, int numSamples) noexcept
{
    for (int c = 0; c < numChannels; ++c)
    {
        auto* samples = channels[c];
        for (int k = 0; k < numSamples; ++k)
            samples[k] = std::isfinite (samples[k]) ? samples[k] : 0.0f;
    }
}

// Both inputs are read before either write, so the right channel mixes in the original left sample
// and not the already fed one. Example: l = 1, r = 0 becomes l = 1, r = 0.001.
void crossFeed (float* left, float* right, int numSamples) noexcept
{
    for (int k = 0; k < numSamples; ++k)
    {
        const auto l = left[k];
        const auto r = right[k];
        left[k] = l + crossFeedAmount * r;
        right[k] = r + crossFeedAmount * l;
    }
}

// Wraps each channel pointer in its own one-channel AudioBlock, so filter c of the pair only ever
// sees channel c and keeps that channel's state.
void filterChannels (BiquadPair<float>& pair, float* const* channels, int numChannels, int numSamples) noexcept
{
    for (int c = 0; c < numChannels; ++c)
    {
        auto& filter = pair.filters[(size_t) c];
        juce::dsp::AudioBlock<float> block (channels + c, 1, (size_t) numSamples);
        filter.process (juce::dsp::ProcessContextReplacing<float> (block));
        filter.snapToZero();
    }
}

//==============================================================================
void SignalChain::prepare (double sampleRate, int maximumExpectedSamplesPerBlock, const ChainParameters& p)
{
    // An unusable rate leaves preparedBlockSize at 0, which marks the chain as unprepared, and
    // skips every allocation and design.
    if (! isUsableSampleRate (sampleRate))
    {
        preparedBlockSize = 0;
        return;
    }

    const auto fs = (float) sampleRate;
    // At least 32768 samples are reserved whatever the host announces, so a block larger than
    // promised, up to that size, still fits the dry buffer.
    preparedBlockSize = std::max (maximumExpectedSamplesPerBlock, minimumBlockSize);
    // Always two channels, even for mono input, because the ramping path of mixWithDry takes read
    // pointers to both. The last argument lets setSize reuse existing memory when it is already
    // large enough.
    dryBuffer.setSize (2, preparedBlockSize, false, false, true);

    filterControlRamps.prepare (sampleRate, preparedBlockSize, fs, p.outLowCutFreq, p.outHighCutFreq, p.filterPosition);
    wetDelay.prepare (sampleRate, preparedBlockSize, p.msDelayForPhase, p.wetPolarity);

    // Both output filter sets start from the same sanitised cutoffs. The pre set runs before the
    // drive stages and the post set runs after the cross-feed.
    const auto highPassCutoff = sanitiseHighPassCutoff (p.outLowCutFreq, fs);
    const auto lowPassCutoff = sanitiseLowPassCutoff (p.outHighCutFreq, fs);
    outputFiltersPre.prepare (sampleRate, preparedBlockSize, highPassCutoff, lowPassCutoff);
    outputFiltersPost.prepare (sampleRate, preparedBlockSize, highPassCutoff, lowPassCutoff);

    preDrive.prepare (sampleRate, fs);
    slam.prepare (sampleRate, fs, p.slam / 100.0f);
    attitude.prepare (sampleRate, p.attitude / 100.0f);
    sculpt.prepare (sampleRate, p.sculpt / 100.0f);

    // Designed here for the new rate and again in updateCharacterFilters whenever the rate moves.
    fixedLowPass.design (FilterDesigns::fixedLowPass (fs));

    // The single-precision 10 Hz design becomes unstable at high rates; the double-precision pair
    // takes over there. Above 96 kHz its rounded coefficients may still pass the stability test while
    // the filter is far from its design (at 384 kHz +1.6 dB at 20 Hz), so double precision runs at
    // every such rate.
    const auto dcFrequency = preparedDesignFrequency (dcHighPassHz, fs);
    dcHighPass.design (FilterDesigns::highPass (sampleRate, dcFrequency, 0.707f));
    const auto* feedback = dcHighPass.coefficients->getRawCoefficients();
    // Raw indices 3 and 4 are the two feedback coefficients of the biquad. Example: at 192 kHz the
    // rate test alone selects double precision, while at 48 kHz double precision runs only if the
    // float design fails the stability check.
    useDoubleHighPass = sampleRate > highestSinglePrecisionHighPassRate || ! isStableBiquad (feedback[3], feedback[4]);
    // The double design is always made, so runHighPass can switch to it without designing anything
    // on the audio thread.
    dcHighPassDouble.design (FilterDesigns::highPassDouble (sampleRate, (double) dcFrequency, 0.707));

    // Clears the filter memory so nothing from an earlier rate or session rings into the first
    // block.
    fixedLowPass.reset();
    dcHighPass.reset();
    dcHighPassDouble.reset();

    limiter.prepare (sampleRate, fs, limiterModeFromParameter (p.clipMode));

    // Every smoother starts settled at the current parameter value, so the first block does not
    // ramp up from some default.
    resetSmoother (outputGainSmoother, sampleRate, (double) outputGainRampSeconds, decibelsToGainFactor (p.outputGain));
    resetSmoother (mixSmoother, sampleRate, (double) mixRampSeconds, p.mix / 100.0f);
    resetSmoother (bypassSmoother, sampleRate, bypassRampSeconds, bypassWeight (p.bypassOn));
    resetSmoother (sculptMakeupSmoother, sampleRate, (double) sculptMakeupRampSeconds, sculptMakeupGain (p.sculpt));

    // Forces the first block to design every per-block filter.
    lastSampleRate = 0.0f;
    lastAttitude = std::numeric_limits<float>::quiet_NaN();
}

BlockPeaks SignalChain::process (juce::AudioBuffer<float>& buffer, const ChainParameters& p, float fs) noexcept
{
    const auto n = buffer.getNumSamples();
    const auto numChannels = std::min (buffer.getNumChannels(), 2);

    // Channels beyond the first two are silenced rather than processed.
    for (int c = 2; c < buffer.getNumChannels(); ++c)
        buffer.clear (c, 0, n);

    // The dry copy is taken before non-finite samples are zeroed, so a fully dry output reproduces
    // the raw input, non-finite samples included.
    copyDry (buffer, numChannels, n);
    // In mono the second pointer is null; every loop stops at numChannels and crossFeed is
    // skipped, so it is never dereferenced.
    float* const channels[2] = { buffer.getWritePointer (0), numChannels > 1 ? buffer.getWritePointer (1) : nullptr };
    zeroNonFiniteSamples (channels, numChannels, n);

    const auto limiterMode = limiterModeFromParameter (p.clipMode);
    setSmootherTargets (p, limiterMode, fs);
    limiter.updateRelease (limiterMode, fs, lastSampleRate);
    // The attitude smoother advances over the whole block and is read once, so the attitude
    // filters are redesigned at most once per block, at the block-end value.
    attitude.attitudeFilterSmoother.skip (n);
    updateCharacterFilters (fs, attitude.attitudeFilterSmoother.getCurrentValue());
    filterControlRamps.setPositionTarget (p.filterPosition);
    // The ramps are computed for all n samples before either output filter set runs, and both sets
    // receive the same ramp object.
    filterControlRamps.compute (n, fs);

    outputFiltersPre.process (channels, numChannels, n, filterControlRamps, true);
    preDrive.process (channels, numChannels, n, p.trafoAmount);
    slam.process (channels, numChannels, n, p.slam);
    attitude.process (channels, numChannels, n, p.attitude, p.mode2);
    sculpt.process (channels, numChannels, n, p.sculpt);
    applyOutputGain (channels, numChannels, n);
    if (numChannels > 1)
        crossFeed (channels[0], channels[1], n);
    outputFiltersPost.process (channels, numChannels, n, filterControlRamps, false);
    filterChannels (fixedLowPass, channels, numChannels, n);
    runHighPass (channels, numChannels, n);
    applySculptMakeup (channels, numChannels, n);
    limiter.process (channels, numChannels, n);
    // The delay comes after the limiter and before the mix, so the dry path is never delayed.
    wetDelay.process (channels, numChannels, n);
    mixWithDry (channels, numChannels, n);

    BlockPeaks peaks;
    peaks.numChannels = numChannels;
    for (int c = 0; c < numChannels; ++c)
    {
        auto peak = 0.0f;
        for (int k = 0; k < n; ++k)
        {
            const auto magnitude = std::abs (channels[c][k]);
            if (magnitude > peak) // a NaN never raises the peak
                peak = magnitude;
        }
        peaks.peak[(size_t) c] = peak;
    }
    return peaks;
}

void SignalChain::setSmootherTargets (const ChainParameters& p, int limiterMode, float fs) noexcept
{
    setSmootherTarget (outputGainSmoother, decibelsToGainFactor (p.outputGain));
    filterControlRamps.setFilterTargets (p.outLowCutFreq, p.outHighCutFreq, fs);
    slam.setTarget (p.slam);
    attitude.setTargets (p.attitude);
    sculpt.setTarget (p.sculpt);
    setSmootherTarget (mixSmoother, p.mix / 100.0f);
    setSmootherTarget (bypassSmoother, bypassWeight (p.bypassOn));
    setSmootherTarget (sculptMakeupSmoother, sculptMakeupGain (p.sculpt));
    limiter.setEnableTarget (limiterMode);
    wetDelay.setTargets (p.msDelayForPhase, p.wetPolarity, fs);
}

void SignalChain::updateCharacterFilters (float fs, float attitudeValue) noexcept
{
    // The rate counts as changed when it moves by more than 0.5 Hz or either value is non-finite.
    // The 0 stored by prepare therefore forces a full redesign on the first block: 0 against 48000
    // is a change, while 48000.3 against 48000 is not.
    const auto rateChanged = ! std::isfinite (fs) || ! std::isfinite (lastSampleRate) || std::abs (lastSampleRate - fs) > 0.5f;
    // Example on the 0..1 scale: a move from 0.5000 to 0.5004 keeps the old design, while 0.5006
    // redesigns. The NaN set in prepare always counts as a change.
    const auto attitudeChanged = ! std::isfinite (attitudeValue) || ! std::isfinite (lastAttitude)
                                 || std::abs (lastAttitude - attitudeValue) > 5.0e-4f;
    if (! rateChanged && ! attitudeChanged)
        return;

    // The raw value is stored but the clamped value is designed, so an out-of-range attitude is
    // later compared by its raw value.
    lastSampleRate = fs;
    lastAttitude = attitudeValue;

    attitude.designFilters (fs, juce::jlimit (0.0f, 1.0f, attitudeValue));

    // Sculpt and the fixed low-pass depend only on the rate, so an attitude-only change leaves
    // them untouched.
    if (rateChanged)
    {
        sculpt.designFilters (fs);
        fixedLowPass.design (FilterDesigns::fixedLowPass (fs));
    }
}

void SignalChain::copyDry (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples) noexcept
{
    for (int c = 0; c < numChannels; ++c)
    {
        // A buffer flagged as cleared is silent, so the dry copy is zero-filled without reading
        // it.
        if (buffer.hasBeenCleared())
            juce::FloatVectorOperations::clear (dryBuffer.getWritePointer (c), numSamples);
        else
            juce::FloatVectorOperations::copy (dryBuffer.getWritePointer (c), buffer.getReadPointer (c), numSamples);
    }
}

void SignalChain::applyOutputGain (float* const* channels, int numChannels, int numSamples) noexcept
{
    // Reads the gain at the block start, skips the smoother across the block and reads the end
    // value, then ramps linearly between the two. Example: a = 1, b = 0.5, n = 4 gives 1, 0.875,
    // 0.75, 0.625; b itself is first applied at the next block's start.
    const auto a = outputGainSmoother.getCurrentValue();
    outputGainSmoother.skip (numSamples);
    const auto b = outputGainSmoother.getCurrentValue();

    for (int c = 0; c < numChannels; ++c)
    {
        auto* samples = channels[c];
        if (a == b)
        {
            juce::FloatVectorOperations::multiply (samples, a, numSamples);
            continue;
        }

        const auto difference = b - a;
        const auto length = (float) numSamples;
        for (int k = 0; k < numSamples; ++k)
            samples[k] *= a + (float) k * difference / length;
    }
}

void SignalChain::runHighPass (float* const* channels, int numChannels, int numSamples) noexcept
{
    if (! useDoubleHighPass)
    {
        filterChannels (dcHighPass, channels, numChannels, numSamples);
        return;
    }

    for (int c = 0; c < numChannels; ++c)
    {
        // Each float sample is widened, filtered in double and rounded back. The state snap
        // follows each channel's block, as in filterChannels.
        auto& filter = dcHighPassDouble.filters[(size_t) c];
        auto* samples = channels[c];
        for (int k = 0; k < numSamples; ++k)
            samples[k] = (float) filter.processSample ((double) samples[k]);
        filter.snapToZero();
    }
}

void SignalChain::applySculptMakeup (float* const* channels, int numChannels, int numSamples) noexcept
{
    // When settled, one constant gain is applied per channel. While ramping, the smoother advances
    // once per sample and not once per channel, so both channels receive the same gain curve.
    if (! sculptMakeupSmoother.isSmoothing())
    {
        const auto gain = sculptMakeupSmoother.getCurrentValue();
        for (int c = 0; c < numChannels; ++c)
            juce::FloatVectorOperations::multiply (channels[c], gain, numSamples);
        return;
    }

    for (int k = 0; k < numSamples; ++k)
    {
        const auto gain = sculptMakeupSmoother.getNextValue();
        for (int c = 0; c < numChannels; ++c)
            channels[c][k] *= gain;
    }
}

void SignalChain::mixWithDry (float* const* channels, int numChannels, int numSamples) noexcept
{
    if (! mixSmoother.isSmoothing() && ! bypassSmoother.isSmoothing())
    {
        // Wet weight times mix. In the blend below, g = 1 is fully wet and g = 0.25 leaves three
        // quarters dry.
        const auto g = bypassSmoother.getCurrentValue() * mixSmoother.getCurrentValue();
        for (int c = 0; c < numChannels; ++c)
        {
            auto* samples = channels[c];
            const auto* dry = dryBuffer.getReadPointer (c);
            if (g == 0.0f)
            {
                // Fully dry: the input as it came, bit for bit.
                juce::FloatVectorOperations::copy (samples, dry, numSamples);
                continue;
            }
            for (int k = 0; k < numSamples; ++k)
                samples[k] = dry[k] + (samples[k] - dry[k]) * g;
        }
        return;
    }

    // Both dry pointers are taken even in mono, which is valid because prepare sized dryBuffer to
    // two channels. Both smoothers advance every sample, and a settled one simply returns its
    // constant.
    const float* dry[2] = { dryBuffer.getReadPointer (0), dryBuffer.getReadPointer (1) };
    for (int k = 0; k < numSamples; ++k)
    {
        const auto m = mixSmoother.getNextValue();
        const auto w = bypassSmoother.getNextValue();
        const auto g = w * m;
        for (int c = 0; c < numChannels; ++c)
            channels[c][k] = dry[c][k] + (channels[c][k] - dry[c][k]) * g;
    }
}
