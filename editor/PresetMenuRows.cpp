// The preset menu's rows and height.
#include "editor/PresetMenuRows.h"

#include "ui/dialog/PresetCalloutContent.h"

#include <algorithm>

namespace
{
// The part after the last "/", or the whole id when it has none or ends with one.
juce::String entryName (const juce::String& id)
{
    // "Factory/Default" gives "Default". "Default" and "Factory/" are returned whole.
    const auto slash = id.lastIndexOfChar ('/');
    if (slash < 0 || slash == id.length() - 1)
        return id;
    return id.substring (slash + 1);
}

// Root-level files that repeat a factory preset's name (a Default.sarn left beside the folders) would
// show the same preset twice.
void removeEntriesNamedIn (std::vector<PresetListEntry>& entries, const std::vector<PresetListEntry>& factory)
{
    // Factory names are collected and compared ignoring case, so a root-level "default" is dropped
    // as well.
    juce::StringArray names;
    for (const auto& entry : factory)
        names.addIfNotAlreadyThere (entryName (entry.id), true);

    entries.erase (std::remove_if (entries.begin(), entries.end(),
                                   [&names] (const PresetListEntry& entry) {
                                       return names.contains (entryName (entry.id), true);
                                   }),
                   entries.end());
}

void addCategory (std::vector<PresetBrowserRow>& rows, const juce::String& key, const juce::String& label,
                  const std::vector<PresetListEntry>& entries, const juce::String& currentRef)
{
    // A header row is never current. A preset row is current only when its id equals currentRef
    // exactly.
    rows.push_back ({ PresetBrowserRow::header, key, label, false });
    for (const auto& entry : entries)
        rows.push_back ({ PresetBrowserRow::preset, entry.id, entry.name, entry.id == currentRef });
}
} // namespace

std::vector<PresetBrowserRow> buildPresetMenuRows (const PresetCategoryGroups& groups, const juce::String& currentRef)
{
    // The groups are copied because they are const and each category's entries are sorted here.
    auto categories = groups.byCategory;
    std::vector<juce::String> names;
    for (auto& [category, entries] : categories)
    {
        sortCategoryEntries (entries, category.equalsIgnoreCase ("Factory"));
        names.push_back (category);
    }

    // Names are sorted first; rotate then moves only "Factory" (any case) to the front. For
    // example, {"Bass","Factory","Pads"} becomes {"Factory","Bass","Pads"}.
    sortCategoryNames (names);
    const auto factory = std::find_if (names.begin(), names.end(),
                                       [] (const juce::String& name) { return name.equalsIgnoreCase ("Factory"); });
    if (factory != names.end())
        std::rotate (names.begin(), factory, factory + 1);

    auto uncategorised = groups.uncategorised;
    if (const auto found = categories.find ("Factory"); found != categories.end())
        removeEntriesNamedIn (uncategorised, found->second);
    sortUncategorisedEntries (uncategorised);

    std::vector<PresetBrowserRow> rows;
    rows.reserve (256);

    for (const auto& name : names)
        addCategory (rows, name, name.toUpperCase(), categories[name], currentRef);

    if (! uncategorised.empty())
        addCategory (rows, "User", "USER", uncategorised, currentRef);

    // The separator, save and delete rows always close the list, whether or not deletion is
    // allowed.
    rows.push_back ({ PresetBrowserRow::separator, {}, {}, false });
    rows.push_back ({ PresetBrowserRow::savePreset, {}, {}, false });
    rows.push_back ({ PresetBrowserRow::deletePreset, {}, {}, false });
    return rows;
}

int presetMenuHeight (const std::vector<PresetBrowserRow>& rows, const std::map<juce::String, bool>& expanded)
{
    int count = 0;
    // Starts true, so preset rows before the first header are counted.
    bool categoryExpanded = true;

    for (const auto& row : rows)
    {
        if (row.kind == PresetBrowserRow::header)
        {
            const auto found = expanded.find (row.getCategoryKey());
            categoryExpanded = found == expanded.end() || found->second;
        }

        // Headers, the separator and the save and delete rows always count. Preset rows count only
        // under an expanded header.
        if (row.kind != PresetBrowserRow::preset || categoryExpanded)
            ++count;
    }

    constexpr auto rowHeight = SarnDialog::PresetCalloutContent::rowHeight;
    // With the header's 28 pixels and ten rows, 12 counted rows give min(336, 280) + 8 = 288.
    return std::min (count * rowHeight, SarnDialog::PresetCalloutContent::maxVisibleRows * rowHeight) + 8;
}
