#pragma once

#include "Filters.h"
#include "Lanes.h"
#include "LanesAvx.h"
#include "Series.h"

// The filter section's per-sample arithmetic for four voices at once, in the
// same operations and order as saturate, fastExp2, ladderFilterStep,
// svfStep and highPassStep, so each lane equals the scalar result bit for bit.
namespace nvx
{

// Every kernel takes Lanes or LaneBlocks<B>.

template <typename L>
inline L saturateLanes (L x)
{
    // As the scalar saturate: not above -3 (NaN included) gives -3, above 3 gives 3.
    x = lanesMin (lanesMax (x, lanesSplatLike (x, -3.0f)), lanesSplatLike (x, 3.0f));
    const L x2 = x * x;
    return x * (x2 + lanesSplatLike (x, 27.0f)) / (lanesSplatLike (x, 9.0f) * x2 + lanesSplatLike (x, 27.0f));
}

template <typename L>
inline L fastExp2Lanes (const L& x)
{
    L whole = lanesTruncate (x);
    whole = lanesSelect (lanesGreater (whole, x), whole - lanesSplatLike (x, 1.0f), whole);
    const L f = x - whole;
    return (((lanesSplatLike (x, 0.0781794f) * f + lanesSplatLike (x, 0.2261674f)) * f
             + lanesSplatLike (x, 0.6951786f)) * f + lanesSplatLike (x, 1.0f))
           * lanesPowerOfTwo (whole);
}

// The cutoff (log2 Hz) of sample sampleIndex of a chunk from the cutoff ramp (start and
// step), the envelope depth (octaves) and the filter envelope level after that sample's step.
template <typename L>
inline L cutoffOctavesLanes (const L& start, const L& step, const L& envDepth, const L& sampleIndex, const L& envLevel)
{
    return start + sampleIndex * step + envDepth * envLevel;
}

// That cutoff in Hz; maxCutoffHz is the cap. Zeros of either sign give the same bits.
template <typename L>
inline L cutoffHzFromOctavesLanes (L octaves, const L& maxCutoffHz)
{
    octaves = lanesClampLow (octaves, lanesSplatLike (octaves, -60.0f), lanesSplatLike (octaves, 60.0f));
    return lanesMin (fastExp2Lanes (octaves), maxCutoffHz);
}

template <typename L>
inline L cutoffHzLanes (const L& start, const L& step, const L& envDepth, const L& sampleIndex, const L& envLevel,
                        const L& maxCutoffHz)
{
    return cutoffHzFromOctavesLanes (cutoffOctavesLanes (start, step, envDepth, sampleIndex, envLevel), maxCutoffHz);
}

// The cascade's one-pole coefficient g for a cutoff in Hz.
template <typename L>
inline L cascadeCoefficientLanes (const L& hz, const L& voiceRate)
{
    constexpr float twoPi = 6.2831853f;

    L e = lanesSplatLike (hz, -twoPi) * hz / voiceRate * lanesSplatLike (hz, 1.442695f);
    e = lanesClampLow (e, lanesSplatLike (hz, -60.0f), lanesSplatLike (hz, 60.0f));
    return lanesSplatLike (hz, 1.0f) - fastExp2Lanes (e);
}

// tanSeriesOf on floats.
inline void tanSeries (const float* x, float* out, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        out[i] = (float) tanSeriesOf ((double) x[i]);
}

// tanSeries of four lanes: with SSE2 on two pairs of doubles, in the same operations.
inline Lanes tanSeriesLanes (Lanes x)
{
#if NVX_LANES_SSE2
    return lanesThroughPairs (x, [] (DoublePair y) { return tanSeriesOf (y); });
#else
    return lanesEach (x, [] (float value) { return (float) tanSeriesOf ((double) value); });
#endif
}

// tanSeriesLanes as a policy for loops compiled twice, for SSE2 and for AVX.
struct TanOnPairs
{
    static Lanes run (Lanes x) { return tanSeriesLanes (x); }
};

#if NVX_LANES_AVX
// tanSeriesLanes as four doubles.
struct TanOnQuads
{
    NVX_AVX static Lanes run (Lanes x) { return lanesFromQuad (tanSeriesOf (lanesAsQuad (x))); }
};
#endif

template <typename L>
struct LadderLanes
{
    L stage[4];
    L stageSat[4];
};

// The LADDER model: every stage saturates. kc is 1 + 0.25 k compensation; the
// model's input gain of 1 drops out exactly.
template <typename L>
inline void ladderModelLanes (LadderLanes<L>& s, const L& input, const L& g, const L& k, const L& kc)
{
    const L u = kc * input - k * s.stage[3];
    L in = saturateLanes (saturateLanes (u));
    for (int i = 0; i < 4; ++i)
    {
        s.stage[i] = s.stage[i] + g * (in - s.stageSat[i]);
        s.stageSat[i] = saturateLanes (s.stage[i]);
        in = s.stageSat[i];
    }
}

// JUPITER and JUNO: the saturated feedback loop into four linear stages.
template <typename L>
inline void linearModelLanes (LadderLanes<L>& s, const L& input, const L& g, const L& k, const L& kc,
                              const L& inputGain)
{
    const L u = inputGain * (kc * input - k * s.stage[3]);
    const L v = saturateLanes (u) / inputGain;
    s.stage[0] = s.stage[0] + g * (v - s.stage[0]);
    for (int i = 1; i < 4; ++i)
        s.stage[i] = s.stage[i] + g * (s.stage[i - 1] - s.stage[i]);
}

// The one-pole high-pass; a non-finite result clears both memories.
template <typename L>
inline L highPassLanes (L& hpIn, L& hpOut, L x, const L& coefficient)
{
    L y = coefficient * (x + hpOut - hpIn);
    const L finite = lanesLessEqual (lanesAbs (y), lanesSplatLike (y, 3.0e38f));
    const L zero = lanesSplatLike (y, 0.0f);
    y = lanesSelect (finite, y, zero);
    x = lanesSelect (finite, x, zero);
    hpIn = x;
    hpOut = y;
    return y;
}

} // namespace nvx
