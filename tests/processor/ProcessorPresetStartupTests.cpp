// A new processor installs the factory presets into the user's folder and starts on "Factory/Default".
#include "platform/Platform.h"
#include "processor/KestaAudioProcessor.h"
#include "support/ApplicationDataOverride.h"
#include "support/ParameterStateHost.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

using kesta::test::ApplicationDataOverride;
using kesta::test::plainValue;

namespace
{
// Compares each parameter's plain value, not its normalised one, against what a fresh processor
// must hold; streaming the id into the failure message names the parameter that differs.
void expectDefaultPresetValues (juce::AudioProcessorValueTreeState& state)
{
    const std::pair<const char*, float> expected[] = {
        { "slam", 0.0f },  { "attitude", 0.0f },        { "sculpt", 0.0f },         { "mix", 100.0f },
        { "outputGain", 0.0f }, { "outLowCutFreq", 0.0f }, { "outHighCutFreq", 20001.0f }, { "clipMode", 1.0f },
        { "filterPosition", 1.0f }, { "wetPolarity", 0.0f }, { "msDelayForPhase", 0.0f }, { "bypassOn", 0.0f },
    };
    for (auto& [id, value] : expected)
        EXPECT_FLOAT_EQ (plainValue (state, id), value) << id;
}
} // namespace

TEST (ProcessorPresetStartup, InstallsIntoTheHomeFolderAndStartsOnTheDefaultPreset)
{
    const juce::File home (juce::String::fromUTF8 (std::getenv ("HOME")));
    // The guard makes the test meaningful only when the application data folder lies under the
    // real HOME, so the install checked below lands in the user's own folder rather than a
    // redirected one.
    ASSERT_TRUE (kesta::platform::getApplicationDataFolder().isAChildOf (home));

    KestaAudioProcessor processor;
    const auto root = processor.getPresetLibrary().getPresetsRoot();
    EXPECT_EQ (root, kesta::platform::getApplicationDataFolder().getChildFile ("sarnworks/KESTA/Presets"));
    EXPECT_TRUE (root.getChildFile ("Factory/Default.sarn").existsAsFile());
    // Counts .sarn files recursively through every subfolder, so the total of 60 covers the whole
    // installed set, not just Factory/Default.
    EXPECT_EQ (root.findChildFiles (juce::File::findFiles, true, "*.sarn").size(), 60);
    EXPECT_FALSE (factoryPresetInstallHadProblems());

    expectDefaultPresetValues (processor.apvts);
    // Both slots start on the same preset reference.
    EXPECT_EQ (processor.getSlotPresetRef (0), "Factory/Default");
    EXPECT_EQ (processor.getSlotPresetRef (1), "Factory/Default");
}

TEST (ProcessorPresetStartup, CompletesWhenTheDefaultPresetCannotBeInstalled)
{
    kesta::test::TemporaryFolder appData;
    const ApplicationDataOverride redirect (appData.get());
    const auto obstacle = appData / "sarnworks/KESTA/Presets/Factory/Default.sarn";
    // A folder created at the path where Default.sarn would go, with a file inside it, stands in
    // the way of writing that preset.
    ASSERT_TRUE (obstacle.getChildFile ("keep").create().wasOk());

    KestaAudioProcessor processor;
    // The failed install is reported through factoryPresetInstallHadProblems but does not stop
    // construction: the folder's contents survive, and the parameters and slot 0 still come out at
    // the defaults.
    EXPECT_TRUE (factoryPresetInstallHadProblems());
    EXPECT_TRUE (obstacle.getChildFile ("keep").existsAsFile());
    expectDefaultPresetValues (processor.apvts);
    EXPECT_EQ (processor.getSlotPresetRef (0), "Factory/Default");
}
