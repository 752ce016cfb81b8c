/*
 * Assigns values to patches one field at a time and compares the outcome with a default Patch, so
 * that a misrouted or altered value shows up as a difference. Two tests loop over field numbers
 * and rely on the Field order matching the order of patchFieldNames. The later ones go from a
 * single recipe up to the whole table: block order, repeated fields and row numbers beyond either
 * end.
 */
#include "FactoryRecipes.h"
#include "PatchFields.h"

#include <gtest/gtest.h>
#include <climits>
#include <cmath>
#include <set>

// The recipe form: each field name reaches its own Patch field, values are
// stored untouched and read back as stored, and the category blocks cover their
// rows in order.
namespace
{

using nvx::Field;
using qor::Patch;

using nvx::fieldCount;

// The one Patch field that a single assignment changes (empty when none).
std::vector<std::string> changedBy (Field field, float value)
{
    Patch p;
    nvx::assignField (p, field, value);
    return nvx::test::patchDifferences (Patch(), p);
}

TEST (RecipeForm, EachFieldNameReachesItsOwnPatchFieldInPatchOrder)
{
    const auto names = nvx::test::patchFieldNames();
    // Fatal, because the loop below indexes names by field number; a shorter list would be read
    // past its end.
    ASSERT_EQ ((int) names.size(), fieldCount);

    for (int f = 0; f < fieldCount; ++f)
    {
        SCOPED_TRACE (names[(size_t) f]);
        // 7 changes every field but the switches that default to on; 0 changes those.
        auto changed = changedBy (static_cast<Field> (f), 7.0f);
        if (changed.empty())
            changed = changedBy (static_cast<Field> (f), 0.0f);

        ASSERT_EQ (changed.size(), 1u);
        // The colon is part of the comparison so that a field whose name merely starts with this
        // one can't pass.
        EXPECT_EQ (changed[0].substr (0, names[(size_t) f].size() + 1), names[(size_t) f] + ":");
    }
}

TEST (RecipeForm, ValuesAreStoredAsWrittenWithoutClamping)
{
    Patch p;
    nvx::assignField (p, Field::filterDrive, -0.006f);
    nvx::assignField (p, Field::warmth, -0.0f);
    nvx::assignField (p, Field::osc2Semitones, 30.3f);
    nvx::assignField (p, Field::cutoff, 99999.0f);
    nvx::assignField (p, Field::osc2Mode, qor::OscMode::wavetable);
    nvx::assignField (p, Field::mod3Amount, -0.6f);

    EXPECT_EQ (p.filterDrive, -0.006f);
    // -0.0f equals 0.0f under ==, so only the sign bit shows that the minus sign was kept.
    EXPECT_TRUE (std::signbit (p.warmth));
    EXPECT_EQ (p.osc2Semitones, 30.3f);
    EXPECT_EQ (p.cutoff, 99999.0f);
    EXPECT_EQ (p.osc2Mode, 3);
    // Recipe fields count slots from 1 and the array from 0, so mod3Amount is modSlots[2].
    EXPECT_EQ (p.modSlots[2].amount, -0.6f);
}

TEST (RecipeForm, ReadFieldGivesBackWhatAssignFieldStored)
{
    const std::set<Field> switches = { Field::osc2Sync, Field::osc1Supersaw, Field::keySync, Field::filterEnvLoop,
                                       Field::mono, Field::legato, Field::polyGlide };
    const auto names = nvx::test::patchFieldNames();
    for (int f = 0; f < fieldCount; ++f)
    {
        const auto field = static_cast<Field> (f);
        SCOPED_TRACE (names[(size_t) f]);
        qor::Patch p;
        nvx::assignField (p, field, 5.0f);
        // Switches hold only on or off, so 5 comes back as 1; the other fields return 5.
        EXPECT_EQ (nvx::readField (p, field), switches.count (field) == 1 ? 1.0f : 5.0f);
        nvx::assignField (p, field, 0.0f);
        EXPECT_EQ (nvx::readField (p, field), 0.0f);
    }

    qor::Patch p;
    nvx::assignField (p, Field::mod2Amount, -0.25f);
    EXPECT_EQ (nvx::readField (p, Field::mod2Amount), -0.25f);
    EXPECT_EQ (nvx::readField (p, Field::mod1Amount), 0.0f);
    EXPECT_EQ (nvx::readField (qor::Patch(), Field::legato), 1.0f);
    EXPECT_EQ (nvx::readField (qor::Patch(), Field::filterPoles), 4.0f);
}

TEST (RecipeForm, AnUnknownFieldChangesNothing)
{
    Patch p;
    nvx::assignField (p, static_cast<Field> (fieldCount), 1.0f);
    nvx::assignField (p, static_cast<Field> (255), 1.0f);
    EXPECT_TRUE (nvx::test::samePatch (p, Patch()));
}

TEST (RecipeForm, BuildStartsFromTheDefaults)
{
    EXPECT_TRUE (nvx::test::samePatch (nvx::buildPatch ({ 0, {} }), Patch()));

    const auto p = nvx::buildPatch ({ 0, { { Field::cutoff, 420.0f }, { Field::legato, nvx::off } } });
    Patch expected;
    expected.cutoff = 420.0f;
    expected.legato = false;
    EXPECT_TRUE (nvx::test::samePatch (p, expected));
}

TEST (RecipeForm, BlocksHoldConsecutiveRowsInTableOrderEachFieldOnce)
{
    int nextFree = 0;
    for (auto block = nvx::recipeBlocksBegin(); block != nvx::recipeBlocksEnd(); ++block)
    {
        // An empty block has no first row to read, so stop before begin is dereferenced.
        ASSERT_NE ((*block)->begin, (*block)->end);
        // A block may start later than nextFree but not earlier: after a block ending at row 9, a
        // start at row 10 or 12 passes and one at row 9 fails.
        EXPECT_GE ((*block)->begin->row, nextFree) << "blocks overlap or are out of order";

        int expectedRow = (*block)->begin->row;
        for (auto recipe = (*block)->begin; recipe != (*block)->end; ++recipe, ++expectedRow)
        {
            EXPECT_EQ (recipe->row, expectedRow);
            std::set<Field> seen;
            for (const auto& v : recipe->values)
                EXPECT_TRUE (seen.insert (v.field).second) << "row " << recipe->row << " sets a field twice";
        }
        nextFree = expectedRow;
    }
    EXPECT_EQ (nextFree, 684);
}

TEST (RecipeForm, ARowOutsideTheTableGivesTheDefaultSound)
{
    // 684 is the first number past the last row and -1 the one before row 0; the int limits cover
    // the far ends.
    for (int row : { -1, 684, 100000, INT_MIN, INT_MAX })
        EXPECT_TRUE (nvx::test::samePatch (nvx::factoryPatch (row), Patch())) << "row " << row;
}

} // namespace
