// processBlock at 48 kHz with 16 held voices of factory sound 0. The real-time factor
// (audio seconds rendered per second of processing) is reported as the "realtime" counter.
#include "NuvaroProcessor.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

namespace
{

void processBlockWithSixteenVoices (benchmark::State& state)
{
    // Declared before the processor so that it is destroyed after it: JUCE has to stay initialised
    // for the processor's whole life.
    const juce::ScopedJuceInitialiser_GUI juce;
    const int blockSize = (int) state.range (0);
    constexpr double sampleRate = 48000.0;

    nvx::NuvaroProcessor processor;
    processor.setCurrentProgram (0);
    // Stores the rate and block size in the JUCE base class, as a host wrapper would;
    // prepareToPlay receives the same values but does not set what getSampleRate returns.
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    for (int i = 0; i < 16; ++i)
        midi.addEvent (juce::MidiMessage::noteOn (1, 36 + 3 * i, (juce::uint8) 100), 0);
    processor.processBlock (buffer, midi);
    // Without this the 16 note-ons would go in again with each following block.
    midi.clear();
    // The warm-up is counted in blocks, so its length follows the argument: 50 x 32 samples are 33
    // ms, 50 x 512 are 533 ms.
    for (int i = 0; i < 50; ++i)
        processor.processBlock (buffer, midi);

    for (auto _ : state)
    {
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    const double audioSeconds = (double) state.iterations() * blockSize / sampleRate;
    state.counters["realtime"] = benchmark::Counter (audioSeconds, benchmark::Counter::kIsRate);
    state.counters["voices"] = (double) processor.displayFeed.activeVoiceCount.load();
}

BENCHMARK (processBlockWithSixteenVoices)->Arg (32)->Arg (512)->Unit (benchmark::kMicrosecond);

} // namespace
