#include "AllocationCounter.h"
#include "EngineSleep.h"
#include "SleepComparison.h"

#include <gtest/gtest.h>

// An engine that sleeps through silence must sound exactly like one that never sleeps: the
// two render the same story side by side, sample for sample and bit for bit, through tails
// of delay, reverb and reverse echo, notes out of silence, the wind, and settings changed
// while asleep.
using namespace nvx;
using namespace nvx::test;

namespace
{

const std::vector<TimedNote> chord = { { 0.0, 0.3, 48, 0.8f }, { 0.0, 0.3, 55, 0.7f }, { 0.01, 0.3, 64, 0.9f } };
const std::vector<TimedNote> noteAtOnce = { { 0.0, 0.4, 60, 0.8f } };
// A note that starts within the first block, not at its first sample.
const std::vector<TimedNote> noteInsideABlock = { { 0.0042, 0.4, 67, 0.6f } };

// Every effect with a tail, long enough to hear but ending (240 dB down) within half a minute.
qor::Patch allTails()
{
    qor::Patch p;
    p.chorusMode = qor::ChorusMode::oneAndTwo;
    p.motionDepth = 0.4f;
    p.delayMix = 0.4f;
    p.delayTime = 0.23f;
    p.delayFeedback = 0.5f;
    p.reverseMix = 0.5f;
    p.reverseFeedback = 0.5f;
    p.reverbMix = 0.5f;
    p.reverbSize = 0.4f;
    p.multidrive = 0.3f;
    p.warmth = 3.0f;
    p.air = -2.0f;
    return p;
}

TEST (EngineSleep, TailsOfDelayReverbAndReverseEchoThenTheNextNote)
{
    SleepingAndAwake engines (allTails());
    engines.render (chord, 2.0, "chord and tails");
    engines.renderUntilAsleep ("tails dying away");
    engines.render (noteInsideABlock, 3.0, "next note");
    engines.renderUntilAsleep ("second tail");
    engines.render (chord, 1.0, "chord again");
}

TEST (EngineSleep, SoundsThatStartFromSilence)
{
    for (const auto& patch : { qor::Patch {}, allTails() })
    {
        SleepingAndAwake engines (patch);
        engines.renderUntilAsleep ("fresh engine");
        EXPECT_GT (engines.sleeping->samplesSlept, 0u);
        engines.render (noteAtOnce, 1.5, "note out of silence");
        engines.renderUntilAsleep ("after the note");
        engines.render (noteInsideABlock, 1.5, "note inside a block");
    }
}

TEST (EngineSleep, WindRisesWithTheNextNoteAsItWouldAwake)
{
    qor::Patch p = allTails();
    p.windLevel = 0.6f;
    p.windMovement = 0.5f;
    SleepingAndAwake engines (p);
    engines.render (noteAtOnce, 1.5, "wind with a note");
    engines.renderUntilAsleep ("wind fading");
    engines.render (noteInsideABlock, 2.0, "wind again");
    engines.change ([] (qor::Patch& q) { q.windLevel = 0.0f; });
    engines.renderUntilAsleep ("wind off");
    engines.change ([] (qor::Patch& q) { q.windLevel = 0.8f; });
    engines.render ({}, 0.5, "wind turned up, no note");
    engines.render (noteAtOnce, 1.0, "wind turned up, a note");
}

TEST (EngineSleep, SettingsChangedWhileAsleep)
{
    SleepingAndAwake engines (allTails());
    engines.render (chord, 0.5, "chord");
    engines.renderUntilAsleep ("tails");
    engines.change ([] (qor::Patch& q)
                    {
                        q.delayTime = 0.61f;
                        q.reverseTime = qor::SyncDivision::d1_8;
                        q.chorusMode = qor::ChorusMode::two;
                        q.motionDepth = 0.9f;
                        q.motionRate = 3.3f;
                        q.vibratoRate = 6.1f;
                        q.volume = 0.4f;
                        q.warmth = -4.0f;
                        q.reverbMix = 0.2f;
                    });
    engines.render ({}, 3.0, "settings glide in silence");
    engines.renderUntilAsleep ("asleep with new settings");
    engines.change ([] (qor::Patch& q)
                    {
                        q.delayMix = 0.0f;
                        q.reverseMix = 0.0f;
                        q.reverbMix = 0.0f;
                        q.motionDepth = 0.0f;
                    });
    engines.renderUntilAsleep ("effects off");
    engines.change ([] (qor::Patch& q) { q = allTails(); });
    engines.render ({}, 0.2, "effects back on");
    engines.render (chord, 2.0, "chord with the effects back");
}

TEST (EngineSleep, ATailHeldInALineSwitchedOffKeepsItAwake)
{
    // The reverb keeps its tail while its mix is 0 and plays it when the mix returns.
    SleepingAndAwake engines (allTails());
    engines.render (chord, 0.5, "chord");
    engines.change ([] (qor::Patch& q) { q.reverbMix = 0.0f; q.delayMix = 0.0f; q.reverseMix = 0.0f; });
    engines.render ({}, 5.0, "tails held in their lines");
    EXPECT_EQ (engines.sleeping->samplesSlept, 0u);
    engines.change ([] (qor::Patch& q) { q = allTails(); });
    engines.render ({}, 2.0, "tails back");
}

TEST (EngineSleep, SleepingAllocatesNothing)
{
    SleepingAndAwake engines (allTails());
    engines.renderUntilAsleep ("fresh engine");
    float left[512], right[512];
    const AllocationCounter counter;
    for (int i = 0; i < 100; ++i)
        engines.sleeping->renderEngine (left, right, 512);
    EXPECT_EQ (counter.allocations(), 0);
}

} // namespace
