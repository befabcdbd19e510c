// Where file names ignore case: a preset saved as "my lead" over the user's "My Lead" (after the
// overwrite question) keeps the file "My Lead.sarn", and the live reference is the list's entry of that
// file, so the display, the menu's tick and "<" and ">" agree with the list.
#include "editor/EditorTestAccess.h"
#include "platform/Platform.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

TEST (PresetNamesIgnoringCase, ASaveOverAPresetNamedInOtherCaseLeavesItsListedEntryLive)
{
    const juce::ScopedJuceInitialiser_GUI framework;
    const kesta::test::TemporaryFolder appData;
    kesta::platform::setApplicationDataFolderOverride (appData.get());
    {
        KestaAudioProcessor processor;
        KestaAudioProcessorEditor editor (processor);
        juce::String reference, path;
        ASSERT_EQ (processor.getPresetLibrary().saveUserPreset ("My Lead", reference, path).code, 0);

        editor.saveUserPreset ("my lead");

        juce::StringArray entries;
        for (const auto& entry : KestaEditorTestAccess::presetList (editor))
            if (entry.id.equalsIgnoreCase ("User/My Lead"))
                entries.add (entry.id);
        ASSERT_EQ (entries.size(), 1) << entries.joinIntoString (", ");
        EXPECT_EQ (processor.getSlotPresetRef (processor.getLiveSlotIndex()), entries[0]);
        EXPECT_EQ (KestaEditorTestAccess::presetDisplay (editor).getButtonText(),
                   " " + entries[0].fromFirstOccurrenceOf ("/", false, false) + " ");
        EXPECT_EQ (KestaEditorTestAccess::dialogCount (editor), 0);
    }
    kesta::platform::setApplicationDataFolderOverride ({});
}
