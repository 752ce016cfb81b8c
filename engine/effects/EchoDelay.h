#pragma once

#include "DelayLine.h"

#include <cmath>

namespace nvx
{

// Ping-pong delay: the input enters line A (left) only and each line feeds the
// other, so echoes alternate left, right, left... timeSeconds is played within
// 10 ms..2 s and feedback within 0..0.92. A mix not above 0 leaves everything untouched.
inline void echoDelayStep (DelayLine (&lines)[2], float (&lowpass)[2], float damping, float sampleRate,
                           float timeSeconds, float feedback, float mix, float& left, float& right)
{
    if (! (mix > 0.0f))
        return;

    const float delaySamples = std::fmin (std::fmax (timeSeconds, 0.01f), 2.0f) * sampleRate;
    const float tapA = delayReadBehind (lines[0], delaySamples);
    const float tapB = delayReadBehind (lines[1], delaySamples);
    lowpass[0] += (tapA - lowpass[0]) * damping;
    lowpass[1] += (tapB - lowpass[1]) * damping;

    const float fb = std::fmin (std::fmax (feedback, 0.0f), 0.92f);
    delayWrite (lines[0], fb * lowpass[1] + (left + right) * 0.5f);
    delayWrite (lines[1], fb * lowpass[0]);

    left += mix * lowpass[0];
    right += mix * lowpass[1];
}

} // namespace nvx
