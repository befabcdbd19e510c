// Bounded mutation fuzzing of the preset loader and the parameter-state checks: no crash, no
// exception, no allocation sized by the input, and a refused file changes nothing.
#include "presets/EmbeddedResources.h"
#include "presets/PresetLibrary.h"
#include "presets/SafeXml.h"
#include "processor/ParameterStateTree.h"
#include "support/Mutator.h"
#include "support/ParameterStateHost.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

KESTA_FUZZ_ALLOCATION_LIMIT

namespace
{
// Builds the seed inputs: each embedded resource whose file name ends in ".sarn", then the current
// parameter state written as XML, then a hand-written tree that has a lower-case param element
// next to its STATE child.
std::vector<std::string> presetCorpus (juce::AudioProcessorValueTreeState& state)
{
    std::vector<std::string> corpus;
    for (int i = 0; i < EmbeddedResources::resourceCount; ++i)
    {
        if (! juce::String (EmbeddedResources::fileNames[i]).endsWith (".sarn"))
            continue;
        int size = 0;
        auto* data = EmbeddedResources::getResource (EmbeddedResources::resourceNames[i], size);
        corpus.emplace_back (data, (size_t) size);
    }
    corpus.push_back (state.copyState().createXml()->toString().toStdString());
    corpus.push_back ("<KESTAParams><STATE><PARAM id=\"slam\" value=\"1\"/></STATE><param id=\"mix\" value=\"2\"/></KESTAParams>");
    return corpus;
}

// Reads each parameter's normalised value. The negated form also fails on NaN, because NaN fails
// both comparisons.
bool allValuesInRange (juce::AudioProcessorValueTreeState& state)
{
    for (auto* id : ParameterIds::all)
    {
        const auto value = state.getParameter (id)->getValue();
        if (! (value >= 0.0f && value <= 1.0f))
            return false;
    }
    return true;
}
} // namespace

TEST (PresetLoaderFuzz, MutatedFilesAreLoadedWholeOrNotAtAll)
{
    kesta::test::ParameterStateHost host;
    auto& state = host.apvts;
    kesta::test::TemporaryFolder appData;
    PresetLibrary library (state, "KESTA", appData.get());
    // Every iteration rewrites this one file under the library's User folder, so each load reads
    // exactly the bytes written just before it.
    const auto file = library.getPresetsRoot().getChildFile ("User/Fuzz.sarn");

    const auto corpus = presetCorpus (state);
    kesta::test::Mutator mutator (0x4b455354);
    kesta::test::FuzzBudget budget (3000, 4.0);
    int accepted = 0, iterations = 0;

    while (budget.next())
    {
        ++iterations;
        // The corpus entry to mutate is picked by the mutator's own generator, so the choice
        // follows the same seed as the mutation.
        const auto input = mutator.mutate (corpus[(size_t) mutator.nextInt ((int) corpus.size())], corpus);
        ASSERT_TRUE (file.replaceWithData (input.data(), input.size()));

        // The bypass alternates between 0 and 1, so each load has a different value to keep. A
        // load that wrote the bypass would be caught whichever way it went.
        kesta::test::setPlainValue (state, "bypassOn", (float) (iterations & 1));
        const auto before = kesta::test::snapshotParameters (state);
        bool loaded = false;
        try
        {
            loaded = library.loadPresetFile (file);
        }
        catch (...)
        {
            // FAIL returns from the test body, so the first throwing input ends the test and is
            // printed in full.
            FAIL() << "exception while loading: " << input;
        }

        if (loaded)
        {
            ++accepted;
            EXPECT_TRUE (allValuesInRange (state));
            // An accepted file still leaves the bypass as it was: a preset load must not carry the
            // global bypass.
            EXPECT_EQ (state.getParameter ("bypassOn")->getValue(), before.at ("bypassOn"));
        }
        else
        {
            // ASSERT stops the loop at the first refused input that changed a value and prints
            // that input, instead of repeating the failure for every later iteration.
            ASSERT_EQ (kesta::test::snapshotParameters (state), before) << input;
        }
    }

    // The corpus and the mutations must reach both outcomes, or the loop tests nothing.
    EXPECT_GT (accepted, 0);
    EXPECT_LT (accepted, iterations);
}

TEST (PresetLoaderFuzz, TheChecksRefuseOrReconcileEveryMutatedTree)
{
    kesta::test::ParameterStateHost host;
    auto& state = host.apvts;
    const auto corpus = presetCorpus (state);
    kesta::test::Mutator mutator (0x53524e44);
    kesta::test::FuzzBudget budget (6000, 3.0);

    while (budget.next())
    {
        const auto input = mutator.mutate (corpus[(size_t) mutator.nextInt ((int) corpus.size())], corpus);
        try
        {
            // An input may be refused at the parse or at validation. Only one that passes both
            // goes on to migration and reconciliation.
            const auto xml = SafeXml::parseUtf8 (input.data(), input.size());
            if (xml == nullptr || ! validatePresetXml (*xml, state, {}, { "Wrapper" }, {}))
                continue;

            auto tree = juce::ValueTree::fromXml (*xml);
            const auto original = tree.createCopy();
            // Migration runs before reconciliation, so the reconcile check sees already migrated
            // values.
            migrateFilterOffSentinels (tree);
            // Whatever the mutation added, dropped or duplicated, an accepted reconciliation must
            // leave exactly 11 PARAM children. bypassOn is passed as excluded, and 11 is also the
            // count a saved slot carries without bypassOn.
            if (reconcileStateWithLayout (tree, state, { "bypassOn" }))
            {
                int params = 0;
                for (const auto& child : tree)
                    params += child.hasType ("PARAM") ? 1 : 0;
                EXPECT_EQ (params, 11) << input;
            }
        }
        catch (...)
        {
            FAIL() << "exception: " << input;
        }
    }
}
