#include "FactoryTable.h"
#include "Measure.h"
#include "OfflineRender.h"

#include <gtest/gtest.h>
#include <string>

// What a listener hears of every ORGAN and BELLS sound: an organ holds its
// level while the key is down and stops soon after it is let go; a bell dies
// away under a held key and rings on after the release.
namespace
{

using nvx::test::StereoBuffer;
using nvx::test::levelDb;

// The row's voice alone: without chorus, echo and reverb, what follows a
// release is the voice itself, and its level under a held key moves only by
// the slow beating of its detuned oscillators.
qor::Patch drySound (int row)
{
    auto patch = nvx::getFactorySounds()[(size_t) row].make();
    patch.chorusMode = qor::ChorusMode::off;
    patch.reverbMix = 0.0f;
    patch.delayMix = 0.0f;
    return patch;
}

StereoBuffer middleC (const qor::Patch& patch, double releaseAt, double seconds)
{
    return nvx::test::renderOffline (patch, { { 0.0, releaseAt, 60, 0.8f } }, seconds);
}

TEST (OrganAndBellsSound, OrgansHoldWhileTheKeyIsDownAndStopSoonAfter)
{
    for (int row = 327; row <= 377; ++row)
    {
        SCOPED_TRACE (std::to_string (row) + " " + nvx::getFactorySounds()[(size_t) row].name);
        const auto patch = drySound (row);
        const auto audio = middleC (patch, 0.6, 0.6 + 2.0 * patch.ampRelease + 0.1);

        const double early = levelDb (audio, 0.15, 0.3), late = levelDb (audio, 0.45, 0.6);
        EXPECT_GT (early, -40.0);
        EXPECT_NEAR (late, early, 3.0) << "held at full level";
        // Two release times after the key is let go the voice has all but gone.
        const double afterRelease = levelDb (audio, 0.6 + 2.0 * patch.ampRelease, 0.6 + 2.0 * patch.ampRelease + 0.1);
        EXPECT_LT (afterRelease - late, -20.0) << "stops after the release";
    }
}

TEST (OrganAndBellsSound, BellsDieAwayUnderAHeldKeyAndRingOnAfterTheRelease)
{
    for (int row = 378; row <= 417; ++row)
    {
        SCOPED_TRACE (std::to_string (row) + " " + nvx::getFactorySounds()[(size_t) row].name);
        const auto patch = drySound (row);

        const auto held = middleC (patch, -1.0, 3.0);
        EXPECT_LT (levelDb (held, 2.8, 3.0) - levelDb (held, 0.05, 0.15), -6.0) << "dies away while held";

        // Let go after a quarter of a second: the bell still sounds a quarter of a second later.
        const auto released = middleC (patch, 0.25, 0.6);
        EXPECT_GT (levelDb (released, 0.45, 0.55) - levelDb (released, 0.15, 0.25), -20.0) << "rings on";
    }
}

} // namespace
