#pragma once

#include "Lanes.h"
#include "Wavetables.h"

#include <cmath>
#include <cstdint>

// Four wavetable oscillators (one per voice) side by side, in the operations of
// wavetableOscStepWith and in its order: the phase, the index into the cycle and every
// interpolation run as lane operations, and only the eight table values of a sample are
// fetched lane by lane. Each lane gives the bits the scalar step gives.
namespace nvx
{

namespace detail
{

// The cycle index of a sample, whole & 1023, per lane; whether any lane is on the last
// sample of the cycle (its neighbour then is the first, not the next in memory).
inline bool wavetableSampleIndices (Lanes s, int32_t* s0)
{
#if NVX_LANES_SSE2
    const __m128i last = _mm_set1_epi32 (wavetableFrameSize - 1);
    const __m128i i0 = _mm_and_si128 (_mm_cvttps_epi32 (s.v), last);
    _mm_storeu_si128 (reinterpret_cast<__m128i*> (s0), i0);
    return _mm_movemask_epi8 (_mm_cmpeq_epi32 (i0, last)) != 0;
#else
    float values[4];
    lanesStore (values, s);
    bool onLast = false;
    for (int l = 0; l < 4; ++l)
    {
        s0[l] = (int32_t) values[l] & (wavetableFrameSize - 1);
        onLast = onLast || s0[l] == wavetableFrameSize - 1;
    }
    return onLast;
#endif
}

// Lane l's values at s0[l] and at the sample after it (wrapping round the cycle) in the
// frame at frames[l] + offset.
inline void wavetableNeighbours (const float* const* frames, const int32_t* s0, int32_t offset, Lanes& x0, Lanes& x1)
{
    float first[4], second[4];
    for (int l = 0; l < 4; ++l)
    {
        const float* f = frames[l] + offset;
        first[l] = f[s0[l]];
        second[l] = f[(s0[l] + 1) & (wavetableFrameSize - 1)];
    }
    x0 = lanesLoad (first);
    x1 = lanesLoad (second);
}

// wavetableNeighbours where no lane is on the last sample of the cycle: each lane's two
// values lie side by side, so they come in one load.
inline void wavetableAdjacentNeighbours (const float* const* frames, const int32_t* s0, int32_t offset, Lanes& x0,
                                         Lanes& x1)
{
    const float* const at[4] = { frames[0] + offset + s0[0], frames[1] + offset + s0[1], frames[2] + offset + s0[2],
                                 frames[3] + offset + s0[3] };
    lanesLoadPairs (at, x0, x1);
}

} // namespace detail

// count samples of the four oscillators whose phases are phase[0..3] and reads reads[0..3]
// into out[i * outStride + l] for the first `active` lanes; the phases advance. Lanes past
// active still run (on their own phase and read) but write nothing.
inline void wavetableLanesRun (float* phase, const WavetableRead* reads, int32_t active, int32_t count, float* out,
                               int32_t outStride)
{
    // Each lane reads four frames: level and level + 1, each at frame and frame + 1.
    constexpr int32_t frameOffset[4] = { 0, wavetableFrameSize, wavetableLevelSize,
                                         wavetableLevelSize + wavetableFrameSize };
    const float* frames[4];
    float incOf[4], levelFracOf[4], frameFracOf[4];
    for (int l = 0; l < 4; ++l)
    {
        const WavetableRead& r = reads[l];
        frames[l] = r.data + r.level * wavetableLevelSize + r.frame * wavetableFrameSize;
        incOf[l] = r.inc;
        levelFracOf[l] = r.levelFrac;
        frameFracOf[l] = r.frameFrac;
    }

    const Lanes zero = lanesSplat (0.0f);
    const Lanes one = lanesSplat (1.0f);
    const Lanes size = lanesSplat ((float) wavetableFrameSize);
    const Lanes inc = lanesLoad (incOf);
    const Lanes levelFrac = lanesLoad (levelFracOf);
    const Lanes frameFrac = lanesLoad (frameFracOf);
    Lanes p = lanesLoad (phase);

    for (int32_t i = 0; i < count; ++i)
    {
        // A phase outside [0, 1) is brought back lane by lane exactly as the scalar step does;
        // once stepped, a phase stays inside, so this is taken at most on a window's first sample.
        if (lanesMaskBits (lanesAnd (lanesLessEqual (zero, p), lanesLess (p, one))) != 15)
        {
            float values[4];
            lanesStore (values, p);
            for (float& x : values)
                if (! (x >= 0.0f && x < 1.0f))
                    x = std::isfinite (x) ? x - std::floor (x) : 0.0f;
            p = lanesLoad (values);
        }

        const Lanes s = p * size;
        const Lanes sampleFrac = s - lanesTruncate (s);     // s >= 0, so truncation is the floor
        int32_t s0[4];
        const bool onLast = detail::wavetableSampleIndices (s, s0);

        // Along the cycle in each frame, then between the frames, then between the levels.
        auto alongCycle = [&] (int f)
        {
            Lanes x0, x1;
            if (onLast)
                detail::wavetableNeighbours (frames, s0, frameOffset[f], x0, x1);
            else
                detail::wavetableAdjacentNeighbours (frames, s0, frameOffset[f], x0, x1);
            return x0 + (x1 - x0) * sampleFrac;
        };
        auto levelValue = [&] (int f)
        {
            const Lanes a = alongCycle (f);
            const Lanes b = alongCycle (f + 1);
            return a + (b - a) * frameFrac;
        };
        const Lanes low = levelValue (0);
        const Lanes value = low + (levelValue (2) - low) * levelFrac;

        p = p + inc;
        p = lanesSelect (lanesLessEqual (one, p), p - one, p);

        if (active == 4)
        {
            lanesStore (out + i * outStride, value);
        }
        else
        {
            float values[4];
            lanesStore (values, value);
            for (int32_t l = 0; l < active; ++l)
                out[i * outStride + l] = values[l];
        }
    }
    lanesStore (phase, p);
}

} // namespace nvx
