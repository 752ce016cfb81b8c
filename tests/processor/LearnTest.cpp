/*
 * Exercises the binding of MIDI notes, controllers and program changes to memories, sound steps
 * and knobs. Messages go to filterControllerMessage directly or inside rendered blocks; true means
 * the message was consumed, false that it goes on to the synthesizer. startLearn arms a target,
 * the filter records a source in learnedSource, and serviceLearn or the timer callback commits it
 * to the maps and the file. Bound messages leave requests in atomics, which the tests often read
 * with exchange so that the next check starts from an empty request.
 */
#include "AllocationCounter.h"
#include "ParamTable.h"
#include "ProcessorHarness.h"
#include "SynthEngine.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

namespace nvx::test
{

namespace
{

using Msg = juce::MidiMessage;

// juce::MidiMessage counts channels from 1.
Msg noteOn (int channel, int note, int velocity = 100) { return Msg::noteOn (channel + 1, note, (juce::uint8) velocity); }
Msg noteOff (int channel, int note) { return Msg::noteOff (channel + 1, note); }
Msg cc (int channel, int number, int value) { return Msg::controllerEvent (channel + 1, number, value); }
Msg program (int channel, int number) { return Msg::programChange (channel + 1, number); }

int parameterRow (const char* id) { return qor::findParamIndex (id); }

constexpr int noteKind = (int) ControllerSourceKind::note;
constexpr int ccKind = (int) ControllerSourceKind::controller;
constexpr int programKind = (int) ControllerSourceKind::programChange;

// Packs the three parts into one integer, so a capture can be published in a single atomic store.
// Channel 2, note 62 gives 65536 + 512 + 62 = 66110. Channel and number must each fit in 8 bits,
// and channels count from 0 here. No packed value is negative, which leaves -1 free to mean no
// source.
ControllerSource source (int kind, int channel, int number) { return (kind << 16) | (channel << 8) | number; }

// A prepared processor with a map file of its own and a millisecond clock the test sets.
class Learn : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before the processor is made, so that the processor works with the test's map file
        // from the start.
        NuvaroProcessor::setControllerMapFileOverride (mapFile);
        processor = makePreparedProcessor();
        // Tests move nowMs by hand, so a wait of twenty seconds costs no time.
        processor->millisecondClock = [this] { return nowMs; };
    }

    void TearDown() override
    {
        // The processor goes first, while the override still names the test's file. The override
        // is static and would otherwise carry over into later tests.
        processor.reset();
        NuvaroProcessor::setControllerMapFileOverride ({});
    }

    NuvaroProcessor& p() { return *processor; }
    bool filter (const Msg& message) { return p().filterControllerMessage (message); }

    float cutoffNormalised() { return p().parameters.getParameter ("cutoff")->getValue(); }

    // The order of these members counts: mapFile is built from folder, and cutoffTarget from
    // cutoffRow.
    TemporaryFolder folder;
    juce::File mapFile = folder.get().getChildFile ("Controlador.xml");
    juce::uint32 nowMs = 5000;
    std::unique_ptr<NuvaroProcessor> processor;
    const int cutoffRow = parameterRow ("cutoff");
    // Targets share one range of integers: 0 to 15 are memories, 100 and 101 step through the
    // sounds, and knobs start at firstParameterTarget, one for each row of the parameter table.
    const int cutoffTarget = firstParameterTarget + cutoffRow;
};

} // namespace

TEST_F (Learn, CapturedNoteIsSilentAndItsNoteOffConsumed)
{
    p().startLearn (2);
    EXPECT_TRUE (filter (noteOn (0, 60)));
    EXPECT_EQ (p().learnedSource.load(), 65596);     // (1 << 16) | (0 << 8) | 60
    // The release is swallowed too, since the synthesizer never received the note it belongs to.
    // It leaves the captured source as it was.
    EXPECT_TRUE (filter (noteOff (0, 60)));
    EXPECT_TRUE (filter (noteOn (0, 60, 0)));         // a note-on of velocity 0 is a note-off
    EXPECT_EQ (p().learnedSource.load(), 65596);

    p().startLearn (2);
    const auto learning = render (p(), 9600, 512, { { 0, noteOn (0, 64) }, { 4800, noteOff (0, 64) } });
    // Exactly zero, not merely quiet: the captured note must not reach a voice at all.
    EXPECT_EQ (rms (samplesOf (learning, 0, 0, 9600)), 0.0);
    EXPECT_EQ (p().learnedSource.load(), source (noteKind, 0, 64));

    // The same note without a learn sounds, so the silence above is the learn's doing.
    p().learnTarget.exchange (-1);
    p().learnedSource.exchange (-1);
    const auto playing = render (p(), 4800, 512, { { 0, noteOn (0, 64) } });
    EXPECT_GT (rms (samplesOf (playing, 0, 0, 4800)), 0.01);
}

TEST_F (Learn, OnScreenKeysAreNeverCaptured)
{
    p().startLearn (2);
    // An on-screen key does not come in with the block's MIDI, so a pending learn neither silences
    // nor captures it.
    p().onScreenKeys.noteOn (1, 60, 0.8f);
    const auto out = render (p(), 4800, 512);
    EXPECT_GT (rms (samplesOf (out, 0, 0, 4800)), 0.01);
    EXPECT_EQ (p().learnedSource.load(), -1);
}

TEST_F (Learn, PedalBankSelectAndPanicControllersAreNeverCaptured)
{
    // Both kinds of target are tried because a knob accepts a controller at value 0 and an action
    // does not. The learn has to stay armed after each refusal.
    for (const int target : { 2, cutoffTarget })
        for (const int number : { 0, 32, 64, 120, 121, 123 })
        {
            SCOPED_TRACE (juce::String (target) + " cc " + juce::String (number));
            p().startLearn (target);
            EXPECT_FALSE (filter (cc (0, number, 127)));
            EXPECT_FALSE (filter (cc (3, number, 0)));
            EXPECT_EQ (p().learnedSource.load(), -1);
            EXPECT_EQ (p().learnTarget.load(), target);
        }

    // They reach the synthesizer: the pedal goes down during the learn.
    p().startLearn (2);
    render (p(), 512, 512, { { 10, cc (0, 64, 127) } });
    EXPECT_TRUE (p().sustainDown);
}

TEST_F (Learn, ControllerAtZeroCapturesOnlyForAKnob)
{
    // For an action, value 0 is the release of a button: it is consumed but not captured. For a
    // knob, 0 is a position like any other and identifies the controller just as well.
    p().startLearn (nextSoundTarget);
    EXPECT_TRUE (filter (cc (1, 20, 0)));
    EXPECT_EQ (p().learnedSource.load(), -1);
    EXPECT_TRUE (filter (cc (1, 20, 5)));
    EXPECT_EQ (p().learnedSource.load(), source (ccKind, 1, 20));

    p().startLearn (cutoffTarget);
    EXPECT_TRUE (filter (cc (2, 21, 0)));
    EXPECT_EQ (p().learnedSource.load(), source (ccKind, 2, 21));
}

TEST_F (Learn, LatestCaptureBeforeTheTickIsCommitted)
{
    // Each capture overwrites the one before, and only the last is in learnedSource when the
    // service runs. The earlier two sources stay unbound.
    p().startLearn (4);
    EXPECT_TRUE (filter (noteOn (0, 60)));
    EXPECT_TRUE (filter (program (1, 9)));
    EXPECT_TRUE (filter (noteOn (2, 62)));
    p().serviceLearn();

    EXPECT_EQ (p().noteMap[2][62].load(), 4);
    EXPECT_EQ (p().noteMap[0][60].load(), -1);
    EXPECT_EQ (p().programMap[1][9].load(), -1);
    EXPECT_EQ (p().lastLearnedTarget.load(), 4);
    EXPECT_EQ (p().learnTarget.load(), -1);
    EXPECT_EQ (p().learnedSource.load(), -1);

    // The program change that lost above can still be learned later; being captured and replaced
    // left no trace.
    p().startLearn (6);
    EXPECT_TRUE (filter (program (1, 9)));
    p().serviceLearn();
    EXPECT_EQ (p().programMap[1][9].load(), 6);
}

TEST_F (Learn, BoundSourcesAreCapturedInsteadOfActingDuringALearn)
{
    // One binding for each kind of effect: a memory recall, a sound step and a knob move.
    p().assignSource (0, source (noteKind, 0, 60));
    p().assignSource (nextSoundTarget, source (ccKind, 0, 20));
    p().assignSource (cutoffTarget, source (ccKind, 0, 74));
    const float cutoffBefore = cutoffNormalised();

    p().startLearn (5);
    EXPECT_TRUE (filter (noteOn (0, 60)));
    EXPECT_TRUE (filter (cc (0, 20, 127)));
    EXPECT_TRUE (filter (cc (0, 74, 127)));
    // These are the idle values. A step rests at 0 and not at -1, because -1 asks for the previous
    // sound.
    EXPECT_EQ (p().pendingMemoryRecall.load(), -1);
    EXPECT_EQ (p().pendingSoundStep.load(), 0);
    EXPECT_EQ (p().lastTouchedParameter.load(), -1);
    EXPECT_EQ (cutoffNormalised(), cutoffBefore);

    p().serviceLearn();
    EXPECT_EQ (p().ccMap[0][74].load(), 5);       // the knob's binding gave way to the new one
    // Note 60 was captured during the learn too, but a later capture replaced it, so its old
    // binding stands.
    EXPECT_EQ (p().noteMap[0][60].load(), 0);
}

TEST_F (Learn, LearningAKnobWritesOneEntryToTheFile)
{
    // The knob starts with a note bound to it. The single entry found in the file shows that
    // learning a controller replaced that note instead of adding a second source.
    p().assignSource (cutoffTarget, source (noteKind, 0, 48));
    p().startLearn (cutoffTarget);
    EXPECT_TRUE (filter (cc (0, 74, 64)));
    p().serviceLearn();

    const auto xml = juce::parseXML (mapFile);
    ASSERT_NE (xml, nullptr);
    ASSERT_EQ (xml->getNumChildElements(), 1);
    const auto* map = xml->getChildElement (0);
    EXPECT_EQ (map->getStringAttribute ("type"), "cc");
    // The file and the descriptions count channels from 1, while the maps and source() count from
    // 0.
    EXPECT_EQ (map->getIntAttribute ("ch"), 1);
    EXPECT_EQ (map->getIntAttribute ("num"), 74);
    EXPECT_EQ (map->getStringAttribute ("param"), "cutoff");
    EXPECT_FALSE (map->hasAttribute ("action"));
    EXPECT_EQ (p().describeSources (cutoffTarget), "CC 74 ch1");
    EXPECT_EQ (p().describeAssignments(), juce::StringArray ("CUTOFF  <-  CC 74 ch1"));
}

TEST_F (Learn, UnansweredLearnIsCancelledAfterTwentySeconds)
{
    // The last start is near the counter's wrap: the difference is taken unsigned.
    for (const juce::uint32 start : { 5000u, 0xffffff00u })
    {
        SCOPED_TRACE (start);
        // A marker: cancelling must leave the last learned target alone, or it would look like a
        // success.
        p().lastLearnedTarget.exchange (7);
        nowMs = start - 15000u;
        p().startLearn (3);
        nowMs = start;
        p().startLearn (4);       // replaces the pending learn and restarts the wait

        // Exactly 20000 ms is still within the wait and 20001 is past it. Counted from the first
        // startLearn, 35000 ms would have gone by and the learn would already be cancelled.
        nowMs = start + 20000u;
        p().serviceLearn();
        EXPECT_EQ (p().learnTarget.load(), 4);
        nowMs = start + 20001u;
        p().serviceLearn();
        EXPECT_EQ (p().learnTarget.load(), -1);
        EXPECT_EQ (p().learnedSource.load(), -1);
        EXPECT_EQ (p().lastLearnedTarget.load(), 7);
    }
    // A cancelled learn changes no binding, so nothing is written.
    EXPECT_FALSE (mapFile.exists());
}

TEST_F (Learn, TimerTickCommitsOrCancelsTheLearn)
{
    // The same two outcomes as with serviceLearn, reached through the timer callback that runs it.
    p().startLearn (12);
    nowMs += 20001u;
    p().timerCallback();
    EXPECT_EQ (p().learnTarget.load(), -1);
    EXPECT_FALSE (mapFile.exists());

    p().startLearn (11);
    EXPECT_TRUE (filter (cc (6, 30, 99)));
    p().timerCallback();
    EXPECT_EQ (p().ccMap[6][30].load(), 11);
    EXPECT_EQ (p().lastLearnedTarget.load(), 11);
    EXPECT_EQ (p().learnTarget.load(), -1);
    EXPECT_TRUE (mapFile.existsAsFile());
}

TEST_F (Learn, CaptureIsCommittedEvenAfterTheWait)
{
    p().startLearn (9);
    EXPECT_TRUE (filter (program (0, 3)));
    // The time limit applies to a learn still without a source. Once something is captured, a late
    // service commits it.
    nowMs += 60000u;
    p().serviceLearn();
    EXPECT_EQ (p().programMap[0][3].load(), 9);
    EXPECT_EQ (p().lastLearnedTarget.load(), 9);
}

TEST_F (Learn, ControllerBoundToAMemoryActsOnItsRisingEdge)
{
    p().assignSource (2, source (ccKind, 0, 20));
    const int values[] = { 127, 127, 0, 127, 64, 0, 1 };
    // Only a step from zero to non-zero acts. The second 127 and the fall to 64 do nothing, each 0
    // arms the controller again, and the final 1 is enough to recall, so there is no threshold
    // halfway.
    const int recalls[] = { 2, -1, -1, 2, -1, -1, 2 };
    for (size_t i = 0; i < std::size (values); ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_TRUE (filter (cc (0, 20, values[i])));
        EXPECT_EQ (p().pendingMemoryRecall.exchange (-1), recalls[i]);
    }
}

TEST_F (Learn, FreshMapStepsSoundsOnTheFirstPress)
{
    p().assignSource (nextSoundTarget, source (ccKind, 4, 21));
    p().assignSource (previousSoundTarget, source (programKind, 4, 7));
    // A controller not heard before counts as being at 0, so even a first value of 1 is a rising
    // edge.
    EXPECT_TRUE (filter (cc (4, 21, 1)));
    EXPECT_EQ (p().pendingSoundStep.exchange (0), 1);
    // A program change has no release, so it acts without any edge detection.
    EXPECT_TRUE (filter (program (4, 7)));
    EXPECT_EQ (p().pendingSoundStep.exchange (0), -1);
}

TEST_F (Learn, ControllerBoundToAKnobSweepsItsRange)
{
    p().assignSource (cutoffTarget, source (ccKind, 0, 74));
    const auto& spec = qor::getParamSpecs()[(size_t) cutoffRow];
    // The knob's travel puts the skew centre at its middle: plain = min + span * travel^(1 / skew).
    const double span = spec.maxValue - spec.minValue;
    // Solves for the skew that puts half the travel at the centre. With a centre at a quarter of
    // the span, skew = log 0.5 / log 0.25 = 0.5, and a travel of 0.5 gives 0.5^2 = 0.25 of the
    // span.
    const double skew = std::log (0.5) / std::log ((spec.skewCentre - spec.minValue) / span);
    for (int value = 0; value <= 127; ++value)
    {
        SCOPED_TRACE (value);
        EXPECT_TRUE (filter (cc (0, 74, value)));
        const double expectedHz = spec.minValue + span * std::pow (value / 127.0, 1.0 / skew);
        // The tolerance is relative, since a fixed one would be too loose at the low end or too
        // tight at the top.
        EXPECT_NEAR (p().parameterValue (cutoffRow), expectedHz, 1.0e-5 * expectedHz);
        EXPECT_EQ (p().lastTouchedParameter.exchange (-1), cutoffRow);
    }
    EXPECT_FLOAT_EQ (p().parameterValue (cutoffRow), spec.maxValue);

    // No edge detection: a repeated value acts again.
    EXPECT_TRUE (filter (cc (0, 74, 127)));
    EXPECT_EQ (p().lastTouchedParameter.load(), cutoffRow);
    EXPECT_TRUE (filter (cc (0, 74, 0)));
    EXPECT_FLOAT_EQ (p().parameterValue (cutoffRow), spec.minValue);
}

// The move is heard in the block that carries it, but the host (here an AudioProcessorListener,
// as JUCE's plug-in wrappers are) hears of it from the timer, once, and not on the audio thread.
TEST_F (Learn, ABoundControllerPlaysAtOnceAndReachesTheHostFromTheTimer)
{
    struct Host : juce::AudioProcessorListener
    {
        // The starting values of -1 cannot be mistaken for a real callback.
        int changes = 0;
        int index = -1;
        float value = -1.0f;
        void audioProcessorParameterChanged (juce::AudioProcessor*, int i, float v) override
        {
            ++changes;
            index = i;
            value = v;
        }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    } host;

    p().assignSource (cutoffTarget, source (ccKind, 0, 74));
    const float cutoffBefore = p().rawParameterValues[(size_t) cutoffRow]->load();
    const auto& spec = qor::getParamSpecs()[(size_t) cutoffRow];
    // The controller is about to send the minimum. If the cutoff were there already, nothing would
    // change and the test would prove nothing.
    ASSERT_GT (cutoffBefore, spec.minValue);
    p().addListener (&host);

    render (p(), 512, 512, { { 0, cc (0, 74, 0) } });
    EXPECT_EQ (host.changes, 0) << "the host is not called from the audio thread";
    // The engine's own patch is read, because that is what the block was played with, before any
    // timer tick.
    EXPECT_FLOAT_EQ (p().engines.engines[p().engines.current]->patch.cutoff, spec.minValue);

    p().timerCallback();
    EXPECT_EQ (host.changes, 1);
    EXPECT_EQ (host.index, p().rowParameters[(size_t) cutoffRow]->getParameterIndex());
    EXPECT_FLOAT_EQ (host.value, 0.0f);
    EXPECT_FLOAT_EQ (p().rawParameterValues[(size_t) cutoffRow]->load(), spec.minValue);

    p().timerCallback();
    EXPECT_EQ (host.changes, 1) << "told once";
    // The listener lives on this function's stack and the processor lives on until TearDown, so it
    // has to be taken off here.
    p().removeListener (&host);
}

TEST_F (Learn, BoundNotesAndProgramsActOnlyOnTheirOwnTargets)
{
    p().assignSource (9, source (programKind, 0, 3));
    p().assignSource (1, source (noteKind, 0, 60));

    // Through the block: the bound program change asks for M10, not for M4 as an unbound one would.
    render (p(), 512, 512, { { 0, program (0, 3) } });
    EXPECT_EQ (p().pendingMemoryRecall.exchange (-1), 9);

    // The release of a bound note is consumed as well, but asks for nothing; only the note-on
    // recalls.
    EXPECT_TRUE (filter (noteOff (0, 60)));
    EXPECT_EQ (p().pendingMemoryRecall.load(), -1);
    EXPECT_TRUE (filter (noteOn (0, 60)));
    EXPECT_EQ (p().pendingMemoryRecall.exchange (-1), 1);

    // Other channels and numbers are not bound.
    EXPECT_FALSE (filter (noteOn (1, 60)));
    EXPECT_FALSE (filter (noteOn (0, 61)));
    EXPECT_FALSE (filter (program (0, 4)));
    // Number 60 is bound as a note only. Each kind of message has its own map, so the controller
    // with that number passes.
    EXPECT_FALSE (filter (cc (0, 60, 127)));
}

TEST_F (Learn, TargetsThatDriveNothingConsumeWithoutEffect)
{
    // The first target past the last row of the table.
    const int beyondTable = firstParameterTarget + (int) qor::getParamSpecs().size();
    // A note or program change carries no position for a knob, 50 lies between the memories and
    // the sound steps, and beyondTable has no parameter. The sources are still bound, so their
    // messages are kept from the synthesizer.
    p().assignSource (cutoffTarget, source (noteKind, 0, 40));
    p().assignSource (cutoffTarget + 1, source (programKind, 0, 40));
    p().assignSource (50, source (ccKind, 0, 40));
    p().assignSource (beyondTable, source (ccKind, 0, 41));
    const float cutoffBefore = cutoffNormalised();

    const Msg messages[] = { noteOn (0, 40), noteOff (0, 40), program (0, 40), cc (0, 40, 127), cc (0, 41, 127) };
    for (const auto& m : messages)
        EXPECT_TRUE (filter (m));
    EXPECT_EQ (p().pendingMemoryRecall.load(), -1);
    EXPECT_EQ (p().pendingSoundStep.load(), 0);
    EXPECT_EQ (p().lastTouchedParameter.load(), -1);
    EXPECT_EQ (cutoffNormalised(), cutoffBefore);
}

TEST_F (Learn, PitchBendPressureAndSystemMessagesAlwaysPass)
{
    // Gives the map an entry, so the messages below pass because of their type and not because
    // nothing is bound.
    p().assignSource (3, source (ccKind, 0, 1));
    const Msg messages[] = {
        Msg::pitchWheel (1, 0), Msg::pitchWheel (1, 16383), Msg::channelPressureChange (1, 100),
        Msg::aftertouchChange (1, 60, 90), Msg::midiClock(), Msg::songPositionPointer (4),
        Msg::createSysExMessage ("\x01\x02\x03", 3),
    };
    // -1 runs the messages with no learn pending. The other two arm an action and then a knob,
    // which accept different sources.
    for (const int target : { -1, 2, cutoffTarget })
    {
        SCOPED_TRACE (target);
        if (target >= 0)
            p().startLearn (target);
        for (const auto& m : messages)
            EXPECT_FALSE (filter (m));
        EXPECT_EQ (p().learnedSource.load(), -1);
    }
}

TEST_F (Learn, ActionsBecomeRequestsForTheTimer)
{
    struct Case { ControllerTarget target; int recall; int step; };
    // The values sit at the edges of each range: 15 is the last memory and 16 is past it, 99 and
    // 102 surround the two steps. -1 and a knob target ask for nothing here.
    const Case cases[] = {
        { 0, 0, 0 }, { 15, 15, 0 }, { 16, -1, 0 }, { 99, -1, 0 }, { 100, -1, 1 }, { 101, -1, -1 },
        { 102, -1, 0 }, { -1, -1, 0 }, { firstParameterTarget, -1, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.target);
        p().postControllerAction (c.target);
        EXPECT_EQ (p().pendingMemoryRecall.exchange (-1), c.recall);
        EXPECT_EQ (p().pendingSoundStep.exchange (0), c.step);
    }
    // A newer request replaces one the timer has not served yet.
    p().postControllerAction (3);
    p().postControllerAction (7);
    EXPECT_EQ (p().pendingMemoryRecall.load(), 7);
}

TEST_F (Learn, FilterAllocatesNothingAndWaitsForNoLockOfTheProcessor)
{
    // The bindings are made before the lock is taken and counting starts, so only the filter's own
    // work is measured.
    p().assignSource (2, source (noteKind, 0, 60));
    p().assignSource (cutoffTarget, source (ccKind, 0, 74));
    p().assignSource (nextSoundTarget, source (ccKind, 0, 20));
    p().assignSource (5, source (programKind, 0, 1));
    const Msg messages[] = {
        noteOn (0, 60), noteOff (0, 60), cc (0, 74, 90), cc (0, 20, 127), cc (0, 20, 0), program (0, 1),
        noteOn (0, 61), cc (0, 64, 127), Msg::pitchWheel (1, 100),
    };

    // The filter would never return if it waited for the lock the message thread holds here.
    const juce::SpinLock::ScopedLockType hold (p().performanceLock);
    AllocationCounter counter;
    for (const int target : { -1, 3, cutoffTarget })
    {
        if (target >= 0)
        {
            // The atomics are set directly instead of through startLearn, so that only the filter
            // runs while the lock is held.
            p().learnedSource.exchange (-1);
            p().learnTarget.exchange (target);
        }
        for (int repeat = 0; repeat < 10; ++repeat)
            for (const auto& m : messages)
                p().filterControllerMessage (m);
    }
    EXPECT_EQ (counter.allocations(), 0);
}

TEST_F (Learn, BlocksWithBoundAndLearnedMessagesAllocateNothing)
{
    p().assignSource (2, source (noteKind, 0, 60));
    p().assignSource (cutoffTarget, source (ccKind, 0, 74));
    p().assignSource (nextSoundTarget, source (ccKind, 0, 20));
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    // Room is reserved in advance, so that adding events does not itself allocate and spoil the
    // count.
    midi.ensureSize (1024);
    const auto runBlocks = [&] (int count)
    {
        for (int b = 0; b < count; ++b)
        {
            midi.clear();
            midi.addEvent (noteOn (0, 60), 10);
            midi.addEvent (cc (0, 74, b % 128), 20);
            // Alternates between 0 and 127, giving a rising edge in every second block.
            midi.addEvent (cc (0, 20, (b % 2) * 127), 30);
            // Notes 48 to 59 stay clear of the bound note 60, so outside a learn they reach the
            // voices.
            midi.addEvent (noteOn (0, 48 + b % 12), 40);
            midi.addEvent (noteOff (0, 48 + b % 12), 300);
            midi.addEvent (noteOff (0, 60), 400);
            // A learn is pending from block 25 to 39 of each fifty and is then dropped
            // uncommitted, so the count covers blocks with and without a capture.
            if (b % 50 == 25)
                p().startLearn (4);
            else if (b % 50 == 40)
                p().learnTarget.exchange (-1);
            p().processBlock (buffer, midi);
        }
    };
    // A first pass lets one-time allocations happen uncounted. The second repeats the same
    // messages, as b starts from 0 again, and must allocate nothing.
    runBlocks (100);
    AllocationCounter counter;
    runBlocks (100);
    EXPECT_EQ (counter.allocations(), 0);
}

} // namespace nvx::test
