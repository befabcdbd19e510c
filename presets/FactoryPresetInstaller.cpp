// Factory preset installation: the shipped table, the same-content test, temporary-file writes and
// the marker file.
#include "presets/FactoryPresetInstaller.h"

#include "presets/EmbeddedResources.h"
#include "presets/FileReplacement.h"
#include "presets/PresetPaths.h"

#include <atomic>

namespace
{
// Written only through finish() in installShippedPresets, so each run overwrites it and the last
// run decides; atomic because the preset browser reads it from any thread.
std::atomic<bool> installHadProblems { false };

struct CategoryAndName
{
    const char* category;
    const char* name;
};

// Installation order; the embedded texts are found by file name.
constexpr CategoryAndName shippedPresets[] = {
    { "Factory", "Default" },
    { "Bass", "Pick Attack" },
    { "Bass", "Deep and Dark" },
    { "Bass", "Thick and Solid" },
    { "Drums & Percussion", "Dirty Room Crush" },
    { "Drums & Percussion", "Snare Bite" },
    { "Drums & Percussion", "Drum Bus Punch" },
    { "Drums & Percussion", "Fat Snare" },
    { "Loops & Creative FX", "Heavy Dirt" },
    { "Loops & Creative FX", "Broken Radio" },
    { "Guitars", "Dirty Parallel" },
    { "Guitars", "Thick Rhythm" },
    { "Guitars", "Fuller Cleans" },
    { "Keys & Synths", "Warm Keys" },
    { "Loops & Creative FX", "Punch and Dirt" },
    { "Loops & Creative FX", "Parallel Smash" },
    { "Mix Bus", "Gentle Bus Colour" },
    { "Keys & Synths", "Big Synth Body" },
    { "Keys & Synths", "Dirty Synths" },
    { "Vocals", "Warm Lead" },
    { "Vocals", "Telephone Voice" },
    { "Drums & Percussion", "Kick Weight" },
    { "Drums & Percussion", "Snare Slam" },
    { "Drums & Percussion", "Tom Grit" },
    { "Drums & Percussion", "Smooth Overheads" },
    { "Drums & Percussion", "Room Magic" },
    { "Drums & Percussion", "Percussion Snap" },
    { "Bass", "Warm DI" },
    { "Bass", "Steady Low End" },
    { "Bass", "Low End Weight" },
    { "Bass", "A Little Grit" },
    { "Bass", "Parallel Growl" },
    { "Guitars", "A Touch of Colour" },
    { "Guitars", "Acoustic Body" },
    { "Guitars", "Rhythm Crunch" },
    { "Guitars", "Lead Sustain" },
    { "Guitars", "Tame the Fizz" },
    { "Vocals", "Subtle Colour" },
    { "Vocals", "Spoken Word" },
    { "Vocals", "Backing Glue" },
    { "Vocals", "Vocal Presence" },
    { "Vocals", "Parallel Vocal Grit" },
    { "Keys & Synths", "Soft Piano Colour" },
    { "Keys & Synths", "Electric Piano Warmth" },
    { "Keys & Synths", "Organ Drive" },
    { "Keys & Synths", "Fuller Pads" },
    { "Keys & Synths", "Pluck Punch" },
    { "Keys & Synths", "Synth Bite" },
    { "Keys & Synths", "Dark Keys" },
    { "Mix Bus", "A Touch of Warmth" },
    { "Mix Bus", "Low End Shape" },
    { "Mix Bus", "Light Bus Punch" },
    { "Mix Bus", "Parallel Glue" },
    { "Loops & Creative FX", "Crushed Drum Loop" },
    { "Loops & Creative FX", "Full Distortion" },
    { "Loops & Creative FX", "Extreme Sculpt" },
    { "Loops & Creative FX", "Small Radio" },
    { "Loops & Creative FX", "Dark Loop Glue" },
    { "Loops & Creative FX", "Bright Parallel Dirt" },
    { "Loops & Creative FX", "Parallel Punch" },
};

// The path must name a file inside some folder: "Bass/Pick Attack.sarn" passes, while "Pick
// Attack.sarn" (no slash), "Bass/" (trailing slash) and anything containing "..", even
// "A..B.sarn", fail. A colon is refused, and so is anything starting "User/" in any case, which
// keeps the user's folder out of reach.
bool isInstallablePath (const juce::String& path)
{
    return path.isNotEmpty() && path.containsChar ('/') && ! path.endsWithChar ('/') && ! path.contains ("..")
           && ! path.containsChar (':') && ! path.startsWithIgnoreCase ("User/");
}

// Tries the key as a resource name first, then matches it against the original file names,
// ignoring case, and fetches through the parallel resource name. An item of size 0 counts as
// missing, so the caller gets nullptr with size 0.
const char* findEmbeddedText (const juce::String& resourceKey, int& size)
{
    if (auto* data = EmbeddedResources::getResource (resourceKey.toRawUTF8(), size); data != nullptr && size >= 1)
        return data;

    // The keys are file names; the generated table names items after their files.
    for (int i = 0; i < EmbeddedResources::resourceCount; ++i)
    {
        if (resourceKey.equalsIgnoreCase (EmbeddedResources::fileNames[i]))
        {
            auto* data = EmbeddedResources::getResource (EmbeddedResources::resourceNames[i], size);
            return (data != nullptr && size >= 1) ? data : nullptr;
        }
    }
    size = 0;
    return nullptr;
}

// Judged by what the file holds afterwards: on Windows another instance writing the same text at the
// same moment may hold the file open and refuse our move, and the text is then there all the same.
bool installEntry (const juce::File& folder, const juce::String& path, const char* text, size_t size)
{
    // childFileInside gives an empty File for a path it does not accept, and that entry counts as
    // failed.
    const auto target = PresetPaths::childFileInside (folder, path);
    if (target == juce::File())
        return false;

    // A file that already holds these exact bytes is left alone, so installing again over an
    // up-to-date library writes nothing.
    if (FileReplacement::holdsExactly (target, text, size))
        return true;

    // The write status is ignored; the check below decides. If the parent folder cannot be used,
    // nothing is written and the check fails unless the text is already there.
    if (FileReplacement::isUsableFolder (target.getParentDirectory()))
        FileReplacement::replaceWithData (target, text, size);
    return FileReplacement::holdsExactly (target, text, size);
}
} // namespace

// Each row becomes a key of the name plus presetExtension and a path of category, slash, then that
// key. For example, { "Bass", "Pick Attack" } gives "Pick Attack" + extension and "Bass/Pick
// Attack" + extension, in the order of shippedPresets.
juce::Array<ShippedPresetEntry> buildShippedPresetTable()
{
    juce::Array<ShippedPresetEntry> table;
    for (auto& preset : shippedPresets)
    {
        const auto fileName = juce::String (preset.name) + PresetPaths::presetExtension;
        table.add ({ fileName, juce::String (preset.category) + "/" + fileName });
    }
    return table;
}

// Trims the path, turns backslashes into slashes, strips leading slashes and collapses doubled
// ones. For example, " \\Bass\\\\Pick.sarn " trims to "\Bass\\Pick.sarn", becomes
// "/Bass//Pick.sarn", then "Bass//Pick.sarn", and finally "Bass/Pick.sarn".
juce::String normaliseShippedPath (const juce::String& path)
{
    auto text = path.trim().replaceCharacter ('\\', '/');
    while (text.startsWithChar ('/'))
        text = text.substring (1);
    while (text.contains ("//"))
        text = text.replace ("//", "/");
    return text;
}

bool writeFileAndVerify (const juce::File& file, const void* data, size_t size)
{
    // A null pointer or zero size is refused before any write, so an empty file can never be
    // produced here.
    if (data == nullptr || size == 0 || ! FileReplacement::isUsableFolder (file.getParentDirectory()))
        return false;

    // The status is ignored because another instance may have won the race with the same bytes;
    // holdsExactly decides either way.
    FileReplacement::replaceWithData (file, data, size);
    return FileReplacement::holdsExactly (file, data, size);
}

FactoryInstallReport installShippedPresets (const juce::File& targetFolder, const juce::Array<ShippedPresetEntry>& table)
{
    FactoryInstallReport report;
    // finish() records the problem flag on every return path, including the early one for an
    // unusable folder.
    auto finish = [&report] {
        installHadProblems.store (report.missingCount > 0 || report.failedCount > 0 || ! report.markerWritten);
        return report;
    };

    // An unusable root, including the empty File of a library without an application-data folder,
    // counts as one failure; no entries are tried and no marker is written.
    if (! FileReplacement::isUsableFolder (targetFolder))
    {
        report.failedCount = 1;
        return finish();
    }

    juce::StringArray markerLines;
    for (auto& entry : table)
    {
        const auto path = normaliseShippedPath (entry.relativePath);
        if (! isInstallablePath (path))
        {
            ++report.failedCount;
            continue;
        }
        // Every accepted path is listed, including those whose text turns out to be missing;
        // duplicates in the table are listed once.
        markerLines.addIfNotAlreadyThere (path);

        int size = 0;
        auto* text = findEmbeddedText (entry.resourceKey, size);
        if (text == nullptr)
        {
            ++report.missingCount;
            continue;
        }

        if (! installEntry (targetFolder, path, text, (size_t) size))
            ++report.failedCount;
    }

    // The marker is written only after a clean run, so when it exists, every path it lists was
    // verified on disk.
    if (report.missingCount == 0 && report.failedCount == 0)
    {
        markerLines.sortNatural();
        // With an empty table the marker is an empty string; writeFileAndVerify refuses size 0, so
        // that run ends with one failure and no marker.
        const auto marker = markerLines.isEmpty() ? juce::String() : markerLines.joinIntoString ("\n") + "\n";
        const auto* bytes = marker.toRawUTF8();
        report.markerWritten = writeFileAndVerify (targetFolder.getChildFile (shippedPresetsMarkerName), bytes,
                                                   marker.getNumBytesAsUTF8());
        if (! report.markerWritten)
            ++report.failedCount;
    }

    return finish();
}

bool factoryPresetInstallHadProblems() noexcept { return installHadProblems.load(); }
