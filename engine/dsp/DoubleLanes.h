#pragma once

#include "Lanes.h"
#include "LanesAvx.h"

#include <cstdint>

// The widths the double-precision series are worked in: one double, a pair (SSE2) or four
// (AVX), with the same few operations on each, so that one template of a series serves all.
// A pair or a quad is made from a double by repeating it; compare gives a mask that select
// reads. Plain IEEE operations only: every width gives each lane the bits of the double.
namespace nvx
{

// The series are inlined where they are used, so that an AVX caller compiles them as AVX.
#if defined(__GNUC__)
#define NVX_SERIES_INLINE inline __attribute__ ((always_inline))
#else
#define NVX_SERIES_INLINE inline
#endif

inline double doublesSelect (bool mask, double yes, double no) { return mask ? yes : no; }

// Toward zero through a 32-bit whole number, as the vector forms' conversions do.
inline double doublesTruncate (double x) { return (double) (int32_t) x; }

#if NVX_LANES_SSE2
struct DoublePair
{
    __m128d v;

    DoublePair (__m128d pair) : v (pair) {}
    DoublePair (double x) : v (_mm_set1_pd (x)) {}
};

inline DoublePair operator+ (DoublePair a, DoublePair b) { return _mm_add_pd (a.v, b.v); }
inline DoublePair operator- (DoublePair a, DoublePair b) { return _mm_sub_pd (a.v, b.v); }
inline DoublePair operator* (DoublePair a, DoublePair b) { return _mm_mul_pd (a.v, b.v); }
inline DoublePair operator/ (DoublePair a, DoublePair b) { return _mm_div_pd (a.v, b.v); }
inline DoublePair operator> (DoublePair a, DoublePair b) { return _mm_cmpgt_pd (a.v, b.v); }
inline DoublePair operator< (DoublePair a, DoublePair b) { return _mm_cmplt_pd (a.v, b.v); }
inline DoublePair operator>= (DoublePair a, DoublePair b) { return _mm_cmpge_pd (a.v, b.v); }
inline DoublePair doublesSelect (DoublePair mask, DoublePair yes, DoublePair no)
{
    return _mm_or_pd (_mm_and_pd (mask.v, yes.v), _mm_andnot_pd (mask.v, no.v));
}
inline DoublePair doublesTruncate (DoublePair x) { return _mm_cvtepi32_pd (_mm_cvttpd_epi32 (x.v)); }

// A series on the four lanes, as two pairs of doubles, rounded back to float.
template <typename Series>
inline Lanes lanesThroughPairs (Lanes x, Series series)
{
    const DoublePair low = series (DoublePair (_mm_cvtps_pd (x.v)));
    const DoublePair high = series (DoublePair (_mm_cvtps_pd (_mm_movehl_ps (x.v, x.v))));
    return { _mm_movelh_ps (_mm_cvtpd_ps (low.v), _mm_cvtpd_ps (high.v)) };
}
#endif

#if NVX_LANES_AVX
struct DoubleQuad
{
    __m256d v;

    NVX_AVX DoubleQuad (__m256d quad) : v (quad) {}
    NVX_AVX DoubleQuad (double x) : v (_mm256_set1_pd (x)) {}
};

NVX_AVX inline DoubleQuad operator+ (DoubleQuad a, DoubleQuad b) { return _mm256_add_pd (a.v, b.v); }
NVX_AVX inline DoubleQuad operator- (DoubleQuad a, DoubleQuad b) { return _mm256_sub_pd (a.v, b.v); }
NVX_AVX inline DoubleQuad operator* (DoubleQuad a, DoubleQuad b) { return _mm256_mul_pd (a.v, b.v); }
NVX_AVX inline DoubleQuad operator/ (DoubleQuad a, DoubleQuad b) { return _mm256_div_pd (a.v, b.v); }
NVX_AVX inline DoubleQuad operator> (DoubleQuad a, DoubleQuad b) { return _mm256_cmp_pd (a.v, b.v, _CMP_GT_OS); }
NVX_AVX inline DoubleQuad operator< (DoubleQuad a, DoubleQuad b) { return _mm256_cmp_pd (a.v, b.v, _CMP_LT_OS); }
NVX_AVX inline DoubleQuad operator>= (DoubleQuad a, DoubleQuad b) { return _mm256_cmp_pd (a.v, b.v, _CMP_GE_OS); }
NVX_AVX inline DoubleQuad doublesSelect (DoubleQuad mask, DoubleQuad yes, DoubleQuad no)
{
    return _mm256_or_pd (_mm256_and_pd (mask.v, yes.v), _mm256_andnot_pd (mask.v, no.v));
}
NVX_AVX inline DoubleQuad doublesTruncate (DoubleQuad x) { return _mm256_cvtepi32_pd (_mm256_cvttpd_epi32 (x.v)); }

// The four lanes as four doubles, and back, rounded to float.
NVX_AVX inline DoubleQuad lanesAsQuad (Lanes x) { return _mm256_cvtps_pd (x.v); }
NVX_AVX inline Lanes lanesFromQuad (DoubleQuad x) { return { _mm256_cvtpd_ps (x.v) }; }
#endif

} // namespace nvx
