#pragma once

#include "Lanes.h"
#include "Oscillators.h"

#include <algorithm>
#include <cmath>

// The phase and naive waveform of four free-running analog oscillators (one per
// voice) side by side, in the operations of analogOscStepLimited. Discontinuities
// are rare, so they are only recorded here; the voice inserts them into its own
// ring in sample order, just before that sample's ring output, as the scalar step does.
namespace nvx
{

struct AnalogLaneEvent
{
    int32_t sample;
    float amplitude;
    float fraction;
};

struct AnalogLaneEvents
{
    static constexpr int32_t capacity = 3 * 32;     // at most three steps per sample
    AnalogLaneEvent list[4][capacity];
    int32_t count[4] {};
};

// One window's settings of four oscillators; lane l is one voice's oscillator.
struct AnalogLanes
{
    float phase[4] {};
    float inc[4] {};            // limited as analogIncrement does
    float shape[4] {};
    AnalogShapeParams params[4] {};
};

// The hard sync between two oscillators of a voice, sample by sample and lane by lane:
// [i * 4 + l] holds the fraction of the step after oscillator 1 of lane l wrapped in sample i
// (the sync fraction of oscillator 2), or -1 where it did not wrap.
struct AnalogLaneWraps
{
    float fraction[4 * 32];
};

namespace detail
{

// analogLanesRun, optionally recording the wraps (wrapsOut) or resetting each lane where
// syncIn holds a fraction >= 0, as analogOscStepLimited's sync branch does: a step from the
// phase at the reset instant to the start of the cycle, and no edge or wrap test that sample.
inline void analogLanesRunWith (AnalogLanes& o, int32_t count, float* naive, AnalogLaneEvents& events,
                                const AnalogLaneWraps* syncIn, AnalogLaneWraps* wrapsOut)
{
    float widthOf[4], pulseWeightOf[4];
    for (int l = 0; l < 4; ++l)
    {
        widthOf[l] = o.params[l].width;
        pulseWeightOf[l] = o.params[l].pulseWeight;
    }
    if (wrapsOut != nullptr)
        std::fill (wrapsOut->fraction, wrapsOut->fraction + 4 * count, -1.0f);

    const Lanes one = lanesSplat (1.0f);
    const Lanes zero = lanesSplat (0.0f);
    const Lanes inc = lanesLoad (o.inc);
    const Lanes width = lanesLoad (widthOf);
    const Lanes shape = lanesLoad (o.shape);
    const Lanes pulseOn = lanesGreater (lanesLoad (pulseWeightOf), zero);
    const Lanes triangleToSaw = lanesLessEqual (shape, one);
    const Lanes sawToPulse = lanesLessEqual (shape, lanesSplat (2.0f));
    const Lanes shapeMinusOne = shape - one;
    const Lanes pulseMean = width * lanesSplat (2.0f);
    Lanes phase = lanesLoad (o.phase);

    for (int32_t i = 0; i < count; ++i)
    {
        const Lanes old = phase;
        Lanes q = old + inc;
        const Lanes edge = lanesAnd (pulseOn, lanesAnd (lanesLess (old, width), lanesLessEqual (width, q)));
        const Lanes wrap = lanesLessEqual (one, q);
        // A lane that is reset skips its edge and wrap below.
        const int resetBits
            = syncIn != nullptr ? lanesMaskBits (lanesLessEqual (zero, lanesLoad (syncIn->fraction + 4 * i))) : 0;

        if ((lanesMaskBits (lanesOr (edge, wrap)) | resetBits) != 0)
        {
            float before[4], was[4];
            lanesStore (before, q);
            lanesStore (was, old);
            const int edgeBits = lanesMaskBits (edge);
            const int wrapBits = lanesMaskBits (wrap);
            for (int l = 0; l < 4; ++l)
            {
                const float w = widthOf[l], pw = pulseWeightOf[l], sw = o.params[l].sawWeight, step = o.inc[l];
                AnalogLaneEvent* list = events.list[l];
                int32_t& n = events.count[l];
                if ((resetBits >> l) & 1)
                {
                    // Edges between the last sample and the reset instant are not tested.
                    const float at = syncIn->fraction[4 * i + l];
                    const float atReset = was[l] + (1.0f - at) * step;
                    list[n++] = { i, analogShape (0.0f, o.shape[l], w)
                                         - analogShape (atReset - std::floor (atReset), o.shape[l], w), at };
                    before[l] = step * at;
                    continue;
                }
                if ((edgeBits >> l) & 1)
                    list[n++] = { i, -2.0f * pw, (before[l] - w) / step };
                if ((wrapBits >> l) & 1)
                {
                    const float after = before[l] - 1.0f;
                    list[n++] = { i, 2.0f * pw - 2.0f * sw, after / step };
                    if (pw > 0.0f && after >= w)
                        list[n++] = { i, -2.0f * pw, (after - w) / step };
                    if (wrapsOut != nullptr)
                        wrapsOut->fraction[4 * i + l] = after / step;
                    before[l] = after;
                }
            }
            q = lanesLoad (before);
        }
        phase = q;

        // analogShape for every region at once; each lane keeps its own.
        const Lanes saw = lanesSplat (2.0f) * phase - one;
        const Lanes tri = one - lanesSplat (4.0f) * lanesAbs (phase - lanesSplat (0.5f));
        const Lanes pulse = lanesSelect (lanesLess (phase, width), one, lanesSplat (-1.0f));
        const Lanes value = lanesSelect (triangleToSaw, tri + (saw - tri) * shape,
                                         lanesSelect (sawToPulse, saw + (pulse - saw) * shapeMinusOne,
                                                      pulse + pulseMean - one));
        lanesStore (naive + 4 * i, value);
    }
    lanesStore (o.phase, phase);
}

} // namespace detail

// count <= 32 samples; naive[i * 4 + l] receives sample i of lane l. The phases advance.
inline void analogLanesRun (AnalogLanes& o, int32_t count, float* naive, AnalogLaneEvents& events)
{
    detail::analogLanesRunWith (o, count, naive, events, nullptr, nullptr);
}

// analogLanesRun for the oscillator 1 of a synced pair: its wraps go to wraps.
inline void analogLanesRunReportingWraps (AnalogLanes& o, int32_t count, float* naive, AnalogLaneEvents& events,
                                          AnalogLaneWraps& wraps)
{
    detail::analogLanesRunWith (o, count, naive, events, nullptr, &wraps);
}

// analogLanesRun for the oscillator 2 of a synced pair, reset where sync holds a fraction.
inline void analogLanesRunSynced (AnalogLanes& o, int32_t count, float* naive, AnalogLaneEvents& events,
                                  const AnalogLaneWraps& sync)
{
    detail::analogLanesRunWith (o, count, naive, events, &sync, nullptr);
}

// count <= 32 samples of one oscillator's ring at once: its steps (in sample order), then
// the naive values, then the outputs into out[i * outStride]. A step touches only outputs
// at or after its own sample and the window's slots never meet modulo 64, so every slot
// sums the same contributions in the same order as sample by sample.
inline void blepRingWindow (BlepRing& ring, const AnalogLaneEvent* events, int32_t eventCount, const float* naive,
                            int32_t naiveStride, float* out, int32_t outStride, int32_t count)
{
    const uint32_t n = ring.writeIndex;
    for (int32_t e = 0; e < eventCount; ++e)
    {
        ring.writeIndex = n + (uint32_t) events[e].sample;
        blepAdd (ring, events[e].amplitude, events[e].fraction);
    }
    for (int32_t i = 0; i < count; ++i)
        ring.delay[(n + (uint32_t) i) & 63u] = naive[i * naiveStride];
    for (int32_t i = 0; i < count; ++i)
    {
        const uint32_t m = (n + (uint32_t) i - (uint32_t) blepHalfSpan) & 63u;
        out[i * outStride] = ring.correction[m] + ring.delay[m];
        ring.correction[m] = 0.0f;
    }
    ring.writeIndex = n + (uint32_t) count;
}

namespace detail
{

// Rows a, b, c, d become columns.
inline void transposeLanes (Lanes& a, Lanes& b, Lanes& c, Lanes& d)
{
#if NVX_LANES_SSE2
    _MM_TRANSPOSE4_PS (a.v, b.v, c.v, d.v);
#else
    float m[4][4];
    lanesStore (m[0], a);
    lanesStore (m[1], b);
    lanesStore (m[2], c);
    lanesStore (m[3], d);
    for (int r = 0; r < 4; ++r)
        for (int k = r + 1; k < 4; ++k)
            std::swap (m[r][k], m[k][r]);
    a = lanesLoad (m[0]);
    b = lanesLoad (m[1]);
    c = lanesLoad (m[2]);
    d = lanesLoad (m[3]);
#endif
}

// fn (slot, i, length) for the ring slots first .. first + count - 1 (modulo 64), in at most
// two runs of consecutive slots; i is the run's place in the window.
template <typename Fn>
inline void eachRingRun (uint32_t first, int32_t count, Fn fn)
{
    const int32_t slot = (int32_t) (first & 63u);
    const int32_t length = std::min (count, 64 - slot);
    fn (slot, 0, length);
    if (length < count)
        fn (0, length, count - length);
}

} // namespace detail

// blepRingWindow for the rings of four oscillators at once: lane l of naive
// (naive[i * 4 + l]) and of out (out[i * outStride + l]) is rings[l], and only the first
// active lanes are read or written. Each ring's slots take the same values and sums as
// blepRingWindow gives them; only the copying runs four slots at a time and the lanes are
// turned into rows and back four samples at a time. Events is AnalogLaneEvents or another
// record of per-lane step lists and counts (the supersaw's holds more steps).
template <typename Events>
inline void blepRingsWindow (BlepRing* const* rings, const Events& events, int32_t active,
                             const float* naive, float* out, int32_t outStride, int32_t count)
{
    float rows[4][32];
    int32_t i = 0;
    for (; i + 4 <= count; i += 4)
    {
        Lanes a = lanesLoad (naive + 4 * i), b = lanesLoad (naive + 4 * i + 4);
        Lanes c = lanesLoad (naive + 4 * i + 8), d = lanesLoad (naive + 4 * i + 12);
        detail::transposeLanes (a, b, c, d);
        lanesStore (rows[0] + i, a);
        lanesStore (rows[1] + i, b);
        lanesStore (rows[2] + i, c);
        lanesStore (rows[3] + i, d);
    }
    for (; i < count; ++i)
        for (int l = 0; l < 4; ++l)
            rows[l][i] = naive[i * 4 + l];

    for (int32_t l = 0; l < active; ++l)
    {
        BlepRing& ring = *rings[l];
        float* row = rows[l];
        const uint32_t n = ring.writeIndex;
        for (int32_t e = 0; e < events.count[l]; ++e)
        {
            ring.writeIndex = n + (uint32_t) events.list[l][e].sample;
            blepAdd (ring, events.list[l][e].amplitude, events.list[l][e].fraction);
        }
        detail::eachRingRun (n, count, [&] (int32_t slot, int32_t at, int32_t length)
        {
            std::copy (row + at, row + at + length, ring.delay + slot);
        });
        // The row now takes the outputs: each slot's correction plus its delayed naive value.
        detail::eachRingRun (n - (uint32_t) blepHalfSpan, count, [&] (int32_t slot, int32_t at, int32_t length)
        {
            float* correction = ring.correction + slot;
            const float* delay = ring.delay + slot;
            int32_t k = 0;
            for (; k + 4 <= length; k += 4)
            {
                lanesStore (row + at + k, lanesLoad (correction + k) + lanesLoad (delay + k));
                lanesStore (correction + k, lanesSplat (0.0f));
            }
            for (; k < length; ++k)
            {
                row[at + k] = correction[k] + delay[k];
                correction[k] = 0.0f;
            }
        });
        ring.writeIndex = n + (uint32_t) count;
    }

    i = 0;
    if (active == 4)
        for (; i + 4 <= count; i += 4)
        {
            Lanes a = lanesLoad (rows[0] + i), b = lanesLoad (rows[1] + i);
            Lanes c = lanesLoad (rows[2] + i), d = lanesLoad (rows[3] + i);
            detail::transposeLanes (a, b, c, d);
            lanesStore (out + i * outStride, a);
            lanesStore (out + (i + 1) * outStride, b);
            lanesStore (out + (i + 2) * outStride, c);
            lanesStore (out + (i + 3) * outStride, d);
        }
    for (; i < count; ++i)
        for (int32_t l = 0; l < active; ++l)
            out[i * outStride + l] = rows[l][i];
}

} // namespace nvx
