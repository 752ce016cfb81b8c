#pragma once

#include "Patch.h"
#include "Random.h"

#include <cmath>
#include <cstdint>

namespace nvx
{

// Stereo filtered noise whose colour, level and position drift freely or with
// the song position, gated by the held notes of its own engine.
struct WindState
{
    uint32_t noise[2] { 0x1234567u, 0x7654321u };
    float lowLeft = 0.0f, bandLeft = 0.0f, lowRight = 0.0f, bandRight = 0.0f;
    float gate = 0.0f;          // 0..1, follows whether some voice is held
    float coefficient = 0.1f;
    float phase = 0.0f;         // movement phase 0..1
    float sampleRate = 48000.0f;
    int32_t counter = 0;        // samples processed while audible
    float amplitude = 0.0f;
    float pan = 0.5f;           // 0 = left, 1 = right
};

inline void prepareWind (WindState& w, float sampleRate)
{
    w = WindState {};
    w.sampleRate = sampleRate;
}

// Colour, level and position: computed every 16th audible sample only.
inline void windUpdateSlowValues (WindState& w, float level, float tone, float movement, int32_t sync, double beat)
{
    constexpr double twoPi = 6.283185307179586;
    const bool synced = sync > 0;
    double position = 0.0;   // song position in divisions

    if (synced)
    {
        position = beat / (double) qor::syncDivisionBeats (sync > 14 ? 14 : sync);
        w.phase = (float) (position - std::floor (position));
    }
    else
    {
        const float next = w.phase + 1.76f / w.sampleRate;
        w.phase = next - std::floor (next);
    }

    // A non-finite song position must not stay in the phase once sync is switched off.
    if (! std::isfinite (w.phase))
        w.phase = 0.0f;

    float cutoff = tone * std::exp2 (std::sin ((float) twoPi * w.phase) * movement * 1.6f);
    if (! (cutoff > 80.0f))
        cutoff = 80.0f;
    cutoff = std::fmin (cutoff, 0.16f * w.sampleRate);
    w.coefficient = 2.0f * std::sin (3.14159265f * cutoff / w.sampleRate);

    // Synced, odd divisions fall where even ones rise, so a swell spans two divisions.
    const bool oddDivision = synced && std::isfinite (position) && std::fmod (std::floor (position), 2.0) != 0.0;
    const double offset = oddDivision ? 0.5 : 0.0;
    const float swell = (float) (0.5 - 0.5 * std::cos (twoPi * (0.5 * (double) w.phase + offset)));

    w.amplitude = (1.6f * movement * swell * swell + (1.0f - movement)) * level * 0.55f * w.gate;
    w.pan = 0.5f + 0.42f * movement * std::sin ((float) twoPi * 0.75f * w.phase + 1.0f);
}

// One output sample: adds the wind to L and R. tone in Hz, sync a SyncDivision,
// beatAt() the song position of this sample, asked for only when the slow values need it.
template <typename BeatAt>
inline void windStepWith (WindState& w, float& left, float& right, float level, float tone, float movement,
                          int32_t sync, bool anySounding, BeatAt beatAt)
{
    const float target = anySounding ? 1.0f : 0.0f;
    const float rate = target > w.gate ? 4.0f : 1.2f;
    w.gate += (target - w.gate) * rate / w.sampleRate;

    if (! (level > 0.0f) || w.gate < 0.0001f)
        return;

    if ((w.counter & 15) == 0)
        windUpdateSlowValues (w, level, tone, movement, sync, beatAt());
    // Wraps after about 12 hours at 48 kHz; 2^32 is a multiple of 16, so the cadence holds.
    w.counter = (int32_t) ((uint32_t) w.counter + 1u);

    const float noiseLeft = randomBipolar (w.noise[0]);
    w.lowLeft += w.coefficient * w.bandLeft;
    w.bandLeft += w.coefficient * (noiseLeft - w.lowLeft - 0.9f * w.bandLeft);

    const float noiseRight = randomBipolar (w.noise[1]);
    w.lowRight += w.coefficient * w.bandRight;
    w.bandRight += w.coefficient * (noiseRight - w.lowRight - 0.9f * w.bandRight);

    if (! std::isfinite (w.bandLeft + w.bandRight))
    {
        w.lowLeft = w.bandLeft = w.lowRight = w.bandRight = 0.0f;
        return;
    }

    left += w.bandLeft * w.amplitude * (1.0f - w.pan) * 1.4f;
    right += w.bandRight * w.amplitude * w.pan * 1.4f;
}

inline void windStep (WindState& w, float& left, float& right, float level, float tone, float movement,
                      int32_t sync, bool anySounding, double beat)
{
    windStepWith (w, left, right, level, tone, movement, sync, anySounding, [beat] { return beat; });
}

} // namespace nvx
