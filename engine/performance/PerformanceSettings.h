#pragma once

#include "Patch.h"
#include "SeqStep.h"

#include <cstdint>
#include <vector>

namespace nvx
{

// What the processor writes into the performance layer before every block.
struct PerformanceSettings
{
    static constexpr int32_t maxSteps = 64;
    static constexpr int32_t chordIntervalCapacity = 16;

    bool arpOn = false;
    int32_t arpMode = qor::ArpMode::up;
    int32_t arpOctaves = 1;         // used clamped to 1..4
    float arpStepBeats = 0.25f;
    float arpGate = 0.6f;           // in steps
    float arpSwing = 0.0f;
    bool arpLatch = false;
    float arpAccent = 0.0f;

    bool seqOn = false;             // takes precedence over the arpeggiator
    int32_t seqLength = 16;         // used clamped to 1..64
    float seqStepBeats = 0.25f;
    float seqSwing = 0.0f;
    bool seqLatch = false;
    SeqStep steps[maxSteps] {};

    bool chordOn = false;
    std::vector<int32_t> chordIntervals = defaultChordIntervals();

    static std::vector<int32_t> defaultChordIntervals()
    {
        std::vector<int32_t> intervals;
        intervals.reserve ((size_t) chordIntervalCapacity);
        intervals.assign ({ 0, 7, 12 });
        return intervals;
    }
};

} // namespace nvx
