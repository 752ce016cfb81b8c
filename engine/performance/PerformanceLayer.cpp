/*
 * Routes key presses either straight to the engine pair or into the note list of a step clock, and
 * renders audio in pieces cut at the clock's events. Direct notes are remembered in mappings,
 * clocked ones in heldKeys and arpNotes, each tagged with the id of its press so that a release
 * finds what that press added. scheduleBlock alternates between advanceClock, which ends due notes
 * and plays a due step, and rendering up to the next event. The clock must run before each piece
 * is rendered, because its note changes have to be in place at the piece's first sample.
 */
#include "PerformanceLayer.h"

#include "EnginePair.h"

#include <algorithm>
#include <cmath>

namespace nvx
{
namespace
{
    // Grid numbers stay far inside int32 even for absurd song positions.
    int32_t gridIndex (double beat, double stepLength)
    {
        // The small addition keeps a quotient such as 2.9999999999, a rounded 3, from falling into
        // the step before.
        const double index = std::floor (beat / stepLength + 1e-9);
        // NaN passes through clamp unchanged, and converting it to an integer is undefined.
        if (std::isnan (index))
            return 0;
        return (int32_t) std::clamp (index, -1.0e9, 1.0e9);
    }

    float finiteOrZero (float value)
    {
        return std::isfinite (value) ? value : 0.0f;
    }
} // namespace

PerformanceLayer::PerformanceLayer (EnginePair& pairToPlay, float outputSampleRate)
    : pair (&pairToPlay), sampleRate (outputSampleRate)
{
    settings.chordIntervals.reserve ((size_t) PerformanceSettings::chordIntervalCapacity);
    mappings.reserve ((size_t) mappingCapacity);
    heldKeys.reserve ((size_t) heldKeyCapacity);
    arpNotes.reserve ((size_t) arpNoteCapacity);
    pendingNoteOffs.reserve ((size_t) pendingNoteOffCapacity);
    // Same capacity as pendingNoteOffs because playStep swaps the two buffers.
    retiringNoteOffs.reserve ((size_t) pendingNoteOffCapacity);
    pattern.reserve ((size_t) patternCapacity);
    chordScratch.reserve ((size_t) arpNoteCapacity);
    // Chord mode plays the whole pattern in one step, so this needs the pattern's capacity.
    stepNotes.reserve ((size_t) patternCapacity);
}

bool PerformanceLayer::isArpOrSeqOn() const
{
    return settings.arpOn || settings.seqOn;
}

bool PerformanceLayer::latchOn() const
{
    return settings.seqOn ? settings.seqLatch : settings.arpLatch;
}

double PerformanceLayer::stepBeats() const
{
    const double length = settings.seqOn ? settings.seqStepBeats : settings.arpStepBeats;
    return length >= 1.0 / 32.0 ? length : 1.0 / 32.0;   // NaN too
}

double PerformanceLayer::swungStepTime (double beat, int32_t index) const
{
    // Odd steps are delayed, even ones stay on the grid. With steps of 0.25 and swing 0.6, the
    // step at 0.25 moves by 0.05 to 0.30.
    if (index % 2 == 0)
        return beat;
    const float swing = finiteOrZero (settings.seqOn ? settings.seqSwing : settings.arpSwing);
    return beat + stepBeats() * swing / 3.0;
}

ChordNotes PerformanceLayer::expandChord (int32_t note) const
{
    // Qualified because the plain name would find this member instead of the free function.
    return nvx::expandChord (settings, note);
}

void PerformanceLayer::sendNoteOff (int32_t note)
{
    pair->endNote (note);
}

void PerformanceLayer::flushPendingNoteOffs()
{
    for (const int32_t note : pendingNoteOffs)
        sendNoteOff (note);
    pendingNoteOffs.clear();
}

void PerformanceLayer::routeNoteOn (int32_t note, float velocity)
{
    if (note < 0 || note > 127)
        return;

    const ChordNotes chord = expandChord (note);

    if (isArpOrSeqOn())
    {
        // A press that cannot be remembered could never be released: drop it whole.
        if (heldKeys.size() >= (size_t) heldKeyCapacity)
            return;

        if (heldKeys.empty() && latchOn())
            arpNotes.clear();   // the first key after all were up starts a new latched set
        // Starting from an empty set restarts the pattern at its first step; keys added to a
        // sounding set join it where it is.
        if (arpNotes.empty())
            stepCounter = 0;

        // Ids start at 1, which leaves 0 free to mean "no press" in routeNoteOff.
        const int32_t id = ++nextMappingId;
        heldKeys.push_back ({ note, velocity, id });
        for (int32_t i = 0; i < chord.count && arpNotes.size() < (size_t) arpNoteCapacity; ++i)
            arpNotes.push_back ({ chord.notes[i], velocity, id });

        // A running clock keeps its grid when keys are added; a stopped one is told to start at
        // the next advanceClock.
        resync = ! clockRunning;
        return;
    }

    // All notes of the chord share one id, and only notes the engine accepted are mapped, so the
    // release ends just those.
    const int32_t id = ++nextMappingId;
    for (int32_t i = 0; i < chord.count && mappings.size() < (size_t) mappingCapacity; ++i)
        if (pair->startNote (chord.notes[i], velocity))
            mappings.push_back ({ note, chord.notes[i], id });
}

// Looks in both heldKeys and mappings whatever the current mode, since the arpeggiator or
// sequencer may have been switched while the key was down.
void PerformanceLayer::routeNoteOff (int32_t note)
{
    int32_t releasedPress = 0;
    const auto held = std::find_if (heldKeys.begin(), heldKeys.end(), [note] (const HeldNote& h) { return h.note == note; });
    if (held != heldKeys.end())
    {
        releasedPress = held->pressId;
        heldKeys.erase (held);
    }

    // The oldest press of this key still mapped ends exactly the notes it started.
    int32_t oldest = 0;
    bool found = false;
    for (const auto& m : mappings)
        if (m.inputNote == note && (! found || m.id < oldest))
        {
            oldest = m.id;
            found = true;
        }
    // If key 60 was pressed twice with intervals 0, 7 and 12, this release ends 60, 67 and 72 of
    // the first press and leaves the second press mapped.
    if (found)
    {
        for (const auto& m : mappings)
            if (m.id == oldest)
                sendNoteOff (m.outputNote);
        mappings.erase (std::remove_if (mappings.begin(), mappings.end(), [oldest] (const NoteMapping& m) { return m.id == oldest; }),
                        mappings.end());
    }

    // By press rather than by the chord as it is now, which may have changed while the key was down.
    if (releasedPress != 0 && isArpOrSeqOn() && ! latchOn())
        arpNotes.erase (std::remove_if (arpNotes.begin(), arpNotes.end(),
                                        [releasedPress] (const HeldNote& h) { return h.pressId == releasedPress; }),
                        arpNotes.end());
}

void PerformanceLayer::allNotesOff()
{
    heldKeys.clear();
    arpNotes.clear();
    mappings.clear();
    flushPendingNoteOffs();
    pair->releaseAllNotes();
    clockRunning = false;
}

// Order matters: mode changes and clock start come first, then due note-offs, then at most one
// step. The tolerance accepts an event slightly early, so it falls on the nearest sample.
void PerformanceLayer::advanceClock (double beat, double tolerance)
{
    const bool active = isArpOrSeqOn();
    const double step = stepBeats();

    // Without this, notes waiting for a next step would hang, as no further step comes. heldKeys
    // stays, because those keys are still down.
    if (wasActive && ! active)
    {
        flushPendingNoteOffs();
        arpNotes.clear();
        clockRunning = false;
        noteOffBeat = notScheduled;
    }
    wasActive = active;

    if (active)
    {
        // Latched notes left over when latch went off while no key was down have no key to end them.
        if (! latchOn() && heldKeys.empty())
            arpNotes.clear();

        if (arpNotes.empty())
        {
            // The last note left the set, so the clock stops and ends what it started; the next
            // press then starts it anew.
            if (clockRunning)
            {
                flushPendingNoteOffs();
                noteOffBeat = notScheduled;
                clockRunning = false;
            }
        }
        else if (! clockRunning || beat < nextStepBeat - 2.0 * step || beat > nextStepBeat + 4.0 * step || resync)
        {
            // Also taken after a song jump: with steps of 0.25 and the next one at 4.0, any beat
            // below 3.5 or above 5.0 restarts the clock. The first step plays at once, off the
            // grid if need be: at beat 1.1 the index is 4, so the following step falls on 1.25.
            clockRunning = true;
            resync = false;
            stepIndex = gridIndex (beat, step);
            nextStepBeat = beat;
            stepDue = true;
        }
    }

    // Before the step below, so notes whose gate has run out end first and are not carried into
    // the step's overlap.
    if (! pendingNoteOffs.empty() && beat + tolerance >= noteOffBeat)
    {
        flushPendingNoteOffs();
        noteOffBeat = notScheduled;
    }

    if (active && clockRunning && ! arpNotes.empty())
    {
        // stepDue bypasses the swung time, so a freshly started clock does not wait when its index
        // is odd.
        if (stepDue || beat + tolerance >= swungStepTime (nextStepBeat, stepIndex))
        {
            stepDue = false;
            playStep (beat);
            ++stepIndex;
            // Multiplied from the index rather than added up, so rounding errors do not accumulate
            // and the steps stay on the song's grid.
            nextStepBeat = step * stepIndex;
        }
    }
}

void PerformanceLayer::scheduleBlock (float* left, float* right, int32_t numSamples, double bpm, double startBeat)
{
    if (numSamples < 1)
        return;

    const double beatsPerSample = bpm / 60.0 / sampleRate;
    // Written as a negated comparison so that a NaN tempo is rejected along with zero and negative
    // ones.
    if (! (beatsPerSample > 0.0) || ! std::isfinite (beatsPerSample) || ! std::isfinite (startBeat))
    {
        // No usable tempo or position: the piece plays, the clock waits for a sane one.
        pair->renderEnginePair (left, right, numSamples);
        return;
    }

    int32_t pos = 0;
    while (pos < numSamples)
    {
        // Derived from the block start each time, so the error does not grow with the number of
        // pieces.
        const double beat = startBeat + pos * beatsPerSample;
        advanceClock (beat, beatsPerSample / 2.0);

        double next = 1e300;
        // The limit filters out notScheduled; such notes need no cut of their own.
        if (! pendingNoteOffs.empty() && noteOffBeat < 1e17)
            next = std::min (noteOffBeat, 1e300);
        if (isArpOrSeqOn() && clockRunning && ! arpNotes.empty())
            next = std::min (next, swungStepTime (nextStepBeat, stepIndex));

        int32_t end = numSamples;
        if (next < 1e299)
        {
            // The first sample the clock accepts the event at (half a sample early at most), so
            // float-rounded gates and swing land on the same sample whatever the block size.
            const double samples = std::max (std::ceil ((next - beat) / beatsPerSample - 0.5), 1.0);
            // Compared as a double before the cast, since a distant event may not fit an int32. At
            // 120 bpm and 48000 Hz a beat is 24000 samples, so an event 0.15 beats ahead cuts
            // after 3600. The minimum of 1 above guarantees that the loop moves on.
            if (samples < (double) (numSamples - pos))
                end = pos + (int32_t) samples;
        }

        pair->renderEnginePair (left + pos, right + pos, end - pos);
        pos = end;
    }
}

} // namespace nvx
