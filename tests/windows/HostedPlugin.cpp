/*
 * Loads the built plug-in through its VST3 interface, sets its controls by the names a host sees,
 * and turns timed MIDI into audio. setPlainTone uses both parameter lookups to bring an instance
 * to a known state, and render then drives processBlock. The instance keeps its sound between
 * calls, so a test must prepare it first and let old notes die away.
 */
#include "HostedPlugin.h"

#include "JuceEnvironment.h"
#include "Vst3Loader.h"

#include <gtest/gtest.h>

namespace nvx::test
{

juce::File unixPathOnWine (const juce::String& unixPath) { return juce::File ("Z:" + unixPath); }

juce::File vst3Module() { return unixPathOnWine (NVX_VST3_MODULE_PATH); }

std::unique_ptr<juce::AudioPluginInstance> loadPlugin() { return loadVst3Plugin (vst3Module().getFullPathName()); }

std::vector<juce::AudioProcessorParameter*> soundParameters (juce::AudioPluginInstance& plugin)
{
    std::vector<juce::AudioProcessorParameter*> result;
    for (auto* p : plugin.getParameters())
        if (p->isAutomatable() && p != plugin.getBypassParameter() && p->getName (64) != "Program")
            result.push_back (p);
    return result;
}

juce::AudioProcessorParameter* parameterNamed (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (auto* p : plugin.getParameters())
        if (p->getName (64) == name)
            return p;
    ADD_FAILURE() << "no parameter named " << name;
    return nullptr;
}

void setPlainTone (juce::AudioPluginInstance& plugin)
{
    // Defaults go first, since the table below overrides some of them.
    for (auto* p : soundParameters (plugin))
        p->setValueNotifyingHost (p->getDefaultValue());
    // Each value is an end of its range, so no knowledge of the range's scaling is needed.
    const std::pair<const char*, float> ends[] = {
        { "Osc 1 Wave", 0.0f }, { "Osc 2 Level", 0.0f }, { "Analog Drift", 0.0f }, { "Cutoff", 1.0f },
        { "Filter Env Amount", 1.0f }, { "Resonance", 0.0f }, { "Filter Drive", 0.0f },
        { "Velocity > Volume", 0.0f }, { "Amp Attack", 0.0f }, { "Amp Release", 0.0f }, { "Amp Sustain", 1.0f },
        { "Key Track", 0.0f }, { "Vibrato Depth", 0.0f }, { "Mod Wheel Amount", 0.0f },
    };
    // A missing name records a test failure in parameterNamed and is skipped, so the remaining
    // values are still set.
    for (const auto& [name, value] : ends)
        if (auto* p = parameterNamed (plugin, name))
            p->setValueNotifyingHost (value);
}

juce::AudioBuffer<float> render (juce::AudioPluginInstance& plugin, int numSamples,
                                 const std::vector<std::pair<int, juce::MidiMessage>>& messages)
{
    constexpr int blockSize = 512;
    const int channels = plugin.getTotalNumOutputChannels();
    juce::AudioBuffer<float> out (channels, numSamples);
    juce::AudioBuffer<float> block (channels, blockSize);
    juce::MidiBuffer midi;
    for (int start = 0; start < numSamples; start += blockSize)
    {
        // The last block may be shorter: 30000 samples make 58 full blocks and one of 304.
        const int length = std::min (blockSize, numSamples - start);
        block.setSize (channels, length, false, false, true);
        block.clear();
        midi.clear();
        // Message times count from the start of this call, but the MIDI buffer needs offsets
        // within the block: sample 3000 falls in the block starting at 2560 and becomes offset
        // 440.
        for (const auto& [sample, message] : messages)
            if (sample >= start && sample < start + length)
                midi.addEvent (message, sample - start);
        plugin.processBlock (block, midi);
        for (int c = 0; c < channels; ++c)
            out.copyFrom (c, start, block, c, 0, length);
    }
    return out;
}

} // namespace nvx::test
