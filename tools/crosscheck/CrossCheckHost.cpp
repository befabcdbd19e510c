// A small host built for Linux and for Windows (run under Wine) that loads KESTA.vst3 as a DAW does
// and writes what it sees to files, so the two platforms' modules can be compared byte for byte.
// Each command prints what it did and returns 0 on success (3: the module has nothing to check yet).
#include "HostedModule.h"
#include "HostileChunks.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <cmath>
#include <iostream>

using namespace kesta::crosscheck;

namespace
{
constexpr int notYetCheckable = 3;

int fail (const juce::String& message)
{
    std::cerr << "kesta_crosscheck_host: " << message << std::endl;
    return 1;
}

juce::File argumentFile (const char* argument)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argument));
}

void settle (int milliseconds)
{
    // Lets the module's timers and the hosting's queued calls run, as between a host's actions.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

bool writeFile (const juce::File& file, const juce::MemoryBlock& bytes)
{
    return file.replaceWithData (bytes.getData(), bytes.getSize());
}

juce::MemoryBlock readFile (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes;
}

//==============================================================================
// Interleaved stereo 32-bit float files, little-endian on both platforms.
bool writeStereo (const juce::File& file, const juce::AudioBuffer<float>& buffer)
{
    juce::MemoryOutputStream out;
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        for (int channel = 0; channel < 2; ++channel)
            out.writeFloat (buffer.getSample (channel, i));
    return writeFile (file, out.getMemoryBlock());
}

bool readStereo (const juce::File& file, juce::AudioBuffer<float>& buffer)
{
    const auto bytes = readFile (file);
    if (bytes.getSize() == 0 || bytes.getSize() % 8 != 0)
        return false;
    const auto numSamples = (int) (bytes.getSize() / 8);
    buffer.setSize (2, numSamples);
    juce::MemoryInputStream in (bytes, false);
    for (int i = 0; i < numSamples; ++i)
        for (int channel = 0; channel < 2; ++channel)
            buffer.setSample (channel, i, in.readFloat());
    return true;
}

//==============================================================================
int describe (const juce::File& bundle)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, moduleFileForHosting (bundle).getFullPathName());
    auto plugin = loadModule (bundle);
    if (types.isEmpty() || plugin == nullptr)
        return 1;

    const auto& d = *types[0];
    std::cout << "name: " << d.name << "\nvendor: " << d.manufacturerName << "\nversion: " << d.version
              << "\ncategory: " << d.category << "\nformat: " << d.pluginFormatName
              << "\ninstrument: " << (int) d.isInstrument << "\nchannels: " << d.numInputChannels << " in, "
              << d.numOutputChannels << " out\nmidi: " << (int) plugin->acceptsMidi() << " in, "
              << (int) plugin->producesMidi() << " out\neditor: " << (int) plugin->hasEditor() << "\n";

    for (const auto& [name, in, out] : { std::tuple { "mono", juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono() },
                                         std::tuple { "stereo", juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo() },
                                         std::tuple { "mono to stereo", juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo() } })
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (in);
        layout.outputBuses.add (out);
        std::cout << "layout " << name << ": " << (int) plugin->checkBusesLayoutSupported (layout) << "\n";
    }

    prepareStereo (*plugin);
    std::cout << "latency: " << plugin->getLatencySamples() << "\ntail: "
              << juce::String (plugin->getTailLengthSeconds(), 6) << "\n";
    plugin->releaseResources();

    const auto& parameters = plugin->getParameters();
    std::cout << "parameters: " << parameters.size() << "\n";
    for (auto* parameter : parameters)
    {
        const auto groups = plugin->getParameterTree().getGroupsForParameter (parameter);
        std::cout << "  " << parameter->getParameterIndex() << " \"" << parameter->getName (64) << "\" group \""
                  << (groups.isEmpty() ? juce::String() : groups.getLast()->getName()) << "\" label \""
                  << parameter->getLabel() << "\" default " << juce::String (parameter->getDefaultValue(), 6)
                  << " value " << juce::String (parameter->getValue(), 6) << " steps " << parameter->getNumSteps()
                  << " automatable " << (int) parameter->isAutomatable() << " texts";
        for (auto normalised : { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f })
            std::cout << " \"" << parameter->getText (normalised, 64) << "\"";
        std::cout << "\n";
    }
    return 0;
}

//==============================================================================
// Shows the module's editor in a window until RELEASE_FILE appears. Once the editor has been on
// screen long enough to have painted, its screen bounds go to READY_FILE ("x y width height"), so
// that a screenshot or clicks of the editor's controls can follow.
int runEditorSession (juce::AudioPluginInstance& plugin, const juce::File& readyFile, const juce::File& releaseFile)
{
    if (! plugin.hasEditor())
    {
        std::cout << "the module has no editor yet" << std::endl;
        return notYetCheckable;
    }
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin.createEditorIfNeeded());
    if (editor == nullptr)
        return fail ("the module made no editor");

    juce::DocumentWindow window ("KESTA", juce::Colours::black, 0, true);
    window.setUsingNativeTitleBar (true);
    window.setContentNonOwned (editor.get(), true);
    window.setTopLeftPosition (64, 64);
    window.setVisible (true);

    const auto deadline = juce::Time::getMillisecondCounter() + 60000;
    juce::uint32 showingSince = 0;
    bool reported = false;
    while (juce::Time::getMillisecondCounter() < deadline && ! (reported && releaseFile.exists()))
    {
        settle (50);
        if (reported || ! editor->isShowing())
            continue;
        const auto now = juce::Time::getMillisecondCounter();
        if (showingSince == 0)
            showingSince = now;
        else if (now - showingSince > 1500)
        {
            const auto bounds = editor->getScreenBounds();
            readyFile.replaceWithText (juce::String (bounds.getX()) + " " + juce::String (bounds.getY()) + " "
                                       + juce::String (bounds.getWidth()) + " " + juce::String (bounds.getHeight()) + "\n");
            std::cout << "editor showing at " << bounds.toString() << std::endl;
            reported = true;
        }
    }

    window.clearContentComponent();
    editor.reset();
    settle (50);
    if (! reported)
        return fail ("the editor never showed");
    return releaseFile.exists() ? 0 : fail ("nobody released the editor within a minute");
}

int showEditor (const juce::File& bundle, const juce::File& readyFile, const juce::File& releaseFile)
{
    auto plugin = loadModule (bundle);
    if (plugin == nullptr)
        return 1;
    prepareStereo (*plugin);
    const auto result = runEditorSession (*plugin, readyFile, releaseFile);
    plugin->releaseResources();
    return result;
}

//==============================================================================
int writeTestSignal (const juce::File& output)
{
    // Two seconds: a rising sweep on the left and seeded noise on the right, both with loud bursts
    // that reach the limiter, then half a second of silence for the tails.
    const auto numSamples = (int) (2.5 * sampleRate);
    const auto soundSamples = (int) (2.0 * sampleRate);
    juce::AudioBuffer<float> signal (2, numSamples);
    signal.clear();
    juce::Random noise (0x4b455354);
    double phase = 0.0;
    for (int i = 0; i < soundSamples; ++i)
    {
        const auto t = i / sampleRate;
        const auto frequency = 40.0 * std::pow (300.0, t / 2.0);
        phase += juce::MathConstants<double>::twoPi * frequency / sampleRate;
        const auto burst = (i / 12000) % 4 == 3 ? 3.5 : 1.0;
        signal.setSample (0, i, (float) (0.25 * burst * std::sin (phase)));
        signal.setSample (1, i, (float) (0.2 * burst * (noise.nextDouble() * 2.0 - 1.0)));
    }
    return writeStereo (output, signal) ? 0 : fail ("cannot write " + output.getFullPathName());
}

// With an editor session, the editor is opened and closed before the audio runs: opening it sets the
// pre-drive, and what is clicked in it (the character mode) stays with the processor.
int render (const juce::File& bundle, const juce::File& input, const juce::File& output, const juce::String& source,
            const juce::File& editorReadyFile = {}, const juce::File& editorReleaseFile = {})
{
    juce::AudioBuffer<float> audio;
    if (! readStereo (input, audio))
        return fail ("cannot read the test signal " + input.getFullPathName());

    auto plugin = loadModule (bundle);
    if (plugin == nullptr)
        return 1;
    if (source.startsWith ("state:"))
        restoreModuleState (*plugin, readFile (argumentFile (source.fromFirstOccurrenceOf ("state:", false, false).toRawUTF8())));
    else if (! applySettings (*plugin, source))
        return fail ("unknown settings " + source);
    settle (100);

    prepareStereo (*plugin);
    if (editorReadyFile != juce::File())
        if (const auto result = runEditorSession (*plugin, editorReadyFile, editorReleaseFile); result != 0)
            return result;

    juce::MidiBuffer midi;
    for (int start = 0; start < audio.getNumSamples(); start += blockSize)
    {
        const auto length = std::min (blockSize, audio.getNumSamples() - start);
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, start, length);
        plugin->processBlock (block, midi);
    }
    plugin->releaseResources();

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            if (! std::isfinite (audio.getSample (channel, i)))
                return fail ("the output is not finite");
    return writeStereo (output, audio) ? 0 : fail ("cannot write " + output.getFullPathName());
}

int compareAudio (const juce::File& reference, const juce::File& other, double tolerance)
{
    juce::AudioBuffer<float> a, b;
    if (! readStereo (reference, a) || ! readStereo (other, b))
        return fail ("cannot read the two renders");
    if (a.getNumSamples() != b.getNumSamples())
        return fail ("the renders differ in length");

    double maxDifference = 0.0, peak = 0.0;
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < a.getNumSamples(); ++i)
        {
            const auto x = (double) a.getSample (channel, i), y = (double) b.getSample (channel, i);
            const auto difference = std::abs (x - y);
            maxDifference = std::isfinite (difference) ? std::max (maxDifference, difference) : HUGE_VAL;
            peak = std::max (peak, std::abs (x));
        }
    std::cout << "peak " << juce::String (peak, 6) << ", largest difference " << juce::String (maxDifference, 9)
              << " (" << juce::String (juce::Decibels::gainToDecibels (maxDifference, -300.0), 1) << " dBFS)" << std::endl;
    if (peak < 1.0e-3)
        return fail ("the reference render is silent");
    return maxDifference <= tolerance ? 0 : fail ("the difference is above " + juce::String (tolerance));
}

//==============================================================================
int saveState (const juce::File& bundle, const juce::String& settingsName, const juce::File& output)
{
    auto plugin = loadModule (bundle);
    if (plugin == nullptr)
        return 1;
    if (! applySettings (*plugin, settingsName))
        return fail ("unknown settings " + settingsName);
    prepareStereo (*plugin);
    settle (100);
    const auto state = readModuleState (*plugin);
    plugin->releaseResources();
    if (state.isEmpty())
        return fail ("the module saved no state");
    return writeFile (output, state) ? 0 : fail ("cannot write " + output.getFullPathName());
}

int resaveState (const juce::File& bundle, const juce::File& input, const juce::File& output)
{
    auto plugin = loadModule (bundle);
    if (plugin == nullptr)
        return 1;
    restoreModuleState (*plugin, readFile (input));
    settle (100);
    return writeFile (output, readModuleState (*plugin)) ? 0 : fail ("cannot write " + output.getFullPathName());
}

int refuseHostileChunks (const juce::File& bundle)
{
    auto plugin = loadModule (bundle);
    if (plugin == nullptr)
        return 1;
    applySettings (*plugin, "high");
    prepareStereo (*plugin);
    settle (100);

    auto valuesOf = [&plugin]
    {
        juce::String values;
        for (auto* parameter : plugin->getParameters())
            values << parameter->getName (64) << "=" << juce::String (parameter->getValue(), 6) << " ";
        return values;
    };
    // The reference is the state after one restore of the module's own (a fresh instance's state
    // gains its slot baselines on the first restore), and the hosting's parameter cache then holds
    // the values the module reports (it snaps some of them to their steps).
    restoreModuleState (*plugin, readModuleState (*plugin));
    settle (20);
    const auto before = readModuleState (*plugin);
    restoreModuleState (*plugin, before);
    settle (20);
    const auto valuesBefore = valuesOf();
    if (readModuleState (*plugin) != before)
        return fail ("a restored state does not re-save byte-identical");

    int failures = 0;
    for (const auto& chunk : makeHostileChunks (before))
    {
        restoreModuleState (*plugin, chunk.bytes);
        settle (20);
        const auto valuesAfter = valuesOf();
        const auto changed = readModuleState (*plugin) != before || valuesAfter != valuesBefore;
        std::cout << (changed ? "FAIL " : "ok   ") << chunk.name << std::endl;
        if (changed)
        {
            std::cout << "     before: " << valuesBefore << "\n     after:  " << valuesAfter << std::endl;
            ++failures;
            restoreModuleState (*plugin, before);
            settle (20);
        }
    }
    plugin->releaseResources();
    return failures == 0 ? 0 : fail (juce::String (failures) + " hostile chunks changed the state");
}

//==============================================================================
int printFileVersion (const juce::File& file)
{
    // The fixed version of a Windows file's version resource (empty elsewhere).
    std::cout << file.getVersion() << std::endl;
    return 0;
}

void printUsage()
{
    std::cerr << "usage: kesta_crosscheck_host <command> ...\n"
                 "  describe BUNDLE\n"
                 "  signal OUT\n"
                 "  render BUNDLE SIGNAL OUT (default|high|state:FILE) [READY_FILE RELEASE_FILE]\n"
                 "  compare REFERENCE OTHER TOLERANCE\n"
                 "  save-state BUNDLE (default|high) OUT\n"
                 "  resave-state BUNDLE IN OUT\n"
                 "  hostile BUNDLE\n"
                 "  show-editor BUNDLE READY_FILE RELEASE_FILE\n"
                 "  file-version FILE\n";
}
} // namespace

int main (int argc, char** argv)
{
    const juce::StringArray args (argv + 1, argc - 1);
    const auto command = args[0];
    auto arg = [argv] (int i) { return argumentFile (argv[i + 1]); };
    const juce::ScopedJuceInitialiser_GUI framework;

    if (command == "describe" && args.size() == 2)
        return describe (arg (1));
    if (command == "signal" && args.size() == 2)
        return writeTestSignal (arg (1));
    if (command == "render" && args.size() == 5)
        return render (arg (1), arg (2), arg (3), args[4]);
    if (command == "render" && args.size() == 7)
        return render (arg (1), arg (2), arg (3), args[4], arg (5), arg (6));
    if (command == "compare" && args.size() == 4)
        return compareAudio (arg (1), arg (2), args[3].getDoubleValue());
    if (command == "save-state" && args.size() == 4)
        return saveState (arg (1), args[2], arg (3));
    if (command == "resave-state" && args.size() == 4)
        return resaveState (arg (1), arg (2), arg (3));
    if (command == "hostile" && args.size() == 2)
        return refuseHostileChunks (arg (1));
    if (command == "show-editor" && args.size() == 4)
        return showEditor (arg (1), arg (2), arg (3));
    if (command == "file-version" && args.size() == 2)
        return printFileVersion (arg (1));

    printUsage();
    return 2;
}
