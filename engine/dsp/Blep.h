#pragma once

#include "Lanes.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// Band-limited steps: a residual table and the delay-and-correction ring that
// every BLEP oscillator owns.
namespace nvx
{

// 2048 points per sample over -16..+16 samples, plus one trailing 0 so that
// interpolation at the last point never reads past the end.
constexpr int blepPointsPerSample = 2048;
constexpr int blepHalfSpan = 16;
constexpr int blepResidualSize = 2 * blepHalfSpan * blepPointsPerSample + 2;

std::vector<float> buildBlepResidual();

// Built on first use; prepareSharedTables() makes that happen before audio starts.
inline const std::vector<float>& getBlepResidual()
{
    static const std::vector<float> table = buildBlepResidual();
    return table;
}

// The residual at one table point and the slope that interpolates from it: the slope to the
// next point, but at the step itself the one from the point before, so that the
// interpolation never reaches across the jump of -1.
struct BlepTap
{
    float value;
    float slope;
};

// Where point i (0..65535) of the residual lies in the tap table. The table holds the points
// in order of their place within a sample, so the 32 taps of one step, one sample apart,
// are neighbours: four cache lines instead of 32.
inline uint32_t blepTapIndex (uint32_t i)
{
    return (i % (uint32_t) blepPointsPerSample) * (2u * (uint32_t) blepHalfSpan) + i / (uint32_t) blepPointsPerSample;
}

std::vector<BlepTap> buildBlepTaps (const std::vector<float>& residual);

inline const std::vector<BlepTap>& getBlepTaps()
{
    static const std::vector<BlepTap> taps = buildBlepTaps (getBlepResidual());
    return taps;
}

// Asks for the tap table's rows that blepAdd (ring, amplitude, fraction) will read, for a
// caller that knows the fraction well before it adds the step: the rows lie at random in a
// table too big for the first-level cache. A hint only; nothing changes.
inline void blepPrefetch (float fraction)
{
#if NVX_LANES_SSE2
    const float x = fraction * (float) blepPointsPerSample;
    if (! (x >= 0.0f && x < (float) blepPointsPerSample))
        return;
    // 32 taps of 8 bytes: five lines at most.
    const char* row = (const char*) (getBlepTaps().data() + blepTapIndex ((uint32_t) x));
    for (int at : { 0, 64, 128, 192, 255 })
        _mm_prefetch (row + at, _MM_HINT_T0);
#else
    (void) fraction;
#endif
}

struct BlepRing
{
    float delay[64] {};         // naive samples
    float correction[64] {};    // residuals, added to the delayed sample on output, then cleared
    uint32_t writeIndex = 0;    // grows without bound; unsigned so that it wraps cleanly, used with mask 63
};

// Adds amplitude x residual to the 32 correction slots around the write index.
// fraction (0..1) is how far the current output instant lies after the step;
// amplitude is the size of the jump (after minus before). Each tap interpolates the residual
// linearly at ((k + fraction) + 16) * 2048; a position outside the table (or NaN) adds amplitude x 0.
inline void blepAdd (BlepRing& ring, float amplitude, float fraction)
{
    const BlepTap* taps = getBlepTaps().data();
    float add[2 * blepHalfSpan];

#if NVX_LANES_SSE2
    // Four taps at a time in the operations of the loop below, so each gives the same bits;
    // only the table reads go one by one.
    const __m128 f = _mm_set1_ps (fraction);
    const __m128 half = _mm_set1_ps ((float) blepHalfSpan);
    const __m128 points = _mm_set1_ps ((float) blepPointsPerSample);
    for (int g = 0; g < 2 * blepHalfSpan; g += 4)
    {
        const float k = (float) (g - blepHalfSpan);
        const __m128 x = _mm_mul_ps (_mm_add_ps (_mm_add_ps (_mm_setr_ps (k, k + 1.0f, k + 2.0f, k + 3.0f), f), half),
                                     points);
        const __m128 inside = _mm_and_ps (_mm_cmpgt_ps (x, _mm_set1_ps (-1.0f)), _mm_cmplt_ps (x, _mm_set1_ps (65536.0f)));
        const __m128i i = _mm_and_si128 (_mm_cvttps_epi32 (x), _mm_castps_si128 (inside));
        const __m128i place = _mm_or_si128 (_mm_slli_epi32 (_mm_and_si128 (i, _mm_set1_epi32 (blepPointsPerSample - 1)), 5),
                                            _mm_srli_epi32 (i, 11));
        int32_t at[4];
        _mm_storeu_si128 ((__m128i*) at, place);
        const __m128 low = _mm_loadh_pi (_mm_castpd_ps (_mm_load_sd ((const double*) &taps[at[0]])), (const __m64*) &taps[at[1]]);
        const __m128 high = _mm_loadh_pi (_mm_castpd_ps (_mm_load_sd ((const double*) &taps[at[2]])), (const __m64*) &taps[at[3]]);
        const __m128 value = _mm_shuffle_ps (low, high, _MM_SHUFFLE (2, 0, 2, 0));
        const __m128 slope = _mm_shuffle_ps (low, high, _MM_SHUFFLE (3, 1, 3, 1));
        const __m128 r = _mm_add_ps (value, _mm_mul_ps (slope, _mm_sub_ps (x, _mm_cvtepi32_ps (i))));
        _mm_storeu_ps (add + g, _mm_mul_ps (_mm_set1_ps (amplitude), _mm_and_ps (inside, r)));
    }
#else
    for (int k = -blepHalfSpan; k < blepHalfSpan; ++k)
    {
        const float x = ((float) k + fraction + (float) blepHalfSpan) * (float) blepPointsPerSample;
        float r = 0.0f;
        // The comparison also keeps a NaN fraction away from the integer conversion.
        if (x > -1.0f && x < 65536.0f)
        {
            const int i = (int) x;
            const BlepTap tap = taps[blepTapIndex ((uint32_t) i)];
            r = tap.value + tap.slope * (x - (float) i);
        }
        add[k + blepHalfSpan] = amplitude * r;
    }
#endif

    // The 32 slots from writeIndex - 16, in at most two runs that do not wrap.
    const uint32_t start = (ring.writeIndex - (uint32_t) blepHalfSpan) & 63u;
    const uint32_t firstRun = std::min (2u * (uint32_t) blepHalfSpan, 64u - start);
    for (uint32_t j = 0; j < firstRun; ++j)
        ring.correction[start + j] += add[j];
    for (uint32_t j = firstRun; j < 2u * (uint32_t) blepHalfSpan; ++j)
        ring.correction[j - firstRun] += add[j];
}

inline void clearBlepRing (BlepRing& ring)
{
    for (int i = 0; i < 64; ++i)
    {
        ring.delay[i] = 0.0f;
        ring.correction[i] = 0.0f;
    }
}

// Stores this sample's naive value and returns the one written 16 samples ago
// with its correction: a fixed latency of 16 samples.
inline float blepRingOutput (BlepRing& ring, float naive)
{
    const uint32_t n = ring.writeIndex;
    ring.delay[n & 63u] = naive;
    const uint32_t m = (n - (uint32_t) blepHalfSpan) & 63u;
    const float out = ring.correction[m] + ring.delay[m];
    ring.correction[m] = 0.0f;
    ring.writeIndex = n + 1u;
    return out;
}

} // namespace nvx
