// The presets folder of the preset-list cases (three factory presets, two bass presets whose digits
// must sort by value, nested user presets, root-level files and a stray text file), written into a
// real folder, and the editor's scan of a folder.
#pragma once

#include "editor/PresetList.h"

#include <juce_core/juce_core.h>

namespace kesta::test
{
inline juce::StringArray presetListFolderFiles()
{
    return { "Factory/Default.sarn", "Factory/Zeta.sarn", "Factory/alpha.sarn", "Bass/Kick 9.sarn",
             "Bass/Kick 10.sarn",    "User/Mine.sarn",    "User/Sub/Deep.sarn", "Old.sarn",
             "Default.sarn",         "Tape.sarn.sarn",    "notes.txt" };
}

// The scan only looks at names; the contents stand in for a preset.
inline void writePresetFiles (const juce::File& root, const juce::StringArray& relativePaths)
{
    for (const auto& path : relativePaths)
    {
        const auto file = root.getChildFile (path);
        file.getParentDirectory().createDirectory();
        file.replaceWithText ("<KESTAParams/>");
    }
}

inline std::vector<PresetListEntry> scanPresetFolder (const juce::File& root)
{
    juce::StringArray references;
    collectPresetRefs (root, root, references);
    return makePresetList (references);
}

inline juce::StringArray idsOf (const std::vector<PresetListEntry>& entries)
{
    juce::StringArray ids;
    for (const auto& entry : entries)
        ids.add (entry.id);
    return ids;
}
} // namespace kesta::test
