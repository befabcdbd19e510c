// Biquad designs of the chain: the framework's formulas, returned as plain arrays so the caller can
// write them into an existing coefficient set without allocating.
#include "processor/FilterDesign.h"

bool isStableBiquad (float a1, float a2) noexcept
{
    return a1 + 1.0f + a2 > 0.0f && 1.0f - a1 + a2 > 0.0f && std::abs (a2) < 1.0f;
}

namespace FilterDesigns
{
using Arrays = juce::dsp::IIR::ArrayCoefficients<float>;

Design peak (double sampleRate, float frequency, float q, float gainFactor)
{
    return Arrays::makePeakFilter (sampleRate, frequency, q, gainFactor);
}

Design lowShelf (double sampleRate, float frequency, float q, float gainFactor)
{
    return Arrays::makeLowShelf (sampleRate, frequency, q, gainFactor);
}

Design highShelf (double sampleRate, float frequency, float q, float gainFactor)
{
    return Arrays::makeHighShelf (sampleRate, frequency, q, gainFactor);
}

Design lowPass (double sampleRate, float frequency, float q)
{
    return Arrays::makeLowPass (sampleRate, frequency, q);
}

Design highPass (double sampleRate, float frequency, float q)
{
    return Arrays::makeHighPass (sampleRate, frequency, q);
}

std::array<double, 6> highPassDouble (double sampleRate, double frequency, double q)
{
    return juce::dsp::IIR::ArrayCoefficients<double>::makeHighPass (sampleRate, frequency, q);
}

Design fixedLowPass (float fs)
{
    return lowPass (fs, std::min (0.49f * fs, 20000.0f), 0.707f);
}
} // namespace FilterDesigns
