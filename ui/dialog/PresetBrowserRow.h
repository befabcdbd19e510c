// One row of the preset browser, as the owner prepares it.
#pragma once

#include <juce_core/juce_core.h>

struct PresetBrowserRow
{
    enum Kind
    {
        header = 0,
        preset = 1,
        separator = 2,
        savePreset = 3,
        deletePreset = 4
    };

    int kind = header;
    juce::String id;    // header: category key; preset: preset reference
    juce::String label; // header: category name as shown; preset: display name
    bool isCurrent = false;

    /** A header's key for its expanded state: the id, or the label when the id is empty. */
    juce::String getCategoryKey() const { return id.isNotEmpty() ? id : label; }
};
