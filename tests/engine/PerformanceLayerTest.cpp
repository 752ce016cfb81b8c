/*
 * Tests the layer that turns key presses into engine notes, either directly or through chord
 * memory, arpeggiator and sequencer. Keys enter through routeNoteOn and routeNoteOff, and
 * scheduleBlock then renders audio while a beat clock starts and ends the steps. The tests look at
 * the layer's lists, at the voices held in the pair of engines and at the engine's sample stamps,
 * and finally at the pitch of the rendered sound. Settings are changed between calls, because a
 * note must still end correctly after the settings that started it have changed.
 */
#include "AllocationCounter.h"
#include "ChordMemory.h"
#include "EnginePair.h"
#include "EngineProbe.h"
#include "PerformanceLayer.h"
#include "Measure.h"
#include "SynthEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
// Runs one key through expandChord and copies just the first count entries, so leftovers in the
// fixed-size array are not compared.
std::vector<int> expanded (bool chordOn, const std::vector<int32_t>& intervals, int note)
{
    nvx::PerformanceSettings settings;
    settings.chordOn = chordOn;
    settings.chordIntervals = intervals;
    const auto chord = nvx::expandChord (settings, note);
    return { chord.notes, chord.notes + chord.count };
}

TEST (ChordMemory, ExpandsKeysIntoTheStoredIntervals)
{
    // Results are key plus interval, kept when they lie in 0 to 127: from key 120, 7 gives 127 and
    // stays, while 12 gives 132 and goes. An empty interval list plays the key, but a list whose
    // results all fall outside plays nothing. In the last case 60 + 2147483647 does not fit a
    // 32-bit int.
    struct Case { const char* what; bool on; std::vector<int32_t> intervals; int note; std::vector<int> expected; };
    const Case cases[] = {
        { "off plays the key alone", false, { 0, 7, 12 }, 60, { 60 } },
        { "default chord", true, { 0, 7, 12 }, 60, { 60, 67, 72 } },
        { "results above 127 are dropped", true, { 0, 7, 12 }, 120, { 120, 127 } },
        { "results below 0 are dropped", true, { -24 }, 10, {} },
        { "the key sounds only with interval 0", true, { 4, 7 }, 60, { 64, 67 } },
        { "interval order is kept", true, { 12, -12, 0 }, 60, { 72, 48, 60 } },
        { "no intervals plays the key", true, {}, 60, { 60 } },
        { "absurd stored intervals are dropped", true, { 2147483647, -2147483647 - 1, 0 }, 60, { 60 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (expanded (c.on, c.intervals, c.note), c.expected);
    }
}

TEST (ChordMemory, IntervalsPastTheCapacityAreIgnored)
{
    // Intervals of 0 give a valid note 300 times over, so nothing but the capacity can limit the
    // count.
    std::vector<int32_t> intervals (300, 0);
    EXPECT_EQ (expanded (true, intervals, 60).size(), (size_t) nvx::ChordNotes::capacity);
}


constexpr float rate = 48000.0f;
constexpr double bpm = 120.0;
// 120 BPM is 2 beats per second, so one beat is 24000 samples and a 1/16 step is 6000.
constexpr double beatsPerSample = bpm / 60.0 / rate;

struct LayerFixture : ::testing::Test
{
    // Declared before the layer that is built on it, so the layer is destroyed first.
    nvx::EnginePair pair;
    std::unique_ptr<nvx::PerformanceLayer> layer;
    std::vector<float> left, right;
    int64_t position = 0;   // samples rendered so far

    void SetUp() override
    {
        // The buffers get their full size here, so play() does not allocate inside the tests that
        // count allocations.
        pair.prepareToPlay (rate, 8192);
        layer = std::make_unique<nvx::PerformanceLayer> (pair, rate);
        left.resize (8192);
        right.resize (8192);
    }

    nvx::PerformanceSettings& settings() { return layer->settings; }
    // Looked up on each call, because swapEngines changes which engine is current.
    nvx::SynthEngine& current() { return *pair.engines[pair.current]; }
    std::vector<int> held() { return nvx::test::heldVoiceNotes (current()); }

    // Renders in blocks of at most 4096 samples, the song position running on.
    void play (int samples)
    {
        while (samples > 0)
        {
            const int n = std::min (samples, 4096);
            // The beat is computed from the total sample count instead of being summed block by
            // block, so rounding errors do not build up.
            layer->scheduleBlock (left.data(), right.data(), n, bpm, (double) position * beatsPerSample);
            position += n;
            samples -= n;
        }
    }
};

// With the arpeggiator off, a press sounds at once, without a rendered block. One key with the
// default chord makes three notes, each with an owner and a mapping, and the one release must
// remove them all.
TEST_F (LayerFixture, DirectNotesGoThroughTheChordMemory)
{
    settings().chordOn = true;
    layer->routeNoteOn (60, 0.8f);
    EXPECT_EQ (held(), (std::vector<int> { 60, 67, 72 }));
    EXPECT_EQ (pair.noteOwners.size(), 3u);
    EXPECT_EQ (layer->mappings.size(), 3u);

    layer->routeNoteOff (60);
    EXPECT_TRUE (held().empty());
    EXPECT_TRUE (pair.noteOwners.empty());
    EXPECT_TRUE (layer->mappings.empty());

    settings().chordOn = false;
    // Keys outside 0 to 127 are ignored, even with the chord off.
    layer->routeNoteOn (128, 0.8f);
    layer->routeNoteOn (-1, 0.8f);
    EXPECT_TRUE (held().empty());
}

TEST_F (LayerFixture, ReleaseEndsWhatThePressStartedEvenAfterTheChordChanged)
{
    settings().chordOn = true;
    settings().chordIntervals = { 0, 7 };
    layer->routeNoteOn (60, 0.8f);
    // A release that expanded the chord again would now look for the wrong notes and leave 67
    // sounding. It has to use what was recorded at the press.
    settings().chordIntervals = { 0, 4 };
    settings().chordOn = false;
    layer->routeNoteOff (60);
    EXPECT_TRUE (held().empty());
    EXPECT_TRUE (pair.noteOwners.empty());

    // The same through the clock: every key up leaves nothing to play.
    settings().arpOn = true;
    settings().chordOn = true;
    settings().chordIntervals = { 0, 7 };
    layer->routeNoteOn (60, 0.8f);
    // A short block lets the clock start its first step, so a note is sounding when the intervals
    // change.
    play (64);
    settings().chordIntervals = { 0, 4 };
    layer->routeNoteOff (60);
    EXPECT_TRUE (layer->arpNotes.empty());
    // The key list empties on release, but the clock notices that nothing is left when the next
    // block is scheduled.
    play (64);
    EXPECT_FALSE (layer->clockRunning);
    EXPECT_TRUE (held().empty());
}

TEST_F (LayerFixture, KeyPressedTwiceEndsOnePressPerRelease)
{
    layer->routeNoteOn (60, 0.8f);
    layer->routeNoteOn (60, 0.6f);
    ASSERT_EQ (layer->mappings.size(), 2u);
    // The ids keep the two presses of one key apart, so a release can end one of them and leave
    // the other sounding.
    EXPECT_NE (layer->mappings[0].id, layer->mappings[1].id);

    layer->routeNoteOff (60);
    ASSERT_EQ (layer->mappings.size(), 1u);
    EXPECT_EQ (held(), (std::vector<int> { 60 }));
    layer->routeNoteOff (60);
    EXPECT_TRUE (held().empty());
}

TEST_F (LayerFixture, KeyPressedBeforeTheArpeggiatorStillEndsItsNotes)
{
    // This note was started directly, so its release must still take the direct path although the
    // arpeggiator is on by then.
    layer->routeNoteOn (60, 0.8f);
    settings().arpOn = true;
    play (128);
    layer->routeNoteOff (60);
    EXPECT_TRUE (held().empty());
}

TEST_F (LayerFixture, ClockStopsWhenTheLastKeyGoesUpEvenBeforeTheGateEnds)
{
    settings().arpOn = true;
    layer->routeNoteOn (60, 0.8f);
    play (100);
    EXPECT_TRUE (layer->clockRunning);
    EXPECT_EQ (held(), (std::vector<int> { 60 }));

    // At sample 100 the gate, 0.6 x 6000 = 3600 samples, is far from over. A single further sample
    // must be enough to end the note and drop its scheduled note-off.
    layer->routeNoteOff (60);
    play (1);
    EXPECT_FALSE (layer->clockRunning);
    EXPECT_TRUE (held().empty());
    EXPECT_TRUE (layer->pendingNoteOffs.empty());
}

TEST_F (LayerFixture, LatchKeepsPlayingUntilTheNextFreshPress)
{
    settings().arpOn = true;
    settings().arpLatch = true;
    layer->routeNoteOn (60, 0.8f);
    layer->routeNoteOn (64, 0.8f);
    layer->routeNoteOff (60);
    layer->routeNoteOff (64);
    EXPECT_EQ (layer->arpNotes.size(), 2u);

    // noteCounter rises with each note-on. 24000 samples hold the steps at 0, 6000, 12000 and
    // 18000, hence four more.
    const auto counter = current().noteCounter;
    play (6000 * 4);
    EXPECT_EQ (current().noteCounter, counter + 4);   // four steps of the latched notes

    // No key is down at this point, so the press starts a new set of notes instead of joining the
    // latched ones.
    layer->routeNoteOn (67, 0.8f);
    ASSERT_EQ (layer->arpNotes.size(), 1u);
    EXPECT_EQ (layer->arpNotes[0].note, 67);
}

TEST_F (LayerFixture, LatchedNotesEndWhenLatchGoesOffWithNoKeyDown)
{
    settings().arpOn = true;
    settings().arpLatch = true;
    layer->routeNoteOn (60, 0.8f);
    layer->routeNoteOff (60);
    play (3000);
    EXPECT_TRUE (layer->clockRunning);

    // No key event follows, so the layer has to notice the changed setting by itself in the next
    // block.
    settings().arpLatch = false;
    play (1);
    EXPECT_FALSE (layer->clockRunning);
    EXPECT_TRUE (layer->arpNotes.empty());
    EXPECT_TRUE (held().empty());
}

TEST_F (LayerFixture, SwitchingOffEndsTheStepAndHeldKeysStaySilent)
{
    settings().arpOn = true;
    // Gate 1 would keep the note until the next step at 6000, so it is still sounding when the
    // arpeggiator goes off at 3000.
    settings().arpGate = 1.0f;
    layer->routeNoteOn (60, 0.8f);
    play (3000);
    EXPECT_EQ (held(), (std::vector<int> { 60 }));

    settings().arpOn = false;
    const auto counter = current().noteCounter;
    play (12000);
    EXPECT_TRUE (held().empty());
    EXPECT_FALSE (layer->clockRunning);
    // The unchanged counter over two step lengths shows that the key still held was not started
    // again as a direct note.
    EXPECT_EQ (current().noteCounter, counter);

    layer->routeNoteOn (62, 0.8f);
    EXPECT_EQ (held(), (std::vector<int> { 62 }));   // played directly now
}

TEST_F (LayerFixture, AllNotesOffStopsEverything)
{
    layer->routeNoteOn (48, 0.8f);
    settings().arpOn = true;
    settings().arpLatch = true;
    layer->routeNoteOn (60, 0.8f);
    play (100);
    // Swapping between the presses leaves notes in both engines: a direct one, and steps from
    // before and after the swap. That is why the loop at the end looks at both.
    pair.swapEngines();
    layer->routeNoteOn (64, 0.8f);
    play (100);

    layer->allNotesOff();
    EXPECT_FALSE (layer->clockRunning);
    EXPECT_TRUE (layer->arpNotes.empty());
    EXPECT_TRUE (layer->heldKeys.empty());
    EXPECT_TRUE (layer->mappings.empty());
    EXPECT_TRUE (pair.noteOwners.empty());
    for (auto& engine : pair.engines)
    {
        EXPECT_TRUE (nvx::test::heldVoiceNotes (*engine).empty());
        EXPECT_TRUE (engine->heldNotes.empty());
    }
}

// The engine stamps its sample clock when a glide gesture begins (a step's note-on, steps being
// further apart than a gesture) and when its last key goes up (the step's gate end): together
// they give every step's onset and end to the sample, whatever the block size (up to the
// spacing of two onsets or two ends, since one block reveals only its latest of each).
struct StepTimes
{
    // The lists need not have equal lengths, because a note may still be sounding when the run
    // ends.
    std::vector<int64_t> onsets, ends;
};

struct TimingCase
{
    const char* what;
    // A plain function pointer, which a lambda converts to when it captures nothing.
    void (*setUp) (nvx::PerformanceSettings&);
    double startBeat;
    // Expected values in samples from the start of the run, whatever the start beat.
    std::vector<int64_t> onsets, ends;
};

StepTimes runSteps (const TimingCase& c, int blockSize, int64_t totalSamples)
{
    nvx::EnginePair pair;
    pair.prepareToPlay (rate, 8192);
    nvx::PerformanceLayer layer (pair, rate);
    layer.settings.arpOn = true;
    c.setUp (layer.settings);
    auto& engine = *pair.engines[0];
    // Gliding must be on for the engine to stamp gestureStart, which is where the onsets are read
    // from.
    engine.patch.polyGlide = true;
    engine.patch.glide = 0.01f;
    std::vector<float> left ((size_t) blockSize), right ((size_t) blockSize);

    layer.routeNoteOn (48, 0.8f);
    StepTimes times;
    // Remembers the counters before the first block, so that a change in either one marks a new
    // onset or a new end.
    uint32_t notes = engine.noteCounter;
    uint64_t keysUp = engine.allKeysUpAt;
    for (int64_t pos = 0; pos < totalSamples; pos += blockSize)
    {
        // The last block is cut to fit: with blocks of 37, 24000 samples leave 24 at the end.
        const auto n = (int32_t) std::min<int64_t> (blockSize, totalSamples - pos);
        layer.scheduleBlock (left.data(), right.data(), n, bpm, c.startBeat + (double) pos * beatsPerSample);
        if (engine.noteCounter != notes)
            times.onsets.push_back ((int64_t) engine.gestureStart);
        if (engine.allKeysUpAt != keysUp)
            times.ends.push_back ((int64_t) engine.allKeysUpAt);
        notes = engine.noteCounter;
        keysUp = engine.allKeysUpAt;
    }
    return times;
}

TEST (PerformanceClock, StepsLandOnTheirSampleWhateverTheBlockSize)
{
    // 120 BPM at 48 kHz: a 1/16 step is 0.25 beat = 6000 samples; swing 0.3 delays odd
    // steps by 0.3 x 0.25 / 3 = 0.025 beat = 600 samples.
    const TimingCase cases[] = {
        { "1/16 with gate 0.6", [] (nvx::PerformanceSettings&) {}, 0.0,
          { 0, 6000, 12000, 18000 }, { 3600, 9600, 15600, 21600 } },
        { "swing delays odd steps", [] (nvx::PerformanceSettings& s) { s.arpSwing = 0.3f; }, 0.0,
          { 0, 6600, 12000, 18600 }, { 3600, 10200, 15600, 22200 } },
        { "pre-roll keeps the odd/even parity", [] (nvx::PerformanceSettings& s) { s.arpSwing = 0.3f; }, -1.0,
          { 0, 6600, 12000, 18600 }, { 3600, 10200, 15600, 22200 } },
        { "a start between grid lines plays at once, then on the grid", [] (nvx::PerformanceSettings&) {}, 0.05,
          { 0, 4800, 10800, 16800, 22800 }, { 3600, 8400, 14400, 20400 } },
        { "gate 0.01 plays as 0.02 of a step", [] (nvx::PerformanceSettings& s) { s.arpGate = 0.01f; }, 0.0,
          { 0, 6000, 12000, 18000 }, { 120, 6120, 12120, 18120 } },
        { "gate 1 holds each note until the next step", [] (nvx::PerformanceSettings& s) { s.arpGate = 1.0f; }, 0.0,
          { 0, 6000, 12000, 18000 }, {} },
        { "1/8 steps", [] (nvx::PerformanceSettings& s) { s.arpStepBeats = 0.5f; }, 0.0,
          { 0, 12000 }, { 7200, 19200 } },
        { "sequencer defaults", [] (nvx::PerformanceSettings& s) { s.seqOn = true; }, 0.0,
          { 0, 6000, 12000, 18000 }, { 3600, 9600, 15600, 21600 } },
        { "sequencer tie lasts 1.5 steps", [] (nvx::PerformanceSettings& s)
          { s.seqOn = true; s.seqLength = 2; s.steps[1].tie = true; s.steps[1].gate = 0.5f; }, 0.0,
          { 0, 12000 }, { 9000, 21000 } },
        { "a rest ends a long note at its step", [] (nvx::PerformanceSettings& s)
          { s.seqOn = true; s.seqLength = 2; s.steps[0].gate = 1.5f; s.steps[1].rest = true; }, 0.0,
          { 0, 12000 }, { 6000, 18000 } },
    };

    for (const auto& c : cases)
        for (int blockSize : { 1, 37, 480, 1024, 4096 })
        {
            SCOPED_TRACE (c.what);
            SCOPED_TRACE (blockSize);
            // The closest onsets or ends in the cases are 4800 samples apart, so even a block of
            // 4096 contains at most one of each and runSteps misses none. The run of 24000 samples
            // is one beat.
            const auto times = runSteps (c, blockSize, 24000);
            EXPECT_EQ (times.onsets, c.onsets);
            EXPECT_EQ (times.ends, c.ends);
        }
}

TEST_F (LayerFixture, LoopJumpRealignsTheClockAndPlaysAtOnce)
{
    settings().arpOn = true;
    auto& engine = current();
    engine.patch.polyGlide = true;
    engine.patch.glide = 0.01f;
    layer->routeNoteOn (48, 0.8f);

    for (int i = 0; i < 30; ++i)
        play (1000);   // beat 1.25 reached

    // The host loops back to beat 0.1: more than two steps behind the clock.
    const auto counter = engine.noteCounter;
    // Taken before the block is rendered, so it is the sample at which the jump takes effect.
    const auto jumpAt = (int64_t) engine.sampleClock;
    // Calls the layer directly, because play() would pass on the running position. 0.1 lies
    // between grid lines, and still exactly one note must start, on the block's first sample.
    layer->scheduleBlock (left.data(), right.data(), 100, bpm, 0.1);
    EXPECT_EQ (engine.noteCounter, counter + 1);
    EXPECT_EQ ((int64_t) engine.gestureStart, jumpAt);

    // The next step falls on the grid line at 0.25 beat: 0.15 beat = 3600 samples after the jump.
    layer->scheduleBlock (left.data(), right.data(), 4000, bpm, 0.1 + 100 * beatsPerSample);
    EXPECT_EQ (engine.noteCounter, counter + 2);
    EXPECT_EQ ((int64_t) engine.gestureStart, jumpAt + 3600);
}

TEST_F (LayerFixture, SteadyPlayingAllocatesNothing)
{
    settings().chordOn = true;
    // Assigning the intervals may allocate, so the chord is set up before the counter exists. The
    // swap leaves key 40 sounding in the engine that is no longer current.
    settings().chordIntervals = { 0, 4, 7, 11, 14, 17, 21, 24 };
    layer->routeNoteOn (40, 0.8f);
    settings().arpOn = true;
    settings().arpOctaves = 4;
    settings().arpMode = qor::ArpMode::chord;
    pair.swapEngines();

    nvx::test::AllocationCounter counter;
    for (int round = 0; round < 20; ++round)
    {
        for (int key = 0; key < 20; ++key)
            layer->routeNoteOn (36 + key * 3, 0.7f);
        play (2000);
        // Runs through the nine modes while keys are down. The even keys go up before the next
        // block and the odd ones after it, so the note lists change in the middle of playing.
        settings().arpMode = round % 9;
        for (int key = 0; key < 20; key += 2)
            layer->routeNoteOff (36 + key * 3);
        play (3000);
        settings().seqOn = round % 3 == 0;
        for (int key = 1; key < 20; key += 2)
            layer->routeNoteOff (36 + key * 3);
        play (1500);
    }
    // The keys in the loop are 36, 39, 42 and so on, so 40 belongs to the direct press made before
    // the swap.
    layer->routeNoteOff (40);
    EXPECT_EQ (counter.allocations(), 0);
}

TEST_F (LayerFixture, ListsNeverGrowPastTheirLimits)
{
    settings().chordOn = true;
    settings().chordIntervals.clear();
    // 16 intervals for each of 40 keys ask for 640 notes, and none is above 127: the highest is 79
    // + 15 = 94.
    for (int i = 0; i < 16; ++i)
        settings().chordIntervals.push_back (i);

    nvx::test::AllocationCounter counter;
    for (int i = 0; i < 40; ++i)
        layer->routeNoteOn (40 + i, 0.5f);   // 640 direct notes asked for
    EXPECT_LE (layer->mappings.size(), (size_t) nvx::PerformanceLayer::mappingCapacity);
    EXPECT_LE (pair.noteOwners.size(), (size_t) nvx::EnginePair::noteOwnerCapacity);
    for (int i = 0; i < 40; ++i)
        layer->routeNoteOff (40 + i);
    // Notes refused for lack of room must leave nothing behind, so the same number of releases has
    // to empty both lists.
    EXPECT_TRUE (layer->mappings.empty());
    EXPECT_TRUE (pair.noteOwners.empty());

    settings().arpOn = true;
    settings().arpMode = qor::ArpMode::chord;
    settings().arpOctaves = 4;
    // Each of 100 keys is pressed twice, which overfills the key and arpeggio lists; they must
    // stop exactly at their capacity.
    for (int i = 0; i < 200; ++i)
        layer->routeNoteOn (i % 100, 0.5f);
    // Covers the steps at 0, 6000 and 12000, so note-offs are scheduled with full lists.
    play (13000);
    EXPECT_EQ (layer->heldKeys.size(), (size_t) nvx::PerformanceLayer::heldKeyCapacity);
    EXPECT_EQ (layer->arpNotes.size(), (size_t) nvx::PerformanceLayer::arpNoteCapacity);
    EXPECT_LE (layer->pendingNoteOffs.size(), (size_t) nvx::PerformanceLayer::pendingNoteOffCapacity);
    EXPECT_EQ (counter.allocations(), 0);

    for (int i = 0; i < 200; ++i)
        layer->routeNoteOff (i % 100);
    play (1);
    EXPECT_TRUE (layer->arpNotes.empty());
    EXPECT_FALSE (layer->clockRunning);
}

TEST_F (LayerFixture, UnusableTempoOrPositionStillRendersSafely)
{
    settings().arpOn = true;
    layer->routeNoteOn (60, 0.8f);
    // Zero, negative, NaN and infinite tempos give no usable step length. The same buffers are
    // reused, and the check below looks for NaN or infinity in what was rendered.
    const double badTempos[] = { 0.0, -120.0, std::nan (""), INFINITY };
    for (double badBpm : badTempos)
        layer->scheduleBlock (left.data(), right.data(), 256, badBpm, 0.0);
    layer->scheduleBlock (left.data(), right.data(), 256, bpm, std::nan (""));
    // Empty and negative lengths must be accepted as well.
    layer->scheduleBlock (left.data(), right.data(), 0, bpm, 0.0);
    layer->scheduleBlock (left.data(), right.data(), -5, bpm, 0.0);
    for (int i = 0; i < 256; ++i)
        ASSERT_TRUE (std::isfinite (left[(size_t) i]));
    // A normal block afterwards shows that the clock still runs and was not left stuck by the bad
    // values.
    play (256);
    EXPECT_TRUE (layer->clockRunning);
}

// What a listener hears: each 1/16 step (6000 samples at 120 BPM) sounds its note's pitch.
TEST (PerformanceAudio, StepsAreHeardInPatternOrder)
{
    struct Case { const char* what; void (*setUp) (nvx::PerformanceSettings&); std::vector<int> keys; std::vector<int> heard; };
    // Keys are pressed out of order in two cases to show that the pattern goes by pitch. Down/up
    // does not repeat its turning notes, broken chord begins an octave below the lowest key, 60 -
    // 12 = 48, and the sequencer adds its offsets to the lowest key: 57, 57 + 7 = 64, 57 + 12 =
    // 69. Patterns shorter than five steps start over.
    const Case cases[] = {
        { "up over two octaves", [] (nvx::PerformanceSettings& s) { s.arpOctaves = 2; }, { 64, 60 }, { 60, 64, 72, 76, 60 } },
        { "down/up", [] (nvx::PerformanceSettings& s) { s.arpMode = qor::ArpMode::downUp; }, { 60, 64, 67 }, { 67, 64, 60, 64, 67 } },
        { "broken chord", [] (nvx::PerformanceSettings& s) { s.arpMode = qor::ArpMode::broken; }, { 60, 64, 67 }, { 48, 60, 64, 67, 48 } },
        { "sequencer offsets from the lowest key", [] (nvx::PerformanceSettings& s)
          { s.seqOn = true; s.seqLength = 3; s.steps[1].semis = 7; s.steps[2].semis = 12; }, { 64, 57 }, { 57, 64, 69, 57, 64 } },
        { "chord memory feeds the arpeggiator", [] (nvx::PerformanceSettings& s)
          { s.chordOn = true; s.chordIntervals = { 0, 4, 7 }; }, { 60 }, { 60, 64, 67, 60, 64 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        nvx::EnginePair pair;
        pair.prepareToPlay (rate, 1024);
        for (auto& engine : pair.engines)
        {
            // The second oscillator is slightly detuned by default and would blur the pitch
            // estimate.
            engine->patch.osc2Level = 0.0f;
            engine->patch.ampRelease = 0.005f;   // no tail into the next step
        }
        nvx::PerformanceLayer layer (pair, rate);
        layer.settings.arpOn = true;
        c.setUp (layer.settings);
        for (int key : c.keys)
            layer.routeNoteOn (key, 0.9f);

        const int total = 6000 * (int) c.heard.size();
        std::vector<float> left ((size_t) total), right ((size_t) total);
        // 333 does not divide 6000, so later steps begin inside a block and not at its edge.
        for (int pos = 0; pos < total; pos += 333)
        {
            const int n = std::min (333, total - pos);
            layer.scheduleBlock (left.data() + pos, right.data() + pos, n, bpm, pos * beatsPerSample);
        }

        for (size_t step = 0; step < c.heard.size(); ++step)
        {
            SCOPED_TRACE (step);
            const auto start = left.begin() + (std::ptrdiff_t) (step * 6000);
            // Leaves out the attack at the front and stops short of the note's end at 3600.
            const std::vector<float> gate (start + 600, start + 3400);     // inside the 3600-sample gate
            // Starts 1200 samples after the gate closes, well past the release of 0.005 s or 240
            // samples.
            const std::vector<float> afterGate (start + 4800, start + 5800);
            // Equal temperament with note 69 at 440 Hz, so note 57 is expected at 220 Hz.
            const double expectedHz = 440.0 * std::pow (2.0, (c.heard[step] - 69) / 12.0);
            // Ten cents is a tenth of a semitone, so a neighbouring note cannot pass.
            EXPECT_NEAR (nvx::test::centsBetween (nvx::test::estimateFrequency (gate, rate), expectedHz), 0.0, 10.0);
            // The near silence between the steps shows that the gate really ended the note; a note
            // held on would pass the pitch check alone.
            EXPECT_LT (nvx::test::rms (afterGate), 0.05 * nvx::test::rms (gate));
        }
    }
}

} // namespace
