#pragma once

#include "Lanes.h"
#include "LanesAvx.h"
#include "Oscillators.h"

// The FM oscillator of up to 16 voices side by side, in the same operations and order as
// fmOscStepWith with sineSeries, so each lane equals the scalar result bit for bit.
namespace nvx
{

#if NVX_LANES_AVX
// The sine series of four lanes within its range, as four doubles.
struct SineOnQuads
{
    NVX_AVX static Lanes run (Lanes x) { return lanesFromQuad (sineSeriesOf (lanesAsQuad (x))); }
};
#endif

// The sine series of four lanes within its range: two pairs of doubles with SSE2, the scalar
// series lane by lane in the portable build.
struct SineOnPairs
{
    static Lanes run (Lanes x)
    {
#if NVX_LANES_SSE2
        return lanesThroughPairs (x, [] (DoublePair y) { return sineSeriesOf (y); });
#else
        return lanesEach (x, sineSeries);
#endif
    }
};

// sineSeries of every lane, through Sine. Should any lane lie outside the series' range,
// every lane goes through sineSeries, which takes the library's sin for that one.
template <typename Sine, int B>
inline LaneBlocks<B> sineSeriesLanes (const LaneBlocks<B>& x)
{
    if (lanesAllSet (lanesLess (lanesAbs (x), lanesSplatLike (x, 1.0e6f))))
        return eachBlock<B> ([&x] (int k) { return Sine::run (x.b[k]); });
    return eachBlock<B> ([&x] (int k) { return lanesEach (x.b[k], sineSeries); });
}

// x - floor (x) as FmOscState's modulator phase takes it, non-finite results to 0.
template <typename L>
inline L wrapPhaseLanes (const L& x)
{
    const L whole = lanesTruncate (x);
    const L floorSmall = lanesSelect (lanesGreater (whole, x), whole - lanesSplatLike (x, 1.0f), whole);
    const L small = lanesLess (lanesAbs (x), lanesSplatLike (x, 8388608.0f));
    const L wrapped = x - lanesSelect (small, floorSmall, x);
    const L finite = lanesLessEqual (lanesAbs (wrapped), lanesSplatLike (x, 3.4028235e38f));
    return lanesSelect (finite, wrapped, lanesSplatLike (x, 0.0f));
}

// Lane j is voice j; the fields after the state come from fmRead (the feedback is the sound's).
struct FmLanes
{
    static constexpr int32_t maxLanes = 16;

    float carrierPhase[maxLanes];
    float modPhase[maxLanes];
    float modOut1[maxLanes];
    float modOut2[maxLanes];
    float increment[maxLanes];
    float modInc[maxLanes];
    float feedbackScale[maxLanes];
    float index[maxLanes];
};

// count samples of the FM oscillators of B blocks of four lanes into out[i * stride + j], the
// sines through Sine. Every block's sample is worked before the next sample, so the blocks'
// feedback chains (each modulator sine waits on the one before it) overlap.
template <int B, typename Sine>
inline void fmLanesRun (FmLanes& s, float feedback, int32_t count, float* out, int32_t stride)
{
    using L = LaneBlocks<B>;
    const L probe {};
    const L twoPi = lanesSplatLike (probe, 6.2831855f);
    const L one = lanesSplatLike (probe, 1.0f);
    const L zero = lanesSplatLike (probe, 0.0f);
    const L fbGain = lanesSplatLike (probe, feedback);
    const L threeQuarters = lanesSplatLike (probe, 1.5f * 0.5f);
    const L inc = lanesLoadBlocks<B> (s.increment);
    const L mInc = lanesLoadBlocks<B> (s.modInc);
    const L fbScale = lanesLoadBlocks<B> (s.feedbackScale);
    const L idx = lanesLoadBlocks<B> (s.index);
    L carrier = lanesLoadBlocks<B> (s.carrierPhase);
    L mod = lanesLoadBlocks<B> (s.modPhase);
    L m1 = lanesLoadBlocks<B> (s.modOut1);
    L m2 = lanesLoadBlocks<B> (s.modOut2);

    for (int32_t i = 0; i < count; ++i)
    {
        const L fb = threeQuarters * (m1 + m2) * fbGain * fbScale;
        const L m = sineSeriesLanes<Sine> (twoPi * mod + fb);
        m2 = m1;
        m1 = m;
        lanesStore (out + i * stride, sineSeriesLanes<Sine> (twoPi * carrier + idx * m));

        L next = carrier + inc;
        next = lanesSelect (lanesLess (next, one), next, next - one);
        if (! lanesAllSet (lanesAnd (lanesLessEqual (zero, next), lanesLess (next, one))))
        {
            // Rare: a phase the increment took out of range. As the scalar step does it.
            float phases[4 * B];
            lanesStore (phases, next);
            for (float& phase : phases)
                if (! (phase >= 0.0f && phase < 1.0f))
                    phase = std::isfinite (phase) ? phase - std::floor (phase) : 0.0f;
            next = lanesLoadBlocks<B> (phases);
        }
        carrier = next;
        mod = wrapPhaseLanes (mod + mInc);
    }

    lanesStore (s.carrierPhase, carrier);
    lanesStore (s.modPhase, mod);
    lanesStore (s.modOut1, m1);
    lanesStore (s.modOut2, m2);
}

// fmLanesRun of the first 4 * blocks lanes (blocks 1 to 4), on AVX where lanesAvxEnabled.
void fmLanesRun (FmLanes& s, int32_t blocks, float feedback, int32_t count, float* out, int32_t stride);

} // namespace nvx
