#pragma once

#include "NuvaroProcessor.h"
#include "Measure.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

namespace nvx::test
{

// A host transport the test sets by hand.
class FakePlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override { return position; }
    juce::Optional<PositionInfo> position;
};

struct TimedMessage
{
    int sample;                 // from the start of the render
    juce::MidiMessage message;
};

// A processor prepared like a host would, with a plain test tone as its sound: a triangle on
// oscillator 1 alone, no drift, open filter without envelope, so its pitch is easy to read.
std::unique_ptr<NuvaroProcessor> makePreparedProcessor (double sampleRate = 48000.0, int blockSize = 512,
                                                        bool plainTone = true);
void applyPlainTone (NuvaroProcessor& processor);

// Renders numSamples in host blocks of blockSize; each message lands in the block that holds its sample.
juce::AudioBuffer<float> render (NuvaroProcessor& processor, int numSamples, int blockSize,
                                 const std::vector<TimedMessage>& messages = {}, int numChannels = 2);

int soundingVoices (const NuvaroProcessor& processor, int engineIndex);

// A parameter's plain value as the processor holds it.
float plain (NuvaroProcessor& processor, const char* id);

// Samples [start, start + length) of one channel, for the shared measurement helpers.
std::vector<float> samplesOf (const juce::AudioBuffer<float>& buffer, int channel, int start, int length);

} // namespace nvx::test
