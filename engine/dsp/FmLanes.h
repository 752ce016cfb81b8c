#pragma once

#include "Lanes.h"
#include "LanesAvx.h"
#include "Oscillators.h"

// The FM oscillator of up to 16 voices side by side, in the same operations and order as
// fmOscStepWith with sineSeries, so each lane equals the scalar result bit for bit.
namespace nvx
{

#if NVX_LANES_SSE2
// sineSeries on a pair of doubles within the series' range: the same operations as the scalar
// series, two at a time.
inline __m128d sineSeriesPair (__m128d y)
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
}
#endif

#if NVX_LANES_AVX
// sineSeriesPair on four doubles: the same operations, four at a time.
NVX_AVX inline __m256d sineSeriesQuad (__m256d y)
{
    const __m256d twoPi = _mm256_set1_pd (6.283185307179586);
    const __m256d pi = _mm256_set1_pd (3.141592653589793);
    const __m256d halfPi = _mm256_set1_pd (1.5707963267948966);
    const __m256d zero = _mm256_setzero_pd();

    const __m256d scaled = _mm256_mul_pd (y, _mm256_set1_pd (1.0 / 6.283185307179586));
    const __m256d positive = _mm256_cmp_pd (scaled, zero, _CMP_GE_OS);
    const __m256d half = _mm256_or_pd (_mm256_and_pd (positive, _mm256_set1_pd (0.5)),
                                       _mm256_andnot_pd (positive, _mm256_set1_pd (-0.5)));
    const __m256d k = _mm256_cvtepi32_pd (_mm256_cvttpd_epi32 (_mm256_add_pd (scaled, half)));
    __m256d r = _mm256_sub_pd (y, _mm256_mul_pd (k, twoPi));
    const __m256d above = _mm256_cmp_pd (r, halfPi, _CMP_GT_OS);
    const __m256d below = _mm256_cmp_pd (r, _mm256_sub_pd (zero, halfPi), _CMP_LT_OS);
    const __m256d folded = _mm256_or_pd (_mm256_and_pd (above, _mm256_sub_pd (pi, r)),
                                         _mm256_and_pd (below, _mm256_sub_pd (_mm256_sub_pd (zero, pi), r)));
    r = _mm256_or_pd (folded, _mm256_andnot_pd (_mm256_or_pd (above, below), r));

    const __m256d r2 = _mm256_mul_pd (r, r);
    __m256d p = _mm256_add_pd (_mm256_set1_pd (1.0 / 6227020800.0),
                               _mm256_mul_pd (r2, _mm256_set1_pd (-1.0 / 1307674368000.0)));
    p = _mm256_add_pd (_mm256_set1_pd (-1.0 / 39916800.0), _mm256_mul_pd (r2, p));
    p = _mm256_add_pd (_mm256_set1_pd (1.0 / 362880.0), _mm256_mul_pd (r2, p));
    p = _mm256_add_pd (_mm256_set1_pd (-1.0 / 5040.0), _mm256_mul_pd (r2, p));
    p = _mm256_add_pd (_mm256_set1_pd (1.0 / 120.0), _mm256_mul_pd (r2, p));
    p = _mm256_add_pd (_mm256_set1_pd (-1.0 / 6.0), _mm256_mul_pd (r2, p));
    p = _mm256_add_pd (_mm256_set1_pd (1.0), _mm256_mul_pd (r2, p));
    return _mm256_mul_pd (r, p);
}

// The sine series of four lanes within its range, as four doubles.
struct SineOnQuads
{
    NVX_AVX static Lanes run (Lanes x) { return lanesThroughQuad (x, sineSeriesQuad); }
};
#endif

// The sine series of four lanes within its range: two pairs of doubles with SSE2, the scalar
// series lane by lane in the portable build.
struct SineOnPairs
{
    static Lanes run (Lanes x)
    {
#if NVX_LANES_SSE2
        return lanesThroughDoubles (x, sineSeriesPair);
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
