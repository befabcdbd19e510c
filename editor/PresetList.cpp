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
std::filesystem::path realPathOf (const std::filesystem::path& folder)
{
    std::error_code error;
    auto real = std::filesystem::canonical (folder, error);
    return error ? folder : real;
}

template <typename Predicate>
int indexOfFirstEntry (const std::vector<PresetListEntry>& list, Predicate matches)
{
    const auto found = std::find_if (list.begin(), list.end(), matches);
    return found == list.end() ? -1 : (int) (found - list.begin());
}

juce::String pathText (const std::filesystem::path& path) { return juce::String::fromUTF8 (path.u8string().c_str()); }

// The file a reference stands for, there or not: the one a load reads, except that a bare name (the
// only form that resolves to the root level) whose root-level file is missing stands for its file in
// "User", where a load looks first. So "Solo" keeps the place of "User/Solo" once that file has gone.
juce::File fileAReferenceStandsFor (const juce::File& root, const juce::String& reference)
{
    const auto file = PresetPaths::resolveReference (root, reference);
    if (file == juce::File() || file.getParentDirectory() != root || PresetPaths::isExistingFile (file))
        return file;
    return PresetPaths::childFileInside (root.getChildFile (PresetPaths::userFolder), file.getFileName());
}

void collectPresetRefsBelow (const std::filesystem::path& folder, const juce::File& root,
                             std::set<std::filesystem::path>& walked, juce::StringArray& out)
{
    // A link that loops back up the tree would otherwise be walked again and again down to the
    // kernel's link limit, or for ever with two of them.
    if (! walked.insert (realPathOf (folder)).second)
        return;

    // The standard library's walk reads what each entry is from the folder listing itself, where the
    // framework's asks the file system for every file's attributes: a rescan runs on every opening of
    // the preset menu and every step, over folders of thousands of presets.
    const auto pattern = juce::String ("*") + PresetPaths::presetExtension;
    std::error_code error;
    using std::filesystem::directory_iterator, std::filesystem::directory_options;
    for (directory_iterator entry (folder, directory_options::skip_permission_denied, error), end; ! error && entry != end;
         entry.increment (error))
    {
        std::error_code typeError;
        if (entry->is_directory (typeError))
        {
            collectPresetRefsBelow (entry->path(), root, walked, out);
        }
        else if (pathText (entry->path().filename()).matchesWildcard (pattern, ! juce::File::areFileNamesCaseSensitive()))
        {
            // Only a reference that loads this very file is offered: a load resolves a reference by
            // its own rules, which a file placed by hand may not follow (a blank before ".sarn", a
            // lower-case "factory" folder), and such a file would load another preset, or none.
            const auto ref = PresetPaths::referenceThatLoads (root, juce::File (pathText (entry->path())));
            if (ref.isNotEmpty())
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
    collectPresetRefsBelow (std::filesystem::u8path (folder.getFullPathName().toStdString()), root, walked, out);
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

int findPresetEntry (const std::vector<PresetListEntry>& list, const juce::String& reference, const juce::File& root)
{
    // The exact text first: on Linux two files may differ only in case ("Bass/Kick" and "Bass/kick").
    if (const auto exact = indexOfFirstEntry (list, [&reference] (const PresetListEntry& e) { return e.id == reference; });
        exact >= 0)
        return exact;

    // Then by file: a project may store any form of a reference that a load accepts.
    const auto file = PresetPaths::resolveReference (root, reference);
    if (file == juce::File())
        return -1;
    return indexOfFirstEntry (list, [&root, &file] (const PresetListEntry& e) {
        return PresetPaths::resolveReference (root, e.id) == file;
    });
}

juce::String stepPresetRef (const std::vector<PresetListEntry>& list, const juce::String& current, int direction,
                            const juce::File& root)
{
    if (list.empty())
        return {};

    const auto n = list.size();
    if (const auto found = current.isEmpty() ? 0 : findPresetEntry (list, current, root); found >= 0)
        return list[direction > 0 ? ((size_t) found + 1) % n : ((size_t) found + n - 1) % n].id;

    // A reference without an entry (its file deleted since, or never here) goes on from the place its
    // file's reference would hold in the list's order, so the user lands beside it, not at an end.
    const auto file = fileAReferenceStandsFor (root, current);
    auto place = file == juce::File() ? juce::String() : PresetPaths::referenceThatLoads (root, file);
    if (place.isEmpty())
        place = current.trim().replaceCharacter ('\\', '/');

    if (direction > 0)
    {
        const auto after = std::upper_bound (list.begin(), list.end(), place,
                                             [] (const juce::String& ref, const PresetListEntry& e) {
                                                 return naturallyBefore (ref, e.id);
                                             });
        return after == list.end() ? list.front().id : after->id;
    }
    const auto notBefore = std::lower_bound (list.begin(), list.end(), place,
                                             [] (const PresetListEntry& e, const juce::String& ref) {
                                                 return naturallyBefore (e.id, ref);
                                             });
    return notBefore == list.begin() ? list.back().id : std::prev (notBefore)->id;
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
