#include "FactoryTable.h"
#include "SleepComparison.h"

#include <gtest/gtest.h>
#include <string>

// Factory sounds slept through and woken again sound as they do awake, bit for bit: a chord,
// its tails to their end, and the next note. Every eleventh row, which reaches every category
// and sounds with long tails (rows with a recipe only).
namespace
{

const std::vector<nvx::test::TimedNote> chord = { { 0.0, 0.5, 48, 0.8f }, { 0.0, 0.5, 55, 0.7f },
                                                  { 0.003, 0.5, 64, 0.9f } };
const std::vector<nvx::test::TimedNote> nextNote = { { 0.0071, 0.3, 60, 0.75f } };

class FactorySleep : public testing::TestWithParam<int>
{
};

TEST_P (FactorySleep, TailsSleptThroughAndTheNextNoteSoundAsAwake)
{
    const auto& table = nvx::getFactorySounds();
    for (size_t row = (size_t) GetParam(); row < table.size(); row += 11 * 4)
    {
        const std::string name = std::to_string (row) + " " + table[row].name;
        nvx::test::SleepingAndAwake engines (table[row].make());
        engines.render (chord, 1.0, name + ", chord");
        engines.renderUntilAsleep (name + ", tails", 120.0);
        engines.render (nextNote, 1.0, name + ", next note");
        if (HasFailure())
            return;
    }
}

// Four cases, so that the rows render side by side.
INSTANTIATE_TEST_SUITE_P (Rows, FactorySleep, testing::Values (0, 11, 22, 33));

} // namespace
