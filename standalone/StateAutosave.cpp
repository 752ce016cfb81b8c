/*
 * Compares each state snapshot with the last written and the last seen one to time the writes.
 */
#include "StateAutosave.h"

namespace nvx
{

void StateAutosave::written (const juce::MemoryBlock& state)
{
    lastWritten = state;
    lastSeen = state;
    pending = false;
}

bool StateAutosave::shouldWrite (const juce::MemoryBlock& state, juce::uint32 nowMs)
{
    if (state == lastWritten)
    {
        lastSeen = state;
        pending = false;
        return false;
    }
    if (! pending)
    {
        pending = true;
        changedSinceMs = nowMs;
    }
    const bool settled = state == lastSeen;
    lastSeen = state;
    // The unsigned difference stays right when the millisecond counter wraps past zero.
    return settled || nowMs - changedSinceMs >= longestWaitMs;
}

} // namespace nvx
