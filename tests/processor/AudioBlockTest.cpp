/*
 * Runs a whole processor through audio blocks and checks what they leave behind: samples in the
 * buffer, tempo and song position, wheel values, held notes, the engine in use and the number of
 * heap allocations. The render helper feeds timed MIDI to a prepared processor, which keeps its
 * state between calls, so later steps of a test build on what earlier ones left. Two tests call
 * processBlock themselves on a buffer they reuse, so that they can count allocations around it.
 */
#include "ProcessorHarness.h"

#include "AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nvx::test
{

namespace
{

using Msg = juce::MidiMessage;

juce::MidiMessage on (int note, int velocity = 100) { return Msg::noteOn (1, note, (juce::uint8) velocity); }
juce::MidiMessage off (int note) { return Msg::noteOff (1, note); }

// A silent channel gives -1, which is below any sample position, so a test expecting sound at or
// after some sample fails on silence too.
int firstNonZero (const float* samples, int numSamples)
{
    for (int i = 0; i < numSamples; ++i)
        if (samples[i] != 0.0f)
            return i;
    return -1;
}

// An empty optional leaves the field unset, as when a host doesn't report it, while a NaN is
// passed on as a reported value. The tempo test needs both.
juce::AudioPlayHead::PositionInfo hostPosition (std::optional<double> bpm, bool playing, std::optional<double> ppq)
{
    juce::AudioPlayHead::PositionInfo info;
    if (bpm)
        info.setBpm (*bpm);
    info.setIsPlaying (playing);
    if (ppq)
        info.setPpqPosition (*ppq);
    return info;
}

} // namespace

TEST (AudioBlock, ANoteSoundsFromItsOwnSampleWhateverTheBlockSize)
{
    const int noteAt = 1100;
    // Sample 1100 opens a block at size 100 but falls inside one at the other sizes, for instance
    // at offset 76 of the third 512-sample block, so both kinds of start are tried.
    for (const int blockSize : { 32, 100, 441, 512, 2048 })
    {
        SCOPED_TRACE (blockSize);
        auto processor = makePreparedProcessor (48000.0, blockSize);
        const auto out = render (*processor, 4096, blockSize, { { noteAt, on (69) } });
        for (int c = 0; c < 2; ++c)
        {
            const int first = firstNonZero (out.getReadPointer (c), out.getNumSamples());
            EXPECT_GE (first, noteAt);
            EXPECT_LE (first, noteAt + 40);     // the decimation filter's group delay is 32 samples
        }
        // The windows begin 500 samples into the note and end by sample 4000 (1600 + 2400), inside
        // the 4096 rendered.
        EXPECT_GT (rms (samplesOf (out, 0, noteAt + 500, 2000)), 0.01);
        EXPECT_NEAR (estimateFrequency (samplesOf (out, 0, noteAt + 500, 2400), 48000.0), 440.0, 1.0);
    }
}

TEST (AudioBlock, PitchBendExtremesMoveTheNoteByTheBendRange)
{
    struct Case { const char* what; int bendValue; int range; double semitones; };
    // The 14-bit wheel has 8192 steps below centre and 8191 above. Divided by 8192, the top value
    // stops about 0.15 cents short at a range of 12, which the 5-cent tolerance absorbs.
    const Case cases[] = {
        { "down 2", 0, 2, -2.0 }, { "centre", 8192, 2, 0.0 }, { "up 2", 16383, 2, 2.0 }, { "up 12", 16383, 12, 12.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto processor = makePreparedProcessor();
        processor->setParameterById ("bend", (float) c.range);
        // The bend stands before the note at the same sample, so the note starts already bent. "up
        // 12" should then give 440 * 2 = 880 Hz.
        const auto out = render (*processor, 12000, 512, { { 0, Msg::pitchWheel (1, c.bendValue) }, { 0, on (69) } });
        const double hz = estimateFrequency (samplesOf (out, 0, 4000, 8000), 48000.0);
        EXPECT_NEAR (centsBetween (hz, noteHz (69) * std::pow (2.0, c.semitones / 12.0)), 0.0, 5.0);
    }
}

TEST (AudioBlock, MonoOutputIsTheAverageOfBothChannels)
{
    // Two identical processors: one renders stereo, the other into a single channel.
    for (const int blockSize : { 512, 20000 })
    {
        SCOPED_TRACE (blockSize);
        // Both are prepared for 512 samples in either pass, so the 20000-sample pass goes far
        // beyond the announced block size.
        auto stereo = makePreparedProcessor (48000.0, 512);
        auto mono = makePreparedProcessor (48000.0, 512);
        for (auto* p : { stereo.get(), mono.get() })
        {
            // If left and right were equal, copying one channel would pass for an average; unison,
            // spread and chorus are there to make them differ.
            p->setParameterById ("unison", 3.0f);
            p->setParameterById ("unispread", 1.0f);
            p->setParameterById ("chorus", 3.0f);
        }
        // Releasing at 15000 leaves 5000 samples, about 104 ms, for the voices to finish before
        // the check that none still sounds.
        const std::vector<TimedMessage> notes = { { 100, on (60) }, { 150, on (67) }, { 15000, off (60) },
                                                  { 15000, off (67) } };
        const auto s = render (*stereo, 20000, blockSize, notes, 2);
        const auto m = render (*mono, 20000, blockSize, notes, 1);

        double worst = 0.0;
        for (int i = 0; i < 20000; ++i)
            worst = std::max (worst, (double) std::abs (m.getSample (0, i) - 0.5f * (s.getSample (0, i) + s.getSample (1, i))));
        EXPECT_LT (worst, 1e-6);
        // Two silent renders would agree perfectly, so the mono output must also be audible.
        EXPECT_GT (rms (samplesOf (m, 0, 1000, 10000)), 0.01);
        // Blocks longer than the mono scratch still handle their note-offs.
        EXPECT_TRUE (mono->heldNotes.empty());
        EXPECT_EQ (soundingVoices (*mono, 0), 0);
    }
}

TEST (AudioBlock, TempoIsClampedAndTheSongPositionFollowsTheHost)
{
    auto processor = makePreparedProcessor (48000.0, 480);
    auto& p = *processor;
    // 480 samples last 10 ms at 48 kHz, which is 0.02 beats at 120 BPM.
    const int n = 480;

    // No play head: 120 BPM and a position that runs on by itself.
    render (p, n, n);
    EXPECT_DOUBLE_EQ (p.currentBpm.load(), 120.0);
    const double start = p.displayFeed.songPositionBeats.load();
    render (p, n, n);
    EXPECT_NEAR (p.displayFeed.songPositionBeats.load() - start, n * 2.0 / 48000.0, 1e-12);

    FakePlayHead head;
    p.setPlayHead (&head);
    struct Case { const char* what; double hostBpm; double used; };
    // The order matters: the NaN and infinity cases expect 133 because the case before them set
    // it. Finite tempos are held within 20 to 400.
    const Case cases[] = { { "slow", 10.0, 20.0 }, { "fast", 1000.0, 400.0 }, { "normal", 133.0, 133.0 },
                           { "NaN keeps the last good tempo", std::nan (""), 133.0 },
                           { "infinity too", INFINITY, 133.0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        head.position = hostPosition (c.hostBpm, false, std::nullopt);
        render (p, n, n);
        EXPECT_DOUBLE_EQ (p.currentBpm.load(), c.used);
    }

    head.position = hostPosition (150.0, true, 16.0);
    render (p, n, n);
    // The display gets the beat at which the block began, and nextBlockBeat the one at which it
    // ended: 16 + 480 * 2.5 / 48000 = 16.025.
    EXPECT_DOUBLE_EQ (p.displayFeed.songPositionBeats.load(), 16.0);
    EXPECT_NEAR (p.nextBlockBeat, 16.0 + n * 150.0 / 60.0 / 48000.0, 1e-12);

    // An unusable position while playing counts as none: the block starts where the last one
    // ended, at 16.025.
    head.position = hostPosition (150.0, true, std::nan (""));
    render (p, n, n);
    EXPECT_NEAR (p.displayFeed.songPositionBeats.load(), 16.0 + n * 150.0 / 60.0 / 48000.0, 1e-12);

    // Stopped: the position runs on from where the host left it.
    head.position = hostPosition (150.0, false, 99.0);
    // Read before rendering, because the block moves nextBlockBeat on. The host's 99 must have no
    // effect while stopped.
    const double expected = p.nextBlockBeat;
    render (p, n, n);
    EXPECT_NEAR (p.displayFeed.songPositionBeats.load(), expected, 1e-12);
    // head is declared after the processor and so destroyed first; without this the processor
    // would be left holding a dangling pointer.
    p.setPlayHead (nullptr);
}

TEST (AudioBlock, OnScreenWheelsAreTakenOnceAndMidiOverridesThem)
{
    auto processor = makePreparedProcessor();
    auto& p = *processor;
    p.uiModWheel.exchange (0.3f);
    p.uiPitchWheel.exchange (-0.5f);
    render (p, 256, 256);
    EXPECT_FLOAT_EQ (p.liveControls.modWheel, 0.3f);
    EXPECT_FLOAT_EQ (p.liveControls.pitchBend, -0.5f);
    // A taken wheel goes back to a value outside its travel: -1 for modulation, but -2 for pitch,
    // where -1 is a full bend down.
    EXPECT_FLOAT_EQ (p.uiModWheel.load(), -1.0f);
    EXPECT_FLOAT_EQ (p.uiPitchWheel.load(), -2.0f);
    EXPECT_FLOAT_EQ (p.displayFeed.modWheel.load(), 0.3f);

    p.uiModWheel.exchange (0.9f);
    render (p, 256, 256, { { 100, Msg::controllerEvent (1, 1, 0) } });
    EXPECT_FLOAT_EQ (p.liveControls.modWheel, 0.0f);

    p.uiModWheel.exchange (std::nanf (""));
    render (p, 256, 256);
    EXPECT_FLOAT_EQ (p.liveControls.modWheel, 0.0f);
}

TEST (AudioBlock, OnScreenKeysPlayAndReachTheDisplay)
{
    auto processor = makePreparedProcessor();
    auto& p = *processor;
    p.onScreenKeys.noteOn (1, 64, 0.8f);
    const auto out = render (p, 2048, 512);
    EXPECT_EQ (p.heldNotes, (std::vector<int> { 64 }));
    EXPECT_EQ (p.displayFeed.activeVoiceCount.load(), 1);
    // The peak covers the last block alone, samples 1536 to 2047 of the four blocks rendered.
    EXPECT_FLOAT_EQ (p.displayFeed.outputPeak.load(), out.getMagnitude (1536, 512));
    EXPECT_GT (p.displayFeed.outputPeak.load(), 0.0f);
}

TEST (AudioBlock, SoundChangeLetsTheOldSoundRingOutOnTheOtherEngine)
{
    auto processor = makePreparedProcessor();
    auto& p = *processor;
    render (p, 1024, 512, { { 0, on (60) } });
    p.setCurrentProgram (3);
    ASSERT_TRUE (p.soundChanged.load());

    // With a change half applied, the block must stay on engine 0 and leave soundChanged raised,
    // so that a later block still makes the switch.
    p.soundSequence.fetch_add (1);   // as if a sound were still being applied
    render (p, 512, 512);
    EXPECT_EQ (p.engines.current, 0);
    EXPECT_TRUE (p.soundChanged.load());

    p.soundSequence.fetch_add (1);
    render (p, 512, 512, { { 0, on (72) } });
    EXPECT_EQ (p.engines.current, 1);
    EXPECT_FALSE (p.soundChanged.load());
    // Note 60 was never released and keeps sounding on engine 0, while note 72 starts on engine 1.
    EXPECT_GT (soundingVoices (p, 0), 0);
    EXPECT_GT (soundingVoices (p, 1), 0);
}

TEST (AudioBlock, BlocksAllocateNothingAfterWarmUp)
{
    for (const bool mono : { false, true })
    {
        SCOPED_TRACE (mono ? "mono" : "stereo");
        auto processor = makePreparedProcessor (48000.0, 512, false);
        auto& p = *processor;
        p.setParameterById ("arpon", 1.0f);
        p.setParameterById ("chordon", 1.0f);
        const int channels = mono ? 1 : 2;

        juce::AudioBuffer<float> buffer (channels, 512);
        juce::MidiBuffer midi;
        // Reserved up front, because clear() keeps the storage and the events added while counting
        // then need no allocation.
        midi.ensureSize (8192);
        const uint8_t sysexBytes[] = { 0xf0, 0x7d, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0xf7 };
        // createSysExMessage adds the 0xf0 and 0xf7 itself, so it gets the 15 bytes between them.
        // Built here, its own allocation stays out of the count.
        const auto sysex = Msg::createSysExMessage (sysexBytes + 1, (int) sizeof (sysexBytes) - 2);
        const auto runBlocks = [&] (int count, int firstNote)
        {
            for (int b = 0; b < count; ++b)
            {
                midi.clear();
                const int note = firstNote + (b % 12);
                midi.addEvent (on (note), 10);
                midi.addEvent (Msg::pitchWheel (1, (b * 997) % 16384), 50);
                // The pedal is down for two blocks and up for two, so note-offs arrive in both
                // states.
                midi.addEvent (Msg::controllerEvent (1, 64, (b % 4) < 2 ? 127 : 0), 100);
                midi.addEvent (Msg::controllerEvent (1, 1, b % 128), 200);
                midi.addEvent (Msg::channelPressureChange (1, b % 128), 250);
                midi.addEvent (off (note), 300);
                midi.addEvent (sysex, 400);     // longer than a MidiMessage holds inline
                p.uiModWheel.exchange (0.5f);
                p.processBlock (buffer, midi);
            }
        };
        // The same 200 blocks run before and during the count, so storage that grows on first use
        // has already grown.
        runBlocks (200, 48);
        p.onScreenKeys.noteOn (1, 70, 1.0f);

        AllocationCounter counter;
        runBlocks (200, 48);
        EXPECT_EQ (counter.allocations(), 0);
    }
}

// What the warm-up above does not try: note-ons that never end, on all 16 channels; a chord
// learn; one block far denser than any keyboard plays. Only what processBlock itself does is
// counted (the host's own buffer grows as the test fills it). Nothing allocates, and afterwards
// a key still sounds and ends.
TEST (AudioBlock, FloodsOfMidiAllocateNothing)
{
    auto processor = makePreparedProcessor();
    auto& p = *processor;
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    int64_t allocations = 0;
    const auto block = [&]
    {
        {
            const AllocationCounter counter;
            p.processBlock (buffer, midi);
            allocations += counter.allocations();
        }
        // Emptied after each block, so a bare block() call just lets 512 samples of time pass.
        midi.clear();
        return rms (samplesOf (buffer, 0, 0, 512));
    };
    midi.addEvent (on (60), 0);
    block();
    midi.addEvent (off (60), 0);
    for (int i = 0; i < 20; ++i)
        block();
    allocations = 0;

    for (int channel = 1; channel <= 16; ++channel)
    {
        // Four samples apart, the 128 notes end at 508 and fit in one block.
        for (int note = 0; note < 128; ++note)
            midi.addEvent (Msg::noteOn (channel, note, (juce::uint8) 100), note * 4);
        block();
    }
    EXPECT_LE (p.heldNotes.size(), (size_t) NuvaroProcessor::heldNoteCapacity);

    p.chordLearnActive = true;
    for (int note = 40; note < 64; ++note)
        midi.addEvent (on (note), note - 40);
    block();
    p.chordLearnActive = false;
    EXPECT_EQ (p.chordCaptureNotes.size(), (size_t) NuvaroProcessor::maxChordNotes);

    for (int i = 0; i < 3000; ++i)
    {
        // Three events in a row share a note: its on, its off and a controller, about six events
        // to a sample.
        const int note = 36 + (i / 3) % 48;
        const auto message = i % 3 == 0 ? on (note) : i % 3 == 1 ? off (note) : Msg::controllerEvent (1 + i % 16, 1, i % 128);
        midi.addEvent (message, i * 512 / 3000);
    }
    block();
    // Denser than the reserve: the last events are dropped rather than allocated.
    for (int i = 0; i < 10000; ++i)
        midi.addEvent (Msg::controllerEvent (1, 1, i % 128), i * 512 / 10000);
    block();
    EXPECT_EQ (allocations, 0);

    midi.addEvent (Msg::allNotesOff (1), 0);
    for (int i = 0; i < 10; ++i)
        block();
    midi.addEvent (on (69), 0);
    block();
    // The block with the note-on has already run; the level is taken from the one after it.
    EXPECT_GT (block(), 0.01) << "a key still sounds";
    midi.addEvent (off (69), 0);
    for (int i = 0; i < 10; ++i)
        block();
    EXPECT_LT (block(), 1e-4) << "and ends";
}

TEST (AudioBlock, NeverWaitsForThePerformanceLock)
{
    auto processor = makePreparedProcessor();
    auto& p = *processor;
    // Held by this very thread: a block that waited for it would never return.
    const juce::SpinLock::ScopedLockType editing (p.performanceLock);
    // Recording a learned chord needs the lock. While it is taken, the note must still play but
    // goes unrecorded.
    p.chordLearnActive = true;
    const auto out = render (p, 2048, 512, { { 0, on (60) } });
    EXPECT_GT (rms (samplesOf (out, 0, 1024, 1024)), 0.01);
    EXPECT_TRUE (p.chordCaptureNotes.empty());
}

} // namespace nvx::test
