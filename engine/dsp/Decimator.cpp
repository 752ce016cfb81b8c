// The decimator over a chunk, on SSE2 (or the portable lanes) or on AVX.
#include "Decimator.h"

#include "LanesAvx.h"

namespace nvx
{

namespace
{

void decimateChunkLanes (const float (&doubledTaps)[2 * decimatorTapCount], float (&history)[2][decimatorTapCount],
                         int32_t& index, const float* voiceLeft, const float* voiceRight, int32_t n, bool silent,
                         float* left, float* right)
{
    for (int32_t h = 0; h < n; ++h)
    {
        decimatorPush (history, index, voiceLeft, voiceRight, h);
        left[h] = right[h] = 0.0f;
        if (! silent)
            decimatorOutputs (doubledTaps, history, index, left[h], right[h]);
    }
}

#if NVX_LANES_AVX
// decimatorOutputs with all eight partial sums in one register: lane j is partial sum j, added
// to in the same order. The last seven products go into lanes 0-6; lane 7 gets a masked +0,
// which changes no partial sum (they start at +0, so none is ever -0). Plain multiplies and adds.
NVX_AVX __attribute__ ((noinline)) void decimateChunkAvx (const float (&doubledTaps)[2 * decimatorTapCount],
                                                          float (&history)[2][decimatorTapCount], int32_t& index,
                                                          const float* voiceLeft, const float* voiceRight, int32_t n,
                                                          bool silent, float* left, float* right)
{
    static_assert (decimatorTapCount == 127, "the tail below is written for 127 taps");
    const __m256i firstSeven = _mm256_setr_epi32 (-1, -1, -1, -1, -1, -1, -1, 0);
    for (int32_t h = 0; h < n; ++h)
    {
        decimatorPush (history, index, voiceLeft, voiceRight, h);
        left[h] = right[h] = 0.0f;
        if (silent)
            continue;

        const float* taps = doubledTaps + decimatorTapCount - index;
        __m256 sumLeft = _mm256_setzero_ps();
        __m256 sumRight = _mm256_setzero_ps();
        int i = 0;
        for (; i + 8 <= decimatorTapCount; i += 8)
        {
            const __m256 t = _mm256_loadu_ps (taps + i);
            sumLeft = _mm256_add_ps (sumLeft, _mm256_mul_ps (t, _mm256_loadu_ps (history[0] + i)));
            sumRight = _mm256_add_ps (sumRight, _mm256_mul_ps (t, _mm256_loadu_ps (history[1] + i)));
        }
        const __m256 t = _mm256_maskload_ps (taps + i, firstSeven);
        sumLeft = _mm256_add_ps (sumLeft, _mm256_mul_ps (t, _mm256_maskload_ps (history[0] + i, firstSeven)));
        sumRight = _mm256_add_ps (sumRight, _mm256_mul_ps (t, _mm256_maskload_ps (history[1] + i, firstSeven)));

        float l[8], r[8];
        _mm256_storeu_ps (l, sumLeft);
        _mm256_storeu_ps (r, sumRight);
        left[h] = ((l[0] + l[1]) + (l[2] + l[3])) + ((l[4] + l[5]) + (l[6] + l[7]));
        right[h] = ((r[0] + r[1]) + (r[2] + r[3])) + ((r[4] + r[5]) + (r[6] + r[7]));
    }
}
#endif

} // namespace

void decimateChunk (const float (&doubledTaps)[2 * decimatorTapCount], float (&history)[2][decimatorTapCount],
                    int32_t& index, const float* voiceLeft, const float* voiceRight, int32_t n, bool silent,
                    float* left, float* right)
{
#if NVX_LANES_AVX
    if (lanesAvxEnabled())
    {
        decimateChunkAvx (doubledTaps, history, index, voiceLeft, voiceRight, n, silent, left, right);
        return;
    }
#endif
    decimateChunkLanes (doubledTaps, history, index, voiceLeft, voiceRight, n, silent, left, right);
}

} // namespace nvx
