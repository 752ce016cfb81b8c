#pragma once

#include "Lanes.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace nvx
{

constexpr int decimatorTapCount = 127;

// Blackman-windowed sinc cut at 0.43 of the voice rate's Nyquist frequency (about
// 20.6 kHz for a 48 kHz output), normalised to unity gain at DC. Single precision
// throughout, so the taps are the same wherever they are built.
inline void makeDecimatorTaps (float (&taps)[decimatorTapCount])
{
    constexpr float pi = 3.14159265358979f;
    float sum = 0.0f;
    for (int n = 0; n < decimatorTapCount; ++n)
    {
        const int k = n - 63;
        const float sinc = k == 0 ? 0.43f : std::sin (1.3508849f * (float) k) / (pi * (float) k);
        const float window = 0.42f - 0.5f * std::cos (2.0f * pi * (float) n / 126.0f)
                             + 0.08f * std::cos (4.0f * pi * (float) n / 126.0f);
        taps[n] = sinc * window;
        sum += taps[n];
    }
    for (auto& t : taps)
        t /= sum;
}

// The taps written twice in a row. With the history's oldest sample at index
// `oldest`, tap (j - oldest) mod 127 meets history[j], which is doubled[j + 127 - oldest]:
// one straight dot product instead of two runs around the ring.
inline void doubleDecimatorTaps (const float (&taps)[decimatorTapCount], float (&doubled)[2 * decimatorTapCount])
{
    for (int i = 0; i < decimatorTapCount; ++i)
        doubled[i] = doubled[i + decimatorTapCount] = taps[i];
}

// Eight independent partial sums: without -ffast-math a single running sum is a
// chain of dependent additions that the compiler may not reorder or vectorise.
inline float decimatorOutput (const float (&doubledTaps)[2 * decimatorTapCount],
                              const float (&history)[decimatorTapCount], int oldest)
{
    const float* taps = doubledTaps + decimatorTapCount - oldest;
    float partial[8] {};
    int i = 0;
    for (; i + 8 <= decimatorTapCount; i += 8)
        for (int j = 0; j < 8; ++j)
            partial[j] += taps[i + j] * history[i + j];
    for (int j = 0; i < decimatorTapCount; ++i, ++j)
        partial[j] += taps[i] * history[i];

    return ((partial[0] + partial[1]) + (partial[2] + partial[3])) + ((partial[4] + partial[5]) + (partial[6] + partial[7]));
}

// decimatorOutput of both channels in one pass, the partial sums four lanes at a time: lanes
// 0-3 hold partial sums 0-3 and lanes 4-7 partial sums 4-7, each added to in the same order
// as above, so each channel gives the same bits as decimatorOutput.
inline void decimatorOutputs (const float (&doubledTaps)[2 * decimatorTapCount],
                              const float (&history)[2][decimatorTapCount], int oldest, float& left, float& right)
{
    const float* taps = doubledTaps + decimatorTapCount - oldest;
    const float* historyLeft = history[0];
    const float* historyRight = history[1];
    Lanes left0 = lanesSplat (0.0f), left4 = left0, right0 = left0, right4 = left0;
    int i = 0;
    for (; i + 8 <= decimatorTapCount; i += 8)
    {
        const Lanes taps0 = lanesLoad (taps + i);
        const Lanes taps4 = lanesLoad (taps + i + 4);
        left0 = left0 + taps0 * lanesLoad (historyLeft + i);
        left4 = left4 + taps4 * lanesLoad (historyLeft + i + 4);
        right0 = right0 + taps0 * lanesLoad (historyRight + i);
        right4 = right4 + taps4 * lanesLoad (historyRight + i + 4);
    }
    // The last seven: four into partial sums 0-3, three into 4-6.
    static_assert (decimatorTapCount - 120 == 7, "the tail below is written for 127 taps");
    const Lanes taps0 = lanesLoad (taps + i);
    left0 = left0 + taps0 * lanesLoad (historyLeft + i);
    right0 = right0 + taps0 * lanesLoad (historyRight + i);

    float l[8], r[8];
    lanesStore (l, left0);
    lanesStore (l + 4, left4);
    lanesStore (r, right0);
    lanesStore (r + 4, right4);
    for (int j = 4; j < 7; ++j)
    {
        l[j] += taps[i + j] * historyLeft[i + j];
        r[j] += taps[i + j] * historyRight[i + j];
    }
    left = ((l[0] + l[1]) + (l[2] + l[3])) + ((l[4] + l[5]) + (l[6] + l[7]));
    right = ((r[0] + r[1]) + (r[2] + r[3])) + ((r[4] + r[5]) + (r[6] + r[7]));
}

// One chunk of voice-rate samples (2 n of each channel) into the history, two at a time, and
// the n output samples after each pair; silent: the history holds only zeros, which give 0.
// index is the history's oldest entry, as decimatorOutput takes it, and moves on by 2 n. On
// AVX where lanesAvxEnabled (the same bits).
void decimateChunk (const float (&doubledTaps)[2 * decimatorTapCount], float (&history)[2][decimatorTapCount],
                    int32_t& index, const float* voiceLeft, const float* voiceRight, int32_t n, bool silent,
                    float* left, float* right);

// One output sample's pair of voice samples into the history.
inline void decimatorPush (float (&history)[2][decimatorTapCount], int32_t& index, const float* voiceLeft,
                           const float* voiceRight, int32_t h)
{
    history[0][index] = voiceLeft[2 * h];
    history[1][index] = voiceRight[2 * h];
    index = index + 1 < decimatorTapCount ? index + 1 : 0;
    history[0][index] = voiceLeft[2 * h + 1];
    history[1][index] = voiceRight[2 * h + 1];
    index = index + 1 < decimatorTapCount ? index + 1 : 0;
}

// True when every entry is +0 or -0, so the filter's output is exactly 0. A bitwise
// OR vectorises where an early-exit comparison would not.
inline bool decimatorHistoryIsSilent (const float (&history)[2][decimatorTapCount])
{
    uint32_t bits = 0;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < decimatorTapCount; ++i)
        {
            uint32_t b;
            std::memcpy (&b, &history[c][i], sizeof b);
            bits |= b;
        }
    return (bits & 0x7fffffffu) == 0;
}

} // namespace nvx
