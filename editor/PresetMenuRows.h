// The rows of the preset menu, built from the grouped preset list, and the menu's height.
#pragma once

#include "editor/PresetList.h"
#include "ui/dialog/PresetBrowserRow.h"

#include <map>
#include <vector>

// Categories with "Factory" first and the rest by name; root-level presets under a last "USER"
// header (those repeating a factory preset's name left out); then Save and Delete. A preset row is
// current when its id is currentRef exactly.
std::vector<PresetBrowserRow> buildPresetMenuRows (const PresetCategoryGroups& groups, const juce::String& currentRef);

// Rows shown at 28 pixels (a category missing from the map counts as expanded), at most ten, plus the
// panel's 8-pixel margin.
int presetMenuHeight (const std::vector<PresetBrowserRow>& rows, const std::map<juce::String, bool>& expanded);
