/*
 * Ticks the full panel by hand and counts the repaints that reach it, so each test can say what a
 * change in the processor costs in drawing. Tests alter the processor's fields, display feed or
 * key state, call tick, then read both the panel's widgets and the counter. Counts add up until
 * the counter is reset. The last test leaves the panel aside and calls fillActivities directly
 * with patches of its own.
 */
#include "FullPanel.h"
#include "RepaintCounter.h"

#include <gtest/gtest.h>

namespace nvx::test
{
namespace
{

class PanelTimer : public FullPanel
{
protected:
    // The base SetUp comes first because the panel is used right after it. The counter belongs to
    // the panel once attached, so the fixture holds a plain pointer and must not delete it.
    void SetUp() override
    {
        FullPanel::SetUp();
        panel->setVisible (true);       // a hidden component passes no repaint on
        counter = &RepaintCounter::attachTo (*panel);
        // Settle: the first ticks bring everything in line (the display, the pads).
        for (int i = 0; i < 40; ++i)
            panel->tick();
        // Drops the repaints of the settling ticks, so that every test starts from a count of
        // zero.
        counter->reset();
    }

    void ticks (int n)
    {
        for (int i = 0; i < n; ++i)
            panel->tick();
    }

    RepaintCounter* counter = nullptr;
};

TEST_F (PanelTimer, AnIdleSecondRepaintsNothing)
{
    ticks (30);
    EXPECT_EQ (counter->count(), 0);
}

TEST_F (PanelTimer, DisplayRepaintsForATempoChangeOfTwoBpmButNotHalfABpm)
{
    const auto display = panel->display.getBounds();
    // Nothing resets the counter in this test, so the expected counts run on: 0 after 120.5, 1
    // after 122, 2 after the resonance change.
    processor.currentBpm = 120.5;
    ticks (3);
    EXPECT_EQ (counter->countWithin (display), 0);
    processor.currentBpm = 122.0;
    panel->tick();
    EXPECT_EQ (counter->countWithin (display), 1);
    ticks (5);
    EXPECT_EQ (counter->countWithin (display), 1);

    // A sound change moves the hash too.
    processor.setParameterById ("res", 0.8f);
    panel->tick();
    EXPECT_EQ (counter->countWithin (display), 2);
    EXPECT_FLOAT_EQ (panel->display.patch.resonance, 0.8f);
}

TEST_F (PanelTimer, DisplayAnimatesWhileSoundIsMadeThenSettles)
{
    auto& feed = processor.displayFeed;
    feed.activeVoiceCount = 1;
    feed.outputPeak = 0.3f;
    processor.setParameterById ("revmix", 0.5f);
    panel->tick();
    ASSERT_EQ (panel->display.activities.size(), 1);
    EXPECT_STREQ (panel->display.activities[0].label, "SPACE");
    EXPECT_GT (panel->display.activity, 0.0f);
    ticks (9);
    // One repaint per tick while the voice sounds: the single tick above and these nine make 10.
    EXPECT_EQ (counter->countWithin (panel->display.getBounds()), 10);

    feed.activeVoiceCount = 0;
    feed.outputPeak = 0.0f;
    // The activity has to reach exactly zero, not just come near it, within these 200 ticks. Its
    // fall may repaint the display, hence the reset before the idle check.
    ticks (200);
    EXPECT_EQ (panel->display.activity, 0.0f);
    EXPECT_TRUE (panel->display.activities.isEmpty());
    counter->reset();
    ticks (30);
    EXPECT_EQ (counter->count(), 0);
}

TEST_F (PanelTimer, PadsBlinkTogetherEveryEightTicksWhileSaveIsArmed)
{
    // Eight columns of 87 by two rows of 99, the area of the 16 pads. Each pad is expected to
    // repaint by itself, which gives 16 areas per blink.
    const auto pads = juce::Rectangle<int> (348, 590, 8 * 87, 2 * 99);
    processor.saveToMemoryArmed = true;
    std::vector<int> blinkTicks;
    // Any 48 ticks in a row hold six multiples of 8, so the count at which the loop starts does
    // not matter. The reset in each round keeps the 16 repaints tied to one tick.
    for (int i = 0; i < 48; ++i)
    {
        counter->reset();
        panel->tick();
        if (counter->countWithin (pads) > 0)
        {
            blinkTicks.push_back (panel->tickCount);
            EXPECT_EQ (counter->countWithin (pads), 16);
            for (auto& pad : panel->pads)
            {
                EXPECT_TRUE (pad->armed);
                // The phase comes from the shared tick count, which keeps the pads in step: at 48,
                // 48 / 8 = 6 is even and the ring is on; at 56 it is 7 and off.
                EXPECT_EQ (pad->blinkOn, (panel->tickCount / 8) % 2 == 0);
            }
        }
    }
    ASSERT_EQ (blinkTicks.size(), 6u);
    for (int t : blinkTicks)
        EXPECT_EQ (t % 8, 0);

    // Disarmed: one more update switches the rings off, then nothing.
    processor.saveToMemoryArmed = false;
    counter->reset();
    // Sixteen ticks pass two multiples of 8, yet 16 repaints are expected, one per pad: the second
    // pass finds nothing left to change.
    ticks (16);
    EXPECT_EQ (counter->countWithin (pads), 16);
    for (auto& pad : panel->pads)
        EXPECT_FALSE (pad->armed || pad->blinkOn);
}

TEST_F (PanelTimer, WheelsFollowTheSynthesizerUnlessDragged)
{
    auto& feed = processor.displayFeed;
    feed.modWheel = 0.5f;
    feed.pitchBend = -0.25f;
    panel->tick();
    EXPECT_FLOAT_EQ (panel->modWheel.value, 0.5f);
    EXPECT_FLOAT_EQ (panel->pitchWheel.value, -0.25f);

    // Below the threshold: no repaint.
    counter->reset();
    // A step of 0.001 is not even copied into the wheel, so its value stays at 0.5.
    feed.modWheel = 0.501f;
    panel->tick();
    EXPECT_FLOAT_EQ (panel->modWheel.value, 0.5f);
    EXPECT_EQ (counter->countWithin (panel->modWheel.getBounds()), 0);

    // During a drag the wheel keeps its own value; the first tick after the release takes over the
    // 0.9 that waited in the feed.
    panel->modWheel.dragging = true;
    feed.modWheel = 0.9f;
    ticks (3);
    EXPECT_FLOAT_EQ (panel->modWheel.value, 0.5f);
    panel->modWheel.dragging = false;
    panel->tick();
    EXPECT_FLOAT_EQ (panel->modWheel.value, 0.9f);
    feed.modWheel = 0.0f;
    feed.pitchBend = 0.0f;
}

TEST_F (PanelTimer, KeyLampsFollowTheKeyboardState)
{
    processor.onScreenKeys.noteOn (2, 60, 0.8f);
    panel->tick();
    EXPECT_TRUE (panel->keys.keyDown[60]);
    EXPECT_EQ (counter->countWithin (panel->keys.getBounds()), 1);
    // A key that is merely held costs no further repaint, so the count stays at 1.
    ticks (3);
    EXPECT_EQ (counter->countWithin (panel->keys.getBounds()), 1);
    processor.onScreenKeys.noteOff (2, 60, 0.0f);
    panel->tick();
    EXPECT_FALSE (panel->keys.keyDown[60]);
}

TEST_F (PanelTimer, ActivitiesOfTheDisplay)
{
    qor::Patch p;
    juce::Array<Display::Activity> list;
    fillActivities (list, p, false, true, 0.0f);
    ASSERT_EQ (list.size(), 1);
    EXPECT_STREQ (list[0].label, "ARP");

    p.lfo1ToCutoff = 1.0f;
    p.motionDepth = 0.5f;
    p.delayMix = 0.5f;
    p.chorusMode = 3;
    p.windLevel = 0.5f;
    p.reverseMix = 0.5f;
    p.reverbMix = 0.5f;
    // With the third argument false the patch settings and the last argument add nothing. The list
    // is also emptied on each call, since ARP from the call before is gone.
    fillActivities (list, p, false, false, 0.5f);
    EXPECT_TRUE (list.isEmpty());
    fillActivities (list, p, true, true, 0.5f);
    const char* labels[] = { "ARP", "LFO", "WHEEL", "MOTION", "DELAY", "CHORUS", "WIND", "REVERSE", "SPACE" };
    ASSERT_EQ (list.size(), 9);
    for (int i = 0; i < 9; ++i)
        EXPECT_STREQ (list[i].label, labels[i]);
    // DELAY: the effects violet a sixth of the way to white; CHORUS: halfway from cyan to violet.
    EXPECT_EQ (list[4].colour, juce::Colour (0xffd0abffu));
    EXPECT_EQ (list[5].colour, juce::Colour (0xff29f0ffu).interpolatedWith (juce::Colour (0xffc79bffu), 0.5f));

    // An LFO through the matrix counts; a slot without a destination does not.
    qor::Patch q;
    // Only the destination changes between the two calls, so it alone decides whether this slot
    // counts.
    q.modSlots[3] = { qor::ModSource::lfo2, qor::ModDestination::off, 0.5f };
    fillActivities (list, q, true, false, 0.0f);
    EXPECT_TRUE (list.isEmpty());
    q.modSlots[3].destination = qor::ModDestination::pan;
    fillActivities (list, q, true, false, 0.0f);
    ASSERT_EQ (list.size(), 1);
    EXPECT_STREQ (list[0].label, "LFO");
}

} // namespace
} // namespace nvx::test
