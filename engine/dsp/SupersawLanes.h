#pragma once

#include "AnalogLanes.h"
#include "Lanes.h"
#include "LanesAvx.h"
#include "Oscillators.h"

// The seven saws of four supersaws (one per voice) side by side, in the operations and
// order of supersawStepWith: lane l of every operation is voice l's saw. Wraps are rare, so
// they are only recorded here; each voice's ring then takes its steps and naive sums a
// window at a time (blepRingsWindow), exactly as the scalar step does sample by sample.
namespace nvx
{

struct SupersawLaneEvents
{
    // A saw tests for its wrap once a sample, so at most seven steps a sample.
    static constexpr int32_t capacity = 7 * 32;
    AnalogLaneEvent list[4][capacity];
    int32_t count[4] {};
};

// One window's saws of four voices: [saw][lane].
struct SupersawLanes
{
    float phases[7][4] {};
    float inc[7][4] {};
    float gain[7][4] {};
};

// Lane l takes a voice's phases and read.
inline void supersawLanesTake (SupersawLanes& o, int32_t l, const SupersawState& state, const SupersawRead& r)
{
    for (int s = 0; s < 7; ++s)
    {
        o.phases[s][l] = state.phases[s];
        o.inc[s][l] = r.inc[s];
        o.gain[s][l] = r.gain[s];
    }
}

// count <= 32 samples; naive[i * 4 + l] receives the sum of the seven saws of sample i in
// lane l, before its ring. The phases advance.
inline void supersawLanesRun (SupersawLanes& o, int32_t count, float* naive, SupersawLaneEvents& events)
{
    const Lanes zero = lanesSplat (0.0f);
    const Lanes one = lanesSplat (1.0f);
    const Lanes two = lanesSplat (2.0f);
    Lanes phase[7], inc[7], gain[7];
    for (int s = 0; s < 7; ++s)
    {
        phase[s] = lanesLoad (o.phases[s]);
        inc[s] = lanesLoad (o.inc[s]);
        gain[s] = lanesLoad (o.gain[s]);
    }

    for (int32_t i = 0; i < count; ++i)
    {
        // The scalar sum starts from +0 too (it turns a first term of -0 into +0).
        Lanes sum = zero;
        uint32_t wraps = 0;
        for (int s = 0; s < 7; ++s)
        {
            Lanes p = phase[s] + inc[s];
            const Lanes wrap = lanesLessEqual (one, p);
            // Subtracting +0 leaves every float as it is (-0 and NaN included), so the lanes
            // that did not wrap keep their phase exactly.
            p = p - lanesAnd (wrap, one);
            phase[s] = p;
            wraps |= (uint32_t) lanesMaskBits (wrap) << (4 * s);
            sum = sum + gain[s] * (two * p - one);
        }
        lanesStore (naive + 4 * i, sum);

        if (wraps != 0)
        {
            // In saw order within the sample, as the scalar step adds them to its ring.
            for (int s = 0; s < 7; ++s)
            {
                const uint32_t bits = (wraps >> (4 * s)) & 15u;
                if (bits == 0)
                    continue;
                float after[4];
                lanesStore (after, phase[s]);
                for (int l = 0; l < 4; ++l)
                    if ((bits >> l) & 1u)
                    {
                        const float fraction = after[l] / o.inc[s][l];
                        events.list[l][events.count[l]++] = { i, -2.0f * o.gain[s][l], fraction };
                        blepPrefetch (fraction);
                    }
            }
        }
    }

    for (int s = 0; s < 7; ++s)
        lanesStore (o.phases[s], phase[s]);
}

#if NVX_LANES_AVX
// supersawLanesRun with two saws in each 256-bit register (saw 2q in the low half, 2q + 1 in the
// high half, the eighth an idle saw of phase, step and gain 0 that never wraps): every saw's
// operations are the same per lane, and the seven terms are summed in saw order from +0 as
// there, so the same bits. A pair's mask bits are saw 2q's four then 2q + 1's, as wraps holds them.
NVX_AVX inline void supersawLanesRunPaired (SupersawLanes& o, int32_t count, float* naive, SupersawLaneEvents& events)
{
    const __m256 one = _mm256_set1_ps (1.0f);
    const __m256 two = _mm256_set1_ps (2.0f);
    // [7][4] rows side by side: saws 2q and 2q + 1 are eight floats in a row.
    __m256 phase[4], inc[4], gain[4];
    for (int q = 0; q < 3; ++q)
    {
        phase[q] = _mm256_loadu_ps (o.phases[2 * q]);
        inc[q] = _mm256_loadu_ps (o.inc[2 * q]);
        gain[q] = _mm256_loadu_ps (o.gain[2 * q]);
    }
    phase[3] = _mm256_insertf128_ps (_mm256_setzero_ps(), _mm_loadu_ps (o.phases[6]), 0);
    inc[3] = _mm256_insertf128_ps (_mm256_setzero_ps(), _mm_loadu_ps (o.inc[6]), 0);
    gain[3] = _mm256_insertf128_ps (_mm256_setzero_ps(), _mm_loadu_ps (o.gain[6]), 0);

    for (int32_t i = 0; i < count; ++i)
    {
        uint32_t wraps = 0;
        __m256 term[4];
        for (int q = 0; q < 4; ++q)
        {
            __m256 p = _mm256_add_ps (phase[q], inc[q]);
            const __m256 wrap = _mm256_cmp_ps (one, p, _CMP_LE_OS);
            p = _mm256_sub_ps (p, _mm256_and_ps (wrap, one));
            phase[q] = p;
            wraps |= (uint32_t) _mm256_movemask_ps (wrap) << (8 * q);
            term[q] = _mm256_mul_ps (gain[q], _mm256_sub_ps (_mm256_mul_ps (two, p), one));
        }
        __m128 sum = _mm_add_ps (_mm_setzero_ps(), _mm256_castps256_ps128 (term[0]));
        sum = _mm_add_ps (sum, _mm256_extractf128_ps (term[0], 1));
        sum = _mm_add_ps (sum, _mm256_castps256_ps128 (term[1]));
        sum = _mm_add_ps (sum, _mm256_extractf128_ps (term[1], 1));
        sum = _mm_add_ps (sum, _mm256_castps256_ps128 (term[2]));
        sum = _mm_add_ps (sum, _mm256_extractf128_ps (term[2], 1));
        sum = _mm_add_ps (sum, _mm256_castps256_ps128 (term[3]));
        _mm_storeu_ps (naive + 4 * i, sum);

        if (wraps != 0)
        {
            float after[8 * 4];   // saw s, lane l at 4 s + l
            for (int q = 0; q < 4; ++q)
                _mm256_storeu_ps (after + 8 * q, phase[q]);
            for (int s = 0; s < 7; ++s)
            {
                const uint32_t bits = (wraps >> (4 * s)) & 15u;
                if (bits == 0)
                    continue;
                for (int l = 0; l < 4; ++l)
                    if ((bits >> l) & 1u)
                    {
                        const float fraction = after[4 * s + l] / o.inc[s][l];
                        events.list[l][events.count[l]++] = { i, -2.0f * o.gain[s][l], fraction };
                        blepPrefetch (fraction);
                    }
            }
        }
    }

    for (int q = 0; q < 3; ++q)
        _mm256_storeu_ps (o.phases[2 * q], phase[q]);
    _mm_storeu_ps (o.phases[6], _mm256_castps256_ps128 (phase[3]));
}
#endif

// count <= 32 samples of up to four supersaws side by side: sample i of states[l] goes to
// out[i * outStride + l]. The saws run in lanes (paired in 256-bit registers where the caller
// is compiled for AVX), then the voices' rings take their steps and naive sums; lanes past
// active are never written.
template <bool paired>
inline void supersawLanesWindowWith (SupersawState* const* states, const SupersawRead* reads, int32_t active,
                                     int32_t count, float* out, int32_t outStride)
{
    SupersawLanes lanes;
    for (int32_t l = 0; l < active; ++l)
        supersawLanesTake (lanes, l, *states[l], reads[l]);
    float naive[4 * 32];
    SupersawLaneEvents events;
#if NVX_LANES_AVX
    if constexpr (paired)
        supersawLanesRunPaired (lanes, count, naive, events);
    else
#endif
        supersawLanesRun (lanes, count, naive, events);
    BlepRing* rings[4];
    for (int32_t l = 0; l < active; ++l)
    {
        for (int s = 0; s < 7; ++s)
            states[l]->phases[s] = lanes.phases[s][l];
        rings[l] = &states[l]->ring;
    }
    blepRingsWindow (rings, events, active, naive, out, outStride, count);
}

inline void supersawLanesWindow (SupersawState* const* states, const SupersawRead* reads, int32_t active,
                                 int32_t count, float* out, int32_t outStride)
{
    supersawLanesWindowWith<false> (states, reads, active, count, out, outStride);
}

} // namespace nvx
