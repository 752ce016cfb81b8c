/*
 * Makes recognisable sounds and compares what the processor holds before and after an operation. A
 * seed decides the sound, and a snapshot copies the values out, so that it stays as it was while
 * the processor moves on. Memories are read by recalling them one after the other, with the whole
 * state saved first and put back at the end. State comparison works on the bytes the processor
 * would hand to a host.
 */
#include "SoundFixtures.h"

#include "ParamTable.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nvx::test
{

void setDistinctSound (NuvaroProcessor& processor, int seed)
{
    const auto& specs = qor::getParamSpecs();
    for (size_t i = 0; i < specs.size(); ++i)
    {
        const auto& spec = specs[i];
        // Stays clear of both ends of the range. Row 0 with seed 1 gives (0 + 3) % 10 + 1 = 4, so
        // 4/12, a third of the way up. The pattern repeats every ten seeds.
        const float fraction = (float) ((i * 7 + (size_t) seed * 3) % 10 + 1) / 12.0f;    // 1/12 .. 10/12
        float value = spec.minValue + fraction * (spec.maxValue - spec.minValue);
        if (spec.kind == qor::ParamKind::boolKind)
            value = spec.defaultValue > 0.5f ? 0.0f : 1.0f;
        else if (spec.kind != qor::ParamKind::floatKind)
        {
            // Rounding can land on the default, so the value then moves one step up, or down when
            // it is already at the maximum. In a range of 0 to 4, 4/12 gives 1.33 and so 1; if 1
            // is the default, it becomes 2.
            value = std::round (value);
            if (value == spec.defaultValue)
                value = value < spec.maxValue ? value + 1.0f : value - 1.0f;
        }
        processor.setParameterById (spec.id, value);
    }

    {
        const juce::SpinLock::ScopedLockType lock (processor.performanceLock);
        for (int i = 0; i < NuvaroProcessor::numSteps; ++i)
        {
            auto& step = processor.steps[(size_t) i];
            // Semitones run from -12 to 12: step 0 with seed 4 gives 4 - 12 = -8. Velocity rises
            // with the step number whatever the seed, so steps that change places are noticed.
            step.semis = (i * 5 + seed) % 25 - 12;
            step.vel = 0.1f + 0.013f * (float) i;
            step.gate = 0.05f + 0.021f * (float) ((i + seed) % 40);
            step.rest = (i + seed) % 7 == 0;
            step.tie = i % 5 == 1;
        }
        processor.chordIntervals = { -12, 3 + seed % 4, 10, 24 };
    }
    // Accented letters in UTF-8 and the characters XML reserves, so a name survives a file only if
    // it is encoded and escaped properly.
    processor.currentName = "Sound " + juce::String (seed) + " \xc3\xa9\xc3\xa7 <&>\"";
    processor.currentCategory = "CAT" + juce::String (seed);
}

// The parameters are read one at a time before the lock is taken, so the snapshot is one whole
// sound only while no other thread applies another.
SoundSnapshot captureSound (NuvaroProcessor& processor)
{
    SoundSnapshot s;
    for (auto* raw : processor.rawParameterValues)
        s.plainValues.push_back (raw->load());
    const juce::SpinLock::ScopedLockType lock (processor.performanceLock);
    s.steps = processor.steps;
    s.chord = processor.chordIntervals;
    s.name = processor.currentName;
    s.category = processor.currentCategory;
    return s;
}

void expectSameSound (const SoundSnapshot& expected, const SoundSnapshot& actual)
{
    const auto& specs = qor::getParamSpecs();
    // A failed ASSERT leaves this function but not the caller. The size checks protect the
    // indexing below, and they also make the snapshot of an empty slot fail here.
    ASSERT_EQ (expected.plainValues.size(), specs.size());
    ASSERT_EQ (actual.plainValues.size(), specs.size());
    for (size_t i = 0; i < specs.size(); ++i)
        EXPECT_NEAR (actual.plainValues[i], expected.plainValues[i], 1e-5f * (specs[i].maxValue - specs[i].minValue))
            << specs[i].id;
    for (size_t i = 0; i < expected.steps.size(); ++i)
    {
        SCOPED_TRACE ("step " + std::to_string (i));
        EXPECT_EQ (actual.steps[i].semis, expected.steps[i].semis);
        EXPECT_EQ (actual.steps[i].vel, expected.steps[i].vel);
        EXPECT_EQ (actual.steps[i].gate, expected.steps[i].gate);
        EXPECT_EQ (actual.steps[i].rest, expected.steps[i].rest);
        EXPECT_EQ (actual.steps[i].tie, expected.steps[i].tie);
    }
    EXPECT_EQ (actual.chord, expected.chord);
    EXPECT_EQ (actual.name, expected.name);
    EXPECT_EQ (actual.category, expected.category);
}

std::vector<SoundSnapshot> captureMemories (NuvaroProcessor& processor)
{
    // Recalling moves the indices and the current sound: both are put back afterwards.
    const auto state = stateOf (processor);
    std::vector<SoundSnapshot> result;
    for (int slot = 0; slot < NuvaroProcessor::numMemories; ++slot)
    {
        SoundSnapshot s;
        // Recalling goes through the processor's own path, so the snapshot shows what a player
        // would get. An empty slot is not recalled and keeps a snapshot without parameter values.
        if (processor.memories[(size_t) slot].sound.isValid())
        {
            processor.recallMemory (slot);
            s = captureSound (processor);
        }
        s.name = processor.memories[(size_t) slot].name;
        result.push_back (s);
    }
    processor.setStateInformation (state.getData(), (int) state.getSize());
    return result;
}

void expectSameMemories (const std::vector<SoundSnapshot>& expected, const std::vector<SoundSnapshot>& actual)
{
    ASSERT_EQ (expected.size(), actual.size());
    for (size_t slot = 0; slot < expected.size(); ++slot)
    {
        SCOPED_TRACE ("slot " + std::to_string (slot));
        EXPECT_EQ (actual[slot].name, expected[slot].name);
        // Emptiness is compared first, because expectSameSound() would fail on two empty slots
        // although they match.
        ASSERT_EQ (actual[slot].plainValues.empty(), expected[slot].plainValues.empty());
        if (! expected[slot].plainValues.empty())
            expectSameSound (expected[slot], actual[slot]);
    }
}

juce::MemoryBlock stateOf (NuvaroProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

// Compares bytes, so it relies on the processor writing the same state the same way each time.
bool sameState (NuvaroProcessor& processor, const juce::MemoryBlock& before)
{
    return stateOf (processor) == before;
}

} // namespace nvx::test
