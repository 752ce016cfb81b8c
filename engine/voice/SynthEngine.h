#pragma once

#include "ChordVoice.h"
#include "DelayLine.h"
#include "HeardLevels.h"
#include "LiveControls.h"
#include "Patch.h"
#include "Reverb.h"
#include "ShelfFilter.h"
#include "Voice.h"
#include "Wind.h"

#include <cstdint>
#include <vector>

namespace nvx
{

// One complete polyphonic synthesizer: sound, live controls, 16 voices, note and glide memory,
// and the state of every effect and of the 2x oversampling. Built for one sample rate; after
// construction nothing here allocates, so every list the audio thread fills has its capacity.
struct SynthEngine
{
    static constexpr int32_t numVoices = 16;
    static constexpr int32_t firTapCount = 127;
    static constexpr int32_t maxChunkVoiceSamples = 32;
    static constexpr int32_t chunkSamples = maxChunkVoiceSamples / 2;   // output samples per render chunk
    // Room for stuck or repeated keys and for dense gestures far beyond what hands or MIDI produce.
    static constexpr int32_t heldNoteCapacity = 256;
    static constexpr int32_t gestureCapacity = 256;

    explicit SynthEngine (float sampleRate);
    SynthEngine (const SynthEngine&) = delete;              // a copy would lose the reserved capacities
    SynthEngine& operator= (const SynthEngine&) = delete;

    void noteOn (int32_t note, float velocity);             // velocity 0..1
    void noteOff (int32_t note);
    void releaseAllVoices();                                // also forgets held keys and glide memory
    // The levels and the delay time take the next Patch as it is, without gliding from this one.
    void startGlidesAfresh();

    // Writes (does not add) numSamples output samples; see EngineRender.cpp.
    void renderEngine (float* left, float* right, int32_t numSamples);

    // Internal steps of noteOn in polyphonic glide.
    void startGlideGesture();
    void assignGlideSources();

    qor::Patch patch;
    qor::Patch voicePatch;              // what the voices hear: patch with its levels glided (EngineRender.cpp)
    HeardLevels heard;
    LiveControls controls;
    float monitor[20] {};               // newest held voice's modulation totals and LFOs, for the display
    float voiceRate = 0.0f;             // 2 x sampleRate
    float sampleRate = 0.0f;
    float vibratoPhase = 0.0f;
    float dcPole = 0.0f;
    uint32_t noteCounter = 0;
    uint32_t renderCount = 0;
    uint32_t nonFiniteCount = 0;
    bool referenceFormulas = false;     // library tan and sin in the voices, for checking their series
    std::vector<Voice> voices;
    std::vector<int32_t> heldNotes;     // in the order pressed; a key pressed twice is listed twice
    int32_t unisonIndex[64] {};         // per voice: position 0..3 within its note-on's unison group
    uint64_t sampleClock = 0;           // output samples rendered
    uint64_t gestureStart = 0;
    uint64_t allKeysUpAt = 0;
    bool gestureActive = false;
    std::vector<int32_t> gestureVoices;
    std::vector<float> glideSources;    // pitches, semitones
    std::vector<int32_t> glideSourceNotes;
    std::vector<ChordVoice> previousChord;

    DelayLine chorusLines[2];
    float chorusPhase = 0.0f;
    float chorusLowpass[2] {};
    float chorusDamping = 0.0f;
    float chorusSampleRate = 0.0f;

    DelayLine delayLines[2];            // A left, B right
    float delayLowpass[2] {};
    float delayDamping = 0.0f;
    float delaySampleRate = 0.0f;
    double delayReadSamples = -1.0;      // the read position behind the write head; below 0: not set yet
    float delayGlide = 0.0f;            // per-sample share of the way to a new delay time

    ReverbState reverb;

    DelayLine motionLines[2];
    float motionPhase = 0.0f;
    float motionSampleRate = 0.0f;
    float motionDepthSmoothed = 0.0f;

    WindState wind;

    std::vector<float> reverseBuffers[2];   // exactly reverseLength samples, not a power of two
    int32_t reverseWrite = 0;
    int32_t reverseLength = 0;
    float reverseSampleRate = 0.0f;
    double reversePhase[2] { 0.0, 0.5 };
    int32_t reverseStart[2] {};

    ShelfFilter shelves[4];             // warmth left, warmth right, air left, air right
    bool shelvesActive = false;
    float firTaps[firTapCount] {};
    float firHistory[2][firTapCount] {};
    int32_t firIndex = 0;
    float dcState[4] {};                // left out, left in, right out, right in
    float scratch[2][maxChunkVoiceSamples] {};

    // Sleeping while nothing sounds (EngineSleep.h).
    bool sleepEnabled = true;           // off only to show that sleeping changes no sample
    bool chainSilent = false;           // every effect memory holds +0 and no voice has sounded since
    int32_t silentSamples = 0;          // exact silence without a voice since the last check
    int32_t zeroCheckStart = 0;         // the memory where the last check found a value
    float shelfMemories[8] {};          // the shelves' s1 and s2, gathered for the check
    uint64_t samplesSlept = 0;
};

} // namespace nvx
