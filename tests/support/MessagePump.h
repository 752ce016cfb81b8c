#pragma once

#include <juce_events/juce_events.h>

// JUCE's own step of its message loop (each platform's messaging code defines it); the
// public loop that runs it is compiled only with modal loops, which this build leaves off.
namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace nvx::test
{

// Delivers the messages already waiting on the message thread (asynchronous updates,
// callAsync calls, modal results), at most `limit` of them, then returns.
inline void deliverPendingMessages (int limit = 1000)
{
    for (int i = 0; i < limit && juce::dispatchNextMessageOnSystemQueue (true); ++i)
    {
    }
}

} // namespace nvx::test
