/*
 * Tries the row-counting helpers of the category checks on the bell and arp rows of the real
 * factory table, so a changed recipe in those rows can fail here too.
 */
#include "CategoryChecks.h"

#include <gtest/gtest.h>

// The category checks count rows as the sound designer's sheets do.
namespace
{

using nvx::Field;
using nvx::test::Rows;

TEST (CategoryChecks, CountRowsOfTheBuiltCategories)
{
    const Rows bells { 418, 429 }, arp { 430, 482 };

    EXPECT_EQ (nvx::test::rowsChanging (bells, Field::delayMix), (std::set<int> { 418, 421, 422, 423, 424, 426, 428 }));
    EXPECT_EQ (nvx::test::rowsChanging (arp, Field::mono),
               (std::set<int> { 436, 439, 440, 445, 449, 462, 463, 465, 477 }));
    EXPECT_EQ (nvx::test::rowsChanging (arp, Field::legato), nvx::test::rowsChanging (arp, Field::mono));
    EXPECT_EQ (nvx::test::rowsChanged (arp, Field::legato), 9);
    // Legato is on by default, so the nine rows that change it all hold false, which the counts
    // report as 0.0.
    EXPECT_EQ (nvx::test::changedValueCounts (arp, Field::legato), (nvx::test::ValueCounts { { 0.0f, 9 } }));
    EXPECT_EQ (nvx::test::rowsStoring (bells, Field::osc2Semitones, 30.3f), (std::set<int> { 418 }));

    // Row 447's -0.0 warmth counts as the default.
    EXPECT_EQ (nvx::test::rowsStoring (Rows { 447, 447 }, Field::warmth, 0.0f), (std::set<int> { 447 }));
    EXPECT_EQ (nvx::test::rowsChanged (Rows { 447, 447 }, Field::warmth), 0);

    EXPECT_TRUE (nvx::test::changedValuesWithin (bells, Field::osc2Semitones, 0.0f, 30.3f));
    // Row 418 stores 30.3, just past this upper bound, so one row outside is enough to fail the
    // range.
    EXPECT_FALSE (nvx::test::changedValuesWithin (bells, Field::osc2Semitones, 0.0f, 30.0f));
}

} // namespace
