/*
 * Loads the built bundle through JUCE's VST3 host and checks that what the processor reports and
 * plays survives the trip through the plug-in format. Description, buses and programs come first,
 * then every table parameter is looked up by its hosted id. Those ids then carry a plain tone from
 * a local reference processor into the plug-in, which renders one held note whose level and pitch
 * are measured.
 */
#include "ProcessorHarness.h"
#include "Vst3Loader.h"

#include "FactoryTable.h"
#include "ParamTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace nvx::test
{

namespace
{

// JUCE's VST3 wrapper names each parameter by the hash of its id, top bit cleared.
juce::String vst3IdOf (const char* id)
{
    // hashCode is signed, so the cast to unsigned comes before the mask, and the text is always a
    // non-negative decimal number: a hash of -1 becomes 2147483647.
    return juce::String ((juce::uint32) juce::String (id).hashCode() & 0x7fffffffu);
}

} // namespace

TEST (HostedPlugin, LoadsAndPlaysInJucesOwnVst3Host)
{
    ASSERT_TRUE (juce::File (NVX_VST3_BUNDLE_PATH).isDirectory()) << NVX_VST3_BUNDLE_PATH;

    juce::PluginDescription description;
    auto plugin = loadVst3Plugin (NVX_VST3_BUNDLE_PATH, &description);
    ASSERT_NE (plugin, nullptr);

    EXPECT_EQ (description.name, "NUVARO X");
    EXPECT_EQ (description.manufacturerName, "Quorel");
    EXPECT_EQ (description.version, "1.0.0");
    EXPECT_TRUE (description.isInstrument);
    EXPECT_TRUE (description.category.contains ("Instrument"));
    EXPECT_TRUE (description.category.contains ("Synth"));
    EXPECT_EQ (plugin->getName(), "NUVARO X");
    EXPECT_TRUE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
    // VST3 passes the tail as a count of samples, so the seconds are worked back from it and
    // compared with a tolerance.
    EXPECT_NEAR (plugin->getTailLengthSeconds(), 4.0, 1e-9);

    EXPECT_EQ (plugin->getBusCount (true), 0);
    ASSERT_EQ (plugin->getBusCount (false), 1);
    EXPECT_EQ (plugin->getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (plugin->getTotalNumOutputChannels(), 2);
    EXPECT_EQ (plugin->getTotalNumInputChannels(), 0);

    const auto& sounds = getFactorySounds();
    ASSERT_EQ (plugin->getNumPrograms(), 684);
    EXPECT_EQ (plugin->getProgramName (0), juce::String (sounds[0].name));
    EXPECT_EQ (plugin->getProgramName (683), juce::String (sounds[683].name));

    // Keyed by id, since the host's list can hold parameters beyond the table, such as the
    // program, and its indices need not match.
    std::map<juce::String, juce::AudioProcessorParameter*> byId;
    for (auto* parameter : plugin->getParameters())
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameter))
            byId[hosted->getParameterID()] = parameter;
    const auto& specs = qor::getParamSpecs();
    ASSERT_EQ (specs.size(), 139u);
    for (const auto& spec : specs)
    {
        SCOPED_TRACE (spec.id);
        const auto found = byId.find (vst3IdOf (spec.id));
        // Also guards the later loop, where operator[] would insert a null pointer for an unknown
        // id.
        ASSERT_NE (found, byId.end());
        EXPECT_EQ (found->second->getName (100), juce::String (spec.name));
    }

    // A plain triangle, set through the host's parameters with the normalised values the
    // processor's own ranges give for it.
    NuvaroProcessor reference;
    applyPlainTone (reference);
    for (const auto& spec : specs)
        byId[vst3IdOf (spec.id)]->setValueNotifyingHost (reference.parameters.getParameter (spec.id)->getValue());

    plugin->setPlayConfigDetails (0, 2, 48000.0, 512);
    plugin->prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;
    // VST3 delivers parameter changes with a process call, so four blocks without notes, 2048
    // samples, bring the new tone in before the note starts.
    for (int b = 0; b < 4; ++b)
        plugin->processBlock (block, midi);

    std::vector<float> left;
    bool finite = true;
    for (int b = 0; b < 40; ++b)
    {
        // Emptied for each block so the note-on goes out in block 0 alone; no note-off follows,
        // and the note is held to the end.
        midi.clear();
        if (b == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 57, (juce::uint8) 110), 0);
        plugin->processBlock (block, midi);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 512; ++i)
                finite = finite && std::isfinite (block.getSample (c, i));
        left.insert (left.end(), block.getReadPointer (0), block.getReadPointer (0) + 512);
    }
    plugin->releaseResources();

    EXPECT_TRUE (finite);
    // Leaves out the first 4096 of 20480 samples, about 85 ms, to keep the onset out of the
    // measurements.
    const std::vector<float> settled (left.begin() + 4096, left.end());
    EXPECT_GT (rms (settled), 0.01);
    // Note 57 is 220 Hz in standard tuning, so 5 cents allows about 0.64 Hz either way.
    EXPECT_NEAR (centsBetween (estimateFrequency (settled, 48000.0), noteHz (57)), 0.0, 5.0);
}

} // namespace nvx::test
