#pragma once

#include "NuvaroProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <vector>

// Sounds that differ from the defaults everywhere, and what a user would compare of them.
namespace nvx::test
{

// Every parameter off its default (different for each seed), 64 distinct steps, a chord,
// a name and a category.
void setDistinctSound (NuvaroProcessor& processor, int seed);

struct SoundSnapshot
{
    std::vector<float> plainValues;                 // in parameter-table order
    std::array<SeqStep, NuvaroProcessor::numSteps> steps {};
    std::vector<int> chord;
    juce::String name, category;
};

SoundSnapshot captureSound (NuvaroProcessor& processor);

// Plain values equal within a hair of their range: the normalised round trip of a skewed
// range may move the last bit.
void expectSameSound (const SoundSnapshot& expected, const SoundSnapshot& actual);

// The sound each slot holds, as recalling it would make it; an empty slot gives an empty name.
std::vector<SoundSnapshot> captureMemories (NuvaroProcessor& processor);

// Every slot of `actual` holds what the same slot of `expected` holds, empty ones included.
void expectSameMemories (const std::vector<SoundSnapshot>& expected, const std::vector<SoundSnapshot>& actual);

juce::MemoryBlock stateOf (NuvaroProcessor& processor);

// Everything a failed load must leave alone: the host state captures the current sound, the
// memories and the indices.
bool sameState (NuvaroProcessor& processor, const juce::MemoryBlock& before);

} // namespace nvx::test
