#include "ProcessorHarness.h"

#include <gtest/gtest.h>
#include <map>

// Applying a BRASS or KEYS sound: its stored delay time becomes the nearest note
// division at the row's tempo, and row 254's drive below the range is clamped.
namespace nvx::test
{

TEST (BrassAndKeysApplied, DelayTimesBecomeTheirNoteDivisions)
{
    using D = qor::NoteDivision;
    std::map<int, int> expected;
    for (int row = 223; row <= 326; ++row)
        expected[row] = D::d1_4T;   // 0.375 s at 110 or 108 BPM (BRASS) and at 96 or 100 BPM (KEYS)
    expected[224] = D::d1_8D;       // 0.375 s at 116 BPM
    expected[275] = D::d1_8;        // 0.375 s at 76 BPM

    const std::map<int, std::vector<int>> delayRows = {
        { D::d1_16D, { 232, 315 } },
        { D::d1_8, { 233, 238, 257, 278, 293, 301, 309, 319 } },
        { D::d1_8D, { 234, 254, 264, 269, 277, 283, 286, 291, 306, 313, 314, 317, 318, 325 } },
        { D::d1_4, { 239, 255, 262, 263, 266, 274, 294, 300, 321 } },
    };
    for (const auto& [division, rows] : delayRows)
        for (int row : rows)
            expected[row] = division;

    NuvaroProcessor processor;
    for (const auto& [row, division] : expected)
    {
        processor.applyFactorySound (row);
        EXPECT_EQ ((int) plain (processor, "dlytime"), division) << "row " << row;
    }
}

TEST (BrassAndKeysApplied, StoredValuesOutsideTheirRangeAreClamped)
{
    NuvaroProcessor processor;
    processor.applyFactorySound (254);
    EXPECT_EQ (plain (processor, "drive"), 0.0f);

    processor.applyFactorySound (237);
    EXPECT_EQ (plain (processor, "warmth"), 0.0f);
}

} // namespace nvx::test
