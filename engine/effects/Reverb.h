#pragma once

#include "DelayLine.h"

#include <cmath>

namespace nvx
{

// Eight-line feedback delay network with slowly modulated lengths, a 25 ms
// pre-delay and damping in the loop.
struct ReverbState
{
    DelayLine lines[8];
    float lengths[8] {};        // base delay of each line, samples
    float lowpass[8] {};
    float rotCos[8] {}, rotSin[8] {};   // per-line modulation oscillator as a unit vector
    float stepCos[8] {}, stepSin[8] {}; // its rotation per sample
    DelayLine preDelay;
    float sampleRate = 48000.0f;
    float damping = 0.0f;
    float modDepth = 0.0f;      // samples
};

// Allocates the lines: call off the audio thread.
void prepareReverb (ReverbState& r, float sampleRate);

// Rotation by repeated multiplication drifts off the unit circle; called every
// 512 engine renders.
void reverbRenormalise (ReverbState& r);

// One output sample on the running L and R. A mix not above 0 touches nothing,
// so the tail waits in the lines until the mix comes back.
inline void reverbProcess (ReverbState& r, float& left, float& right, float mix, float size)
{
    if (! (mix > 0.0f))
        return;

    delayWrite (r.preDelay, (left + right) * 0.5f);
    const float x = delayReadBehind (r.preDelay, 0.025f * r.sampleRate);

    float tap[8];
    for (int k = 0; k < 8; ++k)
    {
        const float c = r.rotCos[k], s = r.rotSin[k];
        r.rotCos[k] = r.stepCos[k] * c - r.stepSin[k] * s;
        r.rotSin[k] = c * r.stepSin[k] + r.stepCos[k] * s;
        tap[k] = delayReadBehind (r.lines[k], r.lengths[k] + r.rotSin[k] * r.modDepth);
    }

    const float c = (tap[0] + tap[1] + tap[2] + tap[3] + tap[4] + tap[5] + tap[6] + tap[7]) * 0.25f;
    const float g = 0.8f + 0.17f * std::fmin (std::fmax (size, 0.0f), 1.0f);
    const float in = 0.35f * x;

    // tap - c is the 8 x 8 Householder reflection. Alternating the input's sign keeps
    // it off the reflection's all-ones mode, which would ring as a single comb.
    for (int k = 0; k < 8; ++k)
    {
        r.lowpass[k] += ((tap[k] - c) * g - r.lowpass[k]) * r.damping;
        delayWrite (r.lines[k], (k & 1) == 0 ? r.lowpass[k] - in : r.lowpass[k] + in);
    }

    const float dry = 1.0f - 0.5f * mix;
    left = (tap[0] + tap[2] + tap[4] + tap[6]) * mix * 0.6f + dry * left;
    right = (tap[1] + tap[3] + tap[5] + tap[7]) * mix * 0.6f + dry * right;
}

} // namespace nvx
