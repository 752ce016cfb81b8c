#pragma once

#include "PerformanceLayer.h"

#include <cstdint>
#include <vector>

namespace nvx
{

// The arpeggiator's note order for the current mode and octave range, written into `pattern`
// (cleared first). Sized for PerformanceLayer::patternCapacity, so a reserved vector never grows.
void buildArpPattern (const PerformanceSettings& settings, const std::vector<HeldNote>& arpNotes,
                      std::vector<HeldNote>& pattern);

// What one step of the clock does, chosen without touching an engine.
struct StepChoice
{
    enum Kind : int32_t { play, rest, hold };   // hold: a tie, the previous notes sound on
    int32_t kind = play;
    float gateSteps = 0.0f;
    bool untilNextStep = false;                // the notes last until the next step
};

// Chooses the notes of the step at `beat` into `notes` (cleared first) and advances the step
// counter and random state as the step demands. `scratch` is working storage.
StepChoice chooseStep (const PerformanceSettings& settings, const std::vector<HeldNote>& arpNotes, double beat,
                       int32_t& stepCounter, uint32_t& randomState, std::vector<HeldNote>& pattern,
                       std::vector<HeldNote>& scratch, std::vector<HeldNote>& notes);

} // namespace nvx
