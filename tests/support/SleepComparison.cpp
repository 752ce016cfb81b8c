/*
 * Runs two engines through the same notes and patch edits, and fails the test where their output
 * differs. Both keep their state between calls, so each render continues the last one, and edits
 * must go through change to keep the Patches equal.
 */
#include "SleepComparison.h"

#include <gtest/gtest.h>

#include <cstring>

namespace nvx::test
{

SleepingAndAwake::SleepingAndAwake (const qor::Patch& patch) : sleeping (makeEngine (patch)), awake (makeEngine (patch))
{
    awake->sleepEnabled = false;
}

void SleepingAndAwake::render (const std::vector<TimedNote>& notes, double seconds, const std::string& what)
{
    const auto a = renderOffline (*sleeping, notes, seconds);
    const auto b = renderOffline (*awake, notes, seconds);
    ASSERT_EQ (a.size(), b.size());
    // Comparing bytes tells 0.0 from -0.0, which == would not.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::memcmp (&a.left[i], &b.left[i], sizeof (float)) != 0
            || std::memcmp (&a.right[i], &b.right[i], sizeof (float)) != 0)
        {
            ADD_FAILURE() << what << ": sample " << i << " differs: " << a.left[i] << " " << a.right[i]
                          << " against " << b.left[i] << " " << b.right[i];
            return;
        }
}

void SleepingAndAwake::renderUntilAsleep (const std::string& what, double limitSeconds)
{
    for (double waited = 0.0; waited < limitSeconds; waited += 1.0)
    {
        const uint64_t before = sleeping->samplesSlept;
        render ({}, 1.0, what);
        // One render is 48000 samples at makeEngine's default rate, so this asks for sleep through
        // all of it. HasFailure also sees failures from earlier in the test, and ends the wait
        // then too.
        if (testing::Test::HasFailure() || sleeping->samplesSlept - before >= 48000)
            return;
    }
    ADD_FAILURE() << what << ": not asleep after " << limitSeconds << " s of silence";
}

// edit runs once per engine, so it must do the same thing both times.
void SleepingAndAwake::change (const std::function<void (qor::Patch&)>& edit)
{
    edit (sleeping->patch);
    edit (awake->patch);
}

} // namespace nvx::test
