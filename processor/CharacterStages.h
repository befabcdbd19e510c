// The saturation core of the chain: the fixed pre-drive and the three character stages SLAM,
// ATTITUDE and SCULPT, with their per-sample formulas as small functions.
#pragma once

#include "processor/BiquadPair.h"
#include "processor/FilterDesign.h"
#include "processor/SmootherTargets.h"

#include <algorithm>
#include <cmath>

// Rational tanh-like clipper: slope 1 at 0, and with e = 0 exactly 1 at x = 3, so the clamped forms
// never exceed 1.
inline float softClip (float x, float limit, float e) noexcept
{
    x = juce::jlimit (-limit, limit, x);
    const auto x2 = x * x;
    return x * (27.0f + x2) / (27.0f + 9.0f * x2 + e);
}

inline float softClip3 (float x) noexcept { return softClip (x, 3.0f, 0.0f); }
inline float softClip2p7 (float x) noexcept { return softClip (x, 2.7f, 1.0e-6f); }
inline float softClip2p6 (float x) noexcept { return softClip (x, 2.6f, 0.0f); }

//==============================================================================
// Pre-drive: always on, a soft clip around a fixed 90 Hz bump.

// Drive factor from the trafo amount in percent (90 % gives 1.665).
inline float preDriveAmount (float trafoPercent) noexcept
{
    return juce::jlimit (0.5f, 1.5f, trafoPercent / 100.0f) * 1.85f;
}

inline constexpr float preDriveInputTrim = 0.966051f; // -0.3 dB
inline constexpr float preDriveOutputTrim = 0.831764f; // -1.6 dB

struct PreDrive
{
    BiquadPair<float> preDriveFilters;

    void prepare (double sampleRate, float fs) noexcept;
    void reset() noexcept { preDriveFilters.reset(); }
    void process (float* const* channels, int numChannels, int numSamples, float trafoAmount) noexcept;
};

//==============================================================================
// SLAM: a compressor with a fixed tone around it; both channels share one level detector.

inline constexpr float slamPreClipDrive = 2.1999998f; // the float just below 2.2
inline constexpr float slamOutputTrim = 7.943282f;    // +18 dB

// Gain reduction of the detector in dB: -36 dBFS threshold, 4:1, at most 60 dB.
inline float slamGainReductionDb (float envelope) noexcept
{
    const auto level = envelope + 1.0e-12f;
    // log10 in double, rounded once, for the same samples on Linux and Windows (see decibelsToGainFactor).
    const auto levelDb = level > 0.0f ? std::max (20.0f * (float) std::log10 ((double) level), -160.0f) : -160.0f;
    return juce::jlimit (0.0f, 60.0f, (levelDb + 36.0f) * 0.75f);
}

// Target gain of the detector. Clearly below the threshold the reduction is exactly 0 dB, so the two
// transcendental calls are skipped there (the margin is far wider than their rounding).
inline float slamTargetGain (float envelope) noexcept
{
    constexpr float clearlyBelowThreshold = 0.0158f; // -36 dBFS is 0.0158489
    if (envelope + 1.0e-12f < clearlyBelowThreshold)
        return 1.0f;
    return decibelsToGainFactor (-slamGainReductionDb (envelope));
}

// One-pole step of the detector: attack coefficient while rising above the state, release otherwise.
inline float slamEnvelopeStep (float envelope, float level, float attack, float release) noexcept
{
    return level + (envelope - level) * (level > envelope ? attack : release);
}

inline float slamGainStep (float gain, float target, float attack, float release) noexcept
{
    return target + (gain - target) * (gain > target ? attack : release);
}

// Gains that follow the slam amount s (0..1).
struct SlamGains
{
    float amount = 0.0f;
    float input = 1.0f;  // dB(-5 s), before the detector gain
    float output = 1.0f; // dB(-1.5 s), after the +18 dB trim

    static SlamGains forAmount (float s) noexcept
    {
        return { s, decibelsToGainFactor (-5.0f * s), decibelsToGainFactor (-1.5f * s) };
    }
};

struct SlamStage
{
    BiquadPair<float> slamPreLowShelf, slamPreHighShelf, slamPostPeakLow, slamPostPeakMid, slamPostHighShelf;
    float slamEnvelope = 0.0f;
    float slamGain = 1.0f;
    float slamEnvelopeAttack = 0.0f, slamEnvelopeRelease = 0.0f;
    float slamGainAttack = 0.0f, slamGainRelease = 0.0f;
    juce::SmoothedValue<float> slamSmoother;

    // Designs the tone filters, clears every state and settles the smoother at the given amount (0..1).
    void prepare (double sampleRate, float fs, float amount) noexcept;
    void setTarget (float slamPercent) noexcept { setSmootherTarget (slamSmoother, slamPercent / 100.0f); }
    void process (float* const* channels, int numChannels, int numSamples, float slamPercent) noexcept;

private:
    template <bool stereo>
    void processActive (float* const* channels, int numSamples) noexcept;
};

//==============================================================================
// ATTITUDE: a drive stage with two characters. Mode 1 drives between two peaking filters whose gains
// follow a slower (90 ms) copy of the control; mode 2 is a double soft clip without filters.

struct AttitudeMode1Gains
{
    float amount = 0.0f; // u
    float drive = 1.0f;  // 1 + 16 u
    float output = 1.0f; // dB(-17 u)

    static AttitudeMode1Gains forAmount (float u) noexcept
    {
        return { u, 1.0f + 16.0f * u, decibelsToGainFactor (-17.0f * u) };
    }
};

struct AttitudeMode2Gains
{
    bool shapes = false;  // u > 1e-5: below that only the level changes
    float level = 1.0f;   // o = dB(-7 u)
    float drive = 1.0f;   // g = dB(30 u^2)
    float inner = 1.0f;   // h = dB(-6 u)
    float output = 1.0f;  // o h

    static AttitudeMode2Gains forAmount (float u) noexcept
    {
        AttitudeMode2Gains gains;
        gains.level = decibelsToGainFactor (-7.0f * u);
        gains.shapes = u > 1.0e-5f;
        if (gains.shapes)
        {
            gains.drive = decibelsToGainFactor (30.0f * (u * u));
            gains.inner = decibelsToGainFactor (-6.0f * u);
            gains.output = gains.level * gains.inner;
        }
        return gains;
    }

    float apply (float x) const noexcept
    {
        if (! shapes)
            return level * x;
        const auto y1 = inner * softClip2p6 (drive * x);
        return output * softClip2p6 (drive * y1);
    }
};

struct AttitudeStage
{
    BiquadPair<float> attitudePreFilters, attitudePostFilters;
    juce::SmoothedValue<float> attitudeSmoother;       // 20 ms, the drive
    juce::SmoothedValue<float> attitudeFilterSmoother; // 90 ms, the mode-1 filter gains

    void prepare (double sampleRate, float amount) noexcept;
    void setTargets (float attitudePercent) noexcept;
    // g = clamp(smoothed attitude, 0, 1); redesigns both mode-1 filters in place.
    void designFilters (float fs, float g) noexcept;
    void process (float* const* channels, int numChannels, int numSamples, float attitudePercent, bool mode2) noexcept;

private:
    void processMode1 (float* const* channels, int numChannels, int numSamples, bool ramping) noexcept;
    void processMode2 (float* const* channels, int numChannels, int numSamples, bool ramping) noexcept;
};

//==============================================================================
// SCULPT: saturates the band below 150 Hz and adds bass and presence boosts.

struct SculptGains
{
    float blend = 0.0f;  // e = clamp(1.05 c, 0, 1)
    float drive = 1.0f;  // dB(12 e)
    float boost = 0.0f;  // t = clamp(c, 0, 1)
    float output = 1.0f; // dB(-13.5 t)

    static SculptGains forAmount (float c) noexcept
    {
        const auto e = juce::jlimit (0.0f, 1.0f, 1.05f * c);
        const auto t = juce::jlimit (0.0f, 1.0f, c);
        return { e, decibelsToGainFactor (12.0f * e), t, decibelsToGainFactor (-13.5f * t) };
    }
};

struct SculptStage
{
    BiquadPair<float> sculptSplitFilters, sculptLowFilters, sculptBodyFilters, sculptPresenceFilters;
    juce::SmoothedValue<float> sculptSmoother;

    void prepare (double sampleRate, float amount) noexcept;
    void setTarget (float sculptPercent) noexcept { setSmootherTarget (sculptSmoother, sculptPercent / 100.0f); }
    void designFilters (float fs) noexcept;
    void process (float* const* channels, int numChannels, int numSamples, float sculptPercent) noexcept;

private:
    float processSample (int channel, float x, const SculptGains& gains) noexcept;
};
