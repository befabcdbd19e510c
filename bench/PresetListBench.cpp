// Cost of what the editor does on every opening of the preset menu and every "<" or ">": scan the
// presets folder into its list, and find the live reference's entry (by its text, or by the file a
// stored form of it loads). Folders of 1,000 to 8,000 user presets beside the 60 factory ones.
//
//   bench/PresetListBench
#include "editor/PresetList.h"

#include <benchmark/benchmark.h>

namespace
{
// A presets folder, made once per size and removed at exit.
class PresetFolder
{
public:
    explicit PresetFolder (int userPresets)
    {
        const char* categories[] = { "Factory", "Bass", "Drums & Percussion", "Guitars", "Keys & Synths", "Mix Bus", "Vocals" };
        for (int i = 0; i < 60; ++i)
            write (juce::String (categories[i % 7]) + "/Factory " + juce::String (i) + ".sarn");
        for (int i = 0; i < userPresets; ++i)
            write ("User/Sub " + juce::String (i % 10) + "/Preset " + juce::String (i) + ".sarn");
    }

    ~PresetFolder() { root.deleteRecursively(); }

    const juce::File& get() const { return root; }

private:
    void write (const juce::String& relativePath)
    {
        const auto file = root.getChildFile (relativePath);
        file.getParentDirectory().createDirectory();
        file.replaceWithText ("<KESTAParams/>");
    }

    juce::File root = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("kesta-presets", "");
};

const PresetFolder& folderOf (int userPresets)
{
    static std::map<int, std::unique_ptr<PresetFolder>> folders;
    auto& folder = folders[userPresets];
    if (folder == nullptr)
        folder = std::make_unique<PresetFolder> (userPresets);
    return *folder;
}

std::vector<PresetListEntry> scan (const juce::File& root)
{
    juce::StringArray references;
    collectPresetRefs (root, root, references);
    return makePresetList (references);
}

void rescanPresetFolder (benchmark::State& state)
{
    const auto& root = folderOf ((int) state.range (0)).get();
    for (auto _ : state)
        benchmark::DoNotOptimize (scan (root));
    state.SetComplexityN (state.range (0));
}

// A step from a reference the list holds as written, and from one a project stored in another form
// (found by its file, the slow way).
void stepFrom (benchmark::State& state, const char* form)
{
    const auto& root = folderOf ((int) state.range (0)).get();
    const auto list = scan (root);
    const auto reference = juce::String (form) + juce::String (state.range (0) - 1);
    for (auto _ : state)
        benchmark::DoNotOptimize (stepPresetRef (list, reference, 1, root));
    state.SetComplexityN (state.range (0));
}
} // namespace

BENCHMARK (rescanPresetFolder)->Arg (1000)->Arg (2000)->Arg (4000)->Arg (8000)->Unit (benchmark::kMillisecond)->Complexity (benchmark::oN);
BENCHMARK_CAPTURE (stepFrom, listedText, "User/Sub 9/Preset ")
    ->Arg (1000)->Arg (2000)->Arg (4000)->Arg (8000)->Unit (benchmark::kMillisecond)->Complexity (benchmark::oN);
BENCHMARK_CAPTURE (stepFrom, otherForm, "User\\Sub 9\\Preset ")
    ->Arg (1000)->Arg (2000)->Arg (4000)->Arg (8000)->Unit (benchmark::kMillisecond)->Complexity (benchmark::oN);

BENCHMARK_MAIN();
