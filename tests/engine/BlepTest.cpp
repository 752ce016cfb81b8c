#include <gtest/gtest.h>

#include <cmath>

#include "Blep.h"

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
