// A small host built for Linux and for Windows (run under Wine) that loads KESTA.vst3 as a DAW does
// and writes what it sees to files, so the two platforms' modules can be compared byte for byte.
// Each command prints what it did and returns 0 on success (3: the module has nothing to check yet).
#include "AudioFiles.h"
#include "EditorSession.h"
#include "HostedModule.h"
#include "HostileChunks.h"

#include <cmath>
#include <iostream>

using namespace kesta::crosscheck;

namespace
{
// A relative argument is resolved against the working directory, so the same command line works
// from whatever folder the scripts run in.
juce::File argumentFile (const juce::String& argument)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (argument);
}

// False when the file cannot be replaced; callers turn that into a reportFailure message naming
// the path.
bool writeFile (const juce::File& file, const juce::MemoryBlock& bytes)
{
    return file.replaceWithData (bytes.getData(), bytes.getSize());
}

// The result of loadFileAsData is not checked, so a file that cannot be read comes back as an
// empty block and is handed on without complaint.
juce::MemoryBlock readFile (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes;
}

//==============================================================================
int describe (const juce::File& bundle)
{
    // Both the scan's description and a live instance are needed: the description gives name,
    // vendor and channel counts, the instance answers the MIDI, editor, layout and parameter
    // questions. Either missing returns 1; loadModule has already printed why.
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, moduleFileForHosting (bundle).getFullPathName());
    auto plugin = loadModule (bundle);
    if (types.isEmpty() || plugin == nullptr)
        return 1;

    // Only the first description is printed, the same one loadModule instantiates.
    const auto& d = *types[0];
    std::cout << "name: " << d.name << "\nvendor: " << d.manufacturerName << "\nversion: " << d.version
              << "\ncategory: " << d.category << "\nformat: " << d.pluginFormatName
              << "\ninstrument: " << (int) d.isInstrument << "\nchannels: " << d.numInputChannels << " in, "
              << d.numOutputChannels << " out\nmidi: " << (int) plugin->acceptsMidi() << " in, "
              << (int) plugin->producesMidi() << " out\neditor: " << (int) plugin->hasEditor() << "\n";

    // Each layout prints 1 or 0; the third checks that a mono input may feed a stereo output.
    for (const auto& [name, in, out] : { std::tuple { "mono", juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono() },
                                         std::tuple { "stereo", juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo() },
                                         std::tuple { "mono to stereo", juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo() } })
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (in);
        layout.outputBuses.add (out);
        std::cout << "layout " << name << ": " << (int) plugin->checkBusesLayoutSupported (layout) << "\n";
    }

    // Latency and tail are read only after prepareStereo, because a module may settle them while
    // preparing; the instance is released again before the parameter listing.
    prepareStereo (*plugin);
    std::cout << "latency: " << plugin->getLatencySamples() << "\ntail: "
              << juce::String (plugin->getTailLengthSeconds(), 6) << "\n";
    plugin->releaseResources();

    const auto& parameters = plugin->getParameters();
    std::cout << "parameters: " << parameters.size() << "\n";
    for (auto* parameter : parameters)
    {
        // The name printed is the last group in the list getGroupsForParameter returns, or empty
        // for a parameter outside any group.
        const auto groups = plugin->getParameterTree().getGroupsForParameter (parameter);
        std::cout << "  " << parameter->getParameterIndex() << " \"" << parameter->getName (64) << "\" group \""
                  << (groups.isEmpty() ? juce::String() : groups.getLast()->getName()) << "\" label \""
                  << parameter->getLabel() << "\" default " << juce::String (parameter->getDefaultValue(), 6)
                  << " value " << juce::String (parameter->getValue(), 6) << " steps " << parameter->getNumSteps()
                  << " automatable " << (int) parameter->isAutomatable() << " texts";
        // Texts at five evenly spaced normalised values show how each value maps to display text;
        // a stepped parameter repeats texts where two points fall on one step.
        for (auto normalised : { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f })
            std::cout << " \"" << parameter->getText (normalised, 64) << "\"";
        std::cout << "\n";
    }
    return 0;
}

// The two editor files default to empty, and only the seven-argument form of the command passes
// them.
int render (const juce::File& bundle, const juce::File& input, const juce::File& output, const juce::String& source,
            const juce::File& editorReadyFile = {}, const juce::File& editorReleaseFile = {})
{
    juce::AudioBuffer<float> audio;
    if (! readStereo (input, audio))
        return reportFailure ("cannot read the test signal " + input.getFullPathName());

    auto plugin = loadModule (bundle);
    if (plugin == nullptr)
        return 1;
    // "state:saved.bin" restores the bytes of saved.bin, relative to the working directory;
    // anything else is treated as a settings name. The restore itself reports nothing, so an
    // unreadable file restores empty bytes.
    if (source.startsWith ("state:"))
        restoreModuleState (*plugin, readFile (argumentFile (source.fromFirstOccurrenceOf ("state:", false, false))));
    else if (! applySettings (*plugin, source))
        return reportFailure ("unknown settings " + source);
    // Lets the parameter changes and restore queued through the hosting reach the module before it
    // is prepared.
    settle (100);

    prepareStereo (*plugin);
    // The session runs after prepare and before any audio, so whatever it leaves in the processor
    // is heard in the render.
    if (editorReadyFile != juce::File())
        if (const auto result = runEditorSession (*plugin, editorReadyFile, editorReleaseFile); result != 0)
            return result;

    juce::MidiBuffer midi;
    // The last block is shorter: 2.5 s at 48000 Hz is 120000 samples, 234 blocks of 512 (119808)
    // and one of 192.
    for (int start = 0; start < audio.getNumSamples(); start += blockSize)
    {
        const auto length = std::min (blockSize, audio.getNumSamples() - start);
        // The block refers into the audio buffer's own memory, so processing happens in place and
        // the buffer holds the output afterwards.
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, start, length);
        plugin->processBlock (block, midi);
    }
    plugin->releaseResources();

    // Any NaN or infinity fails the render before a file is written.
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            if (! std::isfinite (audio.getSample (channel, i)))
                return reportFailure ("the output is not finite");
    return writeStereo (output, audio) ? 0 : reportFailure ("cannot write " + output.getFullPathName());
}

//==============================================================================
int saveState (const juce::File& bundle, const juce::String& settingsName, const juce::File& output)
{
    auto plugin = loadModule (bundle);
    if (plugin == nullptr)
        return 1;
    // Settings are applied first, then the instance is prepared and settled, so the saved state
    // reflects the applied settings.
    if (! applySettings (*plugin, settingsName))
        return reportFailure ("unknown settings " + settingsName);
    prepareStereo (*plugin);
    settle (100);
    const auto state = readModuleState (*plugin);
    plugin->releaseResources();
    if (state.isEmpty())
        return reportFailure ("the module saved no state");
    return writeFile (output, state) ? 0 : reportFailure ("cannot write " + output.getFullPathName());
}

// No settings and no prepare: the bytes go in and come straight back out, and an empty re-save is
// still written.
int resaveState (const juce::File& bundle, const juce::File& input, const juce::File& output)
{
    auto plugin = loadModule (bundle);
    if (plugin == nullptr)
        return 1;
    restoreModuleState (*plugin, readFile (input));
    settle (100);
    return writeFile (output, readModuleState (*plugin)) ? 0 : reportFailure ("cannot write " + output.getFullPathName());
}

// Where two saved states part, as XML text, looking inside the slots' binary XML as well.
juce::String firstDifference (const juce::MemoryBlock& a, const juce::MemoryBlock& b)
{
    // Turns a saved state into single-line XML text; every STATE_ child whose text decodes from
    // base64 into binary XML has that text replaced by the decoded tree, so a difference inside a
    // slot shows as readable XML.
    auto asText = [] (const juce::MemoryBlock& bytes)
    {
        auto xml = juce::AudioProcessor::getXmlFromBinary (bytes.getData(), (int) bytes.getSize());
        if (xml == nullptr)
            return juce::String ("(not binary XML)");
        for (auto* slot : xml->getChildIterator())
        {
            juce::MemoryBlock slotBytes;
            if (slot->getTagName().startsWith ("STATE_") && slotBytes.fromBase64Encoding (slot->getAllSubText()))
                if (auto tree = juce::AudioProcessor::getXmlFromBinary (slotBytes.getData(), (int) slotBytes.getSize()))
                {
                    slot->deleteAllTextElements();
                    slot->addChildElement (tree.release());
                }
        }
        return xml->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    };
    const auto x = asText (a), y = asText (b);
    // i ends at the length of the common prefix.
    int i = 0;
    while (i < x.length() && i < y.length() && x[i] == y[i])
        ++i;
    // Shows 60 characters either side of the first differing character; substring clamps the
    // range, so a difference near the start or end still prints.
    return "...\"" + x.substring (i - 60, i + 60) + "\" became ...\"" + y.substring (i - 60, i + 60) + "\"";
}

int refuseHostileChunks (const juce::File& bundle)
{
    auto plugin = loadModule (bundle);
    if (plugin == nullptr)
        return 1;
    // The "high" result is not checked here; the settings only need to move the state away from
    // the defaults.
    applySettings (*plugin, "high");
    prepareStereo (*plugin);
    settle (100);

    // Every parameter's name and value to six decimals, compared as one string.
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
    // Without a byte-identical re-save, every later comparison against before would fail for
    // reasons unrelated to the hostile chunks.
    if (readModuleState (*plugin) != before)
        return reportFailure ("a restored state does not re-save byte-identical");

    int failures = 0;
    // Each hostile chunk is made from the reference state and tested against the same reference.
    for (const auto& chunk : makeHostileChunks (before))
    {
        restoreModuleState (*plugin, chunk.bytes);
        settle (20);
        const auto valuesAfter = valuesOf();
        const auto after = readModuleState (*plugin);
        // Parameter values must stay the same for every chunk; the saved bytes must also stay the
        // same for a chunk marked as refused.
        const auto changed = (chunk.refused && after != before) || valuesAfter != valuesBefore;
        std::cout << (changed ? "FAIL " : "ok   ") << chunk.name << std::endl;
        if (changed)
        {
            if (valuesAfter != valuesBefore)
                std::cout << "     before: " << valuesBefore << "\n     after:  " << valuesAfter << std::endl;
            if (after != before)
                std::cout << "     saved state: " << firstDifference (before, after) << std::endl;
            ++failures;
        }
        // The reference is restored whenever the saved bytes moved, so each chunk starts from the
        // same state whether or not its own check failed.
        if (after != before)
        {
            restoreModuleState (*plugin, before);
            settle (20);
        }
    }
    plugin->releaseResources();
    return failures == 0 ? 0 : reportFailure (juce::String (failures) + " hostile chunks changed the state");
}

//==============================================================================
int printFileVersion (const juce::File& file)
{
    // The fixed version of a Windows file's version resource (empty elsewhere).
    std::cout << file.getVersion() << std::endl;
    return 0;
}

// Lists every command with its argument count; main prints this for an unknown command or a wrong
// count.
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
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));
    // With no arguments args[0] is an empty string, which matches no command and falls through to
    // the usage text.
    const auto command = args[0];
    auto arg = [&args] (int i) { return argumentFile (args[i]); };
    // The GUI initialiser provides the message manager that settle and the editor window need; it
    // lives until main returns.
    const juce::ScopedJuceInitialiser_GUI framework;

    if (command == "describe" && args.size() == 2)
        return describe (arg (1));
    if (command == "signal" && args.size() == 2)
        return writeTestSignal (arg (1));
    // Render takes either four arguments, or six with the editor's ready and release files.
    if (command == "render" && args.size() == 5)
        return render (arg (1), arg (2), arg (3), args[4]);
    if (command == "render" && args.size() == 7)
        return render (arg (1), arg (2), arg (3), args[4], arg (5), arg (6));
    // A tolerance that is not a number parses as 0, so any difference at all fails.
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

    // Status 2 marks a usage error, apart from 1 for a failed check.
    printUsage();
    return 2;
}
