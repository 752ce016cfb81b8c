#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace nvx
{

struct SynthEngine;

// The engine a note-on of `note` went to, so its note-off finds it after a sound change.
struct NoteOwner
{
    int32_t note = 0;
    int32_t engineIndex = 0;
};

// Two engines: the current one takes new notes and the processor's Patch, the other lets the
// previous sound ring out. The second costs nothing once silent.
class EnginePair
{
public:
    static constexpr int32_t noteOwnerCapacity = 256;
    static constexpr int32_t minScratchSamples = 4096;

    EnginePair();
    ~EnginePair();
    EnginePair (const EnginePair&) = delete;
    EnginePair& operator= (const EnginePair&) = delete;

    // Off the audio thread. Builds two new engines (each new one before its old one goes),
    // makes engine 0 current and reserves every list the audio thread fills.
    void prepareToPlay (float sampleRate, int32_t maxBlockSize);

    // Writes numSamples into left and right. Blocks longer than the prepared size still
    // work, but allocate.
    void renderEnginePair (float* left, float* right, int32_t numSamples);

    // After a completed sound change: the engine that becomes current drops what still
    // sounds from two sounds ago; the previous one keeps its held notes.
    void swapEngines();

    // Note ownership. startNote plays on the current engine and remembers it there; it starts
    // nothing and returns false when noteOwners is full. endNote ends the oldest note of that
    // number on the engine that started it, or tells the current engine when none is owned.
    bool startNote (int32_t note, float velocity);
    void endNote (int32_t note);

    // Both engines release everything and forget their held keys and glide memory.
    void releaseAllNotes();

    // Some voice of that engine has an amplitude envelope that is not idle.
    bool isSounding (int32_t engineIndex) const;

    std::unique_ptr<SynthEngine> engines[2];
    int32_t current = 0;
    std::vector<NoteOwner> noteOwners;      // oldest first; never grows past noteOwnerCapacity
    std::vector<float> scratchLeft, scratchRight;
};

} // namespace nvx
