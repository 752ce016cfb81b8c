#pragma once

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

struct BlepRing
{
    float delay[64] {};         // naive samples
    float correction[64] {};    // residuals, added to the delayed sample on output, then cleared
    uint32_t writeIndex = 0;    // grows without bound; unsigned so that it wraps cleanly, used with mask 63
};

// The residual at tap k (-16..15) of a step that lies fraction (0..1) of a sample before
// the tap at 0; 0 outside the table.
inline float blepTap (const float* table, int k, float fraction)
{
    const float x = ((float) k + fraction + (float) blepHalfSpan) * (float) blepPointsPerSample;
    // The comparison also keeps a NaN fraction away from the integer conversion.
    if (! (x > -1.0f && x < 65536.0f))
        return 0.0f;
    const int i = (int) x;
    // Left slope at the step itself, so the interpolation never reaches across the jump of -1.
    const float slope = i == 32767 ? table[i] - table[i - 1] : table[i + 1] - table[i];
    return table[i] + slope * (x - (float) i);
}

// Adds amplitude x residual to the 32 correction slots around the write index.
// fraction (0..1) is how far the current output instant lies after the step;
// amplitude is the size of the jump (after minus before).
inline void blepAdd (BlepRing& ring, float amplitude, float fraction)
{
    const float* table = getBlepResidual().data();
    for (int k = -blepHalfSpan; k < blepHalfSpan; ++k)
        ring.correction[(ring.writeIndex + (uint32_t) k) & 63u] += amplitude * blepTap (table, k, fraction);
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
