#pragma once

#include "SynthEngine.h"

#include <cmath>

// SynthEngine::renderEngine is defined in EngineRender.cpp; these are its small
// stages and its recovery from a non-finite sample.
namespace nvx
{

// One-pole DC blocker (about 8 Hz): y = (x - x1 + y1) x pole. x - x1 first: summed
// as x + y1 - x1, a constant input of 1 rounds y1 to steps of 2^-23 and the decay
// stalls at 6e-5 instead of reaching zero.
inline float dcBlockerStep (float x, float& lastOut, float& lastIn, float pole)
{
    const float y = ((x - lastIn) + lastOut) * pole;
    lastIn = x;
    lastOut = y;
    return y;
}

// After the guard has replaced a non-finite output sample: clears every memory
// that the value can have reached in this sample (decimation history, DC blocker,
// shelves, the effect low-passes, the newest entry of each line), so that the
// next notes sound normally instead of the engine staying silent.
void clearNonFiniteState (SynthEngine& engine);

} // namespace nvx
