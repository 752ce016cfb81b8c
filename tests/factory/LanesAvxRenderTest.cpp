// Where the processor has AVX, the series of the FM oscillators and the filter run on it:
// factory sounds must render the same bits with the AVX paths as without them.
#include "FactoryTable.h"
#include "LanesAvxSwitch.h"
#include "OfflineRender.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace nvx;

namespace
{

uint32_t bitsOf (float x)
{
    uint32_t b;
    std::memcpy (&b, &x, sizeof b);
    return b;
}

} // namespace

TEST (LanesAvx, FactorySoundsRenderTheSameBitsAsOnSse2)
{
    if (! test::processorHasAvx())
        GTEST_SKIP() << "this processor has no AVX";

    // Two FM oscillators with the state-variable filter (310, 416, 340, 355), FM bells with
    // cascade filters (419, 423); a chord of sixteen keys across the keyboard, then its release.
    const auto& sounds = getFactorySounds();
    for (const int row : { 310, 416, 340, 355, 419, 423 })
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
            ASSERT_EQ (bitsOf (quads.left[i]), bitsOf (pairs.left[i])) << "sample " << i;
            ASSERT_EQ (bitsOf (quads.right[i]), bitsOf (pairs.right[i])) << "sample " << i;
        }
    }
}
