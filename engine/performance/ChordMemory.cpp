#include "ChordMemory.h"

namespace nvx
{

ChordNotes expandChord (const PerformanceSettings& settings, int32_t note)
{
    ChordNotes result;

    if (! settings.chordOn || settings.chordIntervals.empty())
    {
        result.notes[result.count++] = note;
        return result;
    }

    for (const int32_t interval : settings.chordIntervals)
    {
        if (result.count == ChordNotes::capacity)
            break;

        // Intervals arrive as stored; 64-bit sum so an absurd one cannot overflow.
        const int64_t n = (int64_t) note + interval;
        if (n >= 0 && n <= 127)
            result.notes[result.count++] = (int32_t) n;
    }

    return result;
}

} // namespace nvx
