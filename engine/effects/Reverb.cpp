/*
 * Prepares the delay lines, modulation oscillators and coefficients that reverbStep relies on, and
 * pulls the oscillators back to unit length as rounding makes them drift.
 */
#include "Reverb.h"

namespace nvx
{

void prepareReverb (ReverbState& r, float sampleRate)
{
    static const float lineSeconds[8] = { 0.0297f, 0.0371f, 0.0411f, 0.0437f, 0.0533f, 0.0617f, 0.0683f, 0.0751f };
    constexpr float twoPi = 6.283185307179586f;

    for (int k = 0; k < 8; ++k)
    {
        r.lengths[k] = sampleRate * lineSeconds[k] * 1.6f;
        // The line also has to hold the modulation swing.
        sizeDelayLine (r.lines[k], (int32_t) std::floor (r.lengths[k] + 0.01f * sampleRate) + 4);
        r.lowpass[k] = 0.0f;
        // Starting k radians apart and turning at 0.3 to 0.79 Hz, the lines do not sweep together.
        r.rotCos[k] = std::cos ((float) k);
        r.rotSin[k] = std::sin ((float) k);
        const float w = twoPi * (0.3f + 0.07f * (float) k) / sampleRate;
        r.stepCos[k] = std::cos (w);
        r.stepSin[k] = std::sin (w);
    }

    sizeDelayLine (r.preDelay, 4 + (int32_t) std::floor (0.1f * sampleRate));
    r.sampleRate = sampleRate;
    // One-pole coefficient for a 6 kHz cutoff, about 0.54 at 48 kHz.
    r.damping = 1.0f - std::exp (-twoPi * 6000.0f / sampleRate);
    r.modDepth = 0.0006f * sampleRate;
}

void reverbRenormalise (ReverbState& r)
{
    for (int k = 0; k < 8; ++k)
    {
        const float length = std::sqrt (r.rotCos[k] * r.rotCos[k] + r.rotSin[k] * r.rotSin[k]);
        // The negated comparison also catches NaN.
        if (! (length > 0.0f) || ! std::isfinite (length))
        {
            // Unreachable from a unit vector; restore the phase of construction rather than divide by zero.
            r.rotCos[k] = std::cos ((float) k);
            r.rotSin[k] = std::sin ((float) k);
            continue;
        }
        const float inverse = 1.0f / length;
        r.rotCos[k] *= inverse;
        r.rotSin[k] *= inverse;
    }
}

} // namespace nvx
