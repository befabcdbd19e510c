// Containment-checked child paths below the presets root, and preset references resolved to files
// and back.
#include "presets/PresetPaths.h"

namespace
{
juce::String withoutLeadingSlashes (juce::String text)
{
    while (text.startsWithChar ('/'))
        text = text.substring (1);
    return text;
}

juce::String withoutExtension (const juce::String& text)
{
    return text.substring (0, text.lastIndexOfIgnoreCase (PresetPaths::presetExtension));
}

// "user/Mine" and "User/Mine" name the same folder, as they do on Windows.
juce::String withCanonicalFirstSegment (const juce::String& reference)
{
    const auto slash = reference.indexOfChar ('/');
    if (slash < 0)
        return reference;
    return PresetPaths::canonicalFolderName (reference.substring (0, slash)) + reference.substring (slash);
}
} // namespace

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

juce::File resolveReference (const juce::File& presetsRoot, const juce::String& reference)
{
    auto text = reference.trim().replaceCharacter ('\\', '/');
    if (text.isEmpty() || presetsRoot == juce::File())
        return {};
    if (text.endsWithIgnoreCase (presetExtension))
        text = withoutExtension (text).trim();
    text = withoutLeadingSlashes (text);
    if (text.isEmpty() || text.contains ("..") || text.containsChar (':'))
        return {};

    if (! text.containsChar ('/'))
    {
        const auto userFile = childFileInside (presetsRoot.getChildFile (userFolder), text + presetExtension);
        if (isExistingFile (userFile))
            return userFile;
        return childFileInside (presetsRoot, text + presetExtension);
    }

    return childFileInside (presetsRoot, withCanonicalFirstSegment (text) + presetExtension);
}

juce::File resolveReferenceForWriting (const juce::File& presetsRoot, const juce::String& reference)
{
    auto text = reference.trim();
    if (text.isEmpty() || presetsRoot == juce::File())
        return {};
    if (text.endsWithIgnoreCase (presetExtension))
        text = withoutExtension (text);
    text = withoutLeadingSlashes (text.replaceCharacter ('\\', '/'));
    if (text.contains ("..") || text.containsChar (':'))
        return {};
    if (! text.startsWithIgnoreCase ("Factory/") && ! text.startsWithIgnoreCase ("User/"))
        return {};

    return childFileInside (presetsRoot, withCanonicalFirstSegment (text) + presetExtension);
}

juce::String referenceThatLoads (const juce::File& presetsRoot, const juce::File& file)
{
    // A load drops one ".sarn" whatever its case and adds it back in lower case, so the path without
    // its extension is the reference of an ordinary file, and the path with it the reference of one
    // whose name repeats the extension.
    // Taken from the text: the framework's relative path asks the file system about the root on every
    // call, and the editor's scan calls this for every preset file.
    const auto rootPath = juce::File::addTrailingSeparator (presetsRoot.getFullPathName());
    if (! file.getFullPathName().startsWith (rootPath))
        return {};
    const auto path = file.getFullPathName().substring (rootPath.length()).replaceCharacter ('\\', '/');
    const auto extension = path.lastIndexOfIgnoreCase (presetExtension);
    for (const auto& candidate : { extension < 0 ? path : path.substring (0, extension), path })
        if (candidate.isNotEmpty() && resolveReference (presetsRoot, candidate) == file)
            return candidate;
    return {};
}
} // namespace PresetPaths
