#pragma once

#include <cmath>

namespace nvx
{

// One biquad (transposed direct form II) with coefficients cached per gain.
// lastGain starts impossible so that the first use computes the coefficients.
struct ShelfFilter
{
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    float s1 = 0.0f, s2 = 0.0f;
    float lastGain = 1.0e9f;
};

// The highest corner a shelf is given, as a fraction of the rate (0.8 of Nyquist). At and
// above Nyquist the biquad's poles leave the unit circle; a fixed corner (the air shelf's
// 6 kHz) gets there at the lowest rates a host may choose, and is held here instead.
constexpr float shelfCornerLimit = 0.4f;

// Shelf slope 1. Computed in double: at 140 Hz the terms (A - 1) - (A + 1) cos w0
// cancel badly in single precision.
inline void setShelfGain (ShelfFilter& f, float gainDb, float cornerHz, float sampleRate, bool highShelf)
{
    const double a = std::pow (10.0, (double) gainDb / 40.0);
    const float corner = std::fmin (cornerHz, shelfCornerLimit * sampleRate);
    const double w0 = 2.0 * 3.14159265358979323846 * (double) corner / (double) sampleRate;
    const double c = std::cos (w0);
    const double q = std::sin (w0) * 0.5 * std::sqrt (2.0) * 2.0 * std::sqrt (a);
    const double s = highShelf ? -1.0 : 1.0;   // the high shelf is the low shelf with cos w0 negated

    const double a0 = (a + 1.0) + s * (a - 1.0) * c + q;
    f.b0 = (float) (a * ((a + 1.0) - s * (a - 1.0) * c + q) / a0);
    f.b1 = (float) (s * 2.0 * a * ((a - 1.0) - s * (a + 1.0) * c) / a0);
    f.b2 = (float) (a * ((a + 1.0) - s * (a - 1.0) * c - q) / a0);
    f.a1 = (float) (-s * 2.0 * ((a - 1.0) + s * (a + 1.0) * c) / a0);
    f.a2 = (float) (((a + 1.0) + s * (a - 1.0) * c - q) / a0);
    f.lastGain = gainDb;
}

inline float shelfStep (ShelfFilter& f, float x)
{
    const float y = f.b0 * x + f.s1;
    f.s1 = f.b1 * x - f.a1 * y + f.s2;
    f.s2 = f.b2 * x - f.a2 * y;
    return y;
}

} // namespace nvx
