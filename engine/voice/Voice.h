#pragma once

#include "Envelope.h"
#include "Filters.h"
#include "LiveControls.h"
#include "Lfo.h"
#include "Oscillators.h"
#include "Patch.h"

#include <cstdint>

namespace nvx
{

// One note of an engine: the complete state, a plain value without heap memory.
// A voice is free while ampEnv is IDLE.
struct Voice
{
    int32_t note = -1;                  // MIDI note of the last start; -1 before the first
    float velocity = 1.0f;              // 0..1
    float noteAge = 0.0f;               // seconds since the last start or retrigger
    bool released = false;
    uint32_t startStamp = 0;            // engine note counter at the last start
    float currentPitch = 60.0f;         // semitones, glides towards targetPitch
    float targetPitch = 60.0f;
    AnalogOscState osc1;
    AnalogOscState osc2;
    AnalogOscState sub;                 // a square
    SupersawState supersaw;             // oscillator 1 in SUPERSAW mode
    FmOscState fm1;
    FmOscState fm2;
    float wt1Phase = 0.0f;
    float wt2Phase = 0.0f;
    LadderState ladder;
    SvfState svf;
    float hpOut = 0.0f;
    float hpIn = 0.0f;
    Envelope filterEnv;
    Envelope ampEnv;
    LfoState pwmLfo;
    LfoState lfo1;
    LfoState lfo2;
    float drift = 0.0f;                 // semitones
    float driftTarget = 0.0f;           // semitones
    float driftTimer = 0.0f;            // seconds since the last drift target
    float lastFilterOut = 0.0f;         // feedback path
    float smoothedCutoff = -1.0f;       // log2 Hz; negative means unset
    float lastOsc2Out = 0.0f;           // cross modulation
    float noteRandom = 0.0f;            // -1..1, the RANDOM source
    float lastCutoffMod = 0.0f;         // octaves
    float lastVolumeGain = 1.0f;
    float lfo1Out = 0.0f;               // display
    float lfo2Out = 0.0f;               // display
    bool firstChunk = true;             // no ramp from stale values after a start from idle
    float modTotals[qor::ModDestination::count] {};   // by destination; index 0 stays 0
    uint32_t rngState = 0;
};

// Voice index i of an engine; both engines of a pair build the same voices, so their
// random phases and noise match bit for bit.
Voice makeVoice (int32_t voiceIndex);

// Starts the voice on a note, restarts it, or (retrigger false on a sounding voice) only moves
// it to a new note, keeping envelopes, phases and filter (legato).
void startVoice (Voice& voice, int32_t note, float velocity, const qor::Patch& patch, bool retrigger,
                 uint32_t startStamp);

// Lets the voice go: its envelopes that still sound move to their release.
void releaseVoice (Voice& voice);

// Renders n <= 32 voice samples and adds them, panned, to outL[i] and outR[i].
// detune: unison offset in semitones; vibrato: the engine's vibrato value for the chunk (-1..1);
// pan: unison position 0..1 (0.5 centre). Modulation and control run once per chunk.
void renderVoiceSample (Voice& voice, const qor::Patch& patch, const LiveControls& controls, float voiceRate,
                        int32_t n, float detune, float vibrato, float pan, float* outL, float* outR);

// One voice of a renderVoiceGroup call, with its unison detune and pan as for renderVoiceSample.
struct VoiceJob
{
    Voice* voice;
    float detune;
    float pan;
};

// renderVoiceSample for several voices of one engine in one pass; the result is bit for bit
// that of rendering them one after another in the given order. The voices' filters run side
// by side, which is what makes a full chord affordable. referenceFormulas computes the filter
// coefficient and the FM sines with the library's tan and sin instead of their cheaper series
// (a few parts in a million apart), as the reference the series are checked against.
void renderVoiceGroup (const VoiceJob* jobs, int32_t count, const qor::Patch& patch, const LiveControls& controls,
                       float voiceRate, int32_t n, float vibrato, float* outL, float* outR,
                       bool referenceFormulas = false);

} // namespace nvx
