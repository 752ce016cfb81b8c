/*
 * These tests feed MIDI messages to a prepared processor and read its state directly: the note
 * lists, the live controller values and the voices of its two engines. Most call handleMidiEvent,
 * which acts at once, so no audio has to run between a message and its check. Tests that need an
 * engine swap or a queued program change go through render, so the message passes through
 * processBlock. Note lists and voices are checked together, because a key can leave heldNotes
 * while the pedal keeps its voice held.
 */
#include "ProcessorHarness.h"

#include "SynthEngine.h"

#include <gtest/gtest.h>

namespace nvx::test
{

namespace
{

using Msg = juce::MidiMessage;

// The cast picks JUCE's byte overload, where 100 means 100 of 127; the other overload takes a
// float velocity from 0 to 1.
juce::MidiMessage on (int note, int velocity = 100) { return Msg::noteOn (1, note, (juce::uint8) velocity); }
juce::MidiMessage off (int note) { return Msg::noteOff (1, note); }
juce::MidiMessage pedal (bool down) { return Msg::controllerEvent (1, 64, down ? 127 : 0); }

// Voices of an engine playing `note`: those still held and those released.
struct NoteVoices { int held = 0; int released = 0; };

// Counts voices, not keys: two strikes of one key can give held = 2. Idle voices are skipped even
// when their note number matches, so a finished note counts in neither field.
NoteVoices voicesOf (const NuvaroProcessor& processor, int engineIndex, int note)
{
    NoteVoices v;
    for (const auto& voice : processor.engines.engines[engineIndex]->voices)
        if (voice.note == note && voice.ampEnv.stage != EnvStage::idle)
            ++(voice.released ? v.released : v.held);
    return v;
}

// GoogleTest builds a new fixture for each test, so notes and pedal state never carry over from
// one test to the next.
class MidiEvents : public ::testing::Test
{
protected:
    // Must stay declared before p, whose initializer dereferences it.
    std::unique_ptr<NuvaroProcessor> processor = makePreparedProcessor();
    NuvaroProcessor& p = *processor;
};

} // namespace

TEST_F (MidiEvents, PitchWheelCoversMinusOneToOne)
{
    // The two data bytes form lsb + 128 * msb, with 8192 as the centre. For { 0, 96 } that is
    // 12288, and (12288 - 8192) / 8191 gives the expected bend. The upper half has 8191 steps and
    // the lower 8192, yet both ends must land exactly on 1 and -1.
    struct Case { int lsb; int msb; float bend; };
    const Case cases[] = { { 0, 0, -1.0f }, { 0, 64, 0.0f }, { 127, 127, 1.0f }, { 0, 96, 4096.0f / 8191.0f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.msb);
        p.handleMidiEvent (Msg (0xe0, c.lsb, c.msb));
        EXPECT_FLOAT_EQ (p.liveControls.pitchBend, c.bend);
    }
}

TEST_F (MidiEvents, PressureAndModulationWheel)
{
    // Channel pressure and per-key aftertouch write the same value and the latest message wins:
    // 100 is replaced by 80 before the first check would see it, so 80 is sent for its successor
    // to differ from.
    p.handleMidiEvent (Msg::channelPressureChange (1, 100));
    p.handleMidiEvent (Msg::aftertouchChange (1, 60, 80));
    EXPECT_FLOAT_EQ (p.liveControls.aftertouch, 100.0f / 127.0f);
    p.handleMidiEvent (Msg::aftertouchChange (1, 60, 120));
    EXPECT_FLOAT_EQ (p.liveControls.aftertouch, 120.0f / 127.0f);
    p.handleMidiEvent (Msg::channelPressureChange (1, 0));
    EXPECT_FLOAT_EQ (p.liveControls.aftertouch, 0.0f);

    // Sent on channel 5 while the other messages use channel 1: the wheel is followed whatever its
    // channel here.
    p.handleMidiEvent (Msg::controllerEvent (5, 1, 127));
    EXPECT_FLOAT_EQ (p.liveControls.modWheel, 1.0f);
}

TEST_F (MidiEvents, HeldNotesPairNoteOnsWithNoteOffs)
{
    // heldNotes keeps one entry per strike, duplicates included. Each note-off then takes away one
    // entry and releases one voice, so the second strike of 60 sounds on until its own note-off.
    p.handleMidiEvent (on (60));
    p.handleMidiEvent (on (60));
    EXPECT_EQ (p.heldNotes, (std::vector<int> { 60, 60 }));
    EXPECT_EQ (voicesOf (p, 0, 60).held, 2);

    p.handleMidiEvent (off (60));
    EXPECT_EQ (p.heldNotes, (std::vector<int> { 60 }));
    EXPECT_EQ (voicesOf (p, 0, 60).held, 1);

    p.handleMidiEvent (Msg::noteOn (1, 60, (juce::uint8) 0));   // a note-on of velocity 0 is a note-off
    EXPECT_TRUE (p.heldNotes.empty());
    EXPECT_EQ (voicesOf (p, 0, 60).held, 0);

    p.handleMidiEvent (off (72));                               // a stray note-off changes nothing
    EXPECT_TRUE (p.heldNotes.empty());
}

// With the pedal down, a note-off moves the key to sustainedNotes in release order and leaves its
// voice held.
TEST_F (MidiEvents, SustainHoldsReleasedKeysUntilThePedalLifts)
{
    p.handleMidiEvent (pedal (true));
    p.handleMidiEvent (on (60));
    p.handleMidiEvent (on (64));
    p.handleMidiEvent (off (60));
    p.handleMidiEvent (off (64));
    EXPECT_EQ (p.sustainedNotes, (std::vector<int> { 60, 64 }));
    EXPECT_EQ (voicesOf (p, 0, 60).held, 1);
    EXPECT_EQ (voicesOf (p, 0, 64).held, 1);

    p.handleMidiEvent (Msg::controllerEvent (1, 64, 70));   // still down
    EXPECT_EQ (voicesOf (p, 0, 60).held, 1);

    // 63 counts as up where 70 counted as down, so the pedal is a switch with its threshold
    // between them. Lifting it empties the list and releases both voices. They enter their release
    // stage rather than stopping dead, which is why the last check still finds two.
    p.handleMidiEvent (Msg::controllerEvent (1, 64, 63));
    EXPECT_FALSE (p.sustainDown);
    EXPECT_TRUE (p.sustainedNotes.empty());
    EXPECT_EQ (voicesOf (p, 0, 60).held, 0);
    EXPECT_EQ (voicesOf (p, 0, 64).held, 0);
    EXPECT_EQ (voicesOf (p, 0, 60).released + voicesOf (p, 0, 64).released, 2);
}

TEST_F (MidiEvents, ReStrikingASustainedKeyEndsTheOldStrikeFirst)
{
    p.handleMidiEvent (pedal (true));
    p.handleMidiEvent (on (60));
    p.handleMidiEvent (off (60));
    p.handleMidiEvent (on (60));
    EXPECT_TRUE (p.sustainedNotes.empty());
    EXPECT_EQ (p.heldNotes, (std::vector<int> { 60 }));
    // The second strike takes 60 out of sustainedNotes and releases the old voice before starting
    // a new one. Otherwise repeated strikes under the pedal would pile up held voices, and one key
    // would stand in both lists.
    const auto v = voicesOf (p, 0, 60);
    EXPECT_EQ (v.held, 1);
    EXPECT_EQ (v.released, 1);

    p.handleMidiEvent (off (60));
    EXPECT_EQ (p.sustainedNotes, (std::vector<int> { 60 }));
    EXPECT_EQ (voicesOf (p, 0, 60).held, 1);
}

TEST_F (MidiEvents, AllSoundOffAndAllNotesOffReleaseBothEngines)
{
    for (const int controller : { 120, 123 })
    {
        SCOPED_TRACE (controller);
        // Each controller starts from a new processor. The fixture's p still refers to the one
        // replaced here, so the loop must work through q.
        processor = makePreparedProcessor();
        auto& q = *processor;
        render (q, 512, 512, { { 0, on (60) } });
        q.setCurrentProgram (5);                            // a sound change: the next block swaps engines
        // After this block engine 1 is current and plays 67, while engine 0 still holds 60 from
        // before the swap. The pedal arrives in the same block, so it is down when the controller
        // is sent.
        render (q, 512, 512, { { 0, on (67) }, { 10, pedal (true) } });
        // These assertions guard the setup: if either engine had no held voice, the release checks
        // below would pass without testing anything. Note 67 may take more than one voice under
        // program 5, hence "greater than 0".
        ASSERT_EQ (q.engines.current, 1);
        ASSERT_EQ (voicesOf (q, 0, 60).held, 1);
        ASSERT_GT (voicesOf (q, 1, 67).held, 0);

        q.handleMidiEvent (Msg::controllerEvent (1, controller, 0));
        for (int e = 0; e < 2; ++e)
            for (const auto& voice : q.engines.engines[e]->voices)
                EXPECT_TRUE (voice.released || voice.ampEnv.stage == EnvStage::idle);
        EXPECT_TRUE (q.heldNotes.empty());
        EXPECT_TRUE (q.sustainedNotes.empty());
        EXPECT_TRUE (q.sustainDown);

        // The pedal is still down, so a key released now waits for it.
        q.handleMidiEvent (on (62));
        q.handleMidiEvent (off (62));
        EXPECT_EQ (q.sustainedNotes, (std::vector<int> { 62 }));
    }
}

TEST_F (MidiEvents, ProgramChangesRecallTheFirstSixteenMemories)
{
    // A memory of -1 means that no recall is pending: programs from 16 up are ignored, not wrapped
    // round to the first sixteen.
    struct Case { int program; int memory; };
    const Case cases[] = { { 0, 0 }, { 3, 3 }, { 15, 15 }, { 16, -1 }, { 20, -1 }, { 127, -1 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.program);
        // Puts the processor back on factory sound 1 before each case, so an ignored program
        // change can be recognised by currentFactory still being 1.
        p.setCurrentProgram (1);
        // The block only notes the wanted memory in pendingMemoryRecall. The recall itself happens
        // in timerCallback, called by hand below, which also sets the request back to -1 so that
        // it runs once.
        render (p, 256, 256, { { 17, Msg::programChange (1, c.program) } });
        EXPECT_EQ (p.pendingMemoryRecall.load(), c.memory);
        p.timerCallback();
        EXPECT_EQ (p.pendingMemoryRecall.load(), -1);
        if (c.memory < 0)
        {
            EXPECT_EQ (p.currentFactory, 1);
            continue;
        }
        EXPECT_EQ (p.currentMemory, c.memory);
        EXPECT_EQ (p.currentFactory, -1);
        EXPECT_EQ (p.currentName, p.memories[(size_t) c.memory].name);
    }
}

TEST_F (MidiEvents, ChordLearnCapturesAtMostSixteenNotes)
{
    p.chordLearnActive = true;
    for (int i = 0; i < 17; ++i)
        p.handleMidiEvent (on (40 + i));
    // Keys 40 to 56 are struck. The first sixteen, 40 to 55, are captured; 56 is left out of the
    // chord but still counts as held.
    ASSERT_EQ (p.chordCaptureNotes.size(), 16u);
    EXPECT_EQ (p.chordCaptureNotes.front(), 40);
    EXPECT_EQ (p.chordCaptureNotes.back(), 55);
    EXPECT_EQ (p.heldNotes.size(), 17u);

    // A busy lock loses the capture but never the note.
    p.chordCaptureNotes.clear();
    {
        // The lock is held by the same thread that handles the note, so the handler may only try
        // it: waiting for it here would spin for ever.
        const juce::SpinLock::ScopedLockType editing (p.performanceLock);
        p.handleMidiEvent (on (80));
    }
    EXPECT_TRUE (p.chordCaptureNotes.empty());
    EXPECT_EQ (voicesOf (p, 0, 80).held, 1);
}

} // namespace nvx::test
