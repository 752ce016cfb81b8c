#pragma once

#include "SynthEngine.h"

#include <cstdint>

// Sleeping while nothing sounds. A float tail never quite ends: flush-to-zero leaves a
// one-pole low-pass hanging at the smallest numbers for good. So once the output and every
// effect memory have stayed far below hearing (240 dB down) without a voice, the memories
// are set to +0, sleeping or not. With every memory +0 and no voice, rendering gives exact zeros and changes nothing but what moves on its own in
// silence: phases, write heads, the wind's gate, the clock. A sleeping block moves exactly
// those, as rendering would, and writes the zeros, so the output is the same sample for
// sample; the first note or anything else that would sound wakes the engine at once.
namespace nvx
{

// Seconds of output below 1e-12 after which the memories are checked (and again after each
// further such stretch while a check fails).
constexpr float sleepCheckSeconds = 0.1f;

// After a block rendered awake, sleeping enabled or not: counts its silence and, after
// sleepCheckSeconds of it without a voice, ends the tail if every memory is inaudible.
void noteAwakeBlock (SynthEngine& e, const float* left, const float* right, int32_t numSamples, bool voicesSounded);

// A block while the chain holds only zeros: false, with nothing changed, when something in
// it would sound or move in a way a sleeping block does not follow (a voice, a level still
// gliding, a delay time still gliding, a motion depth still settling); it is then rendered awake.
bool sleepThroughBlock (SynthEngine& e, float* left, float* right, int32_t numSamples);

} // namespace nvx
