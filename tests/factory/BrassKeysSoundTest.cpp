#include "CategoryChecks.h"
#include "Measure.h"
#include "OfflineRender.h"

#include <gtest/gtest.h>
#include <cmath>
#include <string>

// What a listener hears of the BRASS and KEYS families: swells swell and stabs
// hit at once; struck keys die away, answer the touch, and the FM tines' bright
// second oscillator sounds only at the strike.
namespace
{

using nvx::test::StereoBuffer;
using nvx::test::factorySound;
using nvx::test::levelDb;

StereoBuffer heldMiddleC (const qor::Patch& patch, float velocity, double seconds)
{
    return nvx::test::renderOffline (patch, { { 0.0, -1.0, 60, velocity } }, seconds);
}


TEST (BrassAndKeysSound, SwellsRiseWhereStabsHitAtOnce)
{
    for (int row : { 223, 227, 228, 232, 233, 237, 238, 254, 260, 265 })
    {
        const auto audio = heldMiddleC (factorySound (row), 0.8f, 0.5);
        EXPECT_GT (levelDb (audio, 0.35, 0.45) - levelDb (audio, 0.0, 0.03), 10.0) << "swell " << row;
    }
    for (int row : { 225, 241, 242, 249, 250, 263, 268, 272 })
    {
        const auto audio = heldMiddleC (factorySound (row), 0.8f, 0.5);
        EXPECT_LT (levelDb (audio, 0.35, 0.45) - levelDb (audio, 0.0, 0.03), 3.0) << "stab " << row;
    }
}

TEST (BrassAndKeysSound, StruckKeysDieAwayWhileHeld)
{
    int keysWithoutSustain = 0;
    for (int row = 275; row <= 326; ++row)
    {
        const auto patch = factorySound (row);
        if (patch.ampSustain != 0.0f)
            continue;
        ++keysWithoutSustain;
        const auto audio = heldMiddleC (patch, 0.8f, 4.8);
        EXPECT_GT (levelDb (audio, 0.35, 0.45) - levelDb (audio, 4.5, 4.8), 12.0) << "row " << row;
    }
    EXPECT_EQ (keysWithoutSustain, 32);
}

TEST (BrassAndKeysSound, KeysAnswerTheTouch)
{
    for (int row = 275; row <= 326; ++row)
    {
        const auto patch = factorySound (row);
        const double hard = levelDb (heldMiddleC (patch, 1.0f, 0.3), 0.0, 0.3);
        const double soft = levelDb (heldMiddleC (patch, 40.0f / 127.0f, 0.3), 0.0, 0.3);
        EXPECT_GT (hard - soft, 3.0) << "row " << row;
    }
}

// The tines' oscillator 2 sits at level 0 and is raised only by the filter envelope,
// which decays to nothing: taking that slot away changes the strike, not the tail.
TEST (BrassAndKeysSound, TineOvertoneOnlyAtTheStrike)
{
    for (int row : { 275, 280, 281, 282, 295, 298, 300, 310, 319, 325 })
    {
        const auto patch = factorySound (row);
        auto withoutOvertone = patch;
        withoutOvertone.modSlots[2] = {};
        const auto full = heldMiddleC (patch, 0.8f, 2.3);
        auto difference = heldMiddleC (withoutOvertone, 0.8f, 2.3);
        for (size_t i = 0; i < difference.size(); ++i)
        {
            difference.left[i] -= full.left[i];
            difference.right[i] -= full.right[i];
        }

        const double strike = levelDb (difference, 0.0, 0.1) - levelDb (full, 0.0, 0.1);
        const double tail = levelDb (difference, 2.0, 2.3) - levelDb (full, 2.0, 2.3);
        EXPECT_GT (strike, -20.0) << "row " << row << ": the overtone is heard at the strike";
        EXPECT_LT (tail, -25.0) << "row " << row << ": and has faded two seconds later";
    }
}

} // namespace
