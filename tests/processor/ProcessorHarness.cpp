/*
 * Builds a processor the way a host does, drives it block by block with timed MIDI and reads back
 * its audio, voices and parameters. A test usually calls makePreparedProcessor first, then render,
 * whose output samplesOf cuts into plain vectors for measuring. State stays in the processor
 * between calls, so successive renders continue the same performance.
 */
#include "ProcessorHarness.h"

#include "SynthEngine.h"

#include "JuceEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nvx::test
{

// The empty sound tree goes in first and the settings on top, so they have the last word. Values
// are in plain units, not normalised: 20000 for the cutoff is the top of its range.
void applyPlainTone (NuvaroProcessor& processor)
{
    processor.applySoundTree (juce::ValueTree ("SOUND"));
    const std::pair<const char*, float> settings[] = {
        { "o1shape", 0.0f }, { "o2lvl", 0.0f }, { "drift", 0.0f }, { "cutoff", 20000.0f }, { "envamt", 0.0f },
        { "res", 0.0f }, { "drive", 0.0f }, { "veltoa", 0.0f }, { "aa", 0.001f }, { "ar", 0.005f },
        { "as", 1.0f }, { "keytrack", 0.0f }, { "vibdepth", 0.0f }, { "wheelamt", 0.0f },
    };
    for (const auto& [id, value] : settings)
        processor.setParameterById (id, value);
}

std::unique_ptr<NuvaroProcessor> makePreparedProcessor (double sampleRate, int blockSize, bool plainTone)
{
    auto processor = std::make_unique<NuvaroProcessor>();
    if (plainTone)
        applyPlainTone (*processor);
    // JUCE keeps the rate and block size in the base class; they are set before prepareToPlay so
    // that both agree, and the sound is already in place by then.
    processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);
    return processor;
}

juce::AudioBuffer<float> render (NuvaroProcessor& processor, int numSamples, int blockSize,
                                 const std::vector<TimedMessage>& messages, int numChannels)
{
    juce::AudioBuffer<float> out (numChannels, numSamples);
    juce::AudioBuffer<float> block (numChannels, blockSize);
    juce::MidiBuffer midi;
    for (int start = 0; start < numSamples; start += blockSize)
    {
        // The last block may be shorter: 1000 samples in blocks of 512 give 512 and 488. A message
        // at sample 600 lands in the second block at offset 88, and one at or beyond numSamples is
        // not sent.
        const int length = std::min (blockSize, numSamples - start);
        block.setSize (numChannels, length, false, false, true);
        // Without this, events left from the previous block would be played again.
        midi.clear();
        for (const auto& m : messages)
            if (m.sample >= start && m.sample < start + length)
                midi.addEvent (m.message, m.sample - start);
        processor.processBlock (block, midi);
        for (int c = 0; c < numChannels; ++c)
            out.copyFrom (c, start, block, c, 0, length);
    }
    return out;
}

// Released voices count too, until their envelope is idle.
int soundingVoices (const NuvaroProcessor& processor, int engineIndex)
{
    int count = 0;
    for (const auto& voice : processor.engines.engines[engineIndex]->voices)
        if (voice.ampEnv.stage != EnvStage::idle)
            ++count;
    return count;
}

std::vector<float> samplesOf (const juce::AudioBuffer<float>& buffer, int channel, int start, int length)
{
    const float* data = buffer.getReadPointer (channel, start);
    // Two pointers select the vector's range constructor, so the samples are copied and outlive
    // the buffer.
    return { data, data + length };
}

// The id must exist: JUCE returns a null pointer for an unknown one, and it is dereferenced here.
float plain (NuvaroProcessor& processor, const char* id)
{
    return processor.parameters.getRawParameterValue (id)->load();
}

} // namespace nvx::test
