// Target setting and ramp lengths for the chain's linear smoothers.
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <limits>

// True when a new smoother target counts as the current one: an absolute tolerance for tiny values,
// a relative epsilon otherwise, non-finite values only when identical. SmoothedValue in this framework
// version restarts its ramp on any bit difference, and the framework's approximatelyEqual is wrong for
// negative values, so the chain uses this rule wherever it sets a target.
template <typename T>
bool isSameSmootherTarget (T a, T b) noexcept
{
    if (! (std::isfinite (a) && std::isfinite (b)))
        return a == b;

    const auto difference = std::abs (a - b);
    return difference <= std::numeric_limits<T>::min()
           || difference <= std::numeric_limits<T>::epsilon() * std::max (std::abs (a), std::abs (b));
}

// Sets a new target unless it counts as the current one, so an unchanged parameter never restarts a
// ramp that is still running.
template <typename T>
void setSmootherTarget (juce::SmoothedValue<T>& smoother, T target) noexcept
{
    if (! isSameSmootherTarget (target, smoother.getTargetValue()))
        smoother.setTargetValue (target);
}

// Ramp length in samples. Seconds given as a float constant are widened first, so 0.02f at 48 kHz
// is 959 steps, not 960.
inline int rampLengthInSamples (double sampleRate, double seconds) noexcept
{
    return (int) std::floor (sampleRate * seconds);
}

// New ramp length and a settled value (current = target, no ramp running).
template <typename T>
void resetSmoother (juce::SmoothedValue<T>& smoother, double sampleRate, double seconds, T value) noexcept
{
    smoother.reset (rampLengthInSamples (sampleRate, seconds));
    smoother.setCurrentAndTargetValue (value);
}
