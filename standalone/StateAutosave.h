#pragma once

#include <juce_core/juce_core.h>

namespace nvx
{

// When the standalone writes its state to its settings file while it runs, so that a crash or a
// lost display connection loses little: a state that differs from the one written is written once
// it has held still from one check to the next, or at the latest once it has kept changing for
// longestWaitMs. Checked on the message thread every checkPeriodMs, or less often when reading
// the state takes long (a large state), so that the checks take at most a fiftieth of its time.
class StateAutosave
{
public:
    static constexpr int checkPeriodMs = 1000;
    static constexpr juce::uint32 longestWaitMs = 5000;

    // The time to the next check after one that took checkMs.
    static int nextCheckMs (double checkMs) { return juce::jlimit (checkPeriodMs, 30000, (int) (checkMs * 50.0)); }

    // The state the settings file holds (or that the program started with).
    void written (const juce::MemoryBlock& state);

    // One check of the current state; true when it should be written now (then call written()).
    bool shouldWrite (const juce::MemoryBlock& state, juce::uint32 nowMs);

private:
    juce::MemoryBlock lastWritten;
    juce::MemoryBlock lastSeen;
    juce::uint32 changedSinceMs = 0;
    bool pending = false;
};

} // namespace nvx
