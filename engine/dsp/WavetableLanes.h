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

// The cycle indices of a sample: whole & 1023 and the one after it, per lane.
inline void wavetableSampleIndices (Lanes s, int32_t* s0, int32_t* s1)
{
#if NVX_LANES_SSE2
    const __m128i mask = _mm_set1_epi32 (wavetableFrameSize - 1);
    const __m128i i0 = _mm_and_si128 (_mm_cvttps_epi32 (s.v), mask);
    const __m128i i1 = _mm_and_si128 (_mm_add_epi32 (i0, _mm_set1_epi32 (1)), mask);
    _mm_storeu_si128 (reinterpret_cast<__m128i*> (s0), i0);
    _mm_storeu_si128 (reinterpret_cast<__m128i*> (s1), i1);
#else
    float values[4];
    lanesStore (values, s);
    for (int l = 0; l < 4; ++l)
    {
        s0[l] = (int32_t) values[l] & (wavetableFrameSize - 1);
        s1[l] = (s0[l] + 1) & (wavetableFrameSize - 1);
    }
#endif
}

// The value at index[l] of lane l's row.
inline Lanes wavetableGather (const float* const* rows, const int32_t* index)
{
    const float values[4] = { rows[0][index[0]], rows[1][index[1]], rows[2][index[2]], rows[3][index[3]] };
    return lanesLoad (values);
}

} // namespace detail

// count samples of the four oscillators whose phases are phase[0..3] and reads reads[0..3]
// into out[i * outStride + l] for the first `active` lanes; the phases advance. Lanes past
// active still run (on their own phase and read) but write nothing.
inline void wavetableLanesRun (float* phase, const WavetableRead* reads, int32_t active, int32_t count, float* out,
                               int32_t outStride)
{
    // The four frames each lane reads: level and level + 1, each at frame and frame + 1.
    const float* lowA[4];
    const float* lowB[4];
    const float* highA[4];
    const float* highB[4];
    float incOf[4], levelFracOf[4], frameFracOf[4];
    for (int l = 0; l < 4; ++l)
    {
        const WavetableRead& r = reads[l];
        lowA[l] = r.data + r.level * wavetableLevelSize + r.frame * wavetableFrameSize;
        lowB[l] = lowA[l] + wavetableFrameSize;
        highA[l] = lowA[l] + wavetableLevelSize;
        highB[l] = highA[l] + wavetableFrameSize;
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
        int32_t s0[4], s1[4];
        detail::wavetableSampleIndices (s, s0, s1);

        auto frameValue = [&] (const float* const* rows)
        {
            const Lanes x0 = detail::wavetableGather (rows, s0);
            return x0 + (detail::wavetableGather (rows, s1) - x0) * sampleFrac;
        };
        auto levelValue = [&] (const float* const* rowsA, const float* const* rowsB)
        {
            const Lanes a = frameValue (rowsA);
            const Lanes b = frameValue (rowsB);
            return a + (b - a) * frameFrac;
        };

        const Lanes low = levelValue (lowA, lowB);
        const Lanes value = low + (levelValue (highA, highB) - low) * levelFrac;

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
