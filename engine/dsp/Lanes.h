#pragma once

#include <cstdint>
#include <cstring>

// NVX_LANES_SCALAR forces the portable version, which gives the same bits.
#if ! defined(NVX_LANES_SCALAR) && (defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2))
#include <emmintrin.h>
#define NVX_LANES_SSE2 1
#endif

// Four floats worked on side by side: one lane per voice, so that the voices'
// serial filter chains overlap instead of waiting on each other. Every
// operation is the plain IEEE single-precision one per lane, so a lane gives
// bit for bit what the scalar code gives.
namespace nvx
{

#if NVX_LANES_SSE2

struct Lanes
{
    __m128 v;
};

inline Lanes lanesLoad (const float* p) { return { _mm_loadu_ps (p) }; }
inline void lanesStore (float* p, Lanes a) { _mm_storeu_ps (p, a.v); }
inline Lanes lanesSplat (float x) { return { _mm_set1_ps (x) }; }
inline Lanes operator+ (Lanes a, Lanes b) { return { _mm_add_ps (a.v, b.v) }; }
inline Lanes operator- (Lanes a, Lanes b) { return { _mm_sub_ps (a.v, b.v) }; }
inline Lanes operator* (Lanes a, Lanes b) { return { _mm_mul_ps (a.v, b.v) }; }
inline Lanes operator/ (Lanes a, Lanes b) { return { _mm_div_ps (a.v, b.v) }; }

// Masks: all ones where the comparison holds (never for NaN).
inline Lanes lanesGreater (Lanes a, Lanes b) { return { _mm_cmpgt_ps (a.v, b.v) }; }
inline Lanes lanesLess (Lanes a, Lanes b) { return { _mm_cmplt_ps (a.v, b.v) }; }
inline Lanes lanesLessEqual (Lanes a, Lanes b) { return { _mm_cmple_ps (a.v, b.v) }; }
inline Lanes lanesEqual (Lanes a, Lanes b) { return { _mm_cmpeq_ps (a.v, b.v) }; }
inline Lanes lanesSelect (Lanes mask, Lanes yes, Lanes no)
{
    return { _mm_or_ps (_mm_and_ps (mask.v, yes.v), _mm_andnot_ps (mask.v, no.v)) };
}
inline Lanes lanesAbs (Lanes a) { return { _mm_and_ps (a.v, _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff))) }; }
inline Lanes lanesAnd (Lanes a, Lanes b) { return { _mm_and_ps (a.v, b.v) }; }
inline Lanes lanesOr (Lanes a, Lanes b) { return { _mm_or_ps (a.v, b.v) }; }

// Bit l set where lane l of the mask is set.
inline int lanesMaskBits (Lanes mask) { return _mm_movemask_ps (mask.v); }

// min (a, b) as a < b ? a : b, max (a, b) as a > b ? a : b: a NaN a gives b.
inline Lanes lanesMin (Lanes a, Lanes b) { return { _mm_min_ps (a.v, b.v) }; }
inline Lanes lanesMax (Lanes a, Lanes b) { return { _mm_max_ps (a.v, b.v) }; }

// Truncation toward zero, its float value, and the float whose bits are (n + 127) << 23.
inline Lanes lanesTruncate (Lanes a) { return { _mm_cvtepi32_ps (_mm_cvttps_epi32 (a.v)) }; }
inline Lanes lanesPowerOfTwo (Lanes wholeNumber)
{
    const __m128i n = _mm_cvttps_epi32 (wholeNumber.v);
    return { _mm_castsi128_ps (_mm_slli_epi32 (_mm_add_epi32 (n, _mm_set1_epi32 (127)), 23)) };
}

#else

struct Lanes
{
    float v[4];
};

inline Lanes lanesLoad (const float* p) { Lanes r; std::memcpy (r.v, p, sizeof r.v); return r; }
inline void lanesStore (float* p, Lanes a) { std::memcpy (p, a.v, sizeof a.v); }
inline Lanes lanesSplat (float x) { return { { x, x, x, x } }; }

#define NVX_LANES_MAP(expression) \
    Lanes r; \
    for (int l = 0; l < 4; ++l) \
        r.v[l] = (expression); \
    return r

inline Lanes operator+ (Lanes a, Lanes b) { NVX_LANES_MAP (a.v[l] + b.v[l]); }
inline Lanes operator- (Lanes a, Lanes b) { NVX_LANES_MAP (a.v[l] - b.v[l]); }
inline Lanes operator* (Lanes a, Lanes b) { NVX_LANES_MAP (a.v[l] * b.v[l]); }
inline Lanes operator/ (Lanes a, Lanes b) { NVX_LANES_MAP (a.v[l] / b.v[l]); }

inline float laneMask (bool yes)
{
    const uint32_t bits = yes ? 0xffffffffu : 0u;
    float f;
    std::memcpy (&f, &bits, sizeof f);
    return f;
}
inline uint32_t laneBits (float f)
{
    uint32_t bits;
    std::memcpy (&bits, &f, sizeof bits);
    return bits;
}
inline float laneFromBits (uint32_t bits)
{
    float f;
    std::memcpy (&f, &bits, sizeof f);
    return f;
}

inline Lanes lanesGreater (Lanes a, Lanes b) { NVX_LANES_MAP (laneMask (a.v[l] > b.v[l])); }
inline Lanes lanesLess (Lanes a, Lanes b) { NVX_LANES_MAP (laneMask (a.v[l] < b.v[l])); }
inline Lanes lanesLessEqual (Lanes a, Lanes b) { NVX_LANES_MAP (laneMask (a.v[l] <= b.v[l])); }
inline Lanes lanesEqual (Lanes a, Lanes b) { NVX_LANES_MAP (laneMask (a.v[l] == b.v[l])); }
inline Lanes lanesSelect (Lanes mask, Lanes yes, Lanes no)
{
    NVX_LANES_MAP (laneBits (mask.v[l]) != 0u ? yes.v[l] : no.v[l]);
}
inline Lanes lanesAbs (Lanes a) { NVX_LANES_MAP (laneFromBits (laneBits (a.v[l]) & 0x7fffffffu)); }
inline Lanes lanesAnd (Lanes a, Lanes b) { NVX_LANES_MAP (laneFromBits (laneBits (a.v[l]) & laneBits (b.v[l]))); }
inline Lanes lanesOr (Lanes a, Lanes b) { NVX_LANES_MAP (laneFromBits (laneBits (a.v[l]) | laneBits (b.v[l]))); }
inline int lanesMaskBits (Lanes mask)
{
    int bits = 0;
    for (int l = 0; l < 4; ++l)
        bits |= (laneBits (mask.v[l]) >> 31) << l;
    return bits;
}
inline Lanes lanesMin (Lanes a, Lanes b) { NVX_LANES_MAP (a.v[l] < b.v[l] ? a.v[l] : b.v[l]); }
inline Lanes lanesMax (Lanes a, Lanes b) { NVX_LANES_MAP (a.v[l] > b.v[l] ? a.v[l] : b.v[l]); }
inline Lanes lanesTruncate (Lanes a) { NVX_LANES_MAP ((float) (int32_t) a.v[l]); }
inline Lanes lanesPowerOfTwo (Lanes wholeNumber)
{
    NVX_LANES_MAP (laneFromBits ((uint32_t) ((int32_t) wholeNumber.v[l] + 127) << 23));
}

#undef NVX_LANES_MAP

#endif

inline Lanes lanesSplatLike (Lanes, float x) { return lanesSplat (x); }

// first[l] = at[l][0] and second[l] = at[l][1]: two neighbouring floats per lane.
inline void lanesLoadPairs (const float* const* at, Lanes& first, Lanes& second)
{
#if NVX_LANES_SSE2
    const __m128 lanes01 = _mm_loadh_pi (_mm_loadl_pi (_mm_setzero_ps(), reinterpret_cast<const __m64*> (at[0])),
                                         reinterpret_cast<const __m64*> (at[1]));
    const __m128 lanes23 = _mm_loadh_pi (_mm_loadl_pi (_mm_setzero_ps(), reinterpret_cast<const __m64*> (at[2])),
                                         reinterpret_cast<const __m64*> (at[3]));
    first = { _mm_shuffle_ps (lanes01, lanes23, _MM_SHUFFLE (2, 0, 2, 0)) };
    second = { _mm_shuffle_ps (lanes01, lanes23, _MM_SHUFFLE (3, 1, 3, 1)) };
#else
    for (int l = 0; l < 4; ++l)
    {
        first.v[l] = at[l][0];
        second.v[l] = at[l][1];
    }
#endif
}

// fn applied to each lane on its own.
template <typename Fn>
inline Lanes lanesEach (Lanes x, Fn fn)
{
    float values[4];
    lanesStore (values, x);
    for (float& value : values)
        value = fn (value);
    return lanesLoad (values);
}

// The 4 x 4 floats whose rows are a, b, c and d, transposed in place: lane l of row r
// becomes lane r of row l.
inline void lanesTranspose (Lanes& a, Lanes& b, Lanes& c, Lanes& d)
{
#if NVX_LANES_SSE2
    _MM_TRANSPOSE4_PS (a.v, b.v, c.v, d.v);
#else
    Lanes* rows[4] = { &a, &b, &c, &d };
    for (int r = 0; r < 4; ++r)
        for (int l = r + 1; l < 4; ++l)
        {
            const float t = rows[r]->v[l];
            rows[r]->v[l] = rows[l]->v[r];
            rows[l]->v[r] = t;
        }
#endif
}

// B blocks of four lanes worked on as one: every operation is issued for all blocks
// before the next, so the blocks' dependency chains interleave.
template <int B>
struct LaneBlocks
{
    Lanes b[B];
};

template <int B, typename Op>
inline LaneBlocks<B> eachBlock (Op op)
{
    LaneBlocks<B> r;
    for (int k = 0; k < B; ++k)
        r.b[k] = op (k);
    return r;
}

template <int B>
inline LaneBlocks<B> lanesLoadBlocks (const float* p)
{
    return eachBlock<B> ([p] (int k) { return lanesLoad (p + 4 * k); });
}
template <int B>
inline void lanesStore (float* p, const LaneBlocks<B>& a)
{
    for (int k = 0; k < B; ++k)
        lanesStore (p + 4 * k, a.b[k]);
}
template <int B>
inline LaneBlocks<B> lanesSplatLike (const LaneBlocks<B>&, float x)
{
    return eachBlock<B> ([x] (int) { return lanesSplat (x); });
}

#define NVX_LANE_BLOCKS_BINARY(name, expression) \
    template <int B> \
    inline LaneBlocks<B> name (const LaneBlocks<B>& x, const LaneBlocks<B>& y) \
    { \
        return eachBlock<B> ([&] (int k) { return expression; }); \
    }

NVX_LANE_BLOCKS_BINARY (operator+, x.b[k] + y.b[k])
NVX_LANE_BLOCKS_BINARY (operator-, x.b[k] - y.b[k])
NVX_LANE_BLOCKS_BINARY (operator*, x.b[k] * y.b[k])
NVX_LANE_BLOCKS_BINARY (operator/, x.b[k] / y.b[k])
NVX_LANE_BLOCKS_BINARY (lanesGreater, lanesGreater (x.b[k], y.b[k]))
NVX_LANE_BLOCKS_BINARY (lanesLess, lanesLess (x.b[k], y.b[k]))
NVX_LANE_BLOCKS_BINARY (lanesLessEqual, lanesLessEqual (x.b[k], y.b[k]))
NVX_LANE_BLOCKS_BINARY (lanesEqual, lanesEqual (x.b[k], y.b[k]))
NVX_LANE_BLOCKS_BINARY (lanesOr, lanesOr (x.b[k], y.b[k]))
NVX_LANE_BLOCKS_BINARY (lanesMin, lanesMin (x.b[k], y.b[k]))
NVX_LANE_BLOCKS_BINARY (lanesMax, lanesMax (x.b[k], y.b[k]))
NVX_LANE_BLOCKS_BINARY (lanesAnd, lanesAnd (x.b[k], y.b[k]))

#undef NVX_LANE_BLOCKS_BINARY

template <int B>
inline LaneBlocks<B> lanesSelect (const LaneBlocks<B>& mask, const LaneBlocks<B>& yes, const LaneBlocks<B>& no)
{
    return eachBlock<B> ([&] (int k) { return lanesSelect (mask.b[k], yes.b[k], no.b[k]); });
}
template <int B>
inline LaneBlocks<B> lanesAbs (const LaneBlocks<B>& a)
{
    return eachBlock<B> ([&] (int k) { return lanesAbs (a.b[k]); });
}
template <int B>
inline LaneBlocks<B> lanesTruncate (const LaneBlocks<B>& a)
{
    return eachBlock<B> ([&] (int k) { return lanesTruncate (a.b[k]); });
}
template <int B>
inline LaneBlocks<B> lanesPowerOfTwo (const LaneBlocks<B>& a)
{
    return eachBlock<B> ([&] (int k) { return lanesPowerOfTwo (a.b[k]); });
}

// Whether every lane of every block of a mask is set.
inline bool lanesAllSet (Lanes mask) { return lanesMaskBits (mask) == 0xf; }
template <int B>
inline bool lanesAllSet (const LaneBlocks<B>& mask)
{
    Lanes all = mask.b[0];
    for (int k = 1; k < B; ++k)
        all = lanesAnd (all, mask.b[k]);
    return lanesAllSet (all);
}

// x clamped to [low, high] as x > low ? (x < high ? x : high) : low; NaN lands on low.
template <typename L>
inline L lanesClampLow (const L& x, const L& low, const L& high)
{
    return lanesMin (lanesMax (x, low), high);
}

} // namespace nvx
