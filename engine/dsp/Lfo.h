#pragma once

#include "Random.h"

#include <cmath>
#include <cstdint>

namespace nvx
{

struct LfoState
{
    float phase = 0.0f;                 // 0..1
    float holdValue = 0.0f;             // sample-and-hold output, -1..1
    uint32_t rngState = 2463534242u;
};

// Sine, triangle and square are shared by the free and the synced LFO; the saw differs in direction.
inline float lfoShapeValue (const LfoState& s, float phase, int shape, float sawValue)
{
    constexpr float twoPi = 6.283185307179586f;
    switch (shape)
    {
        case 0:  return std::sin (twoPi * phase);
        case 1:  return 1.0f - 4.0f * std::fabs (phase - 0.5f);
        case 2:  return sawValue;
        case 3:  return phase < 0.5f ? 1.0f : -1.0f;
        default: return s.holdValue;
    }
}

// Free-running LFO, advanced by dt seconds; returns -1..1.
inline float lfoStep (LfoState& s, float rateHz, int shape, float dtSeconds)
{
    s.phase += rateHz * dtSeconds;
    if (s.phase >= 1.0f)
    {
        s.phase -= std::floor (s.phase);
        s.holdValue = randomBipolar (s.rngState);
    }
    return lfoShapeValue (s, s.phase, shape, 2.0f * s.phase - 1.0f);
}

// Tempo-synced LFO: the phase follows the song position, so all voices run in phase and
// a jump of the position moves the LFO at once. Its saw falls.
inline float lfoSyncedStep (LfoState& s, double beats, float beatsPerCycle, int shape)
{
    const double cycles = beatsPerCycle > 0.0f ? beats / (double) beatsPerCycle : 0.0;
    const float p = (float) (cycles - std::floor (cycles));

    if (s.phase > p)
        s.holdValue = randomBipolar (s.rngState);
    s.phase = p;
    return lfoShapeValue (s, p, shape, 1.0f - 2.0f * p);
}

} // namespace nvx
