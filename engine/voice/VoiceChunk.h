#pragma once

#include "Voice.h"

// The per-chunk part of a voice and its sources (oscillators, sub, noise, envelopes),
// shared by the voice-group renderer. The per-sample passes run over windows of at
// most windowSamples samples.
namespace nvx
{

constexpr int32_t windowSamples = 32;   // per-sample passes run over at most this many samples
constexpr int32_t laneStride = 16;      // sample i of a voice's sources and envelopes goes to [i * laneStride]

// Everything the per-sample part of a chunk needs, worked out once per chunk.
struct VoicePlan
{
    int32_t mode1 = 0;
    int32_t mode2 = 0;
    float inc1 = 0.0f;
    float inc2 = 0.0f;
    float subInc = 0.0f;
    float shape1 = 0.0f;
    float shape2 = 0.0f;
    AnalogShapeParams shape1Params {};
    AnalogShapeParams shape2Params {};
    AnalogShapeParams subParams {};
    float fmIndex1 = 0.0f;
    float fmIndex2 = 0.0f;
    float wtPosition1 = 0.0f;
    float wtPosition2 = 0.0f;
    float noiseLevel = 0.0f;
    float level2 = 0.0f;
    FilterChunk filter;
    float volumeStart = 1.0f;
    float volumeStep = 0.0f;
    float leftGain = 0.0f;
    float rightGain = 0.0f;
    float velocityGain = 1.0f;
    bool referenceFormulas = false;     // the library's sin for FM, as in renderVoiceGroup
};

// What the per-chunk part computes alike for every voice of a sound: worked out once per chunk.
struct ChunkShared
{
    // A matrix slot that does something: its source, destination and amount times the
    // destination's scale is added to the destination's total.
    struct Slot
    {
        int32_t source;
        int32_t destination;
        float amount;
        float scale;
    };

    float dt;               // the chunk's length in seconds
    float driftStep;        // the chunk's step of the drift smoothing
    float glideStep;        // the chunk's step of the glide, when the glide is on
    float pitchEnvTime;     // seconds, at least 2 ms
    float lfo1BeatsPerCycle;    // synced LFOs only
    float lfo2BeatsPerCycle;
    AnalogShapeParams subParams;
    static constexpr int32_t maxSlots = (int32_t) (sizeof (qor::Patch::modSlots) / sizeof (qor::ModSlot));
    Slot slots[maxSlots];   // in the order of the Patch's slots
    int32_t slotCount;
    Envelope filterEnv;     // coefficients, sustain and loop only
    Envelope ampEnv;
    FilterChunkShared filter;
};

// Where the sources of one voice go: sample i of each at [i * laneStride]. The mixer runs
// with the filter, side by side over the voices.
struct SourceOutputs
{
    float* osc1;
    float* osc2;
    float* sub;
    float* noise;
};

// The part of the per-chunk work that is alike for every voice of the sound.
ChunkShared prepareChunk (const qor::Patch& patch, float voiceRate, int32_t n);

// The per-chunk part: LFOs, matrix, wheel, pitch, envelope coefficients, filter control, volume and pan.
VoicePlan beginVoiceChunk (Voice& v, const ChunkShared& shared, const qor::Patch& patch, const LiveControls& controls,
                           float voiceRate, int32_t n, float detune, float vibrato, float pan);

// Whether an oscillator mode plays the analog oscillator (any unknown value does); first: oscillator 1.
bool isAnalog (int32_t mode, bool first);

// Oscillators, sub oscillator and noise of one voice for count <= windowSamples samples.
void renderSources (Voice& v, const qor::Patch& patch, const VoicePlan& plan, int32_t count,
                    const SourceOutputs& out);

// renderSources for up to four voices whose oscillators are both analog, free running or
// hard synced, without cross modulation; lane l of out (out.osc1 + l, ...) is voices[l].
void renderAnalogPairBlock (Voice* const* voices, const VoicePlan* const* plans, int32_t active,
                            const qor::Patch& patch, int32_t count, const SourceOutputs& out);

// renderSources for count <= 16 voices whose oscillators run free of each other (no cross
// modulation, no hard sync): each oscillator runs through the whole window on its own, FM
// oscillators of every voice in one loop and the others four voices side by side, so that
// the voices' chains overlap. Lane j of out (out.osc1 + j, ...) is voices[j] with plans[j];
// the same bits as renderSources voice by voice.
void renderSeparateSources (Voice* const* voices, const VoicePlan* plans, int32_t count, const qor::Patch& patch,
                            int32_t samples, const SourceOutputs& out);

} // namespace nvx
