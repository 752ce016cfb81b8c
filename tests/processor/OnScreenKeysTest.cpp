// The on-screen keys reach the audio thread through a queue neither side waits on: nothing
// played may be lost or reordered, a note that was sent is always ended, and the lamps
// follow the notes from every source.
#include "OnScreenKeys.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace nvx::test
{
namespace
{

// What one audio block takes from the keys: +note and -note in order.
std::vector<int> takeBlock (OnScreenKeys& keys, int numSamples = 512)
{
    juce::MidiBuffer midi;
    keys.processNextMidiBuffer (midi, numSamples);
    std::vector<int> taken;
    for (const auto event : midi)
    {
        EXPECT_GE (event.samplePosition, 0);
        EXPECT_LT (event.samplePosition, numSamples);
        const auto m = event.getMessage();
        taken.push_back (m.isNoteOn() ? m.getNoteNumber() : -m.getNoteNumber());
    }
    return taken;
}

} // namespace

TEST (OnScreenKeys, NotesPlayedWhileTheAudioThreadRunsArriveInOrder)
{
    OnScreenKeys keys;
    std::vector<int> taken;
    std::atomic<bool> done { false };
    std::thread audio ([&]
                       {
                           while (! done.load())
                               for (int note : takeBlock (keys))
                                   taken.push_back (note);
                           for (int note : takeBlock (keys))
                               taken.push_back (note);
                       });

    std::vector<int> played;
    for (int i = 0; i < 5000; ++i)
    {
        const int note = 1 + i % 120;
        keys.noteOn (1, note, 0.8f);
        keys.noteOff (1, note, 0.0f);
        played.push_back (note);
        played.push_back (-note);
        if (i % 64 == 0)
            std::this_thread::yield();
    }
    // A full queue drops keys: wait until the audio thread has taken everything before the
    // last note, then check nothing was reordered and only whole notes went missing.
    done.store (true);
    audio.join();

    size_t p = 0;
    for (size_t t = 0; t < taken.size(); t += 2)
    {
        ASSERT_LT (t + 1, taken.size()) << "a note-on without its note-off";
        ASSERT_EQ (taken[t + 1], -taken[t]);
        while (p < played.size() && played[p] != taken[t])
            p += 2;
        ASSERT_LT (p, played.size()) << "note " << taken[t] << " out of order";
        p += 2;
    }
    EXPECT_GT (taken.size(), 0u);
}

TEST (OnScreenKeys, AFullQueueDropsWholeNotesAndEndsEveryNoteItSent)
{
    OnScreenKeys keys;
    // No audio runs: the queue fills. Two keys held meanwhile still get their note-offs.
    keys.noteOn (1, 30, 0.8f);
    keys.noteOn (2, 31, 0.8f);
    for (int i = 0; i < 400; ++i)
    {
        keys.noteOn (1, 60 + i % 12, 0.8f);
        keys.noteOff (1, 60 + i % 12, 0.0f);
    }
    keys.noteOn (1, 50, 0.8f);                // the queue is full: this key plays nothing
    EXPECT_FALSE (keys.isNoteOn (1, 50));
    keys.noteOff (1, 50, 0.0f);
    keys.noteOff (1, 30, 0.0f);
    keys.noteOff (2, 31, 0.0f);

    auto taken = takeBlock (keys);
    ASSERT_EQ (taken.size(), (size_t) OnScreenKeys::capacity);
    EXPECT_EQ (std::vector<int> (taken.begin(), taken.begin() + 2), (std::vector<int> { 30, 31 }));
    EXPECT_EQ (std::vector<int> (taken.end() - 2, taken.end()), (std::vector<int> { -30, -31 }));
    for (size_t t = 2; t + 2 < taken.size(); t += 2)
        EXPECT_EQ (taken[t + 1], -taken[t]);

    // Taken, the queue has room again.
    keys.noteOn (1, 50, 0.8f);
    keys.noteOff (1, 50, 0.0f);
    EXPECT_EQ (takeBlock (keys), (std::vector<int> { 50, -50 }));
}

TEST (OnScreenKeys, LampsFollowHostNotesOnEveryChannel)
{
    OnScreenKeys keys;
    juce::MidiBuffer host;
    host.addEvent (juce::MidiMessage::noteOn (3, 40, 0.5f), 0);
    host.addEvent (juce::MidiMessage::noteOn (7, 40, 0.5f), 5);
    host.addEvent (juce::MidiMessage::noteOn (7, 41, 0.5f), 6);
    host.addEvent (juce::MidiMessage::noteOn (9, 42, (juce::uint8) 0), 7);   // velocity 0: a note-off
    keys.processNextMidiBuffer (host, 512);
    EXPECT_TRUE (keys.isNoteOn (3, 40));
    EXPECT_TRUE (keys.isNoteOn (7, 40));
    EXPECT_TRUE (keys.isNoteOnForChannels (0xffff, 41));
    EXPECT_FALSE (keys.isNoteOnForChannels (0xffff, 42));
    EXPECT_EQ (host.getNumEvents(), 4);         // the host's own events stay as they are

    host.clear();
    host.addEvent (juce::MidiMessage::noteOff (3, 40), 0);
    host.addEvent (juce::MidiMessage::allNotesOff (7), 1);
    keys.processNextMidiBuffer (host, 512);
    EXPECT_FALSE (keys.isNoteOnForChannels (0xffff, 40));
    EXPECT_FALSE (keys.isNoteOn (7, 41));

    // Out-of-range channels and notes are ignored.
    keys.noteOn (0, 60, 1.0f);
    keys.noteOn (17, 60, 1.0f);
    keys.noteOn (1, 128, 1.0f);
    keys.noteOn (1, -1, 1.0f);
    EXPECT_TRUE (takeBlock (keys).empty());
    EXPECT_FALSE (keys.isNoteOn (1, 128));
}

TEST (OnScreenKeys, ResetDropsTheQueuedNotesAndPutsOutTheLamps)
{
    OnScreenKeys keys;
    keys.noteOn (1, 60, 0.8f);
    keys.reset();
    EXPECT_FALSE (keys.isNoteOn (1, 60));
    EXPECT_TRUE (takeBlock (keys).empty());
    keys.noteOn (1, 62, 0.8f);
    EXPECT_EQ (takeBlock (keys), (std::vector<int> { 62 }));
    keys.noteOff (1, 62, 0.0f);
    keys.noteOff (1, 62, 0.0f);                 // a note already off sends nothing
    EXPECT_EQ (takeBlock (keys), (std::vector<int> { -62 }));
}

} // namespace nvx::test
