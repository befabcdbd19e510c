// The editor's list of the presets on disk: scanning the presets root into references, the orders
// the list and the preset menu use, grouping by category, and the default reference.
#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <vector>

class PresetLibrary;

struct PresetListEntry
{
    juce::String id;   // the preset reference, such as "Factory/Default"
    juce::String name; // the id in the scanned list; the part after the last "/" inside a category group
};

struct PresetCategoryGroups
{
    std::map<juce::String, std::vector<PresetListEntry>> byCategory; // keyed by the text before the first "/"
    std::vector<PresetListEntry> uncategorised;
};

// Appends, for every ".sarn" file below folder, the reference that loads that very file from the
// presets root `root` (its relative path, "/"-separated, without the extension, or with it where the
// shorter one loads another file); files that no reference loads are left out. Symbolic links are
// followed but never into a loop.
void collectPresetRefs (const juce::File& folder, const juce::File& root, juce::StringArray& out);

// The library's presets root when it exists as a folder; otherwise (or with no library) an empty File.
juce::File findPresetScanRoot (const PresetLibrary* library);

// Contains a "/" and does not start with "User/" (ignoring case, after trimming).
bool isFactoryPresetRef (const juce::String& ref);

// category = the text before the first "/", name = the text after the last one; false when either
// would be empty.
bool splitPresetRef (const juce::String& ref, juce::String& category, juce::String& name);

// The scanned list, in its stored order, from the references a scan found (repeats dropped).
std::vector<PresetListEntry> makePresetList (const juce::StringArray& references);

// Groups a list by category; each category sorted (the "Factory" one opening with "Factory/Default"),
// the rest by id; an empty list gives the single entry "Default".
PresetCategoryGroups groupPresetList (const std::vector<PresetListEntry>& list);

// The first of "Factory/Default", "Default" (both ignoring case), the first entry, "Default".
juce::String defaultPresetRefIn (const std::vector<PresetListEntry>& list);

// The index of the entry a reference stands for: the entry of that exact text, else the entry that
// loads the same file from the presets root `root` (a stored "Solo", "User\\Solo" or "User/Solo.sarn"
// stands for the entry "User/Solo"); -1 when there is none.
int findPresetEntry (const std::vector<PresetListEntry>& list, const juce::String& reference, const juce::File& root);

// The entry after (direction > 0) or before the current reference's entry (findPresetEntry), wrapping;
// an empty reference counts as the first entry, and one without an entry steps from the place in the
// list's order of the reference that loads its file (the file need not exist; a bare name with no file
// stands for "User/<name>"). Empty for an empty list.
juce::String stepPresetRef (const std::vector<PresetListEntry>& list, const juce::String& current, int direction,
                            const juce::File& root);

// What the preset display shows for a reference: the name between single spaces, " *" when modified.
juce::String presetLabelText (const juce::String& ref, bool modified);

void sortPresetEntriesById (std::vector<PresetListEntry>& entries);
void sortCategoryEntries (std::vector<PresetListEntry>& entries, bool factoryDefaultFirst);
void sortCategoryNames (std::vector<juce::String>& names);
void sortUncategorisedEntries (std::vector<PresetListEntry>& entries);
