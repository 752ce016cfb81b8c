// Every factory sound through processBlock with 16 held keys (48 kHz, 512-sample blocks, one
// thread), and an idle instance. Prints the slowest ten sounds and the median, so the cost of
// the recipes stays visible as they change.
//
// NVX_BENCH_SOUNDS=first-last (for example 655-676) limits the run to those rows,
// NVX_BENCH_RUNS sets the number of timed runs per sound of six blocks each (the best counts; 16 by default) and
// NVX_BENCH_LIST prints every sound, slowest first, with its oscillator modes and filter.
#include "FactoryTable.h"
#include "NuvaroProcessor.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

struct SoundSpeed
{
    int row;
    double realtime;    // audio seconds per second of processing
    int voices;
};

void setParameter (nvx::NuvaroProcessor& processor, const char* id, float normalised)
{
    for (auto* parameter : processor.getParameters())
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
            if (withId->paramID == id)
                withId->setValueNotifyingHost (normalised);
}

// row -1 is the default sound: every parameter at its default.
std::unique_ptr<nvx::NuvaroProcessor> preparedProcessor (int row)
{
    auto processor = std::make_unique<nvx::NuvaroProcessor>();
    if (row >= 0)
        processor->setCurrentProgram (row);
    else
        for (auto* parameter : processor->getParameters())
            parameter->setValueNotifyingHost (parameter->getDefaultValue());
    // A mono sound or the arpeggiator would sound one key at a time: the worst case is all 16.
    setParameter (*processor, "mono", 0.0f);
    setParameter (*processor, "arpon", 0.0f);
    processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);
    return processor;
}

// Seconds of processing per block, best of a few runs of `blocks` blocks each (the machine is
// shared, so the best run is the one least disturbed by others).
double bestSecondsPerBlock (nvx::NuvaroProcessor& processor, juce::AudioBuffer<float>& buffer, int blocks, int runs)
{
    juce::MidiBuffer midi;
    double best = 1.0e9;
    for (int run = 0; run < runs; ++run)
    {
        const auto start = std::chrono::steady_clock::now();
        for (int b = 0; b < blocks; ++b)
            processor.processBlock (buffer, midi);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min (best, took.count() / blocks);
    }
    return best;
}

SoundSpeed measureSound (int row)
{
    auto processor = preparedProcessor (row);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    for (int i = 0; i < 16; ++i)
        midi.addEvent (juce::MidiMessage::noteOn (1, 36 + 3 * i, (juce::uint8) 100), 0);
    processor->processBlock (buffer, midi);
    midi.clear();
    for (int i = 0; i < 24; ++i)   // a quarter of a second: past most attacks, effect lines in use
        processor->processBlock (buffer, midi);

    // Many short runs: on a shared machine the best of them is the one nobody else disturbed.
    static const int runs = std::getenv ("NVX_BENCH_RUNS") != nullptr ? std::max (1, std::atoi (std::getenv ("NVX_BENCH_RUNS"))) : 16;
    const double seconds = bestSecondsPerBlock (*processor, buffer, 6, runs);
    return { row, blockSize / sampleRate / seconds, processor->displayFeed.activeVoiceCount.load() };
}

void soundRange (int& first, int& last)
{
    const int count = (int) nvx::getFactorySounds().size();
    first = 0;
    last = count - 1;
    if (const char* range = std::getenv ("NVX_BENCH_SOUNDS"))
        if (std::sscanf (range, "%d-%d", &first, &last) < 2)
            last = first;
    first = std::clamp (first, 0, count - 1);
    last = std::clamp (last, first, count - 1);
}

void factorySoundsSixteenVoices (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    int first, last;
    soundRange (first, last);

    std::vector<SoundSpeed> speeds;
    for (auto _ : state)
    {
        speeds.clear();
        for (int row = first; row <= last; ++row)
            speeds.push_back (measureSound (row));
    }

    std::sort (speeds.begin(), speeds.end(), [] (const SoundSpeed& a, const SoundSpeed& b)
               { return a.realtime < b.realtime; });
    const auto& sounds = nvx::getFactorySounds();
    std::printf ("\nFactory sounds, 16 held keys, processBlock at 48 kHz in 512-sample blocks (x real time)\n");
    std::printf ("Slowest ten:\n");
    for (size_t i = 0; i < std::min<size_t> (10, speeds.size()); ++i)
        std::printf ("  %3d %-28s %-8s %6.1fx  (%d voices)\n", speeds[i].row, sounds[(size_t) speeds[i].row].name,
                     sounds[(size_t) speeds[i].row].category, speeds[i].realtime, speeds[i].voices);
    if (std::getenv ("NVX_BENCH_LIST") != nullptr)
        for (const auto& s : speeds)
        {
            const qor::Patch patch = sounds[(size_t) s.row].make();
            std::printf ("  %3d %6.1fx  osc %d/%d%s filter %d%s%s%s\n", s.row, s.realtime, patch.osc1Mode, patch.osc2Mode,
                         patch.osc1Supersaw ? " saw" : "", patch.filterType, patch.osc2Sync ? " sync" : "",
                         patch.crossMod != 0.0f ? " xmod" : "", patch.unisonVoices > 1 ? " unison" : "");
        }
    const double median = speeds[speeds.size() / 2].realtime;
    const auto below = std::count_if (speeds.begin(), speeds.end(), [] (const SoundSpeed& s) { return s.realtime < 15.0; });
    std::printf ("Median of %zu sounds: %.1fx; below 15x: %d\n\n", speeds.size(), median, (int) below);

    state.counters["slowest_x"] = speeds.front().realtime;
    state.counters["median_x"] = median;
    state.counters["below_15x"] = (double) below;
}

// The default sound (every parameter at its default) with 16 held keys.
void defaultSoundSixteenVoices (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    double realtime = 0.0;
    for (auto _ : state)
        realtime = measureSound (-1).realtime;
    state.counters["realtime_x"] = realtime;
}

// An instance whose last note ended long ago: one note played and released, then its tails
// left to finish before the idle blocks are timed.
void idleInstance (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    auto processor = preparedProcessor ((int) state.range (0));
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    processor->processBlock (buffer, midi);
    midi.clear();
    midi.addEvent (juce::MidiMessage::noteOff (1, 60), 0);
    processor->processBlock (buffer, midi);
    midi.clear();
    for (int i = 0; i < (int) (120.0 * sampleRate / blockSize); ++i)
        processor->processBlock (buffer, midi);

    for (auto _ : state)
    {
        processor->processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    const double audioSeconds = (double) state.iterations() * blockSize / sampleRate;
    state.counters["realtime_x"] = benchmark::Counter (audioSeconds, benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK (factorySoundsSixteenVoices)->Iterations (1)->Unit (benchmark::kSecond);
BENCHMARK (defaultSoundSixteenVoices)->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK (idleInstance)->Arg (-1)->Arg (0)->Unit (benchmark::kMicrosecond);
