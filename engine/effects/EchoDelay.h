#pragma once

#include "DelayLine.h"

#include <cmath>

namespace nvx
{

// A new delay time moves the read position like a tape head rather than letting it jump,
// which would click: the gap closes by `glide` of itself per sample, never faster than half a
// sample per sample (the echoes bend by at most a fifth up or an octave down), and the read
// position lands exactly on the new time. Below 0 it is not set yet and starts there. Held in
// double: in float, steps of a small share of the gap would round away near a 2 s delay.
inline double glideDelayRead (double readSamples, float targetSamples, float glide)
{
    constexpr double maxSpeed = 0.5;
    const double gap = (double) targetSamples - readSamples;
    if (! (readSamples >= 0.0) || ! (std::fabs (gap) > 0.001))
        return targetSamples;
    return readSamples + std::fmin (std::fmax (gap * (double) glide, -maxSpeed), maxSpeed);
}

// The delay time in samples, played within 10 ms..2 s, and the feedback, within 0..0.92.
inline float echoDelaySamples (float timeSeconds, float sampleRate)
{
    return std::fmin (std::fmax (timeSeconds, 0.01f), 2.0f) * sampleRate;
}
inline float echoFeedback (float feedback) { return std::fmin (std::fmax (feedback, 0.0f), 0.92f); }

// Ping-pong delay: the input enters line A (left) only and each line feeds the
// other, so echoes alternate left, right, left... delaySamples and fb as the two functions
// above give them. A mix not above 0 leaves everything untouched but the read position, which
// is set straight to the time: nobody hears it glide.
inline void echoDelayTick (DelayLine (&lines)[2], float (&lowpass)[2], double& readSamples, float glide,
                           float damping, float delaySamples, float fb, float mix, float& left, float& right)
{
    if (! (mix > 0.0f))
    {
        readSamples = delaySamples;
        return;
    }

    readSamples = glideDelayRead (readSamples, delaySamples, glide);
    const DelayTap behind = delayTapBehind ((float) readSamples);
    const float tapA = delayReadTap (lines[0], behind);
    const float tapB = delayReadTap (lines[1], behind);
    lowpass[0] += (tapA - lowpass[0]) * damping;
    lowpass[1] += (tapB - lowpass[1]) * damping;

    delayWrite (lines[0], fb * lowpass[1] + (left + right) * 0.5f);
    delayWrite (lines[1], fb * lowpass[0]);

    left += mix * lowpass[0];
    right += mix * lowpass[1];
}

inline void echoDelayStep (DelayLine (&lines)[2], float (&lowpass)[2], double& readSamples, float glide,
                           float damping, float sampleRate, float timeSeconds, float feedback, float mix,
                           float& left, float& right)
{
    echoDelayTick (lines, lowpass, readSamples, glide, damping, echoDelaySamples (timeSeconds, sampleRate),
                   echoFeedback (feedback), mix, left, right);
}

} // namespace nvx
