#pragma once

#include "NuvaroProcessor.h"

#include <cstddef>
#include <cstdint>

// What every fuzz target shares: one processor for the whole run that each input starts from,
// and the checks beside "no crash". A broken check prints what it found and aborts, which
// libFuzzer reports as a finding with the input that caused it.
namespace nvx::fuzz
{

// Made on first use, with JUCE initialised and the controller map in a scratch folder; two of
// its memories hold the factory sounds the constructor stores, the others are empty.
NuvaroProcessor& processor();

// The host state the processor had before the run: every input is measured against it.
const juce::MemoryBlock& startingState();

juce::MemoryBlock stateOf (NuvaroProcessor& p);

// Puts the processor back to the starting state after an input changed it.
void restoreStartingState (NuvaroProcessor& p);

// A file in the run's scratch folder holding the input.
juce::File scratchFileHolding (const char* name, const uint8_t* data, size_t size);

void require (bool condition, const char* what);

// Every parameter finite and inside its range; steps and chord as the sound tree allows them.
void requireSoundInRange (NuvaroProcessor& p);

// A load that reported failure changed nothing at all.
void requireUnchanged (NuvaroProcessor& p, const char* what);

// Runs a file loader on the input written to a scratch file of the given name: true when it
// accepted the file; a refusal is checked to have changed nothing.
template <typename Load>
bool loadFromScratchFile (const char* name, const uint8_t* data, size_t size, Load&& load)
{
    auto& p = processor();
    if (load (p, scratchFileHolding (name, data, size)))
        return true;
    requireUnchanged (p, "a refused file changes nothing");
    return false;
}

} // namespace nvx::fuzz
