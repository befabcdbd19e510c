// The output limiter.
#include "processor/OutputLimiter.h"

namespace
{
constexpr float limiterRampSeconds = 0.023f;
} // namespace

const LimiterConstants& limiterConstants() noexcept
{
    // Built on the first call and returned by reference afterwards; a function-local static is
    // initialised exactly once, even when several threads reach it first at the same time.
    static const LimiterConstants constants { std::pow (10.0f, -0.0005f), std::pow (10.0f, -0.00015f) };
    return constants;
}

float limiterReleaseCoefficientFor (int mode, float fs) noexcept
{
    const auto releaseSeconds = mode == (int) LimiterMode::aggro ? 0.01f : 0.15f;
    // One-pole coefficient exp(-1 / (fs * t)), with fs floored at 1 Hz so a zero or negative rate
    // cannot divide by zero. At 48 kHz, SAFE gives exp(-1/7200) ≈ 0.99986 and AGGRO gives
    // exp(-1/480) ≈ 0.99792.
    return std::exp (-1.0f / (std::max (1.0f, fs) * releaseSeconds));
}

void OutputLimiter::prepare (double sampleRate, float fs, int mode) noexcept
{
    limiterConstants(); // the one-time initialisation happens here, off the audio thread
    // Both channel gains restart at unity, so no gain reduction left from earlier audio carries
    // into the new stream.
    limiterGain = { 1.0f, 1.0f };
    lastClipMode = mode;
    limiterReleaseCoefficient = limiterReleaseCoefficientFor (mode, fs);
    resetSmoother (limiterEnableSmoother, sampleRate, (double) limiterRampSeconds, isLimiterOn (mode) ? 1.0f : 0.0f);
    resetSmoother (limiterReleaseSmoother, sampleRate, (double) limiterRampSeconds, limiterReleaseCoefficient);
}

void OutputLimiter::setEnableTarget (int mode) noexcept
{
    setSmootherTarget (limiterEnableSmoother, isLimiterOn (mode) ? 1.0f : 0.0f);
}

void OutputLimiter::updateRelease (int mode, float fs, float lastSampleRate) noexcept
{
    // Returns early unless the mode changed or the rate moved by more than half a hertz; the
    // negated comparison makes a NaN difference count as no move.
    if (mode == lastClipMode && ! (std::abs (fs - lastSampleRate) > 0.5f))
        return;

    limiterReleaseCoefficient = limiterReleaseCoefficientFor (mode, fs);
    setSmootherTarget (limiterReleaseSmoother, limiterReleaseCoefficient);
    lastClipMode = mode;
}

void OutputLimiter::process (float* const* channels, int numChannels, int numSamples) noexcept
{
    // Off and staying off: audio passes untouched, gains are reset for the next enable, and both
    // smoothers still advance by the block length.
    if (limiterEnableSmoother.getCurrentValue() == 0.0f && limiterEnableSmoother.getTargetValue() == 0.0f)
    {
        limiterGain = { 1.0f, 1.0f };
        limiterEnableSmoother.skip (numSamples);
        limiterReleaseSmoother.skip (numSamples);
        return;
    }

    const auto& constants = limiterConstants();
    const auto releaseRamping = limiterReleaseSmoother.isSmoothing();
    const auto enableRamping = limiterEnableSmoother.isSmoothing();

    if (! releaseRamping && ! enableRamping)
    {
        // Settled: the release and enable values hold for the whole block.
        const auto release = limiterReleaseSmoother.getCurrentValue();
        const auto enable = limiterEnableSmoother.getCurrentValue();
        for (int c = 0; c < numChannels; ++c)
        {
            auto gain = limiterGain[(size_t) c];
            auto* samples = channels[c];
            for (int k = 0; k < numSamples; ++k)
                samples[k] = limitSample (samples[k], gain, release, enable, constants);
            limiterGain[(size_t) c] = gain;
        }
        return;
    }

    auto gainLeft = limiterGain[0];
    auto gainRight = limiterGain[1];
    // While a ramp runs, each smoother must step once per sample and serve both channels, so the
    // channels are processed side by side instead of one after another.
    for (int k = 0; k < numSamples; ++k)
    {
        const auto enable = limiterEnableSmoother.getNextValue();
        // A settled release is read without being stepped.
        const auto release = releaseRamping ? limiterReleaseSmoother.getNextValue()
                                            : limiterReleaseSmoother.getCurrentValue();
        channels[0][k] = limitSample (channels[0][k], gainLeft, release, enable, constants);
        if (numChannels > 1)
            channels[1][k] = limitSample (channels[1][k], gainRight, release, enable, constants);
    }
    limiterGain[0] = gainLeft;
    if (numChannels > 1)
        limiterGain[1] = gainRight;

    if (! releaseRamping)
        limiterReleaseSmoother.skip (numSamples);
}
