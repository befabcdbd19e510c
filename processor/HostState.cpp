// The host state chunk "KESTAState": both slots, their references, modified flags and baselines, the
// live slot, the global bypass and the shortcut flag. A restore checks everything it reads before it
// changes anything; a chunk it cannot use changes nothing.
#include "processor/KestaAudioProcessor.h"

#include "presets/SafeXml.h"
#include "processor/ParameterStateTree.h"
#include "processor/SlotTreeHelpers.h"

#include <charconv>

namespace
{
// A restore rejects the whole chunk unless its root carries exactly this tag.
constexpr const char* rootTag = "KESTAState";
constexpr const char* pluginVersion = "1.0.2";
// This window covers the parameter writes that a restore makes, so they are not tracked one by one
// as edits. The restore clears the window itself once it has finished.
constexpr uint32_t restoreSuppressionMs = 300;
constexpr size_t bypassIndex = 0; // "bypassOn" in the layout's order of rawParameterValues

using SpinLockGuard = juce::SpinLock::ScopedLockType;

// Holds one slot as read from the chunk until both slots have been checked. valid stays false if
// any step of reading the slot fails. An invalid record is later replaced by a copy of the other
// slot.
struct RestoredSlot
{
    juce::MemoryBlock state;
    juce::ValueTree tree;
    // This default stays when the UI element names no preset for the slot.
    juce::String presetRef { KestaAudioProcessor::defaultPresetReference };
    std::vector<float> baseline;
    bool valid = false;
    bool dirty = false;
};

// Booleans are written as "1" or "0", which getBoolAttribute reads back on restore.
const char* flag (bool on) { return on ? "1" : "0"; }

// std::to_chars writes fixed notation with nine decimals, whatever the locale, so 0.5 becomes
// "0.500000000". If the text does not fit in the buffer, zero is written instead.
juce::String formatNineDecimals (double value)
{
    char buffer[64];
    const auto result = std::to_chars (buffer, buffer + sizeof (buffer), value, std::chars_format::fixed, 9);
    return result.ec == std::errc() ? juce::String (buffer, (size_t) (result.ptr - buffer)) : juce::String ("0.000000000");
}

// Leading white space, an optional sign, then the leading digits; anything else reads as 0. Only
// "zero or not" matters, so long digit runs cannot overflow into a wrong answer.
bool readsAsNonZeroInteger (const juce::String& text)
{
    // Example: " -007x" skips the space and the sign, passes two zeros, then meets '7' and returns
    // true. "0.5" stops at '.' after a single zero and returns false.
    auto p = text.getCharPointer();
    while (juce::CharacterFunctions::isWhitespace (*p))
        ++p;
    if (*p == '+' || *p == '-')
        ++p;
    for (; *p >= '0' && *p <= '9'; ++p)
        if (*p != '0')
            return true;
    return false;
}

// Lists written before the last tracked parameters existed: 8 values lack "filterPosition" (its
// default is POST, normalised 1), 9 values lack "wetPolarity" and "msDelayForPhase" (both 0).
void completeOlderBaselineList (juce::StringArray& tokens)
{
    // The two checks run in sequence, so an 8-value list becomes 9 and then 11. Any other count is
    // left as it is, and the exact-size check in the restore then discards it.
    if (tokens.size() == 8)
        tokens.add ("1");
    if (tokens.size() == 9)
        tokens.addArray (juce::StringArray { "0", "0" });
}
} // namespace

juce::String KestaAudioProcessor::formatBaseline (int slot) const
{
    // An out-of-range slot reads slot 0 or 1, not past the array.
    const auto& source = slots[(size_t) clampSlotIndex (slot)];
    juce::StringArray values;
    // There is one value per tracked parameter, in the tracked order, so the restore can match
    // them by position.
    for (int i = 0; i < numTrackedParameters; ++i)
        values.add (formatNineDecimals ((double) source.getBaseline (i)));
    return values.joinIntoString (",");
}

void KestaAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // Held for the whole write, so a restore or a slot operation cannot change the slots while
    // they are being saved.
    const juce::ScopedLock lock (stateLock);

    juce::XmlElement root (rootTag);
    root.setAttribute ("isStateA", flag (isStateA.load()));
    root.setAttribute ("uiShortcutsEnabled", flag ((uiShortcutsEnabled.load() & 1) != 0));
    const auto* bypass = rawParameterValues[bypassIndex];
    root.setAttribute ("globalBypassOn", flag (bypass != nullptr && bypass->load() > 0.5f));

    // The saved live slot holds the current values; its stored state is refreshed on the way.
    juce::MemoryBlock captured;
    // The capture runs before the spin lock is taken, so the spin lock only covers one swap and
    // two copies.
    captureLiveState (captured);
    juce::MemoryBlock stateA, stateB;
    {
        const SpinLockGuard blobs (slotBlobSpinLock);
        // The live slot's stored blob becomes the fresh capture. Its previous contents end up in
        // captured and are dropped.
        slots[(size_t) getLiveSlotIndex()].state.swapWith (captured);
        stateA = copyOf (slots[0].state);
        stateB = copyOf (slots[1].state);
    }
    // Base64 encoding works on the copies, after the spin lock has been released.
    root.createNewChildElement ("STATE_A")->addTextElement (stateA.toBase64Encoding());
    root.createNewChildElement ("STATE_B")->addTextElement (stateB.toBase64Encoding());
    root.setAttribute ("pluginVersion", pluginVersion);

    auto* ui = root.createNewChildElement ("UI");
    const auto referenceA = getSlotPresetRef (0);
    const auto referenceB = getSlotPresetRef (1);
    // Both attribute names carry the same reference. On restore, the "Path" form wins when both
    // are present.
    ui->setAttribute ("presetAPath", referenceA);
    ui->setAttribute ("presetBPath", referenceB);
    ui->setAttribute ("presetA", referenceA);
    ui->setAttribute ("presetB", referenceB);
    ui->setAttribute ("dirtyA", flag (slots[0].dirty.load()));
    ui->setAttribute ("dirtyB", flag (slots[1].dirty.load()));
    ui->setAttribute ("hasBaselineA", flag (slots[0].hasBaseline.load()));
    ui->setAttribute ("hasBaselineB", flag (slots[1].hasBaseline.load()));
    ui->setAttribute ("baselineA01", formatBaseline (0));
    ui->setAttribute ("baselineB01", formatBaseline (1));

    copyXmlToBinary (root, destData);
}

void KestaAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // Nothing may leave towards the host: a throw here takes the whole session down.
    try
    {
        const juce::ScopedLock lock (stateLock);
        if (data == nullptr || sizeInBytes <= 0)
            return;

        // A missing root or a wrong tag leaves the processor untouched.
        const auto root = SafeXml::readFromBinary (data, (size_t) sizeInBytes);
        if (root == nullptr || root->getTagName() != rootTag)
            return;

        const auto* ui = root->getChildByName ("UI");
        // Both records are filled completely before anything in the processor changes.
        RestoredSlot restored[2];

        for (int slot = 0; slot < 2; ++slot)
        {
            auto& record = restored[slot];
            const juce::String letter (slot == 0 ? "A" : "B");

            const auto* encoded = root->getChildByName ("STATE_" + letter);
            // A slot that fails any step is skipped with valid left false. The other slot can
            // still restore on its own.
            if (encoded == nullptr || ! SafeXml::decodeBase64Block (encoded->getAllSubText(), record.state))
                continue;

            const auto slotXml = SafeXml::readFromBinary (record.state);
            if (slotXml == nullptr || ! validatePresetXml (*slotXml, apvts))
                continue;

            record.tree = juce::ValueTree::fromXml (*slotXml);
            migrateFilterOffSentinels (record.tree);
            if (! reconcileStateWithLayout (record.tree, apvts, { "bypassOn" }))
                continue;
            stripNonSlotProperties (record.tree);
            // The cleaned tree is written back over record.state, so the slot stores the migrated
            // and stripped form rather than the bytes taken from the chunk.
            if (! writeTreeToBinary (record.tree, record.state))
                continue;

            record.valid = true;
            // Eleven zeros, which are overwritten either by the stored list or by the derived
            // values.
            record.baseline.assign ((size_t) numTrackedParameters, 0.0f);

            const bool hasStoredBaseline = ui != nullptr && ui->getBoolAttribute ("hasBaseline" + letter);
            juce::StringArray tokens;
            if (ui != nullptr)
            {
                if (ui->hasAttribute ("preset" + letter))
                    record.presetRef = ui->getStringAttribute ("preset" + letter);
                // This is read after the plain "preset" attribute, so it overrides it when both
                // exist.
                if (ui->hasAttribute ("preset" + letter + "Path"))
                    record.presetRef = ui->getStringAttribute ("preset" + letter + "Path");
                // A missing attribute yields no tokens. The size check below then fails, and the
                // baseline is derived instead.
                tokens.addTokens (ui->getStringAttribute ("baseline" + letter + "01"), ",", {});
                completeOlderBaselineList (tokens);
            }

            bool baselineRead = false;
            // The stored list is used only when the chunk says it has one and, once padded, it
            // holds exactly eleven values.
            if (hasStoredBaseline && tokens.size() == numTrackedParameters)
            {
                baselineRead = true;
                // The loop stops at the first token that does not parse. The derived path below
                // then overwrites every value, including those already written.
                for (int i = 0; i < numTrackedParameters && baselineRead; ++i)
                {
                    double value = 0.0;
                    baselineRead = parseStrictNumber (tokens[i], value);
                    // Values are clamped to 0..1, the range of normalised parameter values.
                    record.baseline[(size_t) i] = (float) juce::jlimit (0.0, 1.0, value);
                }
                // The saved modified flag is trusted only together with a stored baseline.
                // Otherwise the slot restores as unmodified.
                record.dirty = baselineRead && ui->getBoolAttribute ("dirty" + letter);
            }

            if (! baselineRead)
            {
                // Derived from the slot's own values.
                for (int i = 0; i < numTrackedParameters; ++i)
                {
                    const auto* parameter = trackedParameters[(size_t) i];
                    if (parameter == nullptr)
                    {
                        record.baseline[(size_t) i] = 0.0f;
                        continue;
                    }
                    double value = 0.0;
                    // If several children match, the last one wins. If none matches, value stays
                    // 0, and snapToLegalValue clamps it into the range: for a range starting at
                    // 20, 0 becomes 20, which is normalised 0.
                    for (const auto& child : record.tree)
                        if (child.hasType (ParameterStateTree::paramType)
                            && child.getProperty (ParameterStateTree::idProperty).toString() == trackedParameterIds[(size_t) i])
                            value = (double) child.getProperty (ParameterStateTree::valueProperty);
                    const auto& range = parameter->getNormalisableRange();
                    record.baseline[(size_t) i] = range.convertTo0to1 (range.snapToLegalValue ((float) value));
                }
                record.dirty = false;
            }
        }

        // If neither slot is usable, nothing changes.
        if (! restored[0].valid && ! restored[1].valid)
            return;

        // A chunk without isStateA starts on slot A. If the chosen slot is invalid, the live slot
        // moves to the other one.
        int live = root->getBoolAttribute ("isStateA", true) ? 0 : 1;
        if (! restored[live].valid)
            live = 1 - live;
        // At this point at least one record is valid, so an invalid slot receives a full copy of
        // the valid one: state, reference, baseline and flag.
        if (! restored[0].valid)
            restored[0] = restored[1];
        if (! restored[1].valid)
            restored[1] = restored[0];

        const auto* bypass = rawParameterValues[bypassIndex];
        // A chunk without globalBypassOn keeps the bypass as it currently stands.
        const bool currentBypass = bypass != nullptr && bypass->load() >= 0.5f;
        const bool globalBypass = root->getBoolAttribute ("globalBypassOn", currentBypass);

        // From here on the chunk is accepted and the processor changes.
        {
            // The restored blobs are swapped in. The old ones end up in the records and are
            // dropped with them.
            const SpinLockGuard blobs (slotBlobSpinLock);
            slots[0].state.swapWith (restored[0].state);
            slots[1].state.swapWith (restored[1].state);
        }

        // The window opens before the live slot changes and before any parameter is written.
        extendChangeSuppression (restoreSuppressionMs);
        isStateA.exchange (live == 0);

        // Updated only while the user's side has not set the word; an editor may write it meanwhile.
        const bool shortcutsOn = ! root->hasAttribute ("uiShortcutsEnabled")
                                 || readsAsNonZeroInteger (root->getStringAttribute ("uiShortcutsEnabled"));
        // Bit 1 means the user's side has decided, so the loop leaves the word untouched.
        // Otherwise it stores 0 or 1 with bit 1 clear. compare_exchange_weak reloads word on each
        // failure, so if an editor sets bit 1 meanwhile, the loop stops without writing. Examples:
        // word 2 stays 2; word 1 with a chunk value of "0" becomes 0.
        auto word = uiShortcutsEnabled.load();
        while ((word & 2) == 0 && ! uiShortcutsEnabled.compare_exchange_weak (word, shortcutsOn ? 1 : 0))
        {
        }

        juce::MemoryBlock liveState;
        {
            const SpinLockGuard blobs (slotBlobSpinLock);
            // The live blob is copied under the spin lock and applied after it is released.
            liveState = copyOf (slots[(size_t) live].state);
        }
        applyStateToParameters (liveState);

        if (auto* bypassParameter = apvts.getParameter ("bypassOn"))
            bypassParameter->setValueNotifyingHost (globalBypass ? 1.0f : 0.0f);

        for (int slot = 0; slot < 2; ++slot)
        {
            const auto& record = restored[slot];
            auto& target = slots[(size_t) slot];
            setSlotPresetRef (slot, record.presetRef);
            // The modified bits are cleared only for a slot restored as unmodified.
            if (! record.dirty)
                target.dirtyMask = 0;
            target.dirty = record.dirty;
            // Both slots now hold a baseline, either read from the chunk or derived from their
            // values.
            target.hasBaseline = true;
            for (int i = 0; i < numTrackedParameters; ++i)
                target.setBaseline (i, record.baseline[(size_t) i]);
        }

        slotStatesInitialised = true;
        // stateLock is still held here, as updateSlotDirtyState requires.
        updateSlotDirtyState (live);

        // The window is closed once every change is made, so edits after the restore are tracked
        // immediately.
        changeSuppressedUntil.clear();
        announceSlotChange();
    }
    catch (...)
    {
    }
}
