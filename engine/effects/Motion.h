#pragma once

#include "DelayLine.h"

#include <cmath>

namespace nvx
{

// Auto-panner with a slight tremolo and a small delay wobble, faded in by the
// smoothed depth. The lines are written even while it is silent, so that
// raising the depth never reads stale audio.
// phaseStep is the rate over the sample rate, worked out once per chunk.
inline void motionStepBy (DelayLine (&lines)[2], float& phase, float& depthSmoothed, float sampleRate, float depth,
                          float phaseStep, float& left, float& right)
{
    depthSmoothed += (depth - depthSmoothed) * 0.0005f;
    delayWrite (lines[0], left);
    delayWrite (lines[1], right);

    if (depthSmoothed < 0.00001f && depth <= 0.0f)
        return;

    const float d = depthSmoothed;
    const float mix = std::fmin (25.0f * d, 1.0f);
    // floor rather than one subtraction keeps a stored negative rate inside 0..1 too.
    phase += phaseStep;
    phase -= std::floor (phase);
    const float angle = 6.283185307179586f * phase;
    const float s = std::sin (angle);

    const float delayedLeft = delayReadBehind (lines[0], (1.2f + 0.35f * d * s) * 0.001f * sampleRate);
    const float delayedRight = delayReadBehind (lines[1], (1.2f - 0.35f * d * s) * 0.001f * sampleRate);
    const float mid = (delayedLeft + delayedRight) * 0.5f;
    const float side = (delayedLeft - delayedRight) * 0.5f;
    const float position = 0.5f + 0.5f * d * s;
    const float amp = 1.0f - (0.5f - 0.5f * std::cos (angle)) * 0.12f * d;

    left = ((std::sqrt (1.0f - position) * 1.4142f * mid + side) * amp - left) * mix + left;
    right = ((std::sqrt (position) * 1.4142f * mid - side) * amp - right) * mix + right;
}

inline void motionStep (DelayLine (&lines)[2], float& phase, float& depthSmoothed, float sampleRate, float depth,
                        float rateHz, float& left, float& right)
{
    motionStepBy (lines, phase, depthSmoothed, sampleRate, depth, rateHz / sampleRate, left, right);
}

} // namespace nvx
