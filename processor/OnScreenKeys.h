#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <cstdint>

namespace nvx
{

// The on-screen keyboard's notes on their way to the audio thread, and which notes are on
// (from any source) for its lamps. The editor writes and the audio thread reads without
// either ever waiting for the other: a queue with one writer and one reader, and a
// channel mask per note.
class OnScreenKeys
{
public:
    static constexpr int capacity = 256;

    // Message thread. Channels 1..16, notes 0..127; anything else is ignored. A note-on is
    // queued only while there is room for its note-off and for those of every note still
    // held, so a note that was sent is always ended: while no audio runs the queue fills,
    // and further keys are dropped whole.
    void noteOn (int channel, int note, float velocity);
    void noteOff (int channel, int note, float velocity);   // only for a note that is on
    void allNotesOff (int channel);                         // 0: every channel
    // Lamps off, and the notes still queued are dropped (as if never played). For a
    // processor that is not playing: a note already taken gets no note-off from here.
    void reset();

    // Any thread.
    bool isNoteOn (int channel, int note) const;
    bool isNoteOnForChannels (int channelMask, int note) const;

    // Audio thread: the notes of midi (from the host) set the lamps; then the queued keys are
    // added to midi, spread over the block as they were played in time. Adds at most
    // capacity events, so the caller keeps room for them and nothing allocates.
    void processNextMidiBuffer (juce::MidiBuffer& midi, int numSamples);

private:
    struct Event
    {
        uint32_t milliseconds;
        uint8_t bytes[3];
    };

    bool push (const juce::MidiMessage& message, uint32_t slotsNeeded);
    void lamp (const uint8_t* data, int size);

    std::array<Event, capacity> queue {};
    std::atomic<uint32_t> written { 0 };    // events pushed, ever; wraps
    std::atomic<uint32_t> taken { 0 };      // events the audio thread took, ever
    std::atomic<uint32_t> dropBefore { 0 }; // reset: the audio thread skips what was written before
    std::array<std::atomic<uint16_t>, 128> channelsOn {};   // bit c - 1: note on on channel c
    uint32_t offsOwed = 0;                  // message thread: note-offs the queue keeps room for
};

} // namespace nvx
