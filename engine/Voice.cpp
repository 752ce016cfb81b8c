/*
 * Renders the synthesizer's voices chunk by chunk and adds them to the output buffers. For a group
 * of up to 16 voices, one VoicePlan per voice is worked out from patch, controls and modulation;
 * then windows of at most 32 samples pass through oscillators, envelopes, filter lanes and the pan
 * sum. Voice carries everything that lasts between chunks, while plans and lane buffers live for
 * one call. Filter state is copied into lanes before the first window and back after the last,
 * whereas oscillators and envelopes update the voice window by window. A voice needs makeVoice for
 * its random seed, then startVoice for a note.
 */
#include "Voice.h"

#include "AnalogLanes.h"
#include "FilterLanes.h"
#include "Wavetables.h"

#include <algorithm>
#include <cmath>

namespace nvx
{

namespace
{

// Per-destination scale of a matrix slot, by qor::ModDestination.
constexpr float destinationScale[qor::ModDestination::count] = {
    0.0f, 24.0f, 24.0f, 24.0f, 3.0f, 3.0f, 0.45f, 10.0f, 1.0f, 6.0f, 1.0f, 1.0f, 1.0f, 1.0f, 4.0f, 4.0f, 1.0f, 1.0f
};

// The limits are inclusive, and a NaN x comes out as NaN, since both comparisons are false for it.
inline float clampf (float x, float lo, float hi) { return std::min (std::max (x, lo), hi); }

// Advances an LFO by one chunk. A synced LFO takes its phase from the song position and ignores
// rate modulation; a free one runs at rateHz times two to the power of rateOctaves, so +1 doubles
// the rate and -1 halves it.
inline float lfoOutput (LfoState& lfo, int32_t sync, float rateHz, float rateOctaves, int32_t shape,
                        const LiveControls& controls, float dt)
{
    if (sync > 0)
        return lfoSyncedStep (lfo, controls.songPositionBeats, qor::syncDivisionBeats (std::min (sync, 14)), shape);
    return lfoStep (lfo, rateHz * std::exp2 (rateOctaves), shape, dt);
}

// Adds the wheel's effect on top of the matrix totals in d, so it must run after the slots have
// been summed and before anything reads d. The strength is wheel position times patch amount.
void applyWheelTarget (float* d, const qor::Patch& patch, const LiveControls& controls, float vibrato, float lfo2)
{
    using D = qor::ModDestination;
    const float w = controls.modWheel * patch.wheelAmount;
    // Written as a negated comparison so that a NaN strength leaves the totals alone too, as does
    // zero or less.
    if (! (w > 0.0f))
        return;

    switch (patch.wheelTarget)
    {
        case qor::WheelTarget::vibrato: d[D::pitch] += w * vibrato; break;
        case qor::WheelTarget::filter:  d[D::cutoff] += 4.5f * w; break;
        case qor::WheelTarget::wobble:  d[D::cutoff] += 3.2f * w * lfo2; break;
        case qor::WheelTarget::wave:
            d[D::osc1Wave] += 1.6f * w;
            d[D::osc2Wave] += 1.6f * w;
            d[D::wtPosition] += 0.8f * w;
            d[D::fmIndex] += 4.0f * w;
            d[D::pwm] += 0.25f * w;
            break;
        case qor::WheelTarget::growl:
            d[D::cutoff] += 1.2f * w;
            d[D::resonance] += 0.35f * w;
            d[D::drive] += 0.7f * w;
            break;
        // With vibrato between -1 and 1 this term only lowers the volume: at w = 1 it runs from 0
        // to -0.9, which takes a gain of 1 down to 0.1.
        case qor::WheelTarget::tremolo: d[D::volume] += 0.45f * w * (vibrato - 1.0f); break;
        default: break;
    }
}

// FM and wavetable oscillators report no wrap themselves: a phase that dropped has wrapped.
inline void detectWrap (float before, float after, float increment, bool& wrapped, float& wrapFraction)
{
    if (after < before)
    {
        // The fraction is how much of the sample has passed since the wrap: from 0.98 with an
        // increment of 0.05 the phase lands at 0.03, so 0.03 / 0.05 = 0.6. The limits keep a tiny
        // increment from dividing by zero and the result below 1.
        wrapped = true;
        wrapFraction = clampf (after / std::max (1.0e-6f, increment), 0.0f, 0.999f);
    }
}

} // namespace

// Builds a voice whose random sequence depends only on its index: voices differ from each other,
// yet the same index gives the same start on each run. The unsigned arithmetic may wrap, which is
// well defined.
Voice makeVoice (int32_t voiceIndex)
{
    Voice v;
    v.rngState = 145972073u + 906844735u * (uint32_t) voiceIndex;
    // Half plus half a bipolar random number turns -1..1 into a phase of 0..1.
    for (float& phase : v.supersaw.phases)
        phase = 0.5f + 0.5f * randomBipolar (v.rngState);
    v.lfo1.phase = 0.5f + 0.5f * randomBipolar (v.rngState);
    return v;
}

// Resets as much as the situation needs. A legato note on a sounding voice changes only pitch
// target, velocity and note data; a retrigger also restarts the envelopes and, with key sync, the
// oscillators; an idle voice gets fresh filters and phases as well.
void startVoice (Voice& v, int32_t note, float velocity, const qor::Patch& patch, bool retrigger, uint32_t startStamp)
{
    // Must be read before the envelope stages are set below, because from then on the voice no
    // longer looks idle.
    const bool wasSounding = v.ampEnv.stage != EnvStage::idle;

    v.startStamp = startStamp;
    v.note = note;
    v.velocity = velocity;
    v.released = false;
    v.targetPitch = (float) note;
    v.noteRandom = randomBipolar (v.rngState);

    // Glide needs a sounding note to start from; an idle voice, or a patch without glide, begins
    // at the new pitch directly.
    if (! wasSounding || ! (patch.glide > 0.0f))
        v.currentPitch = (float) note;

    // Legato ends here: envelopes, note age and phases run on without a break.
    if (! retrigger && wasSounding)
        return;

    v.noteAge = 0.0f;
    v.filterEnv.stage = EnvStage::attack;   // levels kept: the attack starts where the voice is
    v.ampEnv.stage = EnvStage::attack;

    // The random start phases further down serve patches without key sync, and only voices that
    // were idle.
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

    // A retriggered voice keeps its filter memory, since clearing it in the middle of a sound
    // would be heard as a click.
    if (wasSounding)
        return;

    if (! patch.keySync)
    {
        resetOscillator (v.osc1, 0.5f + 0.5f * randomBipolar (v.rngState));
        resetOscillator (v.osc2, 0.5f + 0.5f * randomBipolar (v.rngState));
        // The sub oscillator starts at the phase just drawn for oscillator 1, so the two begin in
        // a fixed relation even when the start is random.
        resetOscillator (v.sub, v.osc1.phase);
        v.fm1 = FmOscState {};
        v.fm2 = FmOscState {};
        v.wt1Phase = 0.5f + 0.5f * randomBipolar (v.rngState);
        v.wt2Phase = 0.5f + 0.5f * randomBipolar (v.rngState);
    }

    v.ladder = LadderState {};
    v.svf = SvfState {};
    v.lastFilterOut = 0.0f;
    v.smoothedCutoff = -1.0f;
    v.lastOsc2Out = 0.0f;
    clearBlepRing (v.supersaw.ring);
    // Makes the next chunk take its volume gain at once instead of ramping from the gain of the
    // previous note.
    v.firstChunk = true;
}

namespace
{

constexpr int32_t windowSamples = 32;   // per-sample passes run over at most this many samples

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
    // The modulated volume is a straight ramp over the chunk: volumeStart plus volumeStep for each
    // sample, counted from the chunk's start and not from the window's.
    float volumeStart = 1.0f;
    float volumeStep = 0.0f;
    // Pan gains hold for the whole chunk.
    float leftGain = 0.0f;
    float rightGain = 0.0f;
    float velocityGain = 1.0f;
};

// What the per-chunk part computes alike for every voice of a sound: worked out once per chunk.
struct ChunkShared
{
    float driftStep;        // the chunk's step of the drift smoothing
    Envelope filterEnv;     // coefficients, sustain and loop only
    Envelope ampEnv;
    FilterChunkShared filter;
};

// Takes the exponentials that depend only on the patch, the rate and the chunk length out of the
// loop over the voices.
ChunkShared prepareChunk (const qor::Patch& patch, float voiceRate, int32_t n)
{
    ChunkShared shared;
    const float dt = (float) n / voiceRate;
    // Smoothing with a time constant of 0.6 s: a chunk of 6 ms covers 1 - exp(-0.01), about 1 % of
    // the remaining distance to the drift target.
    shared.driftStep = 1.0f - std::exp (-dt / 0.6f);
    setEnvelopeParameters (shared.filterEnv, patch.filterAttack, patch.filterDecay, patch.filterSustain,
                           patch.filterRelease, voiceRate, patch.filterEnvLoop);
    setEnvelopeParameters (shared.ampEnv, patch.ampAttack, patch.ampDecay, patch.ampSustain, patch.ampRelease,
                           voiceRate, false);
    shared.filter = prepareFilterChunk (patch, voiceRate, n);
    return shared;
}

// The envelope settings of a chunk; stage and level stay.
void takeEnvelopeParameters (Envelope& env, const Envelope& settings)
{
    // Copied field by field, because assigning the whole struct would overwrite the stage and
    // level of the running envelope.
    env.attackCoef = settings.attackCoef;
    env.decayCoef = settings.decayCoef;
    env.releaseCoef = settings.releaseCoef;
    env.sustain = settings.sustain;
    env.loop = settings.loop;
}

// The per-chunk part: LFOs, matrix, wheel, pitch, envelope coefficients, filter control, volume and pan.
VoicePlan beginVoiceChunk (Voice& v, const ChunkShared& shared, const qor::Patch& patch, const LiveControls& controls,
                           float voiceRate, int32_t n, float detune, float vibrato, float pan)
{
    using D = qor::ModDestination;
    using S = qor::ModSource;

    VoicePlan plan;
    // The chunk length in seconds. With n = 0 it is 0, and the glide, drift and note age below
    // stand still.
    const float dt = (float) n / voiceRate;

    // LFOs run at the rates the previous chunk's modulation left.
    const float lfo1 = lfoOutput (v.lfo1, patch.lfo1Sync, patch.lfo1Rate, v.modTotals[D::lfo1Rate], patch.lfo1Wave,
                                  controls, dt);
    const float lfo2 = lfoOutput (v.lfo2, patch.lfo2Sync, patch.lfo2Rate, v.modTotals[D::lfo2Rate], patch.lfo2Wave,
                                  controls, dt);

    // The order must match qor::ModSource, since slots index this array directly. Envelope levels
    // are those the last rendered chunk ended with, as the envelopes run later. The key source is
    // 0 at note 60 and 0.2 at note 72.
    const float source[S::count] = { 0.0f, lfo1, lfo2, v.filterEnv.level, v.ampEnv.level, v.velocity, controls.modWheel,
                                     controls.aftertouch, (float) (v.note - 60) / 60.0f, v.noteRandom,
                                     controls.pitchBend };

    float d[D::count] {};
    for (const qor::ModSlot& slot : patch.modSlots)
    {
        // A stored sound may hold indices the parameters never produce: such slots do nothing.
        if (slot.source <= S::off || slot.source >= S::count || slot.destination <= D::off
            || slot.destination >= D::count || slot.amount == 0.0f)
            continue;
        // Slots with the same destination add up. An amount of 0.5 on a destination with scale 24
        // gives 12 when its source is at 1.
        d[slot.destination] += slot.amount * source[slot.source] * destinationScale[slot.destination];
    }
    applyWheelTarget (d, patch, controls, vibrato, lfo2);

    // Kept for the next chunk, whose LFOs need rate modulation before its own matrix is known;
    // this order breaks the circle of LFOs that modulate LFO rates.
    std::copy (d, d + D::count, v.modTotals);
    v.lfo1Out = lfo1;
    v.lfo2Out = lfo2;

    // Pitch, in semitones.
    if (patch.glide > 0.0f)
        v.currentPitch += (1.0f - std::exp (-dt / (0.35f * patch.glide))) * (v.targetPitch - v.currentPitch);
    else
        v.currentPitch = v.targetPitch;

    // Drift moves slowly towards a random target that is drawn anew after more than 20 ms. The
    // check runs once per chunk, so chunks longer than that draw one target each.
    v.driftTimer += dt;
    if (v.driftTimer > 0.02f)
    {
        v.driftTimer = 0.0f;
        v.driftTarget = randomBipolar (v.rngState) * patch.analogDrift * 1.7f;
    }
    v.drift += shared.driftStep * (v.driftTarget - v.drift);

    v.noteAge += dt;
    // Vibrato fades in over 0.6 s once the delay has passed: with a delay of 0.3 s, a note 0.6 s
    // old has half its depth.
    const float vibratoAmount = clampf ((v.noteAge - patch.vibratoDelay) / 0.6f, 0.0f, 1.0f) * patch.vibratoDepth;
    // The pitch offset starts at the full amount and decays exponentially with the note's age. The
    // floor of 2 ms prevents a division by zero, and an amount of 0 skips the exponential.
    const float pitchEnv = patch.pitchEnvAmount == 0.0f
                             ? 0.0f
                             : patch.pitchEnvAmount * std::exp (-v.noteAge / std::max (patch.pitchEnvTime, 0.002f));

    // Everything here is in semitones and common to both oscillators; the offsets of a single
    // oscillator join in the frequency formulas.
    const float pitch = v.currentPitch + detune + v.drift + vibratoAmount * vibrato + pitchEnv + d[D::pitch]
                        + patch.bendRange * controls.pitchBend;

    const float envF = v.filterEnv.level;
    // Note numbers to hertz: a sum of 69 gives 440 Hz, and 12 more give 880 Hz.
    const float f1 = 440.0f * std::exp2 ((12.0f * patch.osc1Octave + pitch + d[D::osc1Pitch] - 69.0f) / 12.0f);
    const float f2 = 440.0f * std::exp2 ((12.0f * patch.osc2Octave + pitch + patch.osc2Semitones + patch.osc2Fine
                                          + patch.osc2EnvPitch * envF + d[D::osc2Pitch] - 69.0f) / 12.0f);
    // One octave below oscillator 1 is half its frequency, two octaves a quarter; settings below
    // -2 also give a quarter.
    const float subFactor = patch.subOctave > -2 ? 0.5f : 0.25f;

    const float pwmOut = lfoStep (v.pwmLfo, patch.pwmRate, qor::LfoShape::triangle, dt);
    // Both oscillators share this offset, so their pulse widths move together.
    const float pulseWidthOffset = 0.4f * patch.pwmDepth * pwmOut + d[D::pwm];

    // Modulation can push a setting beyond its range, so the sums are limited again before they
    // reach the oscillators.
    plan.shape1 = clampf (patch.osc1Shape + d[D::osc1Wave], 0.0f, 3.0f);
    plan.shape2 = clampf (patch.osc2Shape + d[D::osc2Wave], 0.0f, 3.0f);
    plan.shape1Params = analogShapeParams (plan.shape1, pulseWidthOffset);
    plan.shape2Params = analogShapeParams (plan.shape2, pulseWidthOffset);
    // The sub oscillator has a fixed shape and no pulse width modulation; renderSourcesFor passes
    // the same shape value, 2.
    plan.subParams = analogShapeParams (2.0f, 0.0f);
    plan.fmIndex1 = std::max (patch.fm1Index + d[D::fmIndex], 0.0f);
    plan.fmIndex2 = std::max (patch.fm2Index + d[D::fmIndex], 0.0f);
    plan.wtPosition1 = clampf (patch.wt1Position + d[D::wtPosition], 0.0f, 1.0f);
    plan.wtPosition2 = clampf (patch.wt2Position + d[D::wtPosition], 0.0f, 1.0f);
    plan.noiseLevel = clampf (patch.noiseLevel + d[D::noise], 0.0f, 1.0f);
    plan.level2 = clampf (patch.osc2Level + d[D::osc2Level], 0.0f, 1.0f);
    // The supersaw switch overrides the mode of oscillator 1. Oscillator 2 has no supersaw, so
    // that mode falls back to analog.
    plan.mode1 = patch.osc1Supersaw ? (int32_t) qor::OscMode::supersaw : patch.osc1Mode;
    plan.mode2 = patch.osc2Mode == qor::OscMode::supersaw ? (int32_t) qor::OscMode::analog : patch.osc2Mode;

    takeEnvelopeParameters (v.filterEnv, shared.filterEnv);
    takeEnvelopeParameters (v.ampEnv, shared.ampEnv);

    // Gets v.firstChunk while it is still set, so this call must stay ahead of the block that
    // clears the flag.
    plan.filter = beginFilterChunk (shared.filter, v.smoothedCutoff, v.lastCutoffMod, v.firstChunk, patch, pitch,
                                    lfo1, d[D::cutoff], d[D::resonance], d[D::drive], v.velocity, voiceRate, n);

    const float volumeGain = clampf (1.0f + d[D::volume], 0.0f, 2.0f);
    if (v.firstChunk)
    {
        // A fresh voice has no earlier gain to ramp from, so start and target are made equal.
        v.lastVolumeGain = volumeGain;
        v.firstChunk = false;
    }
    plan.volumeStart = v.lastVolumeGain;
    // From a gain of 1.0 to 0.5 over 50 samples the step is -0.01. The last sample stops one step
    // short, and the next chunk starts exactly at the target, which keeps the ramp even.
    plan.volumeStep = n > 0 ? (volumeGain - plan.volumeStart) / (float) n : 0.0f;
    v.lastVolumeGain = volumeGain;

    const float panX = clampf (pan + 0.5f * d[D::pan], 0.0f, 1.0f);
    // Square roots keep the summed power constant: in the centre both gains are about 0.707, and
    // at the ends one is 1 and the other 0.
    plan.leftGain = std::sqrt (1.0f - panX);
    plan.rightGain = std::sqrt (panX);

    // Increments are cycles per sample at the voice rate.
    plan.inc1 = f1 / voiceRate;
    plan.inc2 = f2 / voiceRate;
    plan.subInc = subFactor * plan.inc1;
    // The patch sets how far velocity lowers the volume: a setting of 0.5 at velocity 0.6 gives 1
    // - 0.5 x 0.4 = 0.8.
    plan.velocityGain = 1.0f - patch.velocityToVolume * (1.0f - v.velocity);
    return plan;
}

// Where the sources of one voice go: sample i of each at [i * stride]. The mixer runs
// with the filter, side by side over the voices.
struct SourceOutputs
{
    float* osc1;
    float* osc2;
    float* sub;
    float* noise;
};

// Oscillators, sub oscillator and noise for count samples.
// analogPair: both oscillators are analog, so the mode switches drop out.
template <bool analogPair>
void renderSourcesFor (Voice& v, const qor::Patch& patch, const VoicePlan& plan, int32_t count,
                       const SourceOutputs& out, int32_t stride)
{
    // Locals, so that the stores into the outputs and rings need not be assumed to change them.
    const int32_t mode1 = plan.mode1;
    const int32_t mode2 = plan.mode2;
    // Supersaw reports no wrap, so there would be nothing for oscillator 2 to sync to.
    const bool sync = patch.osc2Sync && mode1 != qor::OscMode::supersaw;
    const bool subOn = patch.subLevel > 0.0f;
    const float noiseLevel = plan.noiseLevel;
    const float inc1 = plan.inc1;
    const float inc2 = plan.inc2;
    const float inc2Limited = analogIncrement (plan.inc2);
    const float subIncLimited = analogIncrement (plan.subInc);
    const float shape1 = plan.shape1;
    const float shape2 = plan.shape2;
    const AnalogShapeParams shape1Params = plan.shape1Params;
    const AnalogShapeParams shape2Params = plan.shape2Params;
    const AnalogShapeParams subParams = plan.subParams;
    const float crossModHalf = 0.5f * patch.crossMod;
    float lastOsc2Out = v.lastOsc2Out;

    for (int32_t i = 0; i < count; ++i)
    {
        // Cross modulation uses the previous sample of oscillator 2, because the current one is
        // computed after oscillator 1. With crossMod = 1 and an output of 1, the increment grows
        // by half.
        const float inc1x = inc1 * (1.0f + crossModHalf * lastOsc2Out);

        bool wrapped = false;
        float wrapFraction = 0.0f;
        float o1;
        float o2;
        if constexpr (analogPair)
        {
            o1 = analogOscStepWith (v.osc1, inc1x, shape1, shape1Params, wrapped, wrapFraction, -1.0f);
            bool wrapped2 = false;
            float wrapFraction2 = 0.0f;
            // Oscillator 1 has to run first: its wrap in this sample decides whether oscillator 2
            // is reset, and the fraction tells when within the sample. The value -1 stands for no
            // reset.
            o2 = analogOscStepLimited (v.osc2, inc2Limited, shape2, shape2Params, wrapped2, wrapFraction2,
                                       sync && wrapped ? wrapFraction : -1.0f);
        }
        else
        {
            switch (mode1)
            {
                case qor::OscMode::supersaw:
                    // Takes the plain increment, so cross modulation does not reach the supersaw.
                    o1 = supersawStep (v.supersaw, inc1, patch.supersawDetune, patch.supersawMix);
                    break;
                case qor::OscMode::fm:
                {
                    const float before = v.fm1.carrierPhase;
                    o1 = fmOscStep (v.fm1, inc1x, patch.fm1Ratio, plan.fmIndex1, patch.fm1Feedback);
                    detectWrap (before, v.fm1.carrierPhase, inc1x, wrapped, wrapFraction);
                    break;
                }
                case qor::OscMode::wavetable:
                {
                    const float before = v.wt1Phase;
                    o1 = wavetableOscStep (v.wt1Phase, inc1x, patch.wt1Table, plan.wtPosition1);
                    detectWrap (before, v.wt1Phase, inc1x, wrapped, wrapFraction);
                    break;
                }
                default:
                    o1 = analogOscStepWith (v.osc1, inc1x, shape1, shape1Params, wrapped, wrapFraction, -1.0f);
                    break;
            }

            switch (mode2)
            {
                case qor::OscMode::fm:
                    // The FM and wavetable modes of oscillator 2 run freely; only its analog mode
                    // takes the sync.
                    o2 = fmOscStep (v.fm2, inc2, patch.fm2Ratio, plan.fmIndex2, patch.fm2Feedback);
                    break;
                case qor::OscMode::wavetable:
                    o2 = wavetableOscStep (v.wt2Phase, inc2, patch.wt2Table, plan.wtPosition2);
                    break;
                default:
                {
                    bool wrapped2 = false;
                    float wrapFraction2 = 0.0f;
                    o2 = analogOscStepLimited (v.osc2, inc2Limited, shape2, shape2Params, wrapped2, wrapFraction2,
                                               sync && wrapped ? wrapFraction : -1.0f);
                    break;
                }
            }
        }
        lastOsc2Out = o2;

        float subOut = 0.0f;
        if (subOn)
        {
            bool subWrapped = false;
            float subWrapFraction = 0.0f;
            subOut = analogOscStepLimited (v.sub, subIncLimited, 2.0f, subParams, subWrapped, subWrapFraction, -1.0f);
        }

        // Random numbers are drawn only when noise is audible. Noise and drift share the voice's
        // generator, so turning noise on also changes the drift sequence.
        const float noise = noiseLevel > 0.0f ? randomBipolar (v.rngState) : 0.0f;

        out.osc1[i * stride] = o1;
        out.osc2[i * stride] = o2;
        out.sub[i * stride] = subOut;
        out.noise[i * stride] = noise;
    }
    // Carried over so that cross modulation continues across windows and chunks without a jump.
    v.lastOsc2Out = lastOsc2Out;
}

// Whether an oscillator mode plays the analog oscillator (any unknown value does).
bool isAnalog (int32_t mode, bool first)
{
    // The flag first marks oscillator 1, the only one for which supersaw is a separate mode.
    return (! first || mode != qor::OscMode::supersaw) && mode != qor::OscMode::fm && mode != qor::OscMode::wavetable;
}

void renderSources (Voice& v, const qor::Patch& patch, const VoicePlan& plan, int32_t count,
                    const SourceOutputs& out, int32_t stride)
{
    // Chosen once per call, so the common analog pair runs a sample loop without mode switches.
    if (isAnalog (plan.mode1, true) && isAnalog (plan.mode2, false))
        renderSourcesFor<true> (v, patch, plan, count, out, stride);
    else
        renderSourcesFor<false> (v, patch, plan, count, out, stride);
}

// Oscillators and mixer of up to four voices whose oscillators are both analog, free
// running and without cross modulation (a zero cross modulation leaves the increment
// exactly as it is, the previous output of oscillator 2 being always finite): the
// phases and naive values run side by side, the rings voice by voice.
void renderAnalogPairBlock (Voice* const* voices, const VoicePlan* const* plans, int32_t active,
                            const qor::Patch& patch, int32_t count, const SourceOutputs& out, int32_t stride)
{
    const bool subOn = patch.subLevel > 0.0f;
    AnalogLanes osc1, osc2, sub;
    for (int l = 0; l < 4; ++l)
    {
        // Gives the lanes beyond the active voices valid increments and shapes, as the lane run
        // works on all four even when fewer voices are present.
        osc1.inc[l] = osc2.inc[l] = sub.inc[l] = analogIncrement (0.0f);
        osc1.params[l] = osc2.params[l] = sub.params[l] = analogShapeParams (0.0f, 0.0f);
    }
    for (int32_t l = 0; l < active; ++l)
    {
        const Voice& v = *voices[l];
        const VoicePlan& plan = *plans[l];
        osc1.phase[l] = v.osc1.phase;
        osc1.inc[l] = analogIncrement (plan.inc1);
        osc1.shape[l] = plan.shape1;
        osc1.params[l] = plan.shape1Params;
        osc2.phase[l] = v.osc2.phase;
        osc2.inc[l] = analogIncrement (plan.inc2);
        osc2.shape[l] = plan.shape2;
        osc2.params[l] = plan.shape2Params;
        sub.phase[l] = v.sub.phase;
        sub.inc[l] = analogIncrement (plan.subInc);
        sub.shape[l] = 2.0f;
        sub.params[l] = plan.subParams;
    }

    // Interleaved: sample i of lane l lies at 4 * i + l, which is why the ring passes below start
    // at + l and step by 4.
    float naive1[4 * windowSamples], naive2[4 * windowSamples], naiveSub[4 * windowSamples];
    AnalogLaneEvents events1, events2, eventsSub;
    // The lanes yield naive waveforms and lists of events; the ring passes below combine both,
    // voice by voice, into the final output.
    analogLanesRun (osc1, count, naive1, events1);
    analogLanesRun (osc2, count, naive2, events2);
    if (subOn)
        analogLanesRun (sub, count, naiveSub, eventsSub);

    for (int32_t l = 0; l < active; ++l)
    {
        Voice& v = *voices[l];
        const float noiseLevel = plans[l]->noiseLevel;
        v.osc1.phase = osc1.phase[l];
        v.osc2.phase = osc2.phase[l];
        if (subOn)
            v.sub.phase = sub.phase[l];

        blepRingWindow (v.osc1.ring, events1.list[l], events1.count[l], naive1 + l, 4, out.osc1 + l, stride, count);
        blepRingWindow (v.osc2.ring, events2.list[l], events2.count[l], naive2 + l, 4, out.osc2 + l, stride, count);
        if (subOn)
            blepRingWindow (v.sub.ring, eventsSub.list[l], eventsSub.count[l], naiveSub + l, 4, out.sub + l, stride,
                            count);
        for (int32_t i = 0; i < count; ++i)
        {
            // The buffer is reused and starts out uninitialised, so silence has to be written; the
            // mixer reads the sub column in any case.
            if (! subOn)
                out.sub[i * stride + l] = 0.0f;
            out.noise[i * stride + l] = noiseLevel > 0.0f ? randomBipolar (v.rngState) : 0.0f;
        }
        // Stored although this path does not use it: the voice may take the cross-modulated path
        // in a later chunk. It needs count to be at least 1, which the window loop ensures.
        v.lastOsc2Out = out.osc2[(count - 1) * stride + l];
    }
}

// count steps of one envelope, the levels into out[i * stride]. SUSTAIN is left only by a
// note event, so once there the rest of the window is the sustain level.
void renderEnvelope (Envelope& env, int32_t count, float* out, int32_t stride)
{
    for (int32_t i = 0; i < count; ++i)
    {
        if (env.stage == EnvStage::sustain)
        {
            // Takes over the current sustain setting, so a changed patch value applies from the
            // next window on.
            env.level = env.sustain;
            // Goes on with the outer index, so samples already written in this window stay.
            for (; i < count; ++i)
                out[i * stride] = env.sustain;
            return;
        }
        out[i * stride] = stepEnvelope (env);
    }
}

// Up to 16 voices side by side: lane j is voice j. Arrays are [sample][lane].
constexpr int32_t maxLanes = 16;

// One window of signals for the whole group. The same buffers serve window after window, so each
// stage has to fill the samples and lanes that a later stage reads.
struct LaneBuffers
{
    float osc1[windowSamples][maxLanes];
    float osc2[windowSamples][maxLanes];
    float sub[windowSamples][maxLanes];
    float noise[windowSamples][maxLanes];
    float env[windowSamples][maxLanes];
    float coefficient[windowSamples][maxLanes];     // cascade g, or the SVF's a1
    float a2[windowSamples][maxLanes];
    float a3[windowSamples][maxLanes];
    float amp[windowSamples][maxLanes];
    float out[windowSamples][maxLanes];
};

// Filter and amplifier values that hold for a whole chunk. Cutoff and volume are stored as start
// and step, from which the sample loop works out its ramps.
struct LaneConstants
{
    float k[maxLanes];
    float kc[maxLanes];             // 1 + 0.25 k compensation
    float inputGain[maxLanes];
    float driveGain[maxLanes];
    float postGain[maxLanes];
    float svfDamping[maxLanes];
    float velocityGain[maxLanes];
    float volumeStart[maxLanes];
    float volumeStep[maxLanes];
    float cutoffStart[maxLanes];
    float cutoffStep[maxLanes];
    float envDepth[maxLanes];
    float level2[maxLanes];
    float noiseLevel[maxLanes];
};

// The filter memory that passes from sample to sample. It is loaded from the voices once per
// chunk, runs through the windows and is written back at the end.
struct LaneState
{
    float stage[4][maxLanes];
    float stageSat[4][maxLanes];
    float ic1eq[maxLanes];
    float ic2eq[maxLanes];
    float hpIn[maxLanes];
    float hpOut[maxLanes];
    float lastOut[maxLanes];
};

// The state-variable filter's coefficients of every lane for samples first..first+count-1
// of a chunk, from the filter envelope levels (the cascade works its own out as it runs).
void renderCoefficients (LaneBuffers& b, const LaneConstants& lc, int32_t blocks, int32_t first, int32_t count,
                         const FilterChunk& shared)
{
    constexpr float pi = 3.1415927f;
    const Lanes maxCutoffHz = lanesSplat (shared.maxCutoffHz);

    for (int32_t i = 0; i < count; ++i)
    {
        // Counted from the start of the chunk, because the cutoff ramp spans the chunk and must
        // not restart with each window.
        const Lanes sampleIndex = lanesSplat ((float) (first + i));
        for (int32_t block = 0; block < blocks; ++block)
        {
            const int32_t o = 4 * block;
            const Lanes hz = cutoffHzLanes (lanesLoad (lc.cutoffStart + o), lanesLoad (lc.cutoffStep + o),
                                            lanesLoad (lc.envDepth + o), sampleIndex, lanesLoad (&b.env[i][o]),
                                            maxCutoffHz);
            float values[4];
            lanesStore (values, hz);
            for (int32_t l = 0; l < 4; ++l)
            {
                // The floor of 15 Hz keeps G above zero, and since a NaN fails the comparison, it
                // becomes 15 Hz as well.
                const float G = std::tan ((values[l] > 15.0f ? values[l] : 15.0f) * pi / shared.voiceRate);
                // The usual coefficients of a trapezoidal state-variable filter, which solve its
                // feedback loop without a sample of delay: with G = 1 and damping 1, a1, a2 and a3
                // are all 1/3.
                const float a1 = 1.0f / (1.0f + G * (G + lc.svfDamping[o + l]));
                const float a2 = G * a1;
                b.coefficient[i][o + l] = a1;
                b.a2[i][o + l] = a2;
                b.a3[i][o + l] = G * a2;
            }
        }
    }
}

} // namespace

namespace
{

// A template argument of the sample loop, so that each version contains the code of one filter
// only.
enum class FilterModel { ladder, linear, stateVariable };

// The filter section's switches: they belong to the sound, so every voice has the same.
struct SectionSettings
{
    float osc1Level;
    float subLevel;
    float ringMod;
    float maxCutoffHz;
    float voiceRate;
    float feedback;
    bool highPassOn;
    float highPassCoefficient;
    int32_t poles;
    int32_t type;
};

// The per-sample filter chain of every lane for samples first..first+count-1 of a chunk:
// feedback into the mixer, high-pass, filter, amplifier. Each lane's chain depends on
// its own previous sample only; the B blocks of four lanes are worked on together so
// that their chains overlap.
template <FilterModel model, int B>
void runFilterLanes (LaneBuffers& b, LaneState& st, const LaneConstants& lc, const SectionSettings& section,
                     int32_t first, int32_t count)
{
    using L = LaneBlocks<B>;
    const float feedback = section.feedback;
    const bool highPassOn = section.highPassOn;
    const float highPassCoefficient = section.highPassCoefficient;
    const int32_t poles = section.poles;
    const int32_t svfType = section.type;
    // The number of poles, limited to 1..4, picks the stage that is heard: 2 poles read stage[1],
    // and 0 counts as 1.
    const int32_t outputStage = (poles < 1 ? 1 : (poles > 4 ? 4 : poles)) - 1;

    L probe {};
    const L osc1Level = lanesSplatLike (probe, section.osc1Level);
    const L subLevel = lanesSplatLike (probe, section.subLevel);
    const L ringMod = lanesSplatLike (probe, section.ringMod);
    const L dryGain2 = lanesSplatLike (probe, 1.0f - section.ringMod);
    const L noiseScale = lanesSplatLike (probe, 0.6f);
    const L maxCutoffHz = lanesSplatLike (probe, section.maxCutoffHz);
    const L voiceRate = lanesSplatLike (probe, section.voiceRate);
    const L level2 = lanesLoadBlocks<B> (lc.level2);
    const L noiseLevel = lanesLoadBlocks<B> (lc.noiseLevel);
    const L cutoffStart = lanesLoadBlocks<B> (lc.cutoffStart);
    const L cutoffStep = lanesLoadBlocks<B> (lc.cutoffStep);
    const L envDepth = lanesLoadBlocks<B> (lc.envDepth);
    const L feedbackGain = lanesSplatLike (probe, feedback);
    const L hpCoefficient = lanesSplatLike (probe, highPassCoefficient);
    const L half = lanesSplatLike (probe, 0.5f);
    const L oneAndHalf = lanesSplatLike (probe, 1.5f);
    const L two = lanesSplatLike (probe, 2.0f);
    const L driveGain = lanesLoadBlocks<B> (lc.driveGain);
    const L postGain = lanesLoadBlocks<B> (lc.postGain);
    const L k = lanesLoadBlocks<B> (lc.k);
    const L kc = lanesLoadBlocks<B> (lc.kc);
    const L inputGain = lanesLoadBlocks<B> (lc.inputGain);
    const L damping = lanesLoadBlocks<B> (lc.svfDamping);
    const L velocityGain = lanesLoadBlocks<B> (lc.velocityGain);
    const L volumeStart = lanesLoadBlocks<B> (lc.volumeStart);
    const L volumeStep = lanesLoadBlocks<B> (lc.volumeStep);

    // Worked on as locals during the window and stored after it; the next window continues from
    // there.
    L last = lanesLoadBlocks<B> (st.lastOut);
    L hpIn = lanesLoadBlocks<B> (st.hpIn);
    L hpOut = lanesLoadBlocks<B> (st.hpOut);
    L ic1 = lanesLoadBlocks<B> (st.ic1eq);
    L ic2 = lanesLoadBlocks<B> (st.ic2eq);
    LadderLanes<L> ladder;
    for (int32_t s = 0; s < 4; ++s)
    {
        ladder.stage[s] = lanesLoadBlocks<B> (st.stage[s]);
        ladder.stageSat[s] = lanesLoadBlocks<B> (st.stageSat[s]);
    }

    for (int32_t i = 0; i < count; ++i)
    {
        const L sampleIndex = lanesSplatLike (probe, (float) (first + i));
        // The mixer; ring modulation crossfades oscillator 2 into the product o1 x o2.
        const L o1 = lanesLoadBlocks<B> (b.osc1[i]);
        const L o2 = lanesLoadBlocks<B> (b.osc2[i]);
        const L mixed = o2 * level2 * dryGain2 + o1 * osc1Level + o1 * o2 * ringMod * level2
                        + lanesLoadBlocks<B> (b.sub[i]) * subLevel
                        + lanesLoadBlocks<B> (b.noise[i]) * noiseLevel * noiseScale;
        // The feedback is the filter output of the previous sample, before the amplifier, so its
        // strength does not follow the note's volume envelope.
        L x = half * (mixed + feedbackGain * last * oneAndHalf);
        if (highPassOn)
            x = highPassLanes (hpIn, hpOut, x, hpCoefficient);

        L y;
        if constexpr (model == FilterModel::stateVariable)
        {
            // Drive pushes the signal into saturation, and the division takes the added level out
            // again, so more drive mainly adds distortion.
            const L in = saturateLanes (x * driveGain) / driveGain * oneAndHalf;
            const L a1 = lanesLoadBlocks<B> (b.coefficient[i]);
            const L a2 = lanesLoadBlocks<B> (b.a2[i]);
            const L a3 = lanesLoadBlocks<B> (b.a3[i]);
            const L e = in - ic2;
            const L band = a1 * ic1 + a2 * e;
            const L low = ic2 + a2 * ic1 + a3 * e;
            // Both integrator updates come after band and low, which still need the old states;
            // updating one earlier would change the filter.
            ic1 = two * band - ic1;
            ic2 = two * low - ic2;

            if (svfType == qor::FilterType::svfLowPass)
                y = low;
            else if (svfType == qor::FilterType::svfHighPass)
                y = in - damping * band - low;
            else
                y = band;
        }
        else
        {
            // The cascade works out its cutoff sample by sample from the same envelope buffer that
            // renderCoefficients uses for the other model.
            const L hz = cutoffHzLanes (cutoffStart, cutoffStep, envDepth, sampleIndex, lanesLoadBlocks<B> (b.env[i]),
                                        maxCutoffHz);
            const L g = cascadeCoefficientLanes (hz, voiceRate);
            if constexpr (model == FilterModel::ladder)
                ladderModelLanes (ladder, x * driveGain, g, k, kc);
            else
                linearModelLanes (ladder, x * driveGain, g, k, kc, inputGain);
            y = ladder.stage[outputStage] * postGain;
        }

        // Taken before envelope, velocity and volume are applied, as the feedback path expects.
        last = y;
        const L volume = volumeStart + sampleIndex * volumeStep;
        lanesStore (b.out[i], y * lanesLoadBlocks<B> (b.amp[i]) * velocityGain * volume);
    }

    lanesStore (st.lastOut, last);
    lanesStore (st.hpIn, hpIn);
    lanesStore (st.hpOut, hpOut);
    lanesStore (st.ic1eq, ic1);
    lanesStore (st.ic2eq, ic2);
    for (int32_t s = 0; s < 4; ++s)
    {
        lanesStore (st.stage[s], ladder.stage[s]);
        lanesStore (st.stageSat[s], ladder.stageSat[s]);
    }
}

template <FilterModel model>
void runFilterModel (int32_t blocks, LaneBuffers& b, LaneState& st, const LaneConstants& lc,
                     const SectionSettings& section, int32_t first, int32_t count)
{
    // Turns the block count into a template argument. The caller passes 1 to 4, so the default
    // branch stands for 4.
    switch (blocks)
    {
        case 1: runFilterLanes<model, 1> (b, st, lc, section, first, count); break;
        case 2: runFilterLanes<model, 2> (b, st, lc, section, first, count); break;
        case 3: runFilterLanes<model, 3> (b, st, lc, section, first, count); break;
        default: runFilterLanes<model, 4> (b, st, lc, section, first, count); break;
    }
}

// Renders one chunk for at most 16 voices of the same patch. The fixed-size arrays below rely on
// that limit, which renderVoiceGroup keeps.
void renderLaneGroup (const VoiceJob* jobs, int32_t count, const qor::Patch& patch, const LiveControls& controls,
                      float voiceRate, int32_t n, float vibrato, float* outL, float* outR)
{
    const ChunkShared chunkShared = prepareChunk (patch, voiceRate, n);
    VoicePlan plans[maxLanes];
    // Runs even when n is 0, so an empty chunk still takes over envelope settings and modulation
    // before the return below.
    for (int32_t j = 0; j < count; ++j)
        plans[j] = beginVoiceChunk (*jobs[j].voice, chunkShared, patch, controls, voiceRate, n, jobs[j].detune,
                                    vibrato, jobs[j].pan);
    if (n <= 0 || count <= 0)
        return;

    // Rounded up to whole blocks of four: 5 voices need 2 blocks, which is 8 lanes with 3 unused.
    const int32_t blocks = (count + 3) / 4;
    const int32_t lanes = 4 * blocks;

    // Unused lanes run on zeros and unit gains, so they stay finite.
    LaneConstants lc {};
    LaneState st {};
    // A drive gain of 0 would make the state-variable path divide zero by zero in unused lanes.
    for (int32_t j = 0; j < maxLanes; ++j)
        lc.kc[j] = lc.inputGain[j] = lc.driveGain[j] = 1.0f;

    const int32_t type = patch.filterType;
    for (int32_t j = 0; j < count; ++j)
    {
        const FilterChunk& c = plans[j].filter;
        float k, compensation, inputGain;
        if (type == qor::FilterType::ladder)
        {
            // Each type has its own resonance range and level compensation. At full resonance the
            // ladder has k = 4.2 and kc = 1 + 0.25 x 4.2 x 0.55 = 1.5775.
            k = 4.2f * c.resonance;
            compensation = 0.55f;
            inputGain = 1.0f;
        }
        else if (type == qor::FilterType::jupiter)
        {
            k = 4.0f * c.resonance;
            compensation = 0.85f;
            // Drive scales the input between 35 % and 100 % of the factor: 0.28 at drive 0 and 0.8
            // at drive 1.
            inputGain = 0.8f * (0.35f + 0.65f * c.drive);
        }
        else
        {
            // The state-variable types also end up here, but their path does not read k, kc or
            // inputGain.
            k = 3.9f * c.resonance;
            compensation = 1.0f;
            inputGain = 0.7f * (0.35f + 0.65f * c.drive);
        }
        lc.k[j] = k;
        lc.kc[j] = 1.0f + 0.25f * k * compensation;
        lc.inputGain[j] = inputGain;
        lc.driveGain[j] = c.driveGain;
        lc.postGain[j] = c.postGain;
        lc.svfDamping[j] = c.svfDamping;
        lc.velocityGain[j] = plans[j].velocityGain;
        lc.volumeStart[j] = plans[j].volumeStart;
        lc.volumeStep[j] = plans[j].volumeStep;
        lc.cutoffStart[j] = c.cutoffStart;
        lc.cutoffStep[j] = c.cutoffStep;
        lc.envDepth[j] = c.envDepth;
        lc.level2[j] = plans[j].level2;
        lc.noiseLevel[j] = plans[j].noiseLevel;

        const Voice& v = *jobs[j].voice;
        for (int32_t s = 0; s < 4; ++s)
        {
            st.stage[s][j] = v.ladder.stage[s];
            st.stageSat[s][j] = v.ladder.stageSat[s];
        }
        st.ic1eq[j] = v.svf.ic1eq;
        st.ic2eq[j] = v.svf.ic2eq;
        st.hpIn[j] = v.hpIn;
        st.hpOut[j] = v.hpOut;
        st.lastOut[j] = v.lastFilterOut;
    }

    // The first plan can speak for the group, as these fields depend on the patch and the rate
    // alone; the return above ensures that it exists.
    const FilterChunk& shared = plans[0].filter;
    const SectionSettings section { patch.osc1Level, patch.subLevel,        patch.ringMod,
                                    shared.maxCutoffHz, shared.voiceRate,   patch.feedback,
                                    shared.highPassOn,  shared.highPassCoefficient, shared.poles, type };
    const FilterModel model = ! shared.cascade ? FilterModel::stateVariable
                              : type == qor::FilterType::ladder ? FilterModel::ladder : FilterModel::linear;

    // The mode switches belong to the sound too.
    const bool analogLanes = isAnalog (plans[0].mode1, true) && isAnalog (plans[0].mode2, false) && ! patch.osc2Sync
                             && patch.crossMod == 0.0f;

    LaneBuffers b;
    for (int32_t first = 0; first < n; first += windowSamples)
    {
        // The last window is shorter when n is not a multiple of 32: 70 samples run as 32, 32 and
        // 6.
        const int32_t m = std::min (windowSamples, n - first);
        if (analogLanes)
        {
            for (int32_t block = 0; block < blocks; ++block)
            {
                Voice* voices[4];
                const VoicePlan* blockPlans[4];
                // The last block may hold fewer than four voices; the pointers beyond active stay
                // unset and must not be read.
                const int32_t active = std::min (4, count - 4 * block);
                for (int32_t l = 0; l < active; ++l)
                {
                    voices[l] = jobs[4 * block + l].voice;
                    blockPlans[l] = &plans[4 * block + l];
                }
                const int32_t o = 4 * block;
                // Points at the first sample of the block's first lane. With a stride of maxLanes,
                // one step leads to the next sample of the same lane.
                const SourceOutputs out { &b.osc1[0][o], &b.osc2[0][o], &b.sub[0][o], &b.noise[0][o] };
                renderAnalogPairBlock (voices, blockPlans, active, patch, m, out, maxLanes);
            }
        }
        for (int32_t j = 0; j < count; ++j)
        {
            Voice& v = *jobs[j].voice;
            if (! analogLanes)
                renderSources (v, patch, plans[j], m, { &b.osc1[0][j], &b.osc2[0][j], &b.sub[0][j], &b.noise[0][j] },
                               maxLanes);
            // Both envelopes are rendered before the filter, which reads the filter envelope for
            // its cutoff and the other for the amplifier.
            renderEnvelope (v.filterEnv, m, &b.env[0][j], maxLanes);
            renderEnvelope (v.ampEnv, m, &b.amp[0][j], maxLanes);
        }
        // The buffers start out uninitialised, so unused lanes of the last block get zeros and
        // cannot feed garbage into the filter.
        for (int32_t j = count; j < lanes; ++j)
            for (int32_t i = 0; i < m; ++i)
                b.osc1[i][j] = b.osc2[i][j] = b.sub[i][j] = b.noise[i][j] = b.env[i][j] = b.amp[i][j] = 0.0f;
        if (model == FilterModel::stateVariable)
            renderCoefficients (b, lc, blocks, first, m, shared);

        switch (model)
        {
            case FilterModel::ladder: runFilterModel<FilterModel::ladder> (blocks, b, st, lc, section, first, m); break;
            case FilterModel::linear: runFilterModel<FilterModel::linear> (blocks, b, st, lc, section, first, m); break;
            case FilterModel::stateVariable:
                runFilterModel<FilterModel::stateVariable> (blocks, b, st, lc, section, first, m);
                break;
        }

        // Voice by voice in order, as if each had been rendered on its own.
        for (int32_t i = 0; i < m && outL == outR; ++i)
            for (int32_t j = 0; j < count; ++j)
            {
                // With one buffer for both channels, each addition must go straight to memory; two
                // running sums would overwrite each other and lose a side.
                outL[first + i] += b.out[i][j] * plans[j].leftGain;
                outR[first + i] += b.out[i][j] * plans[j].rightGain;
            }
        for (int32_t i = 0; i < m && outL != outR; ++i)
        {
            // Separate buffers allow running sums in locals. They start from the present content,
            // because the voices are added to what is already there.
            float left = outL[first + i];
            float right = outR[first + i];
            for (int32_t j = 0; j < count; ++j)
            {
                const float s = b.out[i][j];
                left += s * plans[j].leftGain;
                right += s * plans[j].rightGain;
            }
            outL[first + i] = left;
            outR[first + i] = right;
        }
    }

    for (int32_t j = 0; j < count; ++j)
    {
        Voice& v = *jobs[j].voice;
        // Only filter state needs copying back; phases, random state and envelopes were already
        // updated in the voice.
        for (int32_t s = 0; s < 4; ++s)
        {
            v.ladder.stage[s] = st.stage[s][j];
            v.ladder.stageSat[s] = st.stageSat[s][j];
        }
        v.svf.ic1eq = st.ic1eq[j];
        v.svf.ic2eq = st.ic2eq[j];
        v.hpIn = st.hpIn[j];
        v.hpOut = st.hpOut[j];
        v.lastFilterOut = st.lastOut[j];
    }
}

} // namespace

// Renders any number of voices in groups of up to 16: 20 voices run as 16 and then 4. The output
// is added, so the caller has to clear the buffers first. Each job needs a voice of its own, since
// two lanes with the same voice would overwrite each other's filter state.
void renderVoiceGroup (const VoiceJob* jobs, int32_t count, const qor::Patch& patch, const LiveControls& controls,
                   float voiceRate, int32_t n, float vibrato, float* outL, float* outR)
{
    // A negative length is treated as an empty chunk, so no sample is written.
    n = std::max (n, 0);
    for (int32_t first = 0; first < count; first += maxLanes)
        renderLaneGroup (jobs + first, std::min (maxLanes, count - first), patch, controls, voiceRate, n, vibrato,
                         outL, outR);
}

// Renders n samples of a single voice through the same lane code as a group, with three lanes
// unused, so there is no second version of the filter to keep in step.
void renderVoiceSample (Voice& v, const qor::Patch& patch, const LiveControls& controls, float voiceRate,
                        int32_t n, float detune, float vibrato, float pan, float* outL, float* outR)
{
    const VoiceJob job { &v, detune, pan };
    renderVoiceGroup (&job, 1, patch, controls, voiceRate, n, vibrato, outL, outR);
}

} // namespace nvx
