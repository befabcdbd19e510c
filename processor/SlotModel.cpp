// The processor's A/B slot model: stored slot states, switching, copying and resetting, baselines,
// lock-free modified tracking and the change broadcast.
#include "processor/KestaAudioProcessor.h"

#include "processor/ParameterStateTree.h"
#include "processor/SlotTreeHelpers.h"

// Baselines and dirty-mask bits are indexed by the same tracked index i in both places, so the two
// counts must agree.
static_assert (KestaAudioProcessor::numTrackedParameters == numTrackedSlotParameters);

namespace
{
// Length of the window opened by captureBaseline, during which parameterChanged drops its
// per-parameter update.
constexpr uint32_t baselineSuppressionMs = 200;

// NaN becomes 0 and anything else is clamped into the normalised range; e.g. 1.3 is stored as 1
// and -0.2 as 0.
float clampBaseline (float value) { return std::isnan (value) ? 0.0f : juce::jlimit (0.0f, 1.0f, value); }

using SpinLockGuard = juce::SpinLock::ScopedLockType;
} // namespace

// Sets the flag before requesting the poll, so the tick that follows sees it and handleAsyncUpdate
// sends the change message.
void KestaAudioProcessor::announceSlotChange() noexcept
{
    dirtyStateChanged = true;
    poller.request();
}

void KestaAudioProcessor::extendChangeSuppression (uint32_t lengthMs) noexcept
{
    changeSuppressedUntil.extend (millisecondCounter(), lengthMs);
}

// Refuses an empty blob and one whose root type differs from the live state's type.
bool KestaAudioProcessor::isCompatibleState (const juce::MemoryBlock& blob) const
{
    if (blob.isEmpty())
        return false;
    const auto tree = readTreeFromBinary (blob);
    return tree.isValid() && tree.getType() == apvts.state.getType();
}

// Produces the same stripped form that storeSlotState writes, so live and stored slot data have
// one shape.
void KestaAudioProcessor::captureLiveState (juce::MemoryBlock& out)
{
    auto tree = apvts.copyState();
    stripNonSlotProperties (tree);
    writeTreeToBinary (tree, out);
}

// The live slot is read from the parameters and the parked one from its stored blob under the spin
// lock. A never-filled parked slot yields an empty blob and false.
bool KestaAudioProcessor::readSlotState (int slot, juce::MemoryBlock& out)
{
    const juce::ScopedLock lock (stateLock);
    slot = clampSlotIndex (slot);
    if (slot == getLiveSlotIndex())
    {
        captureLiveState (out);
    }
    else
    {
        const SpinLockGuard blobs (slotBlobSpinLock);
        out = copyOf (slots[(size_t) slot].state);
    }
    return isCompatibleState (out);
}

bool KestaAudioProcessor::applySlotBlob (const juce::MemoryBlock& blob)
{
    auto tree = readTreeFromBinary (blob);
    if (! tree.isValid())
        return false;

    // Migration runs before applying, so an unversioned slot blob gets the filter-off conversion
    // declared in ParameterStateTree.h.
    migrateFilterOffSentinels (tree);
    stripNonSlotProperties (tree);

    // The bypass is global: the applied tree carries the current one.
    const auto current = apvts.copyState();
    for (const auto& child : current)
    {
        if (child.hasType (ParameterStateTree::paramType) && child.getProperty (ParameterStateTree::idProperty).toString() == "bypassOn")
        {
            tree.appendChild (child.createCopy(), nullptr);
            break;
        }
    }

    // Calls the parameter listeners synchronously on this thread.
    apvts.replaceState (tree);
    announceSlotChange();
    return true;
}

bool KestaAudioProcessor::applyStateToParameters (const juce::MemoryBlock& blob)
{
    const juce::ScopedLock lock (stateLock);
    // An empty blob is refused without being parsed.
    return ! blob.isEmpty() && applySlotBlob (blob);
}

bool KestaAudioProcessor::storeSlotState (int slot, const juce::MemoryBlock& blob)
{
    const juce::ScopedLock lock (stateLock);
    slot = clampSlotIndex (slot);
    if (! isCompatibleState (blob))
        return false;

    // Parsed again and rewritten so the stored copy holds only slot properties. Storing into the
    // live slot also applies the data to the parameters.
    auto tree = readTreeFromBinary (blob);
    stripNonSlotProperties (tree);
    juce::MemoryBlock rewritten;
    if (! writeTreeToBinary (tree, rewritten))
        return false;

    {
        const SpinLockGuard blobs (slotBlobSpinLock);
        slots[(size_t) slot].state = copyOf (rewritten);
    }

    if (slot == getLiveSlotIndex())
        applySlotBlob (rewritten);
    return true;
}

void KestaAudioProcessor::setSlotInfo (int slot, const juce::String& presetRef, bool dirty, bool hasBaseline,
                                       const std::vector<float>& baseline)
{
    const juce::ScopedLock lock (stateLock);
    slot = clampSlotIndex (slot);

    // The reference is kept even when its file is gone (deleted since it was loaded): the slot takes the
    // values and the modified state that came with it, and naming another preset beside them would
    // claim, unmodified, settings that preset does not hold. A host restore keeps its references too.
    const auto reference = presetRef.trim();
    setSlotPresetRef (slot, reference.isEmpty() ? juce::String (defaultPresetReference) : reference);

    auto& target = slots[(size_t) slot];
    // A clean slot loses every per-parameter bit, while a dirty one keeps its old mask until the
    // next recompute.
    if (! dirty)
        target.dirtyMask = 0;
    target.dirty = dirty;
    target.hasBaseline = hasBaseline;
    // Missing baseline entries become 0, and entries beyond numTrackedParameters are ignored.
    for (int i = 0; i < numTrackedParameters; ++i)
        target.setBaseline (i, (size_t) i < baseline.size() ? clampBaseline (baseline[(size_t) i]) : 0.0f);

    announceSlotChange();
}

// Takes no lock; it only copies the stored baseline values of the clamped slot index.
void KestaAudioProcessor::getSlotBaseline (int slot, std::vector<float>& out) const
{
    const auto& source = slots[(size_t) clampSlotIndex (slot)];
    out.resize ((size_t) numTrackedParameters);
    for (int i = 0; i < numTrackedParameters; ++i)
        out[(size_t) i] = source.getBaseline (i);
}

bool KestaAudioProcessor::resetSlotToDefaults (int slot)
{
    const juce::ScopedLock lock (stateLock);
    slot = clampSlotIndex (slot);

    auto tree = apvts.copyState();
    resetParamsToDefaults (tree, apvts);
    stripNonSlotProperties (tree);
    juce::MemoryBlock blob;
    // storeSlotState also applies the defaults to the parameters when the slot is live.
    if (! writeTreeToBinary (tree, blob) || ! storeSlotState (slot, blob))
        return false;

    // The live slot takes the freshly applied defaults as its baseline. A parked slot has none
    // until captureBaselineIfMissing runs when it is switched to.
    if (slot == getLiveSlotIndex())
        captureBaseline (slot);
    else
        slots[(size_t) slot].hasBaseline = false;

    setSlotPresetRef (slot, defaultPresetReference);
    slots[(size_t) slot].dirtyMask = 0;
    slots[(size_t) slot].dirty = false;
    announceSlotChange();
    return true;
}

// Copying a slot onto itself succeeds as a no-op.
bool KestaAudioProcessor::copySlot (int from, int to)
{
    const juce::ScopedLock lock (stateLock);
    from = clampSlotIndex (from);
    to = clampSlotIndex (to);
    if (from == to)
        return true;

    juce::MemoryBlock blob;
    if (! readSlotState (from, blob))
        return false;

    std::vector<float> baseline;
    getSlotBaseline (from, baseline);
    if (! storeSlotState (to, blob))
        return false;

    const auto& source = slots[(size_t) from];
    // Runs after storing, so the source's reference, dirty flag and baseline overwrite whatever
    // storing into a live target left behind.
    setSlotInfo (to, getSlotPresetRef (from), source.dirty.load(), source.hasBaseline.load(), baseline);
    return true;
}

void KestaAudioProcessor::switchToSlotA() { switchToSlot (0); }
void KestaAudioProcessor::switchToSlotB() { switchToSlot (1); }

void KestaAudioProcessor::switchToSlot (int target)
{
    const juce::ScopedLock lock (stateLock);
    // Acts only when the other slot is live; asking for the slot that is already live returns
    // without change.
    const auto leaving = 1 - target;
    if (getLiveSlotIndex() != leaving)
        return;

    // The capture is made outside the spin lock and swapped in under it.
    juce::MemoryBlock captured;
    captureLiveState (captured);
    juce::MemoryBlock incoming;
    {
        const SpinLockGuard blobs (slotBlobSpinLock);
        // After the swap, captured holds the leaving slot's old blob, which is freed at the end of
        // the function outside the spin lock.
        slots[(size_t) leaving].state.swapWith (captured);
        incoming = copyOf (slots[(size_t) target].state);
    }

    // Flipped before the incoming blob is applied, so the live index already names the target
    // while its values land.
    isStateA.exchange (target == 0);

    // A slot never filled starts with the current settings.
    if (! incoming.isEmpty())
        applySlotBlob (incoming);

    // A slot entered for the first time takes the applied values as its baseline; its mask is then
    // recomputed against that baseline.
    captureBaselineIfMissing (target);
    updateSlotDirtyState (target);

    changeSuppressedUntil.clear();
    announceSlotChange();
}

void KestaAudioProcessor::captureBaseline (int slot)
{
    const juce::ScopedLock lock (stateLock);
    auto& target = slots[(size_t) clampSlotIndex (slot)];

    // While the snapshot is taken, parameterChanged ignores changes; the window is cleared at the
    // end, so the suppression lasts only as long as the capture.
    extendChangeSuppression (baselineSuppressionMs);
    for (int i = 0; i < numTrackedParameters; ++i)
    {
        auto* parameter = trackedParameters[(size_t) i];
        target.setBaseline (i, parameter != nullptr ? juce::jlimit (0.0f, 1.0f, parameter->getValue()) : 0.0f);
    }
    target.hasBaseline = true;
    target.dirtyMask = 0;
    target.dirty = false;
    changeSuppressedUntil.clear();
}

void KestaAudioProcessor::captureBaselineIfMissing (int slot)
{
    const juce::ScopedLock lock (stateLock);
    if (! slots[(size_t) clampSlotIndex (slot)].hasBaseline)
        captureBaseline (slot);
}

void KestaAudioProcessor::updateSlotDirtyState (int slot)
{
    // Takes no lock itself; the callers shown hold stateLock. The whole mask is rebuilt from
    // scratch, with bit i for tracked index i, and both values are quantised before comparison.
    auto& target = slots[(size_t) clampSlotIndex (slot)];
    if (! target.hasBaseline)
    {
        target.dirtyMask = 0;
        target.dirty = false;
        return;
    }

    uint32_t mask = 0;
    for (int i = 0; i < numTrackedParameters; ++i)
    {
        const auto* parameter = trackedParameters[(size_t) i];
        if (parameter == nullptr)
            continue;
        const auto& id = trackedParameterIds[(size_t) i];
        if (! valuesMatch (parameter, id, quantiseForComparison (parameter, id, parameter->getValue()),
                           quantiseForComparison (parameter, id, target.getBaseline (i))))
            mask |= 1u << i;
    }

    target.dirtyMask = mask;
    const bool dirty = mask != 0;
    // Announces only when the overall dirty state flips, not on every mask change.
    if (target.dirty.load() == dirty)
        return;
    target.dirty = dirty;
    announceSlotChange();
}

void KestaAudioProcessor::parameterChanged (const juce::String& parameterID, float)
{
    // Lock-free: hosts call this on the audio thread. Whatever happens below, the next poller tick
    // recomputes the live slot.
    struct RequestRecompute
    {
        KestaAudioProcessor& processor;
        ~RequestRecompute()
        {
            processor.paramsChanged = true;
            processor.poller.request();
        }
    } requestRecompute { *this };

    // A change inside the suppression window is dropped here, but the guard's destructor still
    // requests the full recompute.
    if (changeSuppressedUntil.contains (millisecondCounter()))
        return;

    int index = -1;
    for (int i = 0; i < numTrackedParameters; ++i)
    {
        if (trackedParameterIds[(size_t) i] == parameterID)
        {
            index = i;
            break;
        }
    }
    if (index < 0 || trackedParameters[(size_t) index] == nullptr)
        return;

    auto& live = slots[(size_t) getLiveSlotIndex()];
    if (! live.hasBaseline)
        return;

    const auto* parameter = trackedParameters[(size_t) index];
    const bool matches = valuesMatch (parameter, parameterID, quantiseForComparison (parameter, parameterID, parameter->getValue()),
                                      quantiseForComparison (parameter, parameterID, live.getBaseline (index)));

    // Sets or clears only this parameter's bit and retries if another thread changed the mask in
    // between, so concurrent changes to different parameters keep their bits. Example: mask 0b101
    // with index 1 not matching becomes 0b111.
    const auto bit = 1u << index;
    auto mask = live.dirtyMask.load();
    uint32_t updated = 0;
    do
        updated = matches ? (mask & ~bit) : (mask | bit);
    while (! live.dirtyMask.compare_exchange_weak (mask, updated));

    const bool dirty = updated != 0;
    // exchange returns the previous state, so only an actual transition is announced.
    if (live.dirty.exchange (dirty) != dirty)
        announceSlotChange();
}

void KestaAudioProcessor::handleAsyncUpdate()
{
    // Many parameter changes between ticks collapse into one full recompute of the live slot under
    // the lock.
    if (paramsChanged.exchange (false))
    {
        const juce::ScopedLock lock (stateLock);
        updateSlotDirtyState (getLiveSlotIndex());
    }

    if (dirtyStateChanged.exchange (false))
        sendChangeMessage();
}

void KestaAudioProcessor::initialiseParkedSlotOnFirstPrepare()
{
    // A fresh instance starts with both slots equal; a restored host state already set both.
    if (slotStatesInitialised)
        return;

    auto& parked = slots[(size_t) (1 - getLiveSlotIndex())];
    bool parkedIsEmpty = false;
    {
        const SpinLockGuard blobs (slotBlobSpinLock);
        parkedIsEmpty = parked.state.isEmpty();
    }
    // An empty parked slot takes a capture of the live state, made before the spin lock is taken
    // and swapped in under it.
    if (parkedIsEmpty)
    {
        juce::MemoryBlock captured;
        captureLiveState (captured);
        const SpinLockGuard blobs (slotBlobSpinLock);
        parked.state.swapWith (captured);
    }
    slotStatesInitialised = true;
}
