// Containment-checked child paths below the presets root.
#include "presets/PresetPaths.h"

namespace PresetPaths
{
const juce::StringArray& fixedFolderNames()
{
    static const juce::StringArray names { factoryFolder,       userFolder, "Bass",     "Drums & Percussion", "Guitars",
                                           "Keys & Synths", "Loops & Creative FX", "Mix Bus", "Vocals" };
    return names;
}

juce::String canonicalFolderName (const juce::String& segment)
{
    for (auto& name : fixedFolderNames())
        if (name.equalsIgnoreCase (segment))
            return name;
    return segment;
}

juce::File childFileInside (const juce::File& folder, const juce::String& relativePath)
{
    const auto folderPath = folder.getFullPathName();
    if (folderPath.isEmpty())
        return {};

    juce::StringArray segments;
    segments.addTokens (relativePath, "/", {});
    segments.removeEmptyStrings (false);
    if (segments.isEmpty())
        return {};

    for (auto& segment : segments)
        if (segment == "." || segment == ".." || segment.containsAnyOf (":\\"))
            return {};

    const auto child = juce::File (folderPath + juce::File::getSeparatorString()
                                   + segments.joinIntoString (juce::File::getSeparatorString()));
    return child.isAChildOf (folder) ? child : juce::File();
}

bool isExistingFile (const juce::File& file)
{
    return file.getFullPathName().isNotEmpty() && file.existsAsFile();
}
} // namespace PresetPaths
