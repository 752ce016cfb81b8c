// One MIDI message into the synthesizer: notes with held and sustained keys and chord capture,
// wheels, pressure, the sustain pedal, all-notes-off and program changes. Audio thread only;
// every channel acts alike.
#include "NuvaroProcessor.h"

#include <algorithm>

namespace nvx
{

namespace
{

bool removeFirst (std::vector<int>& notes, int note)
{
    const auto found = std::find (notes.begin(), notes.end(), note);
    if (found == notes.end())
        return false;
    notes.erase (found);
    return true;
}

// A released key ends its notes, or waits for the pedal. The sustained list is as bounded as the
// held one: when full, its oldest key ends now.
void releaseKey (NuvaroProcessor& p, int note)
{
    if (! p.sustainDown)
    {
        p.performance->routeNoteOff (note);
        return;
    }
    if ((int) p.sustainedNotes.size() >= NuvaroProcessor::heldNoteCapacity)
    {
        p.performance->routeNoteOff (p.sustainedNotes.front());
        p.sustainedNotes.erase (p.sustainedNotes.begin());
    }
    p.sustainedNotes.push_back (note);
}

} // namespace

void NuvaroProcessor::handleMidiEvent (const juce::MidiMessage& message)
{
    const auto* data = message.getRawData();
    if (message.getRawDataSize() < 1)
        return;

    const int status = data[0] & 0xf0;
    const int data1 = message.getRawDataSize() > 1 ? data[1] & 0x7f : 0;
    const int data2 = message.getRawDataSize() > 2 ? data[2] & 0x7f : 0;

    if (status == 0x90 && data2 > 0)
    {
        processNoteOn (data1, (float) data2 / 127.0f);
    }
    else if (status == 0x80 || status == 0x90)
    {
        processNoteOff (data1);
    }
    else if (status == 0xe0)
    {
        const int bend = ((data2 << 7) | data1) - 8192;
        liveControls.pitchBend = juce::jlimit (-1.0f, 1.0f, (float) bend / 8191.0f);
    }
    else if (status == 0xd0)
    {
        liveControls.aftertouch = (float) data1 / 127.0f;
    }
    else if (status == 0xa0)
    {
        // Key pressure only ever raises the shared pressure; its note is not looked at.
        liveControls.aftertouch = std::max ((float) data2 / 127.0f, liveControls.aftertouch);
    }
    else if (status == 0xc0)
    {
        if (data1 < numMemories)
            pendingMemoryRecall.exchange (data1);
    }
    else if (status == 0xb0)
    {
        if (data1 == 1)
        {
            liveControls.modWheel = (float) data2 / 127.0f;
        }
        else if (data1 == 64)
        {
            if (sustainDown && data2 < 64)
            {
                for (const int note : sustainedNotes)
                    performance->routeNoteOff (note);
                sustainedNotes.clear();
            }
            sustainDown = data2 >= 64;
        }
        else if (data1 == 120 || data1 == 123)
        {
            performance->allNotesOff();
            sustainedNotes.clear();
            heldNotes.clear();
        }
    }
}

void NuvaroProcessor::processNoteOn (int note, float velocity)
{
    if (chordLearnActive.load())
    {
        const juce::SpinLock::ScopedTryLockType lock (performanceLock);
        if (lock.isLocked() && (int) chordCaptureNotes.size() < maxChordNotes)
            chordCaptureNotes.push_back (note);
    }

    if (removeFirst (sustainedNotes, note))
        performance->routeNoteOff (note);

    // Note-ons that never see their note-off (lost, or sent on many channels) would fill the list:
    // the oldest key then counts as released, so nothing allocates and no note sticks for good.
    if ((int) heldNotes.size() >= heldNoteCapacity)
    {
        const int oldest = heldNotes.front();
        heldNotes.erase (heldNotes.begin());
        releaseKey (*this, oldest);
    }
    heldNotes.push_back (note);
    performance->routeNoteOn (note, velocity);
}

void NuvaroProcessor::processNoteOff (int note)
{
    if (removeFirst (heldNotes, note))
        releaseKey (*this, note);
}

} // namespace nvx
