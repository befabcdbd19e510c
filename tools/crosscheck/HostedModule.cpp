// Loading the module through the framework's VST3 hosting, named settings and the module's state.
#include "HostedModule.h"

#include <iostream>

namespace kesta::crosscheck
{
int reportFailure (const juce::String& message)
{
    std::cerr << "kesta_crosscheck_host: " << message << std::endl;
    return 1;
}

void settle (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

juce::File moduleFileForHosting (const juce::File& bundle)
{
    const auto windowsModule = bundle.getChildFile ("Contents/x86_64-win").getChildFile (bundle.getFileName());
    return windowsModule.existsAsFile() ? windowsModule : bundle;
}

std::unique_ptr<juce::AudioPluginInstance> loadModule (const juce::File& bundle)
{
    const auto moduleFile = moduleFileForHosting (bundle);
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, moduleFile.getFullPathName());
    if (types.isEmpty())
    {
        std::cerr << "the module offers no plug-in: " << moduleFile.getFullPathName() << std::endl;
        return {};
    }

    juce::String error;
    auto plugin = format.createInstanceFromDescription (*types[0], sampleRate, blockSize, error);
    if (plugin == nullptr)
        std::cerr << "could not create the plug-in: " << error << std::endl;
    return plugin;
}

juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    // The product's own parameters come first, so its "Bypass" is found before the host's.
    for (auto* parameter : plugin.getParameters())
        if (parameter->getName (64) == name)
            return parameter;
    return nullptr;
}

bool applySettings (juce::AudioPluginInstance& plugin, const juce::String& settingsName)
{
    struct Setting
    {
        const char* parameter;
        float normalised;
    };
    // Every stage of the chain does something: all three characters at full, the aggressive
    // limiter, both output filters before the characters, a wet delay with flipped polarity and
    // some dry signal in the mix.
    static const Setting high[] = {
        { "SLAM", 1.0f },         { "ATTITUDE", 1.0f },       { "SCULPT", 1.0f },
        { "Limiter Mode", 1.0f }, { "Output", 0.6f },         { "HPF", 0.3f },
        { "LPF", 0.8f },          { "Filter Position", 0.0f }, { "Delay (ms)", 0.3f },
        { "Phase Flip", 1.0f },   { "Mix", 0.85f },
    };

    // Besides the two names, a list such as "SLAM=1,Mix=0.5" sets the named parameters.
    juce::StringPairArray values;
    if (settingsName == "high")
        for (const auto& setting : high)
            values.set (setting.parameter, juce::String (setting.normalised));
    else if (settingsName != "default")
        for (const auto& item : juce::StringArray::fromTokens (settingsName, ",", ""))
        {
            if (! item.containsChar ('='))
                return false;
            values.set (item.upToFirstOccurrenceOf ("=", false, false), item.fromFirstOccurrenceOf ("=", false, false));
        }

    for (const auto& name : values.getAllKeys())
    {
        auto* parameter = findParameter (plugin, name);
        if (parameter == nullptr)
        {
            std::cerr << "no parameter named " << name << std::endl;
            return false;
        }
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (values[name].getFloatValue());
        parameter->endChangeGesture();
    }
    return true;
}

juce::MemoryBlock readModuleState (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock hostBlob;
    plugin.getStateInformation (hostBlob);
    const auto blob = juce::AudioProcessor::getXmlFromBinary (hostBlob.getData(), (int) hostBlob.getSize());
    juce::MemoryBlock moduleState;
    if (blob != nullptr)
        if (auto* component = blob->getChildByName ("IComponent"))
            moduleState.fromBase64Encoding (component->getAllSubText());
    return moduleState;
}

void restoreModuleState (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& moduleState)
{
    // The hosting's own blob: the module's bytes as its component state, nothing for the controller.
    juce::XmlElement blob ("VST3PluginState");
    blob.createNewChildElement ("IComponent")->addTextElement (moduleState.toBase64Encoding());
    juce::MemoryBlock hostBlob;
    juce::AudioProcessor::copyXmlToBinary (blob, hostBlob);
    plugin.setStateInformation (hostBlob.getData(), (int) hostBlob.getSize());
}

void prepareStereo (juce::AudioPluginInstance& plugin)
{
    plugin.setPlayConfigDetails (2, 2, sampleRate, blockSize);
    plugin.prepareToPlay (sampleRate, blockSize);
}
} // namespace kesta::crosscheck
