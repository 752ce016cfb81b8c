#include "NuvaroProcessor.h"

#include "FactoryTable.h"

#include <gtest/gtest.h>

#include <map>

// Applying a PAD or STRINGS sound turns its delay time into the nearest note
// division at the row's tempo: a row with a delay gets the division it was set
// to, and a row without one keeps 0.375 s, which lands on 1/16D at 60, 64 and
// 70 BPM (at 70 exactly between 1/16D and 1/8, and the earlier one wins) and on
// 1/8 at 72 and 90 BPM.
namespace nvx::test
{

namespace
{

using Division = qor::NoteDivision;

TEST (FactorySound, PadAndStringsDelaysBecomeNoteDivisionsWhenApplied)
{
    const std::map<int, int> delayRows {
        { 118, Division::d1_8D }, { 127, Division::d1_8 },  { 133, Division::d1_16D }, { 134, Division::d1_8 },
        { 136, Division::d1_4 },  { 137, Division::d1_4 },  { 138, Division::d1_8D },  { 141, Division::d1_4 },
        { 145, Division::d1_8D }, { 148, Division::d1_16D }, { 150, Division::d1_4 },  { 154, Division::d1_4 },
        { 155, Division::d1_8D }, { 160, Division::d1_8D }, { 163, Division::d1_16D }, { 166, Division::d1_8D },
        { 168, Division::d1_8D }, { 176, Division::d1_8D }, { 177, Division::d1_8 },   { 178, Division::d1_8D },
        { 179, Division::d1_8 },  { 184, Division::d1_8D }, { 191, Division::d1_16D }, { 200, Division::d1_16D },
        { 201, Division::d1_4 },  { 204, Division::d1_8 },  { 216, Division::d1_8D },  { 218, Division::d1_4 },
    };
    const std::map<float, int> withoutDelayByTempo {
        { 60.0f, Division::d1_16D }, { 64.0f, Division::d1_16D }, { 70.0f, Division::d1_16D },
        { 72.0f, Division::d1_8 },   { 90.0f, Division::d1_8 },
    };

    NuvaroProcessor processor;
    const auto& table = getFactorySounds();
    int withoutDelay = 0;
    for (int row = 115; row <= 222; ++row)
    {
        SCOPED_TRACE (row);
        processor.applyFactorySound (row);
        const auto division = (int) processor.parameters.getRawParameterValue ("dlytime")->load();

        const auto delay = delayRows.find (row);
        if (delay != delayRows.end())
        {
            EXPECT_EQ (division, delay->second);
            continue;
        }
        ++withoutDelay;
        EXPECT_EQ (table[(size_t) row].make().delayTime, 0.375f);
        EXPECT_EQ (division, withoutDelayByTempo.at (table[(size_t) row].tempo));
    }
    EXPECT_EQ (withoutDelay, 39 + 41);
}

} // namespace

} // namespace nvx::test
