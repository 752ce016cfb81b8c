#pragma once

#include "SynthEngine.h"

#include <cmath>

// SynthEngine::renderEngine is defined in EngineRender.cpp; these are its small
// stages and its recovery from a non-finite sample.
namespace nvx
{

// One-pole DC blocker (about 8 Hz): y = (x + y1 - x1) x pole.
inline float dcBlockerStep (float x, float& lastOut, float& lastIn, float pole)
{
    const float y = (x + lastOut - lastIn) * pole;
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
