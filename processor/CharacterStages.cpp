// The pre-drive and the three character stages. Each stage runs over the whole block before the next
// one starts; since no stage looks at another's state this gives the same samples as running them
// one sample at a time in turn.
#include "processor/CharacterStages.h"

namespace
{
// Ramp lengths of the character controls, held as float constants.
constexpr float characterRampSeconds = 0.02f;
// This ramp drives the smoother for the mode-1 filter gains. It is slower than the 20 ms drive
// ramp, so the filter gains move more gently than the drive.
constexpr float attitudeFilterRampSeconds = 0.09f;

// One-pole coefficient for a time constant in seconds.
float onePoleCoefficient (float fs, float seconds) noexcept { return std::exp (-1.0f / (fs * seconds)); }
} // namespace

//==============================================================================
void PreDrive::prepare (double sampleRate, float fs) noexcept
{
    // The 90 Hz bump is designed only here. preparedDesignFrequency keeps 90 Hz at any sample rate
    // above 180 Hz and otherwise uses 0.45 fs, which keeps the design below Nyquist.
    preDriveFilters.design (FilterDesigns::peak (sampleRate, preparedDesignFrequency (90.0f, fs), 0.5f,
                                                 decibelsToGainFactor (1.5f)));
    // The filter states are cleared after the new design, so the first block does not carry on
    // from samples that an older design filtered.
    reset();
}

void PreDrive::process (float* const* channels, int numChannels, int numSamples, float trafoAmount) noexcept
{
    // With the default trafo of 90 %, a = 1.665, inputGain is about 1.6085 and divisor is about
    // 1.2903. The clamp in preDriveAmount keeps a between 0.925 and 2.775, so the divisor is never
    // zero.
    const auto a = preDriveAmount (trafoAmount);
    const auto inputGain = preDriveInputTrim * a;
    const auto divisor = std::sqrt (a);

    for (int c = 0; c < numChannels; ++c)
    {
        auto* samples = channels[c];
        for (int k = 0; k < numSamples; ++k)
        {
            const auto d = juce::jlimit (-3.0f, 3.0f, inputGain * samples[k]);
            // For example, d = 1 gives softClip3 = 28/36 (about 0.778), and at 90 % dividing by
            // 1.2903 gives about 0.603. Dividing by sqrt(a) takes back part of the level that the
            // drive added.
            const auto s = softClip3 (d) / divisor;
            // Channel c runs through its own state in the shared-coefficient pair. The -1.6 dB
            // trim is applied after the bump filter.
            samples[k] = preDriveOutputTrim * preDriveFilters.processSample (c, s);
        }
    }
}

//==============================================================================
void SlamStage::prepare (double sampleRate, float fs, float amount) noexcept
{
    // These five tone filters follow no control. They are designed only at preparation, using the
    // same capped-frequency rule as the pre-drive.
    slamPreLowShelf.design (FilterDesigns::lowShelf (sampleRate, preparedDesignFrequency (60.0f, fs), 0.7f,
                                                     decibelsToGainFactor (1.1f)));
    slamPreHighShelf.design (FilterDesigns::highShelf (sampleRate, preparedDesignFrequency (10000.0f, fs), 0.7f,
                                                       decibelsToGainFactor (-1.0f)));
    slamPostPeakLow.design (FilterDesigns::peak (sampleRate, preparedDesignFrequency (150.0f, fs), 0.707f,
                                                 decibelsToGainFactor (2.0f)));
    slamPostPeakMid.design (FilterDesigns::peak (sampleRate, preparedDesignFrequency (750.0f, fs), 0.5f,
                                                 decibelsToGainFactor (1.0f)));
    slamPostHighShelf.design (FilterDesigns::highShelf (sampleRate, preparedDesignFrequency (1500.0f, fs), 0.5f,
                                                        decibelsToGainFactor (1.5f)));

    for (auto* pair : { &slamPreLowShelf, &slamPreHighShelf, &slamPostPeakLow, &slamPostPeakMid, &slamPostHighShelf })
        pair->reset();

    // The smoother is given the 20 ms ramp length that later target changes will use, together
    // with the starting amount.
    resetSmoother (slamSmoother, sampleRate, (double) characterRampSeconds, amount);

    slamEnvelope = 0.0f;
    slamGain = 1.0f;
    // The time constants are 1 ms for attack and 10 ms for release. At 48 kHz this gives
    // exp(-1/48), about 0.9794, and exp(-1/480), about 0.99792. The gain follower uses the same
    // pair as the envelope.
    slamEnvelopeAttack = onePoleCoefficient (fs, 0.001f);
    slamGainAttack = slamEnvelopeAttack;
    slamEnvelopeRelease = onePoleCoefficient (fs, 0.01f);
    slamGainRelease = slamEnvelopeRelease;
}

void SlamStage::process (float* const* channels, int numChannels, int numSamples, float slamPercent) noexcept
{
    // The stage runs while the target, the current smoothed amount or a pending ramp is nonzero.
    // Turning SLAM down to 0 therefore lets the ramp finish before the stage stops.
    const auto active = slamPercent / 100.0f > 0.0f || slamSmoother.getCurrentValue() > 0.0f || slamSmoother.isSmoothing();
    if (! active)
    {
        // The detector starts from rest whenever the stage comes back.
        slamEnvelope = 0.0f;
        slamGain = 1.0f;
        return;
    }

    // A stereo block uses only channels 0 and 1. With one channel, the detector hears only the
    // left signal.
    if (numChannels > 1)
        processActive<true> (channels, numSamples);
    else
        processActive<false> (channels, numSamples);
}

template <bool stereo>
void SlamStage::processActive (float* const* channels, int numSamples) noexcept
{
    // Whether the smoother is ramping is sampled once per block. Without a ramp, gains computed
    // once hold for the whole block, which saves three decibel conversions per sample.
    const auto ramping = slamSmoother.isSmoothing();
    auto gains = SlamGains::forAmount (slamSmoother.getCurrentValue());

    // The pre-clip step runs the two shelves, then blends 20 % toward the clipped signal. For
    // example, q = 0.5 gives softClip2p7(1.1), about 0.819, so the result is 0.5 + 0.2 × 0.319,
    // about 0.564.
    auto preClip = [this] (int channel, float x)
    {
        const auto q = slamPreHighShelf.processSample (channel, slamPreLowShelf.processSample (channel, x));
        return q + 0.2f * (softClip2p7 (slamPreClipDrive * q) - q);
    };

    // The post-clip step applies the input and detector gains, the post tone, a 50 % clip blend,
    // the +18 dB trim and the output gain. It then mixes with the dry x by g.amount, so at an
    // amount of 0 the output equals the dry input.
    auto postClip = [this] (int channel, float p, float x, const SlamGains& g)
    {
        const auto y = p * g.input * slamGain;
        const auto z = slamPostHighShelf.processSample (
            channel, slamPostPeakMid.processSample (channel, slamPostPeakLow.processSample (channel, y)));
        const auto w = z + 0.5f * (softClip2p7 (2.0f * z) - z);
        return x + (w * slamOutputTrim * g.output - x) * g.amount;
    };

    auto* left = channels[0];
    auto* right = stereo ? channels[1] : nullptr;

    for (int k = 0; k < numSamples; ++k)
    {
        if (ramping)
            gains = SlamGains::forAmount (slamSmoother.getNextValue());

        const auto xL = left[k];
        const auto pL = preClip (0, xL);
        // The level is the larger of the two pre-clipped magnitudes, so both channels receive the
        // same gain reduction.
        auto level = std::abs (pL);

        float xR = 0.0f, pR = 0.0f;
        if constexpr (stereo)
        {
            xR = right[k];
            pR = preClip (1, xR);
            level = std::max (level, std::abs (pR));
        }

        // The envelope and gain are updated before either output is written, so each sample
        // already sees the detector gain for its own level. For example, an envelope of 0.1 is -20
        // dB, which gives 12 dB of reduction and a target gain of about 0.251.
        slamEnvelope = slamEnvelopeStep (slamEnvelope, level, slamEnvelopeAttack, slamEnvelopeRelease);
        slamGain = slamGainStep (slamGain, slamTargetGain (slamEnvelope), slamGainAttack, slamGainRelease);

        left[k] = postClip (0, pL, xL, gains);
        if constexpr (stereo)
            right[k] = postClip (1, pR, xR, gains);
    }
}

//==============================================================================
void AttitudeStage::prepare (double sampleRate, float amount) noexcept
{
    // Only the filter states are cleared here and no design is written. The filters keep whatever
    // designFilters last set, or the pass-through set that BiquadPair starts with.
    attitudePreFilters.reset();
    attitudePostFilters.reset();
    resetSmoother (attitudeSmoother, sampleRate, (double) characterRampSeconds, amount);
    resetSmoother (attitudeFilterSmoother, sampleRate, (double) attitudeFilterRampSeconds, amount);
}

void AttitudeStage::setTargets (float attitudePercent) noexcept
{
    // Both smoothers chase the same target and differ only in their ramp lengths.
    setSmootherTarget (attitudeSmoother, attitudePercent / 100.0f);
    setSmootherTarget (attitudeFilterSmoother, attitudePercent / 100.0f);
}

void AttitudeStage::designFilters (float fs, float g) noexcept
{
    // The design uses fs as its sample rate and caps frequencies at 0.45 fs. For example, g = 0.5
    // gives +2 dB at 1500 Hz before the drive and -1 dB at 5500 Hz after it.
    attitudePreFilters.design (FilterDesigns::peak (fs, cappedDesignFrequency (1500.0f, fs), 0.707f,
                                                    decibelsToGainFactor (4.0f * g)));
    attitudePostFilters.design (FilterDesigns::peak (fs, cappedDesignFrequency (5500.0f, fs), 3.0f,
                                                     decibelsToGainFactor (-2.0f * g)));
}

void AttitudeStage::process (float* const* channels, int numChannels, int numSamples, float attitudePercent,
                             bool mode2) noexcept
{
    const auto ramping = attitudeSmoother.isSmoothing();
    const auto active = attitudePercent / 100.0f > 0.0f || attitudeSmoother.getCurrentValue() > 0.0f || ramping;
    if (! active)
        return;

    // Mode 2 does not touch the peaking filters, so their states stay frozen while mode 2 runs.
    if (mode2)
        processMode2 (channels, numChannels, numSamples, ramping);
    else
        processMode1 (channels, numChannels, numSamples, ramping);
}

void AttitudeStage::processMode1 (float* const* channels, int numChannels, int numSamples, bool ramping) noexcept
{
    auto processSample = [this] (int channel, float x, const AttitudeMode1Gains& gains)
    {
        // The filtered signal is driven, but the dry side of the blend is the unfiltered x. For
        // example, u = 0.25 gives a drive of 5, an amount of 0.25 and an output of about 0.613
        // (-4.25 dB).
        const auto f = attitudePreFilters.processSample (channel, x);
        const auto d = softClip3 (gains.drive * f);
        const auto v = x + (d - x) * gains.amount;
        return attitudePostFilters.processSample (channel, gains.output * v);
    };

    if (! ramping)
    {
        // Clamping to 0..1 keeps the gain formulas within their range. One set of gains serves
        // every sample of the block.
        const auto gains = AttitudeMode1Gains::forAmount (juce::jlimit (0.0f, 1.0f, attitudeSmoother.getCurrentValue()));
        for (int c = 0; c < numChannels; ++c)
            for (int k = 0; k < numSamples; ++k)
                channels[c][k] = processSample (c, channels[c][k], gains);
        return;
    }

    // While ramping, the smoother advances once per sample index, outside the channel loop, so all
    // channels get the same value at each k. Nesting the loops the other way round would advance
    // it once per channel sample.
    for (int k = 0; k < numSamples; ++k)
    {
        const auto gains = AttitudeMode1Gains::forAmount (juce::jlimit (0.0f, 1.0f, attitudeSmoother.getNextValue()));
        for (int c = 0; c < numChannels; ++c)
            channels[c][k] = processSample (c, channels[c][k], gains);
    }
}

void AttitudeStage::processMode2 (float* const* channels, int numChannels, int numSamples, bool ramping) noexcept
{
    if (! ramping)
    {
        const auto gains = AttitudeMode2Gains::forAmount (juce::jlimit (0.0f, 1.0f, attitudeSmoother.getCurrentValue()));
        for (int c = 0; c < numChannels; ++c)
            for (int k = 0; k < numSamples; ++k)
                channels[c][k] = gains.apply (channels[c][k]);
        return;
    }

    for (int k = 0; k < numSamples; ++k)
    {
        // For example, u = 0.5 gives a drive of about 2.371 (+7.5 dB), an inner gain of about
        // 0.708 and a level of about 0.668.
        const auto gains = AttitudeMode2Gains::forAmount (juce::jlimit (0.0f, 1.0f, attitudeSmoother.getNextValue()));
        for (int c = 0; c < numChannels; ++c)
            channels[c][k] = gains.apply (channels[c][k]);
    }
}

//==============================================================================
void SculptStage::prepare (double sampleRate, float amount) noexcept
{
    for (auto* pair : { &sculptSplitFilters, &sculptLowFilters, &sculptBodyFilters, &sculptPresenceFilters })
        pair->reset();
    resetSmoother (sculptSmoother, sampleRate, (double) characterRampSeconds, amount);
}

void SculptStage::designFilters (float fs) noexcept
{
    // The 150 Hz low-pass with Q of 1/sqrt(2) splits the signal: f is the low band and x - f is
    // the rest.
    sculptSplitFilters.design (FilterDesigns::lowPass (fs, cappedDesignFrequency (150.0f, fs), 0.70710677f));
    sculptLowFilters.design (FilterDesigns::peak (fs, cappedDesignFrequency (65.0f, fs), 0.5f, decibelsToGainFactor (12.0f)));
    sculptBodyFilters.design (FilterDesigns::peak (fs, cappedDesignFrequency (71.0f, fs), 0.3f, decibelsToGainFactor (16.0f)));
    sculptPresenceFilters.design (FilterDesigns::peak (fs, cappedDesignFrequency (5000.0f, fs), 0.3f,
                                                       decibelsToGainFactor (12.0f)));
}

float SculptStage::processSample (int channel, float x, const SculptGains& gains) noexcept
{
    const auto f = sculptSplitFilters.processSample (channel, x);
    // Only the low band is clipped, blended by e. Adding x - f restores the rest, so with a blend
    // of 0, y equals x.
    const auto y = f + gains.blend * (softClip3 (gains.drive * f) - f) + (x - f);
    const auto y2 = y + gains.boost * (sculptLowFilters.processSample (channel, y) - y);
    const auto z = sculptPresenceFilters.processSample (channel, sculptBodyFilters.processSample (channel, y2));
    // For example, c = 0.5 gives a blend of 0.525, a drive of about 2.065, a boost of 0.5 and an
    // output of about 0.460 (-6.75 dB).
    return gains.output * (y2 + gains.boost * (z - y2));
}

void SculptStage::process (float* const* channels, int numChannels, int numSamples, float sculptPercent) noexcept
{
    const auto ramping = sculptSmoother.isSmoothing();
    // This is the same activity rule as the other stages: the stage keeps running until a ramp
    // down to zero has finished.
    const auto active = sculptPercent / 100.0f > 0.0f || sculptSmoother.getCurrentValue() > 0.0f || ramping;
    if (! active)
        return;

    if (! ramping)
    {
        const auto gains = SculptGains::forAmount (sculptSmoother.getCurrentValue());
        for (int c = 0; c < numChannels; ++c)
            for (int k = 0; k < numSamples; ++k)
                channels[c][k] = processSample (c, channels[c][k], gains);
        return;
    }

    for (int k = 0; k < numSamples; ++k)
    {
        const auto gains = SculptGains::forAmount (sculptSmoother.getNextValue());
        for (int c = 0; c < numChannels; ++c)
            channels[c][k] = processSample (c, channels[c][k], gains);
    }
}
