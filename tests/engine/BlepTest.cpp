#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "Blep.h"
#include "FloatBits.h"

using namespace nvx;

TEST (BandLimitedStep, ResidualRisesToAHalfJumpsByOneAndReturnsToZero)
{
    const auto& t = getBlepResidual();
    ASSERT_EQ (t.size(), 65538u);
    EXPECT_EQ (t[65537], 0.0f);
    EXPECT_NEAR (t[0], 0.0f, 1.0e-6f);
    EXPECT_NEAR (t[65536], 0.0f, 1.0e-6f);
    EXPECT_NEAR (t[32767], 0.5f, 1.0e-3f);
    EXPECT_NEAR (t[32768], -0.5f, 1.0e-3f);
    EXPECT_NEAR (t[32767] - t[32768], 1.0f, 1.0e-3f);

    // Nowhere else does it jump: neighbours differ by far less than one step.
    float largest = 0.0f;
    for (size_t i = 0; i + 1 < 65537; ++i)
        if (i != 32767)
            largest = std::max (largest, std::fabs (t[i + 1] - t[i]));
    EXPECT_LT (largest, 1.0e-3f);
}

TEST (BandLimitedStep, CorrectedStepIsSmoothAndCentredOnTheJump)
{
    // A unit step half way between two samples: the corrected output is
    // mirror-symmetric about the jump (y[j] + y[-1-j] = 1), settles within 16
    // samples either side, and sounds 16 samples late.
    for (uint32_t start : { 0u, 0xFFFFFFF8u })
    {
        SCOPED_TRACE (start);
        BlepRing ring;
        ring.writeIndex = start;
        std::vector<float> out;
        const int stepAt = 40;
        for (int n = 0; n < 100; ++n)
        {
            if (n == stepAt)
                blepAdd (ring, 1.0f, 0.5f);
            out.push_back (blepRingOutput (ring, n >= stepAt ? 1.0f : 0.0f));
        }

        const int centre = stepAt + 16;  // output index of the first sample after the jump
        for (int j = 0; j < 16; ++j)
            EXPECT_NEAR (out[(size_t) (centre + j)] + out[(size_t) (centre - 1 - j)], 1.0f, 1.0e-3f) << j;
        for (int n = 0; n < centre - 16; ++n)
            EXPECT_NEAR (out[(size_t) n], 0.0f, 1.0e-4f) << n;
        for (int n = centre + 16; n < 100; ++n)
            EXPECT_NEAR (out[(size_t) n], 1.0f, 1.0e-4f) << n;
        EXPECT_GT (out[(size_t) centre] - out[(size_t) centre - 1], 0.2f);
    }
}

TEST (BandLimitedStep, FractionZeroPutsTheTableCentreOnTheCurrentTap)
{
    const auto& t = getBlepResidual();
    BlepRing ring;
    ring.writeIndex = 100;
    blepAdd (ring, 2.0f, 0.0f);
    EXPECT_FLOAT_EQ (ring.correction[100 & 63], 2.0f * t[32768]);
    EXPECT_FLOAT_EQ (ring.correction[(100 - 16) & 63], 2.0f * t[0]);
    EXPECT_FLOAT_EQ (ring.correction[(100 + 15) & 63], 2.0f * t[31 * 2048]);

    clearBlepRing (ring);
    for (float c : ring.correction)
        EXPECT_EQ (c, 0.0f);
    EXPECT_EQ (ring.writeIndex, 100u);
}

TEST (BandLimitedStep, EveryTapIsTheResidualInterpolatedWhereItFalls)
{
    // Each of the 32 taps reads the residual linearly interpolated at ((k + fraction) + 16) * 2048,
    // with the left slope at the jump, or adds amplitude x 0 outside the table. Fractions on
    // points, between them, next to the jump, out of range and not finite; write indices
    // whose 32 slots wrap around the ring at every offset.
    const float* t = getBlepResidual().data();
    const auto expectedTap = [t] (float x)
    {
        if (! (x > -1.0f && x < 65536.0f))
            return 0.0f;
        const int i = (int) x;
        const float slope = i == 32767 ? t[i] - t[i - 1] : t[i + 1] - t[i];
        return t[i] + slope * (x - (float) i);
    };

    std::vector<float> fractions = { 0.0f, -0.0f, 0.5f, 1.0f, std::nextafter (1.0f, 0.0f), 1.0e-9f, 1.0f / 2048.0f,
                                     std::nextafter (1.0f / 2048.0f, 0.0f), 0.99951171875f, -0.0004f, -0.9999f, -1.0f,
                                     1.2f, 15.999f, 31.5f, -16.9f, 1.0e9f, -1.0e9f, std::numeric_limits<float>::infinity(),
                                     -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN() };
    uint32_t seed = 777u;
    for (int i = 0; i < 300; ++i)
    {
        seed = seed * 1664525u + 1013904223u;
        fractions.push_back ((float) (seed >> 8) / 16777216.0f);
    }

    BlepRing ring;
    float expected[64] {};
    uint32_t writeIndex = 0xffffffc0u;
    for (float fraction : fractions)
        for (float amplitude : { 1.0f, -1.3f })
        {
            writeIndex += 7u;
            ring.writeIndex = writeIndex;
            for (int k = -16; k < 16; ++k)
                expected[(writeIndex + (uint32_t) k) & 63u] += amplitude * expectedTap (((float) k + fraction + 16.0f) * 2048.0f);
            blepAdd (ring, amplitude, fraction);
            for (int s = 0; s < 64; ++s)
                ASSERT_EQ (test::bitsOf (ring.correction[s]), test::bitsOf (expected[s]))
                    << "fraction " << fraction << " amplitude " << amplitude << " slot " << s;
            // Start afresh now and then, so that non-finite sums do not hide later taps.
            if (! std::isfinite (fraction) || writeIndex % 5u == 0u)
            {
                clearBlepRing (ring);
                std::fill (std::begin (expected), std::end (expected), 0.0f);
            }
        }
}
