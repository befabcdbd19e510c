// Cut-off rules of the two output filters (shared with the A/B comparison) and the biquad designs of
// the chain.
#pragma once

#include "processor/ParameterLayout.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <array>
#include <cmath>

// Limits of the output filters, in hertz.
inline constexpr float outputFilterLowestHz = 10.0f;
inline constexpr float outputFilterHighestHz = 20000.0f;

// Rounding of the cut-off parameters: nearest integer, halves away from zero, in single precision.
inline float roundCutoff (float hz) noexcept { return std::round (hz); }

// The filters' on tests on the parameters' own values (0 and 20001 are the off sentinels). A value that
// is not a number reads as off.
inline bool isHighPassOn (float hz) noexcept { return roundCutoff (hz) >= outputFilterLowestHz; }
inline bool isLowPassOn (float hz) noexcept { return roundCutoff (hz) <= outputFilterHighestHz; }

// A frequency the filter can run at: an off high-pass runs at 10 Hz and an off low-pass at 20 kHz (their
// on-weights fade them out), and nothing goes above 0.49 times the sample rate.
inline float sanitiseHighPassCutoff (float hz, float fs) noexcept
{
    const auto r = roundCutoff (hz);
    const auto usable = r >= outputFilterLowestHz ? std::min (r, outputFilterHighestHz) : outputFilterLowestHz;
    return std::min (0.49f * fs, usable);
}

inline float sanitiseLowPassCutoff (float hz, float fs) noexcept
{
    const auto r = roundCutoff (hz);
    const auto usable = r <= outputFilterHighestHz ? std::max (r, outputFilterLowestHz) : outputFilterHighestHz;
    return std::min (0.49f * fs, usable);
}

// The parameter's own value with its off sentinel (0 for the high-pass, 20001 for the low-pass), for
// comparing settings.
inline float normaliseHighPassCutoff (float hz) noexcept
{
    const auto r = roundCutoff (hz);
    return r >= outputFilterLowestHz ? std::min (r, outputFilterHighestHz) : lowCutOffHz;
}

inline float normaliseLowPassCutoff (float hz) noexcept
{
    const auto r = roundCutoff (hz);
    return r <= outputFilterHighestHz ? std::max (r, outputFilterLowestHz) : highCutOffHz;
}

// Gain factor of v dB, -100 dB and below being silence. Evaluated in double and rounded once: the
// single-precision pow of glibc and of the Windows runtime round differently, and the two modules
// must give the same samples.
inline float decibelsToGainFactor (float decibels) noexcept
{
    return decibels > -100.0f ? (float) std::pow (10.0, (double) decibels * 0.05) : 0.0f;
}

// Frequency of a design made once at preparation. A nominal frequency at or above Nyquist would give an
// unstable filter (a 10 kHz shelf at 16 kHz runs away), so it is capped like the per-block designs.
inline float preparedDesignFrequency (float nominalHz, float fs) noexcept
{
    return nominalHz >= 0.5f * fs ? 0.45f * fs : nominalHz;
}

// Frequency of a per-block design: never above 0.45 times the sample rate.
inline float cappedDesignFrequency (float nominalHz, float fs) noexcept { return std::min (0.45f * fs, nominalHz); }

// Stability of a biquad from its normalised feedback coefficients as stored in single precision.
bool isStableBiquad (float a1, float a2) noexcept;

namespace FilterDesigns
{
using Design = std::array<float, 6>;

Design peak (double sampleRate, float frequency, float q, float gainFactor);
Design lowShelf (double sampleRate, float frequency, float q, float gainFactor);
Design highShelf (double sampleRate, float frequency, float q, float gainFactor);
Design lowPass (double sampleRate, float frequency, float q);
Design highPass (double sampleRate, float frequency, float q);
std::array<double, 6> highPassDouble (double sampleRate, double frequency, double q);

// The fixed low-pass after the POST output filters: just under Nyquist, at most 20 kHz.
Design fixedLowPass (float fs);
} // namespace FilterDesigns
