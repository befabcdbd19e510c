// One block's view of the parameters and the two plain processor settings, read once per block.
#pragma once

#include <array>
#include <atomic>

struct ChainParameters
{
    // In the parameters' own units; the initial values are the layout's defaults.
    float bypassOn = 0.0f;
    float outputGain = 0.0f;
    float mix = 100.0f;
    float outLowCutFreq = 0.0f;
    float outHighCutFreq = 20001.0f;
    float clipMode = 1.0f;
    float filterPosition = 1.0f;
    float wetPolarity = 0.0f;
    float msDelayForPhase = 0.0f;
    float slam = 0.0f;
    float attitude = 0.0f;
    float sculpt = 0.0f;

    float trafoAmount = 90.0f;
    bool mode2 = true;
};

// One relaxed load per value, in the order of ParameterIds::all. A missing or non-finite value reads
// as the parameter's default, so a host that sends NaN or infinity cannot poison the filter states.
ChainParameters readChainParameters (const std::array<std::atomic<float>*, 12>& rawValues, float trafoAmount,
                                     bool mode2) noexcept;
