// The host state chunk through a real host path: the built module loaded through the framework's
// VST3 hosting, both slots set up through a prepared chunk (a host cannot switch slots), a live
// parameter changed through the host, saved, restored into a second instance and saved again.
#include "host/HostedModule.h"

using namespace kesta::test;

namespace
{
// The host's state is "VST3PluginState" with the plug-in component's own state as base-64 text;
// that state is our chunk (binary XML) followed by the plug-in client's private trailer.
struct ComponentState
{
    std::unique_ptr<juce::XmlElement> hostXml;
    std::unique_ptr<juce::XmlElement> chunk; // "KESTAState"
    juce::MemoryBlock trailer;
};

ComponentState splitHostState (const juce::MemoryBlock& hostState)
{
    ComponentState result;
    result.hostXml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    if (result.hostXml == nullptr || result.hostXml->getChildByName ("IComponent") == nullptr)
        return result;

    juce::MemoryBlock component;
    component.fromBase64Encoding (result.hostXml->getChildByName ("IComponent")->getAllSubText());
    if (component.getSize() < 8)
        return result;
    result.chunk = juce::AudioProcessor::getXmlFromBinary (component.getData(), (int) component.getSize());
    const auto chunkSize = 8 + (size_t) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (component.getData(), 4)) + 1;
    result.trailer.append (juce::addBytesToPointer (component.getData(), (int) chunkSize), component.getSize() - chunkSize);
    return result;
}

juce::MemoryBlock joinHostState (const ComponentState& parts)
{
    juce::MemoryBlock component;
    juce::AudioProcessor::copyXmlToBinary (*parts.chunk, component);
    component.append (parts.trailer.getData(), parts.trailer.getSize());

    auto* element = parts.hostXml->getChildByName ("IComponent");
    element->deleteAllChildElements();
    element->addTextElement (component.toBase64Encoding());

    juce::MemoryBlock hostState;
    juce::AudioProcessor::copyXmlToBinary (*parts.hostXml, hostState);
    return hostState;
}

juce::String encodedSlot (const juce::String& treeXml)
{
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (treeXml), blob);
    return blob.toBase64Encoding();
}

void setText (juce::XmlElement& root, const char* tag, const juce::String& text)
{
    auto* element = root.getChildByName (tag);
    element->deleteAllChildElements();
    element->addTextElement (text);
}

juce::String valueText (juce::AudioPluginInstance& plugin, const char* name)
{
    auto* parameter = findParameter (plugin, name);
    return parameter == nullptr ? juce::String ("<missing>") : parameter->getCurrentValueAsText();
}

void runOneBlock (juce::AudioPluginInstance& plugin)
{
    juce::AudioBuffer<float> buffer (2, 512);
    buffer.clear();
    juce::MidiBuffer midi;
    plugin.processBlock (buffer, midi);
}
} // namespace

TEST (HostState, SurvivesSaveAndRestoreBetweenInstancesByteForByte)
{
    auto first = loadBuiltModule();
    ASSERT_NE (first, nullptr);

    juce::MemoryBlock initial;
    first->getStateInformation (initial);
    auto parts = splitHostState (initial);
    ASSERT_NE (parts.chunk, nullptr);
    ASSERT_EQ (parts.chunk->getTagName(), "KESTAState");

    // Slot A: a stored baseline and modified; slot B live, its baseline taken from its own values.
    setText (*parts.chunk, "STATE_A", encodedSlot ("<KESTAParams filterOffSentinelsVersion=\"1\">"
                                                   "<PARAM id=\"slam\" value=\"20\"/><PARAM id=\"mix\" value=\"80\"/>"
                                                   "<PARAM id=\"outLowCutFreq\" value=\"120\"/></KESTAParams>"));
    setText (*parts.chunk, "STATE_B", encodedSlot ("<KESTAParams filterOffSentinelsVersion=\"1\">"
                                                   "<PARAM id=\"slam\" value=\"60\"/><PARAM id=\"attitude\" value=\"30\"/>"
                                                   "<PARAM id=\"outHighCutFreq\" value=\"9000\"/><PARAM id=\"clipMode\" value=\"2\"/>"
                                                   "<PARAM id=\"wetPolarity\" value=\"1\"/></KESTAParams>"));
    parts.chunk->setAttribute ("isStateA", "0");
    parts.chunk->setAttribute ("uiShortcutsEnabled", "0");
    auto* ui = parts.chunk->getChildByName ("UI");
    ASSERT_NE (ui, nullptr);
    ui->setAttribute ("presetAPath", "Bass/Pick Attack");
    ui->setAttribute ("presetA", "Bass/Pick Attack");
    ui->setAttribute ("presetBPath", "User/Night Drive");
    ui->setAttribute ("presetB", "User/Night Drive");
    ui->setAttribute ("hasBaselineA", "1");
    ui->setAttribute ("dirtyA", "1");
    ui->setAttribute ("baselineA01", "0.500000000,0.125000000,0.250000000,0.375000000,0.500000000,1.000000000,"
                                     "0.000000000,1.000000000,1.000000000,0.000000000,0.000000000");
    ui->setAttribute ("hasBaselineB", "0");
    ui->setAttribute ("dirtyB", "0");

    const auto prepared = joinHostState (parts);
    first->setStateInformation (prepared.getData(), (int) prepared.getSize());
    EXPECT_EQ (valueText (*first, "SLAM"), "60.00%");
    EXPECT_EQ (valueText (*first, "ATTITUDE"), "30.00%");
    EXPECT_EQ (valueText (*first, "LPF"), "9000 Hz");
    EXPECT_EQ (valueText (*first, "Limiter Mode"), "AGGRO");
    EXPECT_EQ (valueText (*first, "Phase Flip"), "On");

    // A change of the live slot through the host, delivered with the next block.
    first->setPlayConfigDetails (2, 2, 48000.0, 512);
    first->prepareToPlay (48000.0, 512);
    auto* attitude = findParameter (*first, "ATTITUDE");
    ASSERT_NE (attitude, nullptr);
    attitude->beginChangeGesture();
    attitude->setValueNotifyingHost (0.55f);
    attitude->endChangeGesture();
    runOneBlock (*first);
    first->releaseResources();

    juce::MemoryBlock saved;
    first->getStateInformation (saved);
    const auto savedParts = splitHostState (saved);
    ASSERT_NE (savedParts.chunk, nullptr);
    const auto* savedUi = savedParts.chunk->getChildByName ("UI");
    ASSERT_NE (savedUi, nullptr);
    EXPECT_EQ (savedParts.chunk->getStringAttribute ("isStateA"), "0");
    EXPECT_EQ (savedParts.chunk->getStringAttribute ("uiShortcutsEnabled"), "0");
    EXPECT_EQ (savedUi->getStringAttribute ("presetAPath"), "Bass/Pick Attack");
    EXPECT_EQ (savedUi->getStringAttribute ("presetBPath"), "User/Night Drive");
    EXPECT_EQ (savedUi->getStringAttribute ("dirtyA"), "1");
    EXPECT_EQ (savedUi->getStringAttribute ("dirtyB"), "1"); // the host's change modified the live slot
    EXPECT_EQ (savedUi->getStringAttribute ("hasBaselineB"), "1");
    EXPECT_EQ (savedUi->getStringAttribute ("baselineA01"), ui->getStringAttribute ("baselineA01"));

    auto second = loadBuiltModule();
    ASSERT_NE (second, nullptr);
    second->setStateInformation (saved.getData(), (int) saved.getSize());

    const auto& firstParameters = first->getParameters();
    const auto& secondParameters = second->getParameters();
    ASSERT_EQ (firstParameters.size(), secondParameters.size());
    for (int i = 0; i < firstParameters.size(); ++i)
    {
        SCOPED_TRACE (firstParameters[i]->getName (64));
        EXPECT_EQ (secondParameters[i]->getValue(), firstParameters[i]->getValue());
    }
    EXPECT_EQ (valueText (*second, "ATTITUDE"), "55.00%");

    juce::MemoryBlock savedAgain;
    second->getStateInformation (savedAgain);
    const auto againParts = splitHostState (savedAgain);
    ASSERT_NE (againParts.chunk, nullptr);
    EXPECT_TRUE (againParts.chunk->isEquivalentTo (savedParts.chunk.get(), false))
        << againParts.chunk->toString() << "\n---\n" << savedParts.chunk->toString();
    EXPECT_EQ (savedAgain, saved);
}

TEST (HostState, AChunkThatIsNotOursChangesNothing)
{
    auto plugin = loadBuiltModule();
    ASSERT_NE (plugin, nullptr);
    auto* slam = findParameter (*plugin, "SLAM");
    ASSERT_NE (slam, nullptr);
    slam->setValueNotifyingHost (0.25f);

    juce::MemoryBlock before;
    plugin->getStateInformation (before);

    auto parts = splitHostState (before);
    ASSERT_NE (parts.chunk, nullptr);
    setText (*parts.chunk, "STATE_A", "-1.AAAA");
    setText (*parts.chunk, "STATE_B", "2000000000.A");
    const auto bothBad = joinHostState (parts);
    plugin->setStateInformation (bothBad.getData(), (int) bothBad.getSize());

    parts.chunk->setTagName ("SomethingElse");
    const auto wrongRoot = joinHostState (parts);
    plugin->setStateInformation (wrongRoot.getData(), (int) wrongRoot.getSize());

    juce::MemoryBlock after;
    plugin->getStateInformation (after);
    EXPECT_EQ (after, before);
    EXPECT_EQ (valueText (*plugin, "SLAM"), "25.00%");
}

namespace
{
// Everything a saved chunk holds as text: its attributes and both slots' decoded states (the slots'
// base-64 text itself is left out, where any letters may occur).
juce::String chunkAndSlotTexts (const juce::MemoryBlock& hostState)
{
    const auto parts = splitHostState (hostState);
    if (parts.chunk == nullptr)
        return "<no chunk>";

    juce::XmlElement outline (*parts.chunk);
    juce::String slotTexts;
    for (auto* tag : { "STATE_A", "STATE_B" })
    {
        auto* element = outline.getChildByName (tag);
        if (element == nullptr)
            continue;
        juce::MemoryBlock slot;
        slot.fromBase64Encoding (element->getAllSubText());
        if (auto slotXml = juce::AudioProcessor::getXmlFromBinary (slot.getData(), (int) slot.getSize()))
            slotTexts << "\n" << tag << ": " << slotXml->toString();
        element->deleteAllChildElements();
    }
    return outline.toString() + slotTexts;
}

// The parameter's name, as the host lists it.
class NonFiniteHostValue : public ::testing::TestWithParam<const char*>
{
};

// A host's setValue reaches the plug-in both through the controller and with the next block's
// parameter changes; the parameter must keep its value on both routes, or the saved project holds a
// value that no restore accepts. (The controller clamps an infinity to 0..1 before any parameter
// sees it, so only NaN stays non-finite on both routes.)
TEST_P (NonFiniteHostValue, NaNLeavesTheParameterAsItWasAndTheProjectRestorable)
{
    auto first = loadBuiltModule();
    ASSERT_NE (first, nullptr);

    // Each value differs from what a parameter would fall to when it took NaN.
    const std::map<juce::String, float> settings { { "SLAM", 0.8f },         { "ATTITUDE", 0.3f },       { "Mix", 0.4f },
                                                   { "SCULPT", 0.25f },      { "Phase Flip", 1.0f },     { "Limiter Mode", 1.0f },
                                                   { "Filter Position", 1.0f }, { "Bypass", 1.0f } };
    for (const auto& [name, value] : settings)
    {
        auto* parameter = findParameter (*first, name);
        ASSERT_NE (parameter, nullptr) << name;
        parameter->setValueNotifyingHost (value);
    }
    juce::StringArray expectedTexts;
    for (auto* parameter : first->getParameters())
        expectedTexts.add (parameter->getCurrentValueAsText());

    first->setPlayConfigDetails (2, 2, 48000.0, 512);
    first->prepareToPlay (48000.0, 512);
    runOneBlock (*first);
    auto* target = findParameter (*first, GetParam());
    ASSERT_NE (target, nullptr);
    target->setValue (std::numeric_limits<float>::quiet_NaN());
    for (int block = 0; block < 4; ++block)
        runOneBlock (*first);
    first->releaseResources();

    juce::MemoryBlock saved;
    first->getStateInformation (saved);
    const auto savedText = chunkAndSlotTexts (saved);
    EXPECT_FALSE (savedText.containsIgnoreCase ("nan")) << savedText;

    auto second = loadBuiltModule();
    ASSERT_NE (second, nullptr);
    second->setStateInformation (saved.getData(), (int) saved.getSize());
    const auto& restored = second->getParameters();
    ASSERT_EQ (restored.size(), expectedTexts.size());
    for (int i = 0; i < restored.size(); ++i)
        EXPECT_EQ (restored[i]->getCurrentValueAsText(), expectedTexts[i]) << restored[i]->getName (64);
}

INSTANTIATE_TEST_SUITE_P (HostState, NonFiniteHostValue,
                          ::testing::Values ("SCULPT", "Phase Flip", "Limiter Mode", "Filter Position", "Bypass"),
                          [] (const auto& testInfo) { return juce::String (testInfo.param).removeCharacters (" ").toStdString(); });
} // namespace
