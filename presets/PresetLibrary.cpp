// The preset library: folders, references, loading, saving and deleting.
#include "presets/PresetLibrary.h"

#include "platform/Platform.h"
#include "presets/FileReplacement.h"
#include "presets/PresetNames.h"
#include "presets/PresetPaths.h"
#include "presets/SafeXml.h"
#include "processor/ParameterStateTree.h"

namespace
{
// The global bypass parameter, which loading a preset keeps at its current value.
constexpr const char* bypassId = "bypassOn";

// A PresetResult with code 0 (the default {}) means success; callers test code != 0.
PresetResult failure (int code, const char* message) { return { code, message }; }
} // namespace

// Uses the platform application-data folder, or the test override when one is set.
PresetLibrary::PresetLibrary (juce::AudioProcessorValueTreeState& stateToUse, const juce::String& product)
    : PresetLibrary (stateToUse, product, kesta::platform::getApplicationDataFolder())
{
}

PresetLibrary::PresetLibrary (juce::AudioProcessorValueTreeState& stateToUse, const juce::String& product,
                              const juce::File& applicationDataFolder)
    : state (stateToUse), productName (product)
{
    // Without an application-data folder the framework would put the presets at the file-system root.
    presetsRoot = PresetPaths::childFileInside (applicationDataFolder, "sarnworks/" + productName + "/Presets");

    // presetsRoot is empty when childFileInside refuses the folder; then nothing is created, and
    // the installer counts one failure because makeFolder rejects an empty path.
    if (presetsRoot != juce::File())
    {
        // The results are not checked here; the installer's isUsableFolder tests the root again
        // before writing.
        presetsRoot.createDirectory();
        presetsRoot.getChildFile (PresetPaths::factoryFolder).createDirectory();
        presetsRoot.getChildFile (PresetPaths::userFolder).createDirectory();
    }

    // Runs on every construction; presets already holding the shipped bytes are not rewritten.
    installFactoryPresets();
}

juce::File PresetLibrary::resolvePresetFile (const juce::String& reference) const
{
    return PresetPaths::resolveReference (presetsRoot, reference);
}

juce::File PresetLibrary::getPresetFileForReference (const juce::String& reference) const
{
    return PresetPaths::resolveReferenceForWriting (presetsRoot, reference);
}

FactoryInstallReport PresetLibrary::installFactoryPresets()
{
    return installShippedPresets (presetsRoot, buildShippedPresetTable());
}

// Depth-first search that collects every node of the parameter type at any depth, not only direct
// children.
void collectParamTrees (const juce::ValueTree& tree, juce::Array<juce::ValueTree>& out)
{
    if (tree.hasType (ParameterStateTree::paramType))
        out.add (tree);
    for (const auto& child : tree)
        collectParamTrees (child, out);
}

// Validates the XML, strips isStateA, reconciles the tree with the current layout and pins the
// bypass. It then sets parameters one by one, and replaces the whole state only when none could be
// applied.
bool PresetLibrary::loadPresetFile (const juce::File& file)
{
    if (! PresetPaths::isExistingFile (file))
        return false;

    const auto xml = SafeXml::readFile (file);
    if (xml == nullptr || ! validatePresetXml (*xml, state))
        return false;

    auto tree = juce::ValueTree::fromXml (*xml);
    if (! tree.isValid())
        return false;
    // writePresetFile removes this property too, so a stored preset never carries it and a loaded
    // one is stripped of it the same way.
    tree.removeProperty ("isStateA", nullptr);

    if (! reconcileStateWithLayout (tree, state, {}))
        return false;

    // Loading never changes the global bypass.
    auto* bypass = state.getParameter (bypassId);
    // If no bypass parameter exists, 0.0 is written into the tree.
    const auto currentBypass = bypass != nullptr ? (double) currentPlainValue (*bypass) : 0.0;
    setParamValueInTree (tree, bypassId, currentBypass);

    // When at least one parameter was set through the host, the tree itself is discarded and
    // replaceState is skipped.
    if (applyParameterValues (tree))
        return true;

    setParamValueInTree (tree, bypassId, currentBypass);
    state.replaceState (tree);
    return true;
}

// Skips nodes with an empty id, the bypass, unknown ids and values that are not strict numbers.
// The rest are clamped and snapped to the parameter's range: with a range of 0 to 10 and step 0.5,
// a stored 12.3 becomes 10. Returns whether any value was usable.
bool PresetLibrary::applyParameterValues (const juce::ValueTree& tree)
{
    juce::Array<juce::ValueTree> params;
    collectParamTrees (tree, params);

    bool anyApplied = false;
    for (const auto& param : params)
    {
        const auto id = param.getProperty (ParameterStateTree::idProperty).toString().trim();
        auto* parameter = state.getParameter (id);
        if (id.isEmpty() || id == bypassId || parameter == nullptr)
            continue;

        const auto text = param.getProperty (ParameterStateTree::valueProperty).toString().trim();
        double number = 0.0;
        if (text.isEmpty() || ! parseStrictNumber (text, number))
            continue;

        const auto& range = parameter->getNormalisableRange();
        const auto snapped = range.snapToLegalValue ((float) number);
        // This is set even when the value is already in place, so a preset that matches the
        // current state still counts as applied.
        anyApplied = true;

        // A value that is already in place is left alone: the round trip through the normalised form
        // would otherwise move it by a rounding step.
        if (snapped == currentPlainValue (*parameter))
            continue;
        // Sent through the host so the change is notified like a user edit.
        parameter->setValueNotifyingHost (range.convertTo0to1 (snapped));
    }
    return anyApplied;
}

// An empty file for a name that sanitises to nothing.
juce::File PresetLibrary::getUserPresetFile (const juce::String& name) const
{
    const auto clean = sanitisePresetName (name);
    if (clean.isEmpty())
        return {};
    // Exactly the file saveUserPreset writes, so the overwrite question is asked about the right one.
    return getPresetFileForReference (juce::String (PresetPaths::userFolder) + "/" + clean);
}

PresetResult PresetLibrary::saveUserPreset (const juce::String& name, juce::String& referenceOut, juce::String& pathOut)
{
    // Cleared first so that every failure leaves both outputs empty.
    referenceOut.clear();
    pathOut.clear();

    const auto clean = sanitisePresetName (name);
    if (clean.isEmpty())
        return failure (1, "Preset name cannot be empty.");

    const auto reference = juce::String (PresetPaths::userFolder) + "/" + clean;
    // The live slot keeps the reference and a load resolves it, which trims more than the writing
    // resolver: a reference that would load another file than the one written is refused.
    const auto file = getPresetFileForReference (reference);
    if (file == juce::File() || resolvePresetFile (reference) != file)
        return failure (1, "Invalid user preset path.");

    const auto written = writePresetFile (file);
    if (written.code != 0)
        return written;

    // A file that vanished or is empty after the write reports failure 6, the same code as a
    // failed replace.
    if (! file.existsAsFile() || file.getSize() <= 0)
        return failure (6, "We couldn't save your preset. Please try again.");

    referenceOut = reference;
    pathOut = file.getFullPathName();
    return {};
}

// Codes: 2 when the folder cannot be made, 3 when write access is missing. An existing file is
// checked itself, so a read-only preset is refused; otherwise the folder is checked.
PresetResult PresetLibrary::checkPresetTarget (const juce::File& file) const
{
    const auto folder = file.getParentDirectory();
    if (! FileReplacement::makeFolder (folder))
        return failure (2, "Failed to create preset parent directory.");

    const auto& accessTarget = file.existsAsFile() ? file : folder;
    if (! accessTarget.hasWriteAccess())
        return failure (3, "Write access denied for preset target.");
    return {};
}

PresetResult PresetLibrary::writePresetFile (const juce::File& file)
{
    if (auto checked = checkPresetTarget (file); checked.code != 0)
        return checked;

    // A snapshot of the current state, so the live tree is never modified while it is serialised.
    auto copy = state.copyState();
    copy.removeProperty ("isStateA", nullptr);

    const auto xml = copy.createXml();
    if (xml == nullptr)
        return failure (7, "Could not serialise preset state.");

    juce::MemoryOutputStream text;
    xml->writeTo (text); // the framework's default text format: declaration, CR LF, wrapped at 60
    // Maps each replacement status to its own code (4, 5 or 6); ok continues to the final check.
    switch (FileReplacement::replaceWithData (file, text.getData(), text.getDataSize()))
    {
        case FileReplacement::Status::ok:
            break;
        case FileReplacement::Status::cannotOpenTemporary:
            return failure (4, "Failed to open temporary preset file.");
        case FileReplacement::Status::writeFailed:
            return failure (5, "Failed while writing temporary preset file.");
        case FileReplacement::Status::replaceFailed:
            return failure (6, "Failed to replace preset target with temporary file.");
    }

    if (! file.existsAsFile() || file.getSize() <= 0)
        return failure (6, "Preset file missing after commit.");
    return {};
}

juce::File PresetLibrary::userPresetLoadedBy (const juce::String& reference) const
{
    // The loading form, so that a delete removes the very preset the user sees loaded and nothing else,
    // whichever form of its reference a project stored ("Solo", "User/Solo ", "User\\Solo").
    const auto file = resolvePresetFile (reference);
    // Only an existing file inside the user folder qualifies, so a reference that resolves to a
    // factory preset or outside the root yields an empty File.
    if (! PresetPaths::isExistingFile (file) || ! file.isAChildOf (presetsRoot.getChildFile (PresetPaths::userFolder)))
        return {};
    return file;
}

bool PresetLibrary::deleteUserPreset (const juce::String& reference)
{
    const auto file = userPresetLoadedBy (reference);
    // An empty File returns false without touching the disk.
    return file != juce::File() && file.deleteFile();
}
