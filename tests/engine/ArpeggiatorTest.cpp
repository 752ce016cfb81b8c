/*
 * Checks which notes the arpeggiator and the step sequencer choose, without any audio or clock.
 * buildArpPattern turns the held notes into an ordered list, and chooseStep picks the notes of one
 * step from such a pattern or from the sequencer's steps. What has to last from step to step, the
 * counter and the random state, belongs to the caller; StepRun keeps it here, and a new StepRun is
 * a fresh start. The tests go from the pattern alone through arpeggiator steps to sequencer steps.
 */
#include "Arpeggiator.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using nvx::HeldNote;
using nvx::PerformanceSettings;
using nvx::StepChoice;

// Makes held notes in the given order, which stands for the order of the key presses, with ids
// counting from 1 and one velocity for all.
std::vector<HeldNote> held (const std::vector<int>& notes, float velocity = 0.7f)
{
    std::vector<HeldNote> result;
    int id = 1;
    for (int n : notes)
        result.push_back ({ n, velocity, id++ });
    return result;
}

// Keeps the pitches alone, so comparisons made with it ignore velocities and ids.
std::vector<int> notesOf (const std::vector<HeldNote>& list)
{
    std::vector<int> result;
    for (const auto& h : list)
        result.push_back (h.note);
    return result;
}

// Drives the step choice the way the clock does: one call per step, counter and random
// state carried on.
struct StepRun
{
    PerformanceSettings settings;
    std::vector<HeldNote> arpNotes;
    // chooseStep moves this on; starting at 0 makes the first call play the first step of the
    // cycle.
    int32_t stepCounter = 0;
    // A fixed seed makes the random draws predictable; the generator test repeats the sequence
    // from the same number.
    uint32_t randomState = 12345;
    // The lists are handed to each call again; notes holds the outcome of the latest step.
    std::vector<HeldNote> pattern, scratch, notes;

    // Tests that do not look at accents can leave the beat at 0, because the place in the cycle
    // comes from the counter.
    StepChoice step (double beat = 0.0)
    {
        return nvx::chooseStep (settings, arpNotes, beat, stepCounter, randomState, pattern, scratch, notes);
    }

    std::vector<std::vector<int>> play (int steps)
    {
        std::vector<std::vector<int>> result;
        for (int i = 0; i < steps; ++i)
        {
            // A step is a sixteenth, a quarter of a beat, so each fourth step falls on a beat.
            step (i * 0.25);
            result.push_back (notesOf (notes));
        }
        return result;
    }
};

TEST (ArpPattern, ModesOrderTheHeldNotes)
{
    struct Case { const char* what; int mode; int octaves; std::vector<int> keys; std::vector<int> expected; };
    // Turning modes leave out both end notes on the way back, so 60 64 67 continues with 64 and
    // the loop then starts at 60 without doubling it. For the limit at 127, keys 100 and 110 over
    // three octaves give 112 and 122, then 124, while 134 is dropped and not clamped. As played
    // compares direct neighbours within the list: 67 67 60 67 becomes 67 60 67, although the loop
    // then plays 67 twice at its seam.
    const Case cases[] = {
        { "up", qor::ArpMode::up, 1, { 67, 60, 64 }, { 60, 64, 67 } },
        { "down", qor::ArpMode::down, 1, { 60, 64, 67 }, { 67, 64, 60 } },
        { "up/down turns without repeats", qor::ArpMode::upDown, 1, { 60, 64, 67 }, { 60, 64, 67, 64 } },
        { "down/up turns without repeats", qor::ArpMode::downUp, 1, { 60, 64, 67 }, { 67, 64, 60, 64 } },
        { "up/down of two notes", qor::ArpMode::upDown, 1, { 60, 64 }, { 60, 64 } },
        { "down/up of two notes", qor::ArpMode::downUp, 1, { 60, 64 }, { 64, 60 } },
        { "up over two octaves", qor::ArpMode::up, 2, { 60, 64 }, { 60, 64, 72, 76 } },
        { "down over two octaves", qor::ArpMode::down, 2, { 60, 64 }, { 76, 72, 64, 60 } },
        { "up/down over two octaves", qor::ArpMode::upDown, 2, { 60, 64 }, { 60, 64, 72, 76, 72, 64 } },
        { "octaves above 4 count as 4", qor::ArpMode::up, 9, { 60 }, { 60, 72, 84, 96 } },
        { "octaves below 1 count as 1", qor::ArpMode::up, 0, { 60 }, { 60 } },
        { "notes above 127 are dropped", qor::ArpMode::up, 3, { 100, 110 }, { 100, 110, 112, 122, 124 } },
        { "sorted modes play each note once", qor::ArpMode::up, 1, { 64, 60, 64, 60 }, { 60, 64 } },
        { "as played keeps the order", qor::ArpMode::asPlayed, 1, { 67, 60, 64 }, { 67, 60, 64 } },
        { "as played drops immediate repeats only", qor::ArpMode::asPlayed, 1, { 67, 67, 60, 67 }, { 67, 60, 67 } },
        { "as played over two octaves", qor::ArpMode::asPlayed, 2, { 64, 60 }, { 64, 60, 76, 72 } },
        { "random orders as up", qor::ArpMode::random, 1, { 64, 60 }, { 60, 64 } },
        { "chord orders as up", qor::ArpMode::chord, 2, { 64, 60 }, { 60, 64, 72, 76 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        PerformanceSettings settings;
        settings.arpMode = c.mode;
        settings.arpOctaves = c.octaves;
        std::vector<HeldNote> pattern;
        nvx::buildArpPattern (settings, held (c.keys), pattern);
        EXPECT_EQ (notesOf (pattern), c.expected);
    }
}

TEST (ArpPattern, FirstOfARepeatKeepsItsVelocity)
{
    PerformanceSettings settings;
    settings.arpMode = qor::ArpMode::asPlayed;
    // The repeat is dropped whole, so its louder 0.9 does not replace the 0.3 of the first press.
    const std::vector<HeldNote> notes { { 60, 0.3f, 1 }, { 60, 0.9f, 2 }, { 64, 0.5f, 3 } };
    std::vector<HeldNote> pattern;
    nvx::buildArpPattern (settings, notes, pattern);
    ASSERT_EQ (pattern.size(), 2u);
    EXPECT_FLOAT_EQ (pattern[0].velocity, 0.3f);
}

TEST (ArpPattern, LargestPatternFitsTheReservedStorage)
{
    // As played over four octaves keeps all entries of a full note list when neighbours differ.
    PerformanceSettings settings;
    settings.arpMode = qor::ArpMode::asPlayed;
    settings.arpOctaves = 4;
    std::vector<HeldNote> notes;
    // Counting modulo 40 makes neighbours differ, so they are not dropped as repeats. The highest
    // pitch is 39 + 36 = 75, well under 127, so the range limit removes nothing either.
    for (int i = 0; i < nvx::PerformanceLayer::arpNoteCapacity; ++i)
        notes.push_back ({ i % 40, 0.5f, i });
    std::vector<HeldNote> pattern;
    pattern.reserve ((size_t) nvx::PerformanceLayer::patternCapacity);
    // Read back, because reserve may provide more room than was asked for.
    const auto capacity = pattern.capacity();
    nvx::buildArpPattern (settings, notes, pattern);
    EXPECT_EQ (pattern.size(), 4u * notes.size());
    // A changed capacity would mean that building the pattern had allocated memory.
    EXPECT_EQ (pattern.capacity(), capacity);
}

TEST (ArpSteps, ModesCycleThroughTheirPattern)
{
    using Steps = std::vector<std::vector<int>>;
    struct Case { const char* what; int mode; int octaves; std::vector<int> keys; Steps expected; };
    // The bass is the lowest held note less 12, so 60 gives 48, and 5 would give -7 and is raised
    // to 0. Bass and chord ignores the octave setting, unlike the plain chord mode. Broken has a
    // cycle one step longer than its pattern: three keys repeat after four steps.
    const Case cases[] = {
        { "up over two octaves repeats", qor::ArpMode::up, 2, { 60, 64 }, { { 60 }, { 64 }, { 72 }, { 76 }, { 60 }, { 64 } } },
        { "down", qor::ArpMode::down, 1, { 60, 64, 67 }, { { 67 }, { 64 }, { 60 }, { 67 } } },
        { "up/down", qor::ArpMode::upDown, 1, { 60, 64, 67 }, { { 60 }, { 64 }, { 67 }, { 64 }, { 60 } } },
        { "chord plays everything at once", qor::ArpMode::chord, 2, { 64, 60 }, { { 60, 64, 72, 76 }, { 60, 64, 72, 76 } } },
        { "bass and chord alternate", qor::ArpMode::bassChord, 2, { 60, 64, 67 },
          { { 48 }, { 60, 64, 67 }, { 48 }, { 60, 64, 67 } } },
        { "broken: bass then the pattern", qor::ArpMode::broken, 1, { 67, 64, 60 },
          { { 48 }, { 60 }, { 64 }, { 67 }, { 48 }, { 60 } } },
        { "bass never goes below note 0", qor::ArpMode::bassChord, 1, { 5, 9 }, { { 0 }, { 5, 9 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        StepRun run;
        run.settings.arpMode = c.mode;
        run.settings.arpOctaves = c.octaves;
        run.arpNotes = held (c.keys);
        // The expected list sets the number of steps; most lists run past one cycle to show the
        // return to its start.
        EXPECT_EQ (run.play ((int) c.expected.size()), c.expected);
    }
}

TEST (ArpSteps, RandomModeRepeatsFromAFreshStateAndUsesTheGenerator)
{
    // Both runs start from the same seed and must give the same 32 steps.
    StepRun first, second;
    for (auto* run : { &first, &second })
    {
        run->settings.arpMode = qor::ArpMode::random;
        run->arpNotes = held ({ 60, 62, 64, 65, 67 });
    }
    const auto a = first.play (32);
    EXPECT_EQ (a, second.play (32));

    // The generator: state = state x 1664525 + 1013904223, index = (state >> 8) mod size.
    uint32_t state = 12345;
    // The draw picks from the pattern in ascending order, so the index refers to the sorted notes.
    const int sorted[] = { 60, 62, 64, 65, 67 };
    for (const auto& stepNotes : a)
    {
        // Unsigned arithmetic wraps at 32 bits, which is part of the sequence. From 12345 the
        // first state is 87628868; shifted right by 8 that is 342300, which modulo 5 is 0, so the
        // first note is 60.
        state = state * 1664525u + 1013904223u;
        ASSERT_EQ (stepNotes.size(), 1u);
        // The shift drops the low bits, which repeat after short periods in a generator of this
        // kind.
        EXPECT_EQ (stepNotes[0], sorted[(state >> 8) % 5u]);
    }
    // Random steps advance the random state alone; the counter stays put even after 32 of them.
    EXPECT_EQ (first.stepCounter, 0);
}

TEST (ArpSteps, AccentFollowsTheBeatAlsoBeforeZero)
{
    struct Case { const char* what; double beat; float expected; };
    // Velocity 0.5, accent 1: on the beat x 1.3, off it x 0.8.
    const Case cases[] = {
        { "on the beat", 0.0, 0.65f }, { "second sixteenth", 0.25, 0.4f }, { "third", 0.5, 0.4f },
        { "fourth", 0.75, 0.4f }, { "next beat", 1.0, 0.65f },
        { "pre-roll beat", -1.0, 0.65f }, { "pre-roll sixteenth", -0.75, 0.4f }, { "pre-roll half", -0.5, 0.4f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        StepRun run;
        run.settings.arpAccent = 1.0f;
        run.arpNotes = held ({ 60 }, 0.5f);
        run.step (c.beat);
        ASSERT_EQ (run.notes.size(), 1u);
        EXPECT_NEAR (run.notes[0].velocity, c.expected, 1e-6f);
    }
}

TEST (ArpSteps, VelocityIsKeptWithinRange)
{
    struct Case { const char* what; float velocity; float accent; double beat; float expected; };
    // The limits are 0.05 and 1 and apply after the accent: 0.9 x 1.3 is 1.17 and is cut to 1.
    // With accent 0 the factor is 1, so an off-beat 0.6 stays as it is.
    const Case cases[] = {
        { "accent 0 only clamps low", 0.01f, 0.0f, 0.25, 0.05f },
        { "accent 0 leaves a middle velocity", 0.6f, 0.0f, 0.25, 0.6f },
        { "accent is capped at 1", 0.9f, 1.0f, 0.0, 1.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        StepRun run;
        run.settings.arpAccent = c.accent;
        run.arpNotes = held ({ 60 }, c.velocity);
        run.step (c.beat);
        EXPECT_NEAR (run.notes[0].velocity, c.expected, 1e-6f);
    }
}

TEST (ArpSteps, GateDecidesWhetherNotesLastUntilTheNextStep)
{
    StepRun run;
    run.arpNotes = held ({ 60 });
    run.settings.arpGate = 0.6f;
    auto choice = run.step();
    EXPECT_EQ (choice.kind, StepChoice::play);
    EXPECT_FLOAT_EQ (choice.gateSteps, 0.6f);
    EXPECT_FALSE (choice.untilNextStep);

    // From a full step upwards the note has no end of its own and is held until the next step
    // begins.
    run.settings.arpGate = 1.0f;
    EXPECT_TRUE (run.step().untilNextStep);
}

struct SequencerSteps : ::testing::Test
{
    StepRun run;

    void SetUp() override
    {
        // Both modes are on, so these tests also show which one wins.
        run.settings.seqOn = true;
        run.settings.arpOn = true;    // the sequencer takes precedence
        run.arpNotes = held ({ 48 });
    }
};

TEST_F (SequencerSteps, DefaultStepsPlayTheLowestNote)
{
    // The lowest key is neither the first nor the last one pressed, so the choice cannot come from
    // the playing order.
    run.arpNotes = held ({ 55, 48, 60 }, 0.3f);
    for (int i = 0; i < 20; ++i)
    {
        const auto choice = run.step (i * 0.25);
        ASSERT_EQ (choice.kind, StepChoice::play);
        ASSERT_EQ (notesOf (run.notes), std::vector<int> { 48 });
        EXPECT_FLOAT_EQ (run.notes[0].velocity, 0.85f);   // the step's, not the key's
        EXPECT_FLOAT_EQ (choice.gateSteps, 0.6f);
        EXPECT_FALSE (choice.untilNextStep);
    }
}

TEST_F (SequencerSteps, OffsetsRestsAndTiesAsATable)
{
    struct Step { int semis; float gate; bool rest; bool tie; };
    // For a rest or a hold only the kind is compared; the zeros in those rows are fillers.
    struct Expect { int kind; int note; float gate; bool untilNext; };
    struct Case { const char* what; int length; int heldNote; std::vector<Step> steps; std::vector<Expect> expected; };
    const int play = StepChoice::play, rest = StepChoice::rest, hold = StepChoice::hold;
    // A tie lengthens the played step before it by one whole step, and the last tied step's gate
    // replaces the rest: 1 + 0.5 = 1.5, and three ties ending in 0.3 give 3.3. The tied steps
    // themselves only report hold. When the last gate is 1 or more, the length stops at 1.999,
    // just short of the next played step two steps on, and untilNextStep takes over. A rest beats
    // a tie on the same step, so the step before keeps its own 0.6.
    const Case cases[] = {
        { "offsets relative to the held note", 3, 48, { { 0, 0.6f, false, false }, { 7, 0.6f, false, false }, { -12, 0.6f, false, false } },
          { { play, 48, 0.6f, false }, { play, 55, 0.6f, false }, { play, 36, 0.6f, false }, { play, 48, 0.6f, false } } },
        { "offset clamped to 127", 1, 120, { { 24, 0.6f, false, false } }, { { play, 127, 0.6f, false } } },
        { "offset clamped to 0", 1, 10, { { -24, 0.6f, false, false } }, { { play, 0, 0.6f, false } } },
        { "a tie extends the step before", 2, 48, { { 0, 0.6f, false, false }, { 5, 0.5f, false, true } },
          { { play, 48, 1.5f, false }, { hold, 0, 0, false }, { play, 48, 1.5f, false } } },
        { "ties to the end count at most length-1", 4, 48,
          { { 0, 0.6f, false, false }, { 0, 0.6f, false, true }, { 0, 0.6f, false, true }, { 0, 0.3f, false, true } },
          { { play, 48, 3.3f, false }, { hold, 0, 0, false }, { hold, 0, 0, false }, { hold, 0, 0, false }, { play, 48, 3.3f, false } } },
        { "a long tied gate lasts to the next played step", 3, 48,
          { { 0, 0.6f, false, false }, { 0, 1.5f, false, true }, { 0, 0.6f, false, false } },
          { { play, 48, 1.999f, true }, { hold, 0, 0, false }, { play, 48, 0.6f, false } } },
        { "a long gate of its own", 1, 48, { { 0, 1.0f, false, false } }, { { play, 48, 1.0f, true } } },
        { "a rest ends the notes", 2, 48, { { 0, 0.6f, false, false }, { 0, 0.6f, true, false } },
          { { play, 48, 0.6f, false }, { rest, 0, 0, false }, { play, 48, 0.6f, false } } },
        { "a rest that is also tied is a rest, and stops the tie", 3, 48,
          { { 0, 0.6f, false, false }, { 0, 0.6f, true, true }, { 0, 0.6f, false, false } },
          { { play, 48, 0.6f, false }, { rest, 0, 0, false }, { play, 48, 0.6f, false } } },
        { "length above 64 counts as 64", 100, 48, {}, { { play, 48, 0.6f, false } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        StepRun r;
        r.settings.seqOn = true;
        r.settings.seqLength = c.length;
        // Steps beyond the case's list keep their defaults, which is what the row with the empty
        // list plays.
        for (size_t i = 0; i < c.steps.size(); ++i)
            r.settings.steps[i] = { c.steps[i].semis, 0.85f, c.steps[i].gate, c.steps[i].rest, c.steps[i].tie };
        r.arpNotes = held ({ c.heldNote });
        for (size_t i = 0; i < c.expected.size(); ++i)
        {
            SCOPED_TRACE (i);
            // The beat stays at 0 throughout, so the counter alone moves through the steps. Most
            // rows ask for one step more than the length, to see the sequence begin again.
            const auto choice = r.step();
            const auto& e = c.expected[i];
            // Stops at a wrong kind, since the note and gate of another kind would not be
            // comparable.
            ASSERT_EQ (choice.kind, e.kind);
            if (e.kind != play)
                continue;
            EXPECT_EQ (notesOf (r.notes), std::vector<int> { e.note });
            // Tied gates are sums of floats, hence the tolerance.
            EXPECT_NEAR (choice.gateSteps, e.gate, 1e-5f);
            EXPECT_EQ (choice.untilNextStep, e.untilNext);
        }
    }
}

TEST_F (SequencerSteps, StoredStepValuesOutOfRangeStaySafe)
{
    run.settings.seqLength = 1;
    // Adding the held 48 to the largest int would overflow, so the offset has to be limited before
    // or during the sum for the note to end at 127. The velocity of 7 must come down to 1.
    run.settings.steps[0] = { 2147483647, 7.0f, 0.6f, false, false };
    run.step();
    ASSERT_EQ (run.notes.size(), 1u);
    EXPECT_EQ (run.notes[0].note, 127);
    EXPECT_FLOAT_EQ (run.notes[0].velocity, 1.0f);
}

} // namespace
