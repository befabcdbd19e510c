// Cost of cleaning a typed preset name, for pasted names of 64 KiB to 1 MiB: the time must grow with
// the length, not with its square, since the save dialog waits for it. Each shape prints its fitted
// complexity after its sizes.
//
//   bench/PresetNameBench
#include "presets/PresetNames.h"

#include <benchmark/benchmark.h>

namespace
{
// start, then unit repeated to about the benchmark's size in UTF-8 bytes.
void cleanPastedName (benchmark::State& state, const char* start, const char* unit)
{
    const auto repeated = juce::String::fromUTF8 (unit);
    const auto name = juce::String::fromUTF8 (start)
                      + juce::String::repeatedString (repeated, (int) state.range (0) / (int) repeated.getNumBytesAsUTF8());
    for (auto _ : state)
        benchmark::DoNotOptimize (sanitisePresetName (name));
    state.SetComplexityN ((int64_t) name.getNumBytesAsUTF8());
}
} // namespace

// Extensions and blanks all along, a tail of dots and blanks to drop, characters to replace or collapse.
BENCHMARK_CAPTURE (cleanPastedName, extensions, "", "a .sarn")
    ->RangeMultiplier (4)->Range (1 << 16, 1 << 20)->Unit (benchmark::kMillisecond)->Complexity (benchmark::oN);
BENCHMARK_CAPTURE (cleanPastedName, trailingDots, "a", ". ")
    ->RangeMultiplier (4)->Range (1 << 16, 1 << 20)->Unit (benchmark::kMillisecond)->Complexity (benchmark::oN);
BENCHMARK_CAPTURE (cleanPastedName, replacedCharacters, "", "\t:x?\xc2\xa0")
    ->RangeMultiplier (4)->Range (1 << 16, 1 << 20)->Unit (benchmark::kMillisecond)->Complexity (benchmark::oN);

BENCHMARK_MAIN();
