#pragma once

#include "AnalogLanes.h"
#include "Lanes.h"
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

// count <= 32 samples of up to four supersaws side by side: sample i of states[l] goes to
// out[i * outStride + l]. The saws run in lanes, then the voices' rings take their steps and
// naive sums; lanes past active are never written.
inline void supersawLanesWindow (SupersawState* const* states, const SupersawRead* reads, int32_t active,
                                 int32_t count, float* out, int32_t outStride)
{
    SupersawLanes lanes;
    for (int32_t l = 0; l < active; ++l)
        supersawLanesTake (lanes, l, *states[l], reads[l]);
    float naive[4 * 32];
    SupersawLaneEvents events;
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

} // namespace nvx
