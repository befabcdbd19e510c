// Reading the block's parameters.
#include "processor/ChainParameters.h"

#include <cmath>
#include <iterator>
#include <type_traits>

// The result starts as a copy of the layout's defaults, so any field that is skipped below keeps
// its default value.
ChainParameters readChainParameters (const std::array<std::atomic<float>*, 12>& rawValues, float trafoAmount,
                                     bool mode2) noexcept
{
    ChainParameters p;
    // Field i takes rawValues[i], so this table must list the fields in the same order as
    // rawValues. The check below catches a change in the count but not two entries that swap
    // places.
    float* const fields[] = { &p.bypassOn,       &p.outputGain,    &p.mix,         &p.outLowCutFreq,
                              &p.outHighCutFreq, &p.clipMode,      &p.filterPosition, &p.wetPolarity,
                              &p.msDelayForPhase, &p.slam,         &p.attitude,    &p.sculpt };
    static_assert (std::size (fields) == std::tuple_size_v<std::decay_t<decltype (rawValues)>>);

    for (size_t i = 0; i < rawValues.size(); ++i)
    {
        // A null pointer or a non-finite load leaves that field at its default. The other fields
        // are still read.
        if (rawValues[i] == nullptr)
            continue;
        const auto value = rawValues[i]->load (std::memory_order_relaxed);
        if (std::isfinite (value))
            *fields[i] = value;
    }

    if (std::isfinite (trafoAmount))
        p.trafoAmount = trafoAmount;
    p.mode2 = mode2;
    return p;
}
