/*
 * Pins the factory table to fixed row numbers, so a row inserted in the middle shifts what the
 * tests expect of all rows behind it. The array of blocks serves two tests: one compares it with
 * the runs of equal category found in the table, the other takes each block's usual tempo from it.
 * Names and arpeggiator settings are compared exactly for sample rows, while uniqueness and ranges
 * are checked over the whole table.
 */
#include "AllocationCounter.h"
#include "FactoryRecipes.h"
#include "FactoryTable.h"

#include <gtest/gtest.h>
#include <cstring>
#include <map>
#include <set>
#include <string>

// The table as the host's program list and the sound menu see it: row order,
// category blocks, names, tempos and the arpeggiator settings of each row.
namespace
{

using nvx::getFactorySounds;

// The rows of a block are firstRow up to, but not including, firstRow + rows.
struct Block { const char* category; int firstRow; int rows; float usualTempo; };

// Each block begins where the one before ends: 0 + 61 = 61, 61 + 54 = 115, and so on to 634 + 50 =
// 684. Changing the length of one block means moving firstRow in all that follow.
const Block blocks[] = {
    { "BASS", 0, 61, 100.0f },    { "LEAD", 61, 54, 110.0f },   { "PAD", 115, 56, 70.0f },
    { "STRINGS", 171, 52, 72.0f }, { "BRASS", 223, 52, 110.0f }, { "KEYS", 275, 52, 96.0f },
    { "ORGAN", 327, 51, 100.0f },  { "BELLS", 378, 52, 80.0f },  { "ARP", 430, 53, 120.0f },
    { "FX", 483, 51, 90.0f },      { "SYNTH", 534, 50, 112.0f }, { "MOTION", 584, 50, 120.0f },
    { "ATMOS", 634, 50, 90.0f },
};

TEST (FactoryTable, HasSixHundredEightyFourRowsInThirteenContiguousBlocks)
{
    const auto& table = getFactorySounds();
    // Stops the test on a wrong size, because the rows are indexed by fixed numbers below.
    ASSERT_EQ (table.size(), 684u);

    // Runs of equal category, in row order: the sound menu's submenus.
    std::vector<std::pair<std::string, int>> runs;
    for (const auto& row : table)
    {
        // A category that comes back after another one opens a new run, so a stray row raises the
        // number of runs above thirteen. The comparison is by text, as the run holds a
        // std::string.
        if (runs.empty() || runs.back().first != row.category)
            runs.emplace_back (row.category, 0);
        ++runs.back().second;
    }

    // Must hold before the loop, which uses the index of a run to read blocks.
    ASSERT_EQ (runs.size(), std::size (blocks));
    for (size_t i = 0; i < runs.size(); ++i)
    {
        SCOPED_TRACE (blocks[i].category);
        EXPECT_EQ (runs[i].first, blocks[i].category);
        EXPECT_EQ (runs[i].second, blocks[i].rows);
        EXPECT_STREQ (table[(size_t) blocks[i].firstRow].category, blocks[i].category);
    }
}

// Built on first use only: later calls, and building a row's sound, allocate nothing (a
// rebuilt table would allocate its vector again).
TEST (FactoryTable, IsBuiltOnceAndItsSoundsAllocateNothing)
{
    // This call comes before the counter so that building the table, if it happens here, is not
    // counted.
    getFactorySounds();
    nvx::test::AllocationCounter counter;
    const auto sound = getFactorySounds()[500].make();
    EXPECT_EQ (counter.allocations(), 0);
    // Also checks that the row's own function and factoryPatch agree for the same index, by their
    // cutoff.
    EXPECT_EQ (sound.cutoff, nvx::factoryPatch (500).cutoff);
}

TEST (FactoryTable, NamesAreUniquePlainAsciiAndNonEmpty)
{
    std::set<std::string> seen;
    for (const auto& row : getFactorySounds())
    {
        // Stops at a null name, since strlen and the loop below would read through it.
        ASSERT_NE (row.name, nullptr);
        SCOPED_TRACE (row.name);
        EXPECT_GT (std::strlen (row.name), 0u);
        // Accepts 0x20 to 0x7e. A byte of a UTF-8 sequence fails whether char is signed, where it
        // is negative, or unsigned, where it is above 0x7f.
        for (const char* c = row.name; *c != 0; ++c)
            EXPECT_TRUE (*c >= 0x20 && *c < 0x7f);
        // The set holds strings, so equal text counts as a duplicate even at different addresses.
        EXPECT_TRUE (seen.insert (row.name).second) << "duplicate name";
    }
}

TEST (FactoryTable, NamesOfSampleRows)
{
    // The first and last row of each block are among these, such as 61 and 114 for LEAD, so a
    // shift by one row shows at the block's edges.
    const std::pair<int, const char*> cases[] = {
        { 0, "808 Glide Sub" }, { 60, "Neon Bass" }, { 61, "Hyper Supersaw" }, { 64, "Warm Lead" },
        { 114, "Velvet Whistle" }, { 115, "Dark Motion Pad" }, { 170, "Slow Pad" }, { 171, "Ensemble 79" },
        { 222, "Silver Cellos" }, { 223, "Heavy Brass Swell" }, { 254, "Smooth Brass" },
        { 274, "Brass Stab" }, { 275, "FM Tine EP" }, { 326, "Warm Keys" }, { 327, "Organ Fold" },
        { 377, "Vintage Gospel" }, { 378, "Crystal FM Bell" }, { 417, "Starlight Chimes" },
        { 418, "Moon Chimes" }, { 429, "Bright Rings" }, { 430, "Glass Pluck" }, { 482, "Cascade Loop" },
        { 483, "Wind Sweep" }, { 519, "Black Hole Wind" }, { 533, "Strange Portal" },
        { 534, "Sunset Glow" }, { 583, "Turbo Fusion" }, { 584, "Midnight Vortex" },
        { 633, "Crystal Circuit" }, { 634, "Dreaming Halo" }, { 683, "Crystal Ether" },
        // The rows whose short names elsewhere would not be unique.
        { 10, "Velvet Bass" }, { 15, "Heavy Bass" }, { 58, "Smoky Bass" }, { 338, "Smoky Rotary" },
        { 339, "Cathedral Rotary" }, { 344, "Bright Rotary" }, { 368, "Soul Rotary" }, { 372, "Holy Rotary" },
    };

    const auto& table = getFactorySounds();
    for (const auto& [row, name] : cases)
        EXPECT_STREQ (table[(size_t) row].name, name) << "row " << row;
}

TEST (FactoryTable, TemposAreTheBlockTemposExceptTheListedRows)
{
    // An entry here takes precedence over the block's usual tempo: row 4 is expected at 140, while
    // row 5 has no entry and keeps the 100 of BASS.
    const std::map<int, float> otherTempo = {
        { 0, 140 }, { 1, 128 }, { 2, 78 }, { 3, 104 }, { 4, 140 }, { 6, 112 }, { 7, 108 }, { 8, 96 },
        { 9, 92 }, { 10, 84 }, { 61, 136 }, { 62, 96 }, { 63, 120 }, { 64, 88 }, { 115, 60 }, { 116, 60 },
        { 117, 90 }, { 118, 98 }, { 119, 60 }, { 120, 60 }, { 172, 64 }, { 223, 108 }, { 224, 116 },
        { 275, 76 }, { 276, 100 }, { 327, 92 }, { 378, 70 }, { 379, 84 }, { 430, 110 }, { 483, 60 },
    };

    const auto& table = getFactorySounds();
    for (const auto& block : blocks)
    {
        for (int row = block.firstRow; row < block.firstRow + block.rows; ++row)
        {
            const auto other = otherTempo.find (row);
            const float expected = other != otherTempo.end() ? other->second : block.usualTempo;
            EXPECT_EQ (table[(size_t) row].tempo, expected) << "row " << row;
        }
    }
}

TEST (FactoryTable, ArpeggiatorIsOnInTheArpRowsAndThirtyFourMotionRows)
{
    // All 53 rows of the ARP block, 430 to 482, and 34 of MOTION make the 87 asserted below; the
    // size check also catches an index listed twice.
    std::set<int> expectedOn;
    for (int row = 430; row <= 482; ++row)
        expectedOn.insert (row);
    for (int row : { 586, 588, 589, 591, 596, 597, 598, 599, 601, 602, 603, 604, 605, 607, 609, 611, 612,
                     613, 614, 615, 616, 617, 618, 619, 622, 623, 625, 626, 628, 629, 630, 631, 632, 633 })
        expectedOn.insert (row);
    ASSERT_EQ (expectedOn.size(), 87u);

    const auto& table = getFactorySounds();
    int on = 0;
    for (size_t i = 0; i < table.size(); ++i)
    {
        const auto& row = table[i];
        SCOPED_TRACE (row.name);
        // Fails both for an arpeggiator that is on in an unlisted row and for one that is off in a
        // listed row.
        EXPECT_EQ (row.arpOn, expectedOn.count ((int) i) == 1);
        on += row.arpOn ? 1 : 0;

        // A sound without arpeggio still resets the arpeggiator to these values.
        if (! row.arpOn)
        {
            EXPECT_EQ (row.arpMode, qor::ArpMode::up);
            EXPECT_EQ (row.arpOctaves, 1);
            EXPECT_EQ (row.arpRate, qor::NoteDivision::d1_16);
            EXPECT_EQ (row.arpGate, 0.6f);
            EXPECT_EQ (row.arpSwing, 0.0f);
        }
    }
    // The loop compares only rows that exist; the total would fall short if a listed index lay
    // past the end of the table.
    EXPECT_EQ (on, 87);
}

TEST (FactoryTable, ArpeggiatorSettingsOfSampleRows)
{
    using M = qor::ArpMode;
    using D = qor::NoteDivision;
    struct Case { int row; int mode; int octaves; int rate; float gate; float swing; };
    // Includes both ends of the ARP block, 430 and 482. Swing differs from zero in five of the
    // MOTION rows here and in none of the ARP rows.
    const Case cases[] = {
        { 430, M::up, 2, D::d1_8, 0.6f, 0.0f },          { 431, M::random, 2, D::d1_8, 0.5f, 0.0f },
        { 433, M::upDown, 3, D::d1_16T, 0.544f, 0.0f },  { 434, M::asPlayed, 2, D::d1_16, 0.642f, 0.0f },
        { 438, M::down, 1, D::d1_16T, 0.397f, 0.0f },    { 443, M::downUp, 2, D::d1_16, 0.586f, 0.0f },
        { 445, M::up, 1, D::d1_8, 0.38f, 0.0f },         { 453, M::up, 3, D::d1_8T, 0.377f, 0.0f },
        { 455, M::down, 3, D::d1_8T, 0.499f, 0.0f },     { 457, M::random, 1, D::d1_8T, 0.692f, 0.0f },
        { 465, M::upDown, 1, D::d1_8T, 0.611f, 0.0f },   { 470, M::upDown, 3, D::d1_16, 0.376f, 0.0f },
        { 477, M::downUp, 2, D::d1_8, 0.467f, 0.0f },    { 482, M::up, 1, D::d1_8T, 0.58f, 0.0f },
        { 586, M::chord, 1, D::d1_8D, 0.3f, 0.0f },      { 588, M::downUp, 3, D::d1_16T, 0.5f, 0.0f },
        { 589, M::broken, 2, D::d1_8, 0.523f, 0.0f },    { 591, M::bassChord, 1, D::d1_8, 0.618f, 0.3f },
        { 596, M::chord, 1, D::d1_16, 0.674f, 0.4f },    { 604, M::upDown, 3, D::d1_16, 0.5f, 0.4f },
        { 611, M::chord, 1, D::d1_16, 0.811f, 0.0f },    { 618, M::broken, 2, D::d1_16T, 0.445f, 0.0f },
        { 626, M::broken, 2, D::d1_8, 0.646f, 0.25f },   { 629, M::chord, 1, D::d1_16, 0.814f, 0.0f },
        { 630, M::bassChord, 1, D::d1_16, 0.531f, 0.25f }, { 633, M::bassChord, 1, D::d1_8, 0.494f, 0.0f },
    };

    const auto& table = getFactorySounds();
    for (const auto& c : cases)
    {
        const auto& row = table[(size_t) c.row];
        SCOPED_TRACE (row.name);
        EXPECT_TRUE (row.arpOn);
        EXPECT_EQ (row.arpMode, c.mode);
        EXPECT_EQ (row.arpOctaves, c.octaves);
        EXPECT_EQ (row.arpRate, c.rate);
        // Gate and swing are compared exactly, so the literals above must be written with the same
        // digits as the stored values.
        EXPECT_EQ (row.arpGate, c.gate);
        EXPECT_EQ (row.arpSwing, c.swing);
    }
}

// Covers rows with the arpeggiator off too, as their settings are stored as well.
TEST (FactoryTable, TemposAndArpeggiatorSettingsStayInRange)
{
    for (const auto& row : getFactorySounds())
    {
        SCOPED_TRACE (row.name);
        EXPECT_GE (row.arpMode, qor::ArpMode::up);
        // Relies on up and broken being the lowest and highest mode values; a mode added beyond
        // broken needs a new bound.
        EXPECT_LE (row.arpMode, qor::ArpMode::broken);
        EXPECT_GE (row.arpOctaves, 1);
        EXPECT_LE (row.arpOctaves, 3);
        EXPECT_GE (row.arpRate, 0);
        EXPECT_LT (row.arpRate, qor::NoteDivision::count);
        // A gate of 0 is refused, while a full gate of 1 is allowed.
        EXPECT_GT (row.arpGate, 0.0f);
        EXPECT_LE (row.arpGate, 1.0f);
        EXPECT_GE (row.arpSwing, 0.0f);
        // 60 and 140 are the extremes the tempo test expects, for example in rows 115 and 0, so a
        // slower or faster sound needs both tests changed.
        EXPECT_GE (row.tempo, 60.0f);
        EXPECT_LE (row.tempo, 140.0f);
    }
}

} // namespace
