// One of the two A/B settings slots held by the processor.
#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>

inline constexpr int numTrackedSlotParameters = 11;

struct StateSlot
{
    // The parked settings: binary XML of the "KESTAParams" tree without "isStateA" and without the
    // "bypassOn" PARAM. Guarded by the processor's slotBlobSpinLock.
    juce::MemoryBlock state;
    // The slot's preset reference. Guarded by the processor's presetRefLock.
    juce::String presetRef { "Factory/Default" };

    std::atomic<bool> dirty { false };
    std::atomic<uint32_t> dirtyMask { 0 }; // bit i: tracked parameter i differs from the baseline
    std::atomic<bool> hasBaseline { false };
    // Normalised values of the tracked parameters. Written on the message thread, read by the
    // parameter listener on any thread: relaxed atomics, since each entry stands alone.
    std::array<std::atomic<float>, numTrackedSlotParameters> baseline {};

    float getBaseline (int index) const noexcept { return baseline[(size_t) index].load (std::memory_order_relaxed); }
    void setBaseline (int index, float value) noexcept { baseline[(size_t) index].store (value, std::memory_order_relaxed); }
};
