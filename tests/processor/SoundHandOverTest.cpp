// What reaches the engines from the parameters: one whole sound per block while sounds are
// applied on another thread, and sound values only, whatever a host sends.
#include "ProcessorHarness.h"

#include "ParamTable.h"
#include "PatchFields.h"
#include "SynthEngine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <tuple>

namespace nvx::test
{

namespace
{

// The performance settings a sound gives, as one comparable value.
auto performanceOf (const PerformanceSettings& s)
{
    return std::make_tuple (s.arpOn, s.arpMode, s.arpOctaves, s.arpStepBeats, s.arpGate, s.arpSwing, s.arpLatch,
                            s.arpAccent, s.seqOn, s.seqLength, s.seqStepBeats, s.seqSwing, s.chordOn,
                            s.steps[3].semis, s.chordIntervals);
}

using Performance = decltype (performanceOf (PerformanceSettings {}));

struct HeardSound
{
    qor::Patch patch;
    Performance performance;
};

HeardSound heardAfterApplying (NuvaroProcessor& p, const juce::ValueTree& sound)
{
    p.applySoundTree (sound);
    p.updatePerformanceSettings();
    return { p.snapshotParameters (120.0), performanceOf (p.performance->settings) };
}

} // namespace

// One thread applies two sounds by turns while the audio thread renders: every block's Patch
// and performance settings come whole from one of the two sounds, never a mix.
TEST (SoundHandOver, EveryBlockPlaysOneWholeSoundWhileSoundsAreApplied)
{
    auto processor = makePreparedProcessor (48000.0, 64, false);
    auto& p = *processor;

    // Two sounds that differ in nearly every row, the arpeggiator, the pattern and the chord included.
    p.applyFactorySound (10);
    p.setParameterById ("arpon", 0.0f);
    p.setParameterById ("seqon", 0.0f);
    const auto soundA = p.soundToTree();
    p.applyFactorySound (200);
    for (const auto& [id, value] : { std::pair<const char*, float> { "arpon", 1.0f }, { "arpmode", 4.0f },
                                     { "arprate", 3.0f }, { "arpoct", 3.0f }, { "arpgate", 0.3f },
                                     { "seqon", 1.0f }, { "seqlen", 7.0f }, { "chordon", 1.0f } })
        p.setParameterById (id, value);
    {
        const juce::SpinLock::ScopedLockType editing (p.performanceLock);
        p.steps[3].semis = 5;
        p.chordIntervals = { 0, 3, 7 };
    }
    const auto soundB = p.soundToTree();

    const HeardSound heard[2] = { heardAfterApplying (p, soundB), heardAfterApplying (p, soundA) };
    ASSERT_FALSE (samePatch (heard[0].patch, heard[1].patch));
    ASSERT_NE (heard[0].performance, heard[1].performance);

    std::atomic<bool> stop { false };
    std::thread applying ([&]
    {
        for (int i = 0; ! stop.load(); ++i)
        {
            p.applySoundTree (i % 2 == 0 ? soundB : soundA);
            std::this_thread::sleep_for (std::chrono::microseconds (300));
        }
    });

    juce::AudioBuffer<float> block (2, 64);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    int blocksOf[2] = { 0, 0 };
    int mixed = 0;
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < 4000 || ((blocksOf[0] < 20 || blocksOf[1] < 20)
                                 && std::chrono::steady_clock::now() - started < std::chrono::seconds (20));
         ++i)
    {
        p.processBlock (block, midi);
        midi.clear();

        const auto& patch = p.engines.engines[p.engines.current]->patch;
        const auto performance = performanceOf (p.performance->settings);
        bool whole = false;
        for (int s = 0; s < 2; ++s)
            if (samePatch (patch, heard[s].patch) && performance == heard[s].performance)
            {
                ++blocksOf[s];
                whole = true;
            }
        mixed += whole ? 0 : 1;
    }
    stop.exchange (true);
    applying.join();

    EXPECT_EQ (mixed, 0) << "blocks of sound B: " << blocksOf[0] << ", of sound A: " << blocksOf[1];
    EXPECT_GT (blocksOf[0], 0);
    EXPECT_GT (blocksOf[1], 0);
}

// A host may set a normalised value that is not a number. JUCE turns it into the start of the
// range for whole-number rows but passes it through unchanged to the raw value of the others:
// those rows then play their defaults, every value the engine gets is a number, and the
// synthesizer sounds. Once the host sends numbers again, they play.
TEST (SoundHandOver, ANaNFromTheHostPlaysAsTheDefaultAndTheEngineKeepsSounding)
{
    auto processor = makePreparedProcessor (48000.0, 512, false);
    auto& p = *processor;
    p.applyFactorySound (33);
    const auto factory = p.snapshotParameters (120.0);

    const auto& specs = qor::getParamSpecs();
    for (const auto& spec : specs)
        p.parameters.getParameter (spec.id)->setValueNotifyingHost (std::nanf (""));

    const auto patch = p.snapshotParameters (120.0);
    for (const float value : patchFieldValues (patch))
        ASSERT_TRUE (std::isfinite (value));
    int nanRows = 0;
    for (size_t i = 0; i < specs.size(); ++i)
    {
        if (! std::isnan (p.rawParameterValues[i]->load()) || ! specs[i].get)
            continue;
        ++nanRows;
        SCOPED_TRACE (specs[i].id);
        EXPECT_NEAR (specs[i].get (patch), specs[i].defaultValue, 1e-5f * std::max (1.0f, std::fabs (specs[i].defaultValue)));
    }
    EXPECT_GT (nanRows, 80) << "JUCE lets a NaN through to the raw value of the continuous rows";

    p.updatePerformanceSettings();
    const auto& s = p.performance->settings;
    for (const float value : { s.arpGate, s.arpSwing, s.arpAccent, s.arpStepBeats, s.seqStepBeats, s.seqSwing })
        EXPECT_TRUE (std::isfinite (value));

    const auto out = render (p, 24000, 512, { { 0, juce::MidiMessage::noteOn (1, 57, (juce::uint8) 100) } });
    const auto left = samplesOf (out, 0, 12000, 12000);
    for (float x : left)
        ASSERT_TRUE (std::isfinite (x));
    EXPECT_GT (rms (left), 0.01);

    // Numbers again: the factory sound plays.
    p.applyFactorySound (33);
    render (p, 512, 512);
    for (const auto& difference : patchDifferences (factory, p.engines.engines[p.engines.current]->patch))
        ADD_FAILURE() << difference;
}

} // namespace nvx::test
