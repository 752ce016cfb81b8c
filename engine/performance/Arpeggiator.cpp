/*
 * Picks what one clock step of the arpeggiator or step sequencer plays and turns that choice into
 * note starts and ends on the engine pair. The choosing functions work only on the vectors,
 * counter and random state passed in, so they touch no engine; playStep feeds them the layer's own
 * state and acts on the result. The sequencer takes precedence when both are on. playStep also
 * sets noteOffBeat, which the clock in PerformanceLayer reads to end the notes, so the choice of
 * gate here decides whether the clock or the next step ends them.
 */
#include "Arpeggiator.h"

#include "EnginePair.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace nvx
{
namespace
{
    // std::sort is not stable, so when two presses hold the same note, either one's velocity and
    // pressId may survive.
    void sortUniqueByNote (std::vector<HeldNote>& notes)
    {
        std::sort (notes.begin(), notes.end(), [] (const HeldNote& a, const HeldNote& b) { return a.note < b.note; });
        notes.erase (std::unique (notes.begin(), notes.end(),
                                  [] (const HeldNote& a, const HeldNote& b) { return a.note == b.note; }),
                     notes.end());
    }

    // Appends entries size-2 down to 1: the way back without repeating the turning notes.
    void appendReturn (std::vector<HeldNote>& pattern)
    {
        // Notes 60 64 67 72 gain 67 64, so the cycle repeats neither 72 nor 60; one or two notes
        // gain nothing.
        const auto size = (int32_t) pattern.size();
        for (int32_t i = size - 2; i >= 1; --i)
        {
            const HeldNote entry = pattern[(size_t) i];
            pattern.push_back (entry);
        }
    }

    // A counter that has run past 2^31 steps stays in range instead of going negative.
    int32_t positiveModulo (int32_t value, int32_t divisor)
    {
        // The remainder takes the sign of value: -3 with divisor 8 gives -3, which becomes index
        // 5.
        const int32_t r = value % divisor;
        return r < 0 ? r + divisor : r;
    }

    float clampVelocity (float v, float lowest)
    {
        if (! (v >= lowest))    // also catches NaN
            return lowest;
        return std::fmin (v, 1.0f);
    }

    // Needs a non-empty arpNotes, because the base note is read from its front; chooseStep returns
    // earlier when it is empty.
    StepChoice chooseSequencerStep (const PerformanceSettings& settings, const std::vector<HeldNote>& arpNotes,
                                    int32_t& stepCounter, std::vector<HeldNote>& notes)
    {
        StepChoice choice;
        const int32_t length = std::clamp (settings.seqLength, 1, PerformanceSettings::maxSteps);
        const int32_t k = positiveModulo (stepCounter, length);
        // Advanced before the rest and tie returns, so those steps use up their place in the
        // pattern, and the look-ahead below starts at the following step.
        ++stepCounter;

        const SeqStep& step = settings.steps[k];
        // Tested before tie, so a step with both flags is a rest; the look-ahead below stops at
        // such a step for the same reason.
        if (step.rest)
        {
            choice.kind = StepChoice::rest;
            return choice;
        }
        if (step.tie)
        {
            choice.kind = StepChoice::hold;
            return choice;
        }

        const HeldNote* base = &arpNotes.front();
        for (const auto& n : arpNotes)
            if (n.note < base->note)
                base = &n;

        // Step values are stored as read: keep the note in range and the velocity in 0..1.
        const int64_t note = std::clamp<int64_t> ((int64_t) base->note + step.semis, 0, 127);
        notes.push_back ({ (int32_t) note, clampVelocity (step.vel, 0.0f), base->pressId });

        float gate = step.gate;
        bool untilNext = gate >= 1.0f;
        int32_t tied = 0;
        float lastTiedGate = 0.0f;
        // Ties return hold when their turn comes, so the note's full length must be settled now.
        // The index wraps, letting a tie on the first step extend the last one, and length - 1
        // keeps the search from coming back to this step.
        for (int32_t i = 0; i < length - 1; ++i)
        {
            const SeqStep& next = settings.steps[positiveModulo (stepCounter + i, length)];
            if (! next.tie || next.rest)
                break;
            lastTiedGate = next.gate;
            ++tied;
        }
        if (tied >= 1)
        {
            // The last tie's gate replaces the step's own: two ties, the last with gate 0.5, give
            // 2.5 steps. A last gate of 1 or more leaves the ending to the next step that plays or
            // rests.
            untilNext = lastTiedGate >= 1.0f;
            gate = std::fmin (lastTiedGate, 0.999f) + (float) tied;
        }

        choice.gateSteps = gate;
        choice.untilNextStep = untilNext;
        return choice;
    }
} // namespace

void buildArpPattern (const PerformanceSettings& settings, const std::vector<HeldNote>& arpNotes,
                      std::vector<HeldNote>& pattern)
{
    pattern.clear();
    pattern.insert (pattern.end(), arpNotes.begin(), arpNotes.end());

    // Only neighbouring repeats go here: 60 64 60 stays three notes in played order, while the
    // sorted modes reduce it to 60 64.
    if (settings.arpMode == qor::ArpMode::asPlayed)
        pattern.erase (std::unique (pattern.begin(), pattern.end(),
                                    [] (const HeldNote& a, const HeldNote& b) { return a.note == b.note; }),
                       pattern.end());
    else
        sortUniqueByNote (pattern);

    const int32_t octaves = std::clamp (settings.arpOctaves, 1, 4);
    // Taken before copies are appended, so each octave is built from the original notes and not
    // from earlier copies.
    const size_t base = pattern.size();
    for (int32_t octave = 1; octave < octaves; ++octave)
        for (size_t i = 0; i < base; ++i)
        {
            HeldNote entry = pattern[i];
            entry.note += 12 * octave;
            if (entry.note < 128)
                pattern.push_back (entry);
        }

    // Direction is applied after the octaves, so it spans the whole range: 60 64 67 becomes 60 64
    // 67 64 for upDown and 67 64 60 64 for downUp.
    switch (settings.arpMode)
    {
        case qor::ArpMode::down:
            std::reverse (pattern.begin(), pattern.end());
            break;
        case qor::ArpMode::upDown:
            appendReturn (pattern);
            break;
        case qor::ArpMode::downUp:
            std::reverse (pattern.begin(), pattern.end());
            appendReturn (pattern);
            break;
        default:
            break;
    }
}

StepChoice chooseStep (const PerformanceSettings& settings, const std::vector<HeldNote>& arpNotes, double beat,
                       int32_t& stepCounter, uint32_t& randomState, std::vector<HeldNote>& pattern,
                       std::vector<HeldNote>& scratch, std::vector<HeldNote>& notes)
{
    notes.clear();

    if (arpNotes.empty())
    {
        StepChoice nothing;
        nothing.kind = StepChoice::hold;
        return nothing;
    }

    if (settings.seqOn)
        return chooseSequencerStep (settings, arpNotes, stepCounter, notes);

    StepChoice choice;
    buildArpPattern (settings, arpNotes, pattern);
    // The selections below take a remainder by the pattern size, which must not be zero.
    if (pattern.empty())
    {
        choice.kind = StepChoice::hold;
        return choice;
    }

    choice.gateSteps = settings.arpGate;
    choice.untilNextStep = settings.arpGate >= 1.0f;
    const auto patternSize = (int32_t) pattern.size();

    switch (settings.arpMode)
    {
        case qor::ArpMode::chord:
            notes.insert (notes.end(), pattern.begin(), pattern.end());
            break;

        case qor::ArpMode::bassChord:
        case qor::ArpMode::broken:
        {
            // The held notes without octave copies, so the bass sits an octave under the lowest
            // key (60 gives 48) and arpOctaves does not widen the chord of bassChord.
            scratch.clear();
            scratch.insert (scratch.end(), arpNotes.begin(), arpNotes.end());
            sortUniqueByNote (scratch);
            HeldNote bass = scratch.front();
            bass.note = std::max (bass.note - 12, 0);

            const int32_t c = stepCounter++;
            if (settings.arpMode == qor::ArpMode::bassChord)
            {
                if (positiveModulo (c, 2) == 0)
                    notes.push_back (bass);
                else
                    notes.insert (notes.end(), scratch.begin(), scratch.end());
            }
            else
            {
                // One extra place for the bass: held 60 64 67 over one octave cycles 48 60 64 67.
                const int32_t index = positiveModulo (c, 1 + patternSize);
                notes.push_back (index == 0 ? bass : pattern[(size_t) index - 1]);
            }
            break;
        }

        case qor::ArpMode::random:
            // Unsigned arithmetic wraps by definition. The low bits of such a generator repeat
            // after short periods, so the choice uses the bits from 8 upwards.
            randomState = randomState * 1664525u + 1013904223u;
            notes.push_back (pattern[(size_t) ((randomState >> 8) % (uint32_t) patternSize)]);
            break;

        default:
            notes.push_back (pattern[(size_t) positiveModulo (stepCounter, patternSize)]);
            ++stepCounter;
            break;
    }

    // Position within the beat, taken upwards so pre-roll beats below zero keep the grid.
    const double shifted = beat + 0.000001;
    const double withinBeat = shifted - std::floor (shifted);
    const double stepLength = std::max ((double) settings.arpStepBeats, 1.0 / 32.0);
    // With quarter-beat steps, only those within 0.125 after a whole beat are accented. At full
    // accent a velocity of 0.8 becomes 1.04, capped to 1, on the beat and 0.64 elsewhere.
    const bool onBeat = withinBeat < 0.5 * stepLength;
    const float scale = onBeat ? 1.0f + 0.3f * settings.arpAccent : 1.0f - 0.2f * settings.arpAccent;
    for (auto& n : notes)
        n.velocity = clampVelocity (n.velocity * scale, 0.05f);

    return choice;
}

void PerformanceLayer::playStep (double beat)
{
    const StepChoice choice = chooseStep (settings, arpNotes, beat, stepCounter, randomState, pattern, chordScratch, stepNotes);

    // The pending notes and their noteOffBeat stay untouched, so the length computed when they
    // started still applies.
    if (choice.kind == StepChoice::hold)
        return;
    if (choice.kind == StepChoice::rest)
    {
        flushPendingNoteOffs();
        return;
    }

    // New notes start before the old ones end, so a legato mono voice glides from step to step.
    std::swap (pendingNoteOffs, retiringNoteOffs);
    for (const auto& n : stepNotes)
    {
        // Notes beyond the capacity are not started, since their ends could not be stored.
        if (pendingNoteOffs.size() >= (size_t) pendingNoteOffCapacity)
            break;
        // A refused note owes no note-off, so only started ones are recorded.
        if (pair->startNote (n.note, n.velocity))
            pendingNoteOffs.push_back (n.note);
    }
    for (const int32_t note : retiringNoteOffs)
        sendNoteOff (note);
    // Must be empty again before the next step, whose swap makes this the list for new notes.
    // Swapping exchanges the reserved buffers without allocating.
    retiringNoteOffs.clear();

    if (choice.untilNextStep)
        noteOffBeat = notScheduled;
    else
        noteOffBeat = beat + stepBeats() * (choice.gateSteps >= 0.02f ? choice.gateSteps : 0.02f);   // NaN too
}

} // namespace nvx
