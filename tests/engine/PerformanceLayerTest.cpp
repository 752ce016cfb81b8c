#include "ChordMemory.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
std::vector<int> expanded (bool chordOn, const std::vector<int32_t>& intervals, int note)
{
    nvx::PerformanceSettings settings;
    settings.chordOn = chordOn;
    settings.chordIntervals = intervals;
    const auto chord = nvx::expandChord (settings, note);
    return { chord.notes, chord.notes + chord.count };
}

TEST (ChordMemory, ExpandsKeysIntoTheStoredIntervals)
{
    struct Case { const char* what; bool on; std::vector<int32_t> intervals; int note; std::vector<int> expected; };
    const Case cases[] = {
        { "off plays the key alone", false, { 0, 7, 12 }, 60, { 60 } },
        { "default chord", true, { 0, 7, 12 }, 60, { 60, 67, 72 } },
        { "results above 127 are dropped", true, { 0, 7, 12 }, 120, { 120, 127 } },
        { "results below 0 are dropped", true, { -24 }, 10, {} },
        { "the key sounds only with interval 0", true, { 4, 7 }, 60, { 64, 67 } },
        { "interval order is kept", true, { 12, -12, 0 }, 60, { 72, 48, 60 } },
        { "no intervals plays the key", true, {}, 60, { 60 } },
        { "absurd stored intervals are dropped", true, { 2147483647, -2147483647 - 1, 0 }, 60, { 60 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (expanded (c.on, c.intervals, c.note), c.expected);
    }
}

TEST (ChordMemory, IntervalsPastTheCapacityAreIgnored)
{
    std::vector<int32_t> intervals (300, 0);
    EXPECT_EQ (expanded (true, intervals, 60).size(), (size_t) nvx::ChordNotes::capacity);
}

} // namespace
