#pragma once

#include "ChordMemory.h"
#include "PerformanceSettings.h"

#include <cstdint>
#include <vector>

namespace nvx
{

class EnginePair;

// A note a key started directly (arpeggiator and sequencer off), per key press.
struct NoteMapping
{
    int32_t inputNote = 0;
    int32_t outputNote = 0;
    int32_t id = 0;
};

// A held key or a note the clock plays from. pressId names the key press that added it, so a
// release removes exactly that press's notes even if the chord changed meanwhile.
struct HeldNote
{
    int32_t note = 0;
    float velocity = 0.0f;
    int32_t pressId = 0;
};

// Between MIDI handling and the engine pair: chord memory, direct note routing, and the step
// clock of the arpeggiator and sequencer on the song's beat grid. Audio thread only; every list
// is reserved at creation and never grows past its capacity (what would overflow is dropped).
class PerformanceLayer
{
public:
    static constexpr int32_t mappingCapacity = 256;
    static constexpr int32_t heldKeyCapacity = 128;
    static constexpr int32_t arpNoteCapacity = 512;
    static constexpr int32_t pendingNoteOffCapacity = 64;   // also the most notes one step plays
    static constexpr int32_t patternCapacity = 4 * 2 * arpNoteCapacity;   // 4 octaves, there and back
    static constexpr double notScheduled = 1e18;

    PerformanceLayer (EnginePair& pairToPlay, float outputSampleRate);

    void routeNoteOn (int32_t note, float velocity);
    void routeNoteOff (int32_t note);
    void allNotesOff();

    // Renders one piece; startBeat is the song position of its first sample. Cuts the piece
    // again at step times and pending note-offs, so both land on their exact sample.
    void scheduleBlock (float* left, float* right, int32_t numSamples, double bpm, double startBeat);

    // Steps of the above, public for the processor's display and for tests.
    ChordNotes expandChord (int32_t note) const;
    void sendNoteOff (int32_t note);
    void flushPendingNoteOffs();
    void advanceClock (double beat, double tolerance);
    double swungStepTime (double beat, int32_t index) const;
    bool isArpOrSeqOn() const;
    bool latchOn() const;
    double stepBeats() const;          // S: the running step length, at least 1/32 beat
    void playStep (double beat);       // Arpeggiator.cpp

    PerformanceSettings settings;

    std::vector<NoteMapping> mappings;
    int32_t nextMappingId = 0;          // counts every key press, direct or to the clock
    bool wasActive = false;
    EnginePair* pair;
    float sampleRate;
    std::vector<HeldNote> heldKeys;
    std::vector<HeldNote> arpNotes;
    std::vector<int32_t> pendingNoteOffs;
    double noteOffBeat = 0.0;
    bool clockRunning = false;
    bool resync = false;
    double nextStepBeat = 0.0;
    int32_t stepIndex = 0;
    int32_t stepCounter = 0;
    uint32_t randomState = 12345;
    bool stepDue = false;

    // Working storage of playStep, reserved with the lists above.
    std::vector<HeldNote> pattern;
    std::vector<HeldNote> chordScratch;
    std::vector<HeldNote> stepNotes;
    std::vector<int32_t> retiringNoteOffs;
};

} // namespace nvx
