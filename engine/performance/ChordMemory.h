#pragma once

#include "PerformanceSettings.h"

#include <cstdint>

namespace nvx
{

// The notes one key plays through the chord memory, in interval order. A fixed array, so
// expanding a key never allocates; intervals past the capacity are ignored.
struct ChordNotes
{
    static constexpr int32_t capacity = 128;
    int32_t notes[capacity] {};
    int32_t count = 0;
};

// With the chord memory on, the key plus each interval, keeping results in 0..127 (so the key
// itself sounds only when 0 is an interval, and a key may play nothing); otherwise the key alone.
ChordNotes expandChord (const PerformanceSettings& settings, int32_t note);

} // namespace nvx
