#pragma once

#include "Lanes.h"
#include "Oscillators.h"

// The FM oscillator of four voices side by side, in the same operations and order as
// fmOscStepWith with sineSeries, so each lane equals the scalar result bit for bit.
namespace nvx
{

// sineSeries of four lanes. With SSE2 the series runs on two pairs of doubles; the portable
// version calls sineSeries itself. A lane outside the series' range takes the library's sin.
inline Lanes sineSeriesLanes (Lanes x)
{
#if NVX_LANES_SSE2
    const __m128 magnitude = lanesAbs (x).v;
    if (_mm_movemask_ps (_mm_cmplt_ps (magnitude, _mm_set1_ps (1.0e6f))) != 0xf)
        return lanesEach (x, sineSeries);

    const auto series = [] (__m128d y)
    {
        const __m128d twoPi = _mm_set1_pd (6.283185307179586);
        const __m128d pi = _mm_set1_pd (3.141592653589793);
        const __m128d halfPi = _mm_set1_pd (1.5707963267948966);
        const __m128d zero = _mm_setzero_pd();

        const __m128d scaled = _mm_mul_pd (y, _mm_set1_pd (1.0 / 6.283185307179586));
        const __m128d half = _mm_or_pd (_mm_and_pd (_mm_cmpge_pd (scaled, zero), _mm_set1_pd (0.5)),
                                        _mm_andnot_pd (_mm_cmpge_pd (scaled, zero), _mm_set1_pd (-0.5)));
        const __m128d k = _mm_cvtepi32_pd (_mm_cvttpd_epi32 (_mm_add_pd (scaled, half)));
        __m128d r = _mm_sub_pd (y, _mm_mul_pd (k, twoPi));
        const __m128d above = _mm_cmpgt_pd (r, halfPi);
        const __m128d below = _mm_cmplt_pd (r, _mm_sub_pd (zero, halfPi));
        const __m128d folded = _mm_or_pd (_mm_and_pd (above, _mm_sub_pd (pi, r)),
                                          _mm_and_pd (below, _mm_sub_pd (_mm_sub_pd (zero, pi), r)));
        r = _mm_or_pd (folded, _mm_andnot_pd (_mm_or_pd (above, below), r));

        const __m128d r2 = _mm_mul_pd (r, r);
        const auto c = [] (double value) { return _mm_set1_pd (value); };
        __m128d p = _mm_add_pd (c (1.0 / 6227020800.0), _mm_mul_pd (r2, c (-1.0 / 1307674368000.0)));
        p = _mm_add_pd (c (-1.0 / 39916800.0), _mm_mul_pd (r2, p));
        p = _mm_add_pd (c (1.0 / 362880.0), _mm_mul_pd (r2, p));
        p = _mm_add_pd (c (-1.0 / 5040.0), _mm_mul_pd (r2, p));
        p = _mm_add_pd (c (1.0 / 120.0), _mm_mul_pd (r2, p));
        p = _mm_add_pd (c (-1.0 / 6.0), _mm_mul_pd (r2, p));
        p = _mm_add_pd (c (1.0), _mm_mul_pd (r2, p));
        return _mm_mul_pd (r, p);
    };

    return lanesThroughDoubles (x, series);
#else
    return lanesEach (x, sineSeries);
#endif
}

// x - floor (x) as FmOscState's modulator phase takes it, non-finite results to 0.
inline Lanes wrapPhaseLanes (Lanes x)
{
    const Lanes whole = lanesTruncate (x);
    const Lanes floorSmall = lanesSelect (lanesGreater (whole, x), whole - lanesSplat (1.0f), whole);
    const Lanes small = lanesLess (lanesAbs (x), lanesSplat (8388608.0f));
    const Lanes wrapped = x - lanesSelect (small, floorSmall, x);
    const Lanes finite = lanesLessEqual (lanesAbs (wrapped), lanesSplat (3.4028235e38f));
    return lanesSelect (finite, wrapped, lanesSplat (0.0f));
}

struct FmLanes
{
    float carrierPhase[4];
    float modPhase[4];
    float modOut1[4];
    float modOut2[4];
};

// count samples of four FM oscillators into out[i * stride + l]; increment, modulator
// increment, feedback scale and index per lane (from fmRead), feedback shared.
inline void fmLanesRun (FmLanes& s, const float* increment, const float* modInc, const float* feedbackScale,
                        const float* index, float feedback, int32_t count, float* out, int32_t stride)
{
    const Lanes twoPi = lanesSplat (6.2831855f);
    const Lanes one = lanesSplat (1.0f);
    const Lanes zero = lanesSplat (0.0f);
    const Lanes fbGain = lanesSplat (feedback);
    const Lanes threeQuarters = lanesSplat (1.5f * 0.5f);
    const Lanes inc = lanesLoad (increment);
    const Lanes mInc = lanesLoad (modInc);
    const Lanes fbScale = lanesLoad (feedbackScale);
    const Lanes idx = lanesLoad (index);
    Lanes carrier = lanesLoad (s.carrierPhase);
    Lanes mod = lanesLoad (s.modPhase);
    Lanes m1 = lanesLoad (s.modOut1);
    Lanes m2 = lanesLoad (s.modOut2);

    for (int32_t i = 0; i < count; ++i)
    {
        const Lanes fb = threeQuarters * (m1 + m2) * fbGain * fbScale;
        const Lanes m = sineSeriesLanes (twoPi * mod + fb);
        m2 = m1;
        m1 = m;
        float values[4];
        lanesStore (values, sineSeriesLanes (twoPi * carrier + idx * m));
        for (int32_t l = 0; l < 4; ++l)
            out[i * stride + l] = values[l];

        Lanes next = carrier + inc;
        next = lanesSelect (lanesLess (next, one), next, next - one);
        const Lanes inRange = lanesAnd (lanesLessEqual (zero, next), lanesLess (next, one));
        if (lanesMaskBits (inRange) != 0xf)
        {
            // Rare: a phase the increment took out of range. As the scalar step does it.
            float phases[4];
            lanesStore (phases, next);
            for (float& phase : phases)
                if (! (phase >= 0.0f && phase < 1.0f))
                    phase = std::isfinite (phase) ? phase - std::floor (phase) : 0.0f;
            next = lanesLoad (phases);
        }
        carrier = next;
        mod = wrapPhaseLanes (mod + mInc);
    }

    lanesStore (s.carrierPhase, carrier);
    lanesStore (s.modPhase, mod);
    lanesStore (s.modOut1, m1);
    lanesStore (s.modOut2, m2);
}

} // namespace nvx
