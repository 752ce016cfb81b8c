// Where the processor has AVX, the series of the FM oscillators and the filter run on it:
// factory sounds must render the same bits with the AVX paths as without them.
#include "FactoryTable.h"
#include "FloatBits.h"
#include "LanesAvxSwitch.h"
#include "OfflineRender.h"

#include <gtest/gtest.h>

#include <vector>

using namespace nvx;

TEST (LanesAvx, FactorySoundsRenderTheSameBitsAsOnSse2)
{
    if (! test::processorHasAvx())
        GTEST_SKIP() << "this processor has no AVX";

    // Two FM oscillators (310, 416, 340, 355), FM on oscillator 1 (419, 423) or 2 (579) alone,
    // all with the state-variable filter; FM into the cascade filters (24, 257). A chord of
    // sixteen keys across the keyboard, then its release.
    const auto& sounds = getFactorySounds();
    for (const int row : { 310, 416, 340, 355, 419, 423, 579, 24, 257 })
    {
        SCOPED_TRACE (row);
        qor::Patch patch = sounds[(size_t) row].make();
        patch.mono = false;
        std::vector<test::TimedNote> chord;
        for (int32_t k = 0; k < 16; ++k)
            chord.push_back ({ 0.01 * k, 0.6, 30 + 4 * k, 0.3f + 0.04f * (float) k });

        test::StereoBuffer pairs;
        {
            const test::LanesAvxSwitch off (false);
            pairs = test::renderOffline (patch, chord, 1.0);
        }
        const test::StereoBuffer quads = test::renderOffline (patch, chord, 1.0);
        ASSERT_EQ (quads.size(), pairs.size());
        for (size_t i = 0; i < pairs.size(); ++i)
        {
            ASSERT_EQ (test::bitsOf (quads.left[i]), test::bitsOf (pairs.left[i])) << "sample " << i;
            ASSERT_EQ (test::bitsOf (quads.right[i]), test::bitsOf (pairs.right[i])) << "sample " << i;
        }
    }
}
