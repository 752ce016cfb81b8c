#include "ProcessorHarness.h"

#include "FactoryTable.h"

#include <gtest/gtest.h>
#include <map>

// What applying an ORGAN or BELLS sound makes of the delay time its recipe
// stores: the note division nearest to that time at the row's tempo.
namespace nvx::test
{

namespace
{

using D = qor::NoteDivision;

TEST (FactoryDelayDivision, OrgansKeepTheDefaultTimeAsTheNearestDivisionAtTheirTempo)
{
    NuvaroProcessor processor;
    for (int row = 327; row <= 377; ++row)
    {
        SCOPED_TRACE (row);
        processor.applyFactorySound (row);
        // 0.375 s is 0.575 beat at 92 BPM, nearest "1/8"; 0.625 beat at 100 BPM, nearest "1/4T".
        EXPECT_EQ ((int) plain (processor, "dlytime"), row == 327 ? D::d1_8 : D::d1_4T);
        EXPECT_EQ (plain (processor, "dlymix"), 0.0f);
    }
}

TEST (FactoryDelayDivision, BellDelaysLandOnTheirDivisionAndTheFirstTwoOnTheNearest)
{
    // Seconds at 80 BPM and the division each one is.
    const std::map<float, int> atEighty = { { 0.28125f, D::d1_16D }, { 0.375f, D::d1_8 }, { 0.5625f, D::d1_8D },
                                            { 0.75f, D::d1_4 } };
    NuvaroProcessor processor;
    for (int row = 378; row <= 417; ++row)
    {
        SCOPED_TRACE (row);
        processor.applyFactorySound (row);
        const float time = getFactorySounds()[(size_t) row].make().delayTime;
        int expected = atEighty.count (time) == 1 ? atEighty.at (time) : -1;
        if (row == 378)
            expected = D::d1_16D;   // 0.4375 beat at 70 BPM: halfway to "1/8", the earlier division wins
        if (row == 379)
            expected = D::d1_8;     // 0.525 beat at 84 BPM
        EXPECT_EQ ((int) plain (processor, "dlytime"), expected);
    }
}

} // namespace

} // namespace nvx::test
