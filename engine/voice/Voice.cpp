/*
 * Starts, moves and releases single voices, and offers rendering of one voice as a group of one. A
 * voice is built once and then reused for note after note, so startVoice clears by hand what a new
 * note must not inherit. It clears more in steps: a legato move changes only pitch and note data,
 * a retrigger restarts the envelopes, and a start from idle also empties filter and ring memory.
 */
#include "Voice.h"

#include "Random.h"

namespace nvx
{

Voice makeVoice (int32_t voiceIndex)
{
    Voice v;
    v.rngState = 145972073u + 906844735u * (uint32_t) voiceIndex;
    for (float& phase : v.supersaw.phases)
        phase = 0.5f + 0.5f * randomBipolar (v.rngState);
    v.lfo1.phase = 0.5f + 0.5f * randomBipolar (v.rngState);
    return v;
}

void startVoice (Voice& v, int32_t note, float velocity, const qor::Patch& patch, bool retrigger, uint32_t startStamp)
{
    const bool wasSounding = v.ampEnv.stage != EnvStage::idle;

    v.startStamp = startStamp;
    v.note = note;
    v.velocity = velocity;
    v.released = false;
    v.targetPitch = (float) note;
    v.noteRandom = randomBipolar (v.rngState);

    // With glide on, a sounding voice keeps its pitch and slides from there. In polyphonic glide
    // SynthEngine::assignGlideSources may replace currentPitch afterwards, so it has to run after
    // this.
    if (! wasSounding || ! (patch.glide > 0.0f))
        v.currentPitch = (float) note;

    if (! retrigger && wasSounding)
        return;

    v.noteAge = 0.0f;
    v.filterEnv.stage = EnvStage::attack;   // levels kept: the attack starts where the voice is
    v.ampEnv.stage = EnvStage::attack;

    if (patch.keySync)
    {
        // Triangles start at their zero crossing, the other shapes mid-cycle, so every note starts alike.
        resetOscillator (v.osc1, patch.osc1Shape < 0.5f ? 0.25f : 0.5f);
        resetOscillator (v.osc2, patch.osc2Shape < 0.5f ? 0.25f : 0.5f);
        resetOscillator (v.sub, 0.5f);
        v.fm1 = FmOscState {};
        v.fm2 = FmOscState {};
        v.wt1Phase = 0.0f;
        v.wt2Phase = 0.0f;
    }

    if (wasSounding)
        return;

    if (! patch.keySync)
    {
        resetOscillator (v.osc1, 0.5f + 0.5f * randomBipolar (v.rngState));
        resetOscillator (v.osc2, 0.5f + 0.5f * randomBipolar (v.rngState));
        resetOscillator (v.sub, v.osc1.phase);
        v.fm1 = FmOscState {};
        v.fm2 = FmOscState {};
        v.wt1Phase = 0.5f + 0.5f * randomBipolar (v.rngState);
        v.wt2Phase = 0.5f + 0.5f * randomBipolar (v.rngState);
    }

    // LFO phases, drift and the random state are not reset here and carry over from the voice's
    // earlier notes.
    v.ladder = LadderState {};
    v.svf = SvfState {};
    v.lastFilterOut = 0.0f;
    v.smoothedCutoff = -1.0f;
    v.lastOsc2Out = 0.0f;
    clearBlepRing (v.supersaw.ring);
    v.firstChunk = true;
}

void releaseVoice (Voice& v)
{
    v.released = true;
    // An idle envelope has to stay idle: releaseAllVoices also calls this on free voices, and a
    // release stage would make them count as sounding.
    if (v.filterEnv.stage != EnvStage::idle)
        v.filterEnv.stage = EnvStage::release;
    if (v.ampEnv.stage != EnvStage::idle)
        v.ampEnv.stage = EnvStage::release;
}

void renderVoiceSample (Voice& v, const qor::Patch& patch, const LiveControls& controls, float voiceRate,
                        int32_t n, float detune, float vibrato, float pan, float* outL, float* outR)
{
    const VoiceJob job { &v, detune, pan };
    renderVoiceGroup (&job, 1, patch, controls, voiceRate, n, vibrato, outL, outR);
}

} // namespace nvx
