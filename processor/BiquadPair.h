// A left/right pair of framework biquads sharing one coefficient set.
#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>

template <typename SampleType>
struct BiquadPair
{
    using Coefficients = juce::dsp::IIR::Coefficients<SampleType>;

    // The set is second-order from the start and every design keeps it so: a change of order makes
    // the filters reallocate their state on the next sample, which must never happen on the audio
    // thread.
    typename Coefficients::Ptr coefficients { new Coefficients (1, 0, 0, 1, 0, 0) };
    std::array<juce::dsp::IIR::Filter<SampleType>, 2> filters { juce::dsp::IIR::Filter<SampleType> (coefficients),
                                                                juce::dsp::IIR::Filter<SampleType> (coefficients) };

    // Writes a new design into the shared set in place (no allocation); both channels change at once
    // and keep their states.
    void design (const std::array<SampleType, 6>& values) noexcept { *coefficients = values; }

    void reset() noexcept
    {
        for (auto& filter : filters)
            filter.reset();
    }

    SampleType processSample (int channel, SampleType x) noexcept { return filters[(size_t) channel].processSample (x); }
};
