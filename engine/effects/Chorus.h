#pragma once

#include "DelayLine.h"

#include <cmath>
#include <cstdint>

namespace nvx
{

// The rate and depth of a chorus mode (1 = I, 2 = II, 3 = I+II); off for anything else.
struct ChorusSweep
{
    bool on = false;
    float phaseStep = 0.0f;     // rate / sample rate
    float depthSeconds = 0.0f;
};

inline ChorusSweep chorusSweep (int32_t mode, float sampleRate)
{
    float rateHz, depthSeconds;
    switch (mode)
    {
        case 1:  rateHz = 0.513f; depthSeconds = 0.0019f;  break;
        case 2:  rateHz = 0.863f; depthSeconds = 0.0019f;  break;
        case 3:  rateHz = 9.75f;  depthSeconds = 0.00025f; break;
        default: return {};
    }
    return { true, rateHz / sampleRate, depthSeconds };
}

// The mono sum plus two taps swept in opposite directions around 3.5 ms.
inline void chorusStep (DelayLine (&lines)[2], float& phase, float (&lowpass)[2], float damping, float sampleRate,
                        const ChorusSweep& settings, float& left, float& right)
{
    if (! settings.on)
        return;

    phase += settings.phaseStep;
    if (phase >= 1.0f)
        phase -= 1.0f;

    const float mono = (left + right) * 0.5f;
    delayWrite (lines[0], mono);
    delayWrite (lines[1], mono);

    const float sweep = (1.0f - 4.0f * std::fabs (phase - 0.5f)) * settings.depthSeconds;
    const float tapA = delayReadBehind (lines[0], (0.0035f + sweep) * sampleRate);
    const float tapB = delayReadBehind (lines[1], (0.0035f - sweep) * sampleRate);
    lowpass[0] += (tapA - lowpass[0]) * damping;
    lowpass[1] += (tapB - lowpass[1]) * damping;

    left = (lowpass[0] + mono) * 0.75f;
    right = (lowpass[1] + mono) * 0.75f;
}

// mode: 1 = I, 2 = II, 3 = I+II; anything else passes the signal untouched.
inline void chorusStep (DelayLine (&lines)[2], float& phase, float (&lowpass)[2], float damping, float sampleRate,
                        int32_t mode, float& left, float& right)
{
    chorusStep (lines, phase, lowpass, damping, sampleRate, chorusSweep (mode, sampleRate), left, right);
}

} // namespace nvx
