// When the standalone writes its state while it runs: once a change has held still from one check
// to the next, at the latest longestWaitMs into a run of changes, and never for no change.
#include "StateAutosave.h"

#include <gtest/gtest.h>

#include <cstring>

namespace nvx::test
{
namespace
{

juce::MemoryBlock stateOf (const char* text) { return { text, std::strlen (text) }; }

// Checks once a second from t = 1000 ms with the states given, one per check; the checks at
// which a write was asked for (each then written).
std::vector<int> writesAt (const std::vector<const char*>& states, juce::uint32 startMs = 1000)
{
    StateAutosave autosave;
    autosave.written (stateOf ("start"));
    std::vector<int> writes;
    for (size_t i = 0; i < states.size(); ++i)
    {
        const auto state = stateOf (states[i]);
        if (autosave.shouldWrite (state, startMs + (juce::uint32) (i * StateAutosave::checkPeriodMs)))
        {
            autosave.written (state);
            writes.push_back ((int) i);
        }
    }
    return writes;
}

TEST (StateAutosave, WritesAChangeOnceItHoldsStillAndNothingElse)
{
    EXPECT_EQ (writesAt ({ "start", "start", "start" }), std::vector<int> {});
    EXPECT_EQ (writesAt ({ "a", "a", "a", "a" }), std::vector<int> { 1 });
    // Back to what the file holds before it settled: nothing to write.
    EXPECT_EQ (writesAt ({ "a", "start", "start" }), std::vector<int> {});
    // A second change after a write is written in its turn.
    EXPECT_EQ (writesAt ({ "a", "a", "b", "b" }), (std::vector<int> { 1, 3 }));
}

TEST (StateAutosave, WritesAStateThatKeepsChangingAfterTheLongestWait)
{
    const std::vector<const char*> moving { "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12" };
    const int waitChecks = (int) StateAutosave::longestWaitMs / StateAutosave::checkPeriodMs;
    EXPECT_EQ (writesAt (moving), (std::vector<int> { waitChecks, 2 * waitChecks + 1 }));
    // The same across the wrap of the millisecond counter.
    EXPECT_EQ (writesAt (moving, 0xffffffffu - 2500), (std::vector<int> { waitChecks, 2 * waitChecks + 1 }));
}

TEST (StateAutosave, ChecksLessOftenWhenReadingTheStateTakesLong)
{
    EXPECT_EQ (StateAutosave::nextCheckMs (2.0), StateAutosave::checkPeriodMs);
    EXPECT_EQ (StateAutosave::nextCheckMs (100.0), 5000);
    EXPECT_EQ (StateAutosave::nextCheckMs (10000.0), 30000);
}

} // namespace
} // namespace nvx::test
