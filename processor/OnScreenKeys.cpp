/*
 * Carries key presses from the on-screen keyboard to the audio thread through a ring queue that
 * takes no lock. Note-ons and note-offs are stamped with the time and queued on one side;
 * processNextMidiBuffer drains them into the block's MIDI on the other. Both sides share
 * channelsOn, one 16-bit channel mask per note, which also follows notes arriving in the block.
 */
#include "OnScreenKeys.h"

#include <algorithm>
#include <cmath>

namespace nvx
{

namespace
{
bool validChannel (int channel) { return channel >= 1 && channel <= 16; }
bool validNote (int note) { return note >= 0 && note < 128; }
} // namespace

bool OnScreenKeys::push (const juce::MidiMessage& message, uint32_t slotsNeeded)
{
    const uint32_t w = written.load (std::memory_order_relaxed);
    // The counters run on freely and only the index is reduced, so their unsigned difference is
    // the number of events still waiting.
    if (capacity - (w - taken.load (std::memory_order_acquire)) < slotsNeeded)
        return false;
    Event& e = queue[w % capacity];
    e.milliseconds = juce::Time::getMillisecondCounter();
    std::copy_n (message.getRawData(), 3, e.bytes);
    // Published after the event is filled in; the acquiring load in processNextMidiBuffer
    // therefore sees complete bytes.
    written.store (w + 1, std::memory_order_release);
    return true;
}

void OnScreenKeys::noteOn (int channel, int note, float velocity)
{
    if (! validChannel (channel) || ! validNote (note))
        return;
    // Room for this note-on, its note-off and the note-offs still owed.
    if (push (juce::MidiMessage::noteOn (channel, note, velocity), offsOwed + 2))
    {
        // Marked only once queued: a press that found no room stays unmarked, and its release then
        // queues nothing.
        channelsOn[(size_t) note].fetch_or ((uint16_t) (1u << (channel - 1)));
        ++offsOwed;
    }
}

void OnScreenKeys::noteOff (int channel, int note, float velocity)
{
    if (! isNoteOn (channel, note))
        return;
    if (push (juce::MidiMessage::noteOff (channel, note, velocity), 1))
    {
        channelsOn[(size_t) note].fetch_and ((uint16_t) ~(1u << (channel - 1)));
        offsOwed = offsOwed > 0 ? offsOwed - 1 : 0;
    }
}

void OnScreenKeys::allNotesOff (int channel)
{
    for (int c = 1; c <= 16; ++c)
        if (channel == 0 || channel == c)
            for (int note = 0; note < 128; ++note)
                noteOff (c, note, 0.0f);
}

void OnScreenKeys::reset()
{
    // The read position belongs to the draining side, so a mark is left here for it to skip to.
    dropBefore.store (written.load());
    offsOwed = 0;
    for (auto& channels : channelsOn)
        channels.store (0);
}

bool OnScreenKeys::isNoteOn (int channel, int note) const
{
    return validChannel (channel) && isNoteOnForChannels (1 << (channel - 1), note);
}

bool OnScreenKeys::isNoteOnForChannels (int channelMask, int note) const
{
    return validNote (note) && (channelsOn[(size_t) note].load() & channelMask) != 0;
}

void OnScreenKeys::lamp (const uint8_t* data, int size)
{
    if (size < 3)
        return;
    const auto bit = (uint16_t) (1u << (data[0] & 0x0f));
    if ((data[0] & 0xf0) == 0xb0 && data[1] == 123)     // all notes off on that channel
    {
        for (auto& channels : channelsOn)
            channels.fetch_and ((uint16_t) ~bit);
        return;
    }
    if ((data[0] & 0xe0) != 0x80 || ! validNote (data[1]))
        return;
    const bool on = (data[0] & 0xf0) == 0x90 && data[2] > 0;
    if (on)
        channelsOn[data[1]].fetch_or (bit);
    else
        channelsOn[data[1]].fetch_and ((uint16_t) ~bit);
}

void OnScreenKeys::processNextMidiBuffer (juce::MidiBuffer& midi, int numSamples)
{
    for (const auto event : midi)
        lamp (event.data, event.numBytes);

    const uint32_t end = written.load (std::memory_order_acquire);
    uint32_t t = taken.load (std::memory_order_relaxed);
    const uint32_t drop = dropBefore.load (std::memory_order_acquire);
    // Signed differences keep the comparison right when the counters wrap; an old mark already
    // passed is ignored.
    if ((int32_t) (drop - t) > 0 && (int32_t) (end - drop) >= 0)
        t = drop;
    if (t == end || numSamples <= 0)
        return;

    // The keys' times in milliseconds, stretched over the block as they were played.
    const uint32_t first = queue[t % capacity].milliseconds;
    // The added 1 keeps the divisor above zero when all events share one millisecond. Stamps 100
    // to 109 give a span of 10; over 480 samples, stamp 105 lands on sample 240.
    const uint32_t span = queue[(end - 1) % capacity].milliseconds - first + 1;
    const double scale = numSamples / (double) span;
    for (; t != end; ++t)
    {
        const Event& e = queue[t % capacity];
        const auto offset = (int) std::lround ((double) (e.milliseconds - first) * scale);
        midi.addEvent (e.bytes, 3, std::clamp (offset, 0, numSamples - 1));
    }
    // Slots are released only after their bytes were copied out, as push may overwrite them from
    // here on.
    taken.store (t, std::memory_order_release);
}

} // namespace nvx
