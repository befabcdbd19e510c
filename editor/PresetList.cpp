// The preset list's scan, orders, grouping and display text.
#include "editor/PresetList.h"

#include "presets/PresetLibrary.h"
#include "presets/PresetPaths.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace
{
constexpr const char* factoryDefaultRef = "Factory/Default";

bool naturallyBefore (const juce::String& a, const juce::String& b) { return a.compareNatural (b) < 0; }

// The folder's path with every link resolved, so a folder reached again through any link is known.
std::filesystem::path realPathOf (const juce::File& folder)
{
    const auto path = std::filesystem::u8path (folder.getFullPathName().toStdString());
    std::error_code error;
    auto real = std::filesystem::canonical (path, error);
    return error ? path : real;
}

void collectPresetRefsBelow (const juce::File& folder, const juce::File& root,
                             std::set<std::filesystem::path>& walked, juce::StringArray& out)
{
    // A link that loops back up the tree would otherwise be walked again and again down to the
    // kernel's link limit, or for ever with two of them. The framework's own cycle check compares
    // paths as written, so it misses a link to the root's real path or a link to another link.
    if (! walked.insert (realPathOf (folder)).second)
        return;

    const auto pattern = juce::String ("*") + PresetPaths::presetExtension;
    for (const auto& entry :
         juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
    {
        const auto& file = entry.getFile();
        if (entry.isDirectory())
        {
            collectPresetRefsBelow (file, root, walked, out);
        }
        else if (file.getFileName().matchesWildcard (pattern, ! juce::File::areFileNamesCaseSensitive()))
        {
            // Only a reference that loads this very file is offered: a load resolves a reference by
            // its own rules, which a file placed by hand may not follow (a blank before ".sarn", a
            // lower-case "factory" folder), and such a file would load another preset, or none.
            if (const auto ref = PresetPaths::referenceThatLoads (root, file); ref.isNotEmpty())
                out.add (ref);
        }
    }
}
} // namespace

void collectPresetRefs (const juce::File& folder, const juce::File& root, juce::StringArray& out)
{
    if (folder.getFullPathName().isEmpty() || ! folder.isDirectory())
        return;

    std::set<std::filesystem::path> walked;
    collectPresetRefsBelow (folder, root, walked, out);
}

juce::File findPresetScanRoot (const PresetLibrary* library)
{
    if (library == nullptr)
        return {};
    const auto root = library->getPresetsRoot();
    if (root.getFullPathName().isEmpty() || ! root.isDirectory())
        return {};
    return root;
}

bool isFactoryPresetRef (const juce::String& ref)
{
    const auto cleaned = ref.trim().replaceCharacter ('\\', '/');
    return cleaned.containsChar ('/') && ! cleaned.startsWithIgnoreCase ("User/");
}

bool splitPresetRef (const juce::String& ref, juce::String& category, juce::String& name)
{
    const auto firstSlash = ref.indexOfChar ('/');
    if (firstSlash <= 0 || firstSlash == ref.length() - 1)
        return false;

    category = ref.substring (0, firstSlash);
    name = ref.substring (ref.lastIndexOfChar ('/') + 1);
    return category.isNotEmpty() && name.isNotEmpty();
}

std::vector<PresetListEntry> makePresetList (const juce::StringArray& references)
{
    std::vector<PresetListEntry> list;
    list.reserve ((size_t) references.size());
    std::set<juce::String> seen;

    for (const auto& ref : references)
        if (seen.insert (ref).second)
            list.push_back ({ ref, ref });

    sortPresetEntriesById (list);
    return list;
}

PresetCategoryGroups groupPresetList (const std::vector<PresetListEntry>& list)
{
    PresetCategoryGroups groups;

    for (const auto& entry : list)
    {
        juce::String category, name;
        if (splitPresetRef (entry.id, category, name))
            groups.byCategory[category].push_back ({ entry.id, name });
        else
            groups.uncategorised.push_back (entry);
    }

    for (auto& [category, entries] : groups.byCategory)
        sortCategoryEntries (entries, category.equalsIgnoreCase ("Factory"));

    sortPresetEntriesById (groups.uncategorised);

    if (groups.byCategory.empty() && groups.uncategorised.empty())
        groups.uncategorised.push_back ({ "Default", "Default" });

    return groups;
}

juce::String defaultPresetRefIn (const std::vector<PresetListEntry>& list)
{
    for (const auto* wanted : { factoryDefaultRef, "Default" })
        for (const auto& entry : list)
            if (entry.id.equalsIgnoreCase (wanted) && entry.id.isNotEmpty())
                return entry.id;

    if (! list.empty() && list.front().id.isNotEmpty())
        return list.front().id;

    return "Default";
}

juce::String stepPresetRef (const std::vector<PresetListEntry>& list, const juce::String& current, int direction)
{
    if (list.empty())
        return {};

    // The exact reference first: on Linux two files may differ only in case ("Bass/Kick" and
    // "Bass/kick"), and stepping from the second must not go on from the first.
    const auto ref = current.isEmpty() ? list.front().id : current;
    auto found = std::find_if (list.begin(), list.end(), [&ref] (const PresetListEntry& e) { return e.id == ref; });
    if (found == list.end())
        found = std::find_if (list.begin(), list.end(),
                              [&ref] (const PresetListEntry& e) { return e.id.equalsIgnoreCase (ref); });
    const auto index = found == list.end() ? size_t { 0 } : (size_t) (found - list.begin());

    const auto n = list.size();
    return list[direction > 0 ? (index + 1) % n : (index + n - 1) % n].id;
}

juce::String presetLabelText (const juce::String& ref, bool modified)
{
    juce::String category, name;
    auto shown = splitPresetRef (ref, category, name) ? name : ref;
    if (modified)
        shown << " *";
    return " " + shown + " ";
}

void sortPresetEntriesById (std::vector<PresetListEntry>& entries)
{
    std::sort (entries.begin(), entries.end(),
               [] (const PresetListEntry& a, const PresetListEntry& b) { return naturallyBefore (a.id, b.id); });
}

void sortCategoryEntries (std::vector<PresetListEntry>& entries, bool factoryDefaultFirst)
{
    std::sort (entries.begin(), entries.end(), [factoryDefaultFirst] (const PresetListEntry& a, const PresetListEntry& b) {
        if (factoryDefaultFirst)
        {
            const auto aIsDefault = a.id.equalsIgnoreCase (factoryDefaultRef);
            const auto bIsDefault = b.id.equalsIgnoreCase (factoryDefaultRef);
            if (aIsDefault != bIsDefault)
                return aIsDefault;
        }
        return naturallyBefore (a.name.toLowerCase(), b.name.toLowerCase());
    });
}

void sortCategoryNames (std::vector<juce::String>& names)
{
    std::sort (names.begin(), names.end(),
               [] (const juce::String& a, const juce::String& b) { return naturallyBefore (a.toLowerCase(), b.toLowerCase()); });
}

void sortUncategorisedEntries (std::vector<PresetListEntry>& entries)
{
    std::sort (entries.begin(), entries.end(), [] (const PresetListEntry& a, const PresetListEntry& b) {
        return naturallyBefore (a.id.toLowerCase(), b.id.toLowerCase());
    });
}
