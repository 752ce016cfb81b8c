// The per-chunk part of a voice and its per-sample sources.
#include "VoiceChunk.h"

#include "AnalogLanes.h"
#include "FmLanes.h"
#include "SupersawLanes.h"
#include "WavetableLanes.h"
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

inline float clampf (float x, float lo, float hi) { return std::min (std::max (x, lo), hi); }

// exp2 (+-0) is exactly 1, so an unmodulated rate skips the call and gives the same product.
inline float lfoOutput (LfoState& lfo, int32_t sync, float beatsPerCycle, float rateHz, float rateOctaves,
                        int32_t shape, const LiveControls& controls, float dt)
{
    // A synced LFO is placed by the song position, so rateHz and its modulation have no effect
    // here.
    if (sync > 0)
        return lfoSyncedStep (lfo, controls.songPositionBeats, beatsPerCycle, shape);
    // Modulation is in octaves: 2 Hz with rateOctaves at 1 runs at 4 Hz.
    return lfoStep (lfo, rateHz * (rateOctaves == 0.0f ? 1.0f : std::exp2 (rateOctaves)), shape, dt);
}

// Adds the mod wheel's effect on top of the matrix sums in d, so it has to run after the slots are
// summed and before d is stored or read.
void applyWheelTarget (float* d, const qor::Patch& patch, const LiveControls& controls, float vibrato, float lfo2)
{
    using D = qor::ModDestination;
    const float w = controls.modWheel * patch.wheelAmount;
    // Written as a negation so that a NaN wheel value leaves too.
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
        // vibrato - 1 lies in -2..0, so tremolo only lowers the volume: at w = 1 the gain swings
        // between 1 and 0.1.
        case qor::WheelTarget::tremolo: d[D::volume] += 0.45f * w * (vibrato - 1.0f); break;
        default: break;
    }
}

// FM and wavetable oscillators report no wrap themselves: a phase that dropped has wrapped.
inline void detectWrap (float before, float after, float increment, bool& wrapped, float& wrapFraction)
{
    // The fraction is the part of the sample that has passed since the wrap. A phase going from
    // 0.98 to 0.03 at an increment of 0.05 gives 0.03 / 0.05 = 0.6. The floor on the increment
    // avoids a division by zero, and the result never goes below 0, since a negative fraction
    // means no sync to the analog oscillator.
    if (after < before)
    {
        wrapped = true;
        wrapFraction = clampf (after / std::max (1.0e-6f, increment), 0.0f, 0.999f);
    }
}

} // namespace

// Works out once per chunk what depends only on the patch, the rate and the chunk length;
// beginVoiceChunk then reads it for each voice. Nothing that differs between voices may go in
// here, and both must be given the same n.
ChunkShared prepareChunk (const qor::Patch& patch, float voiceRate, int32_t n)
{
    using D = qor::ModDestination;
    using S = qor::ModSource;

    ChunkShared shared;
    const float dt = (float) n / voiceRate;
    shared.dt = dt;
    // The share of the remaining way covered in one chunk, with a time constant of 0.6 s. Deriving
    // it from dt keeps the drift equally fast at any chunk length or rate: 32 samples at 88200 Hz
    // give dt = 0.00036 s and a step of about 0.0006.
    shared.driftStep = 1.0f - std::exp (-dt / 0.6f);
    // With a time constant of 0.35 times the glide setting, a glide of 1 s has covered about 94 %
    // of the way after that second. Zero glide must not reach the division; beginVoiceChunk then
    // jumps to the target without reading this step.
    shared.glideStep = patch.glide > 0.0f ? 1.0f - std::exp (-dt / (0.35f * patch.glide)) : 0.0f;
    // pitchEnvTime is a divisor in beginVoiceChunk, hence the floor of 2 ms.
    shared.pitchEnvTime = std::max (patch.pitchEnvTime, 0.002f);
    // Sync settings above 14 are held to 14 before the lookup. The 0 for an unsynced LFO is never
    // used, as lfoOutput reads the beats only when sync is above 0.
    shared.lfo1BeatsPerCycle = patch.lfo1Sync > 0 ? qor::syncDivisionBeats (std::min (patch.lfo1Sync, 14)) : 0.0f;
    shared.lfo2BeatsPerCycle = patch.lfo2Sync > 0 ? qor::syncDivisionBeats (std::min (patch.lfo2Sync, 14)) : 0.0f;
    shared.subParams = analogShapeParams (2.0f, 0.0f);

    // Usable slots are packed to the front in patch order, so the loop run for each voice needs no
    // tests of its own.
    shared.slotCount = 0;
    for (const qor::ModSlot& slot : patch.modSlots)
    {
        // A stored sound may hold indices the parameters never produce: such slots do nothing.
        if (slot.source <= S::off || slot.source >= S::count || slot.destination <= D::off
            || slot.destination >= D::count || slot.amount == 0.0f)
            continue;
        // Both indices have passed the range check by now, which keeps this table lookup and the
        // later ones into source and d within their arrays.
        shared.slots[shared.slotCount++] = { slot.source, slot.destination, slot.amount,
                                             destinationScale[slot.destination] };
    }

    // Only the coefficients, sustain and loop flag of these two envelopes are used;
    // takeEnvelopeParameters copies them into each voice. The amp envelope is never set to loop.
    setEnvelopeParameters (shared.filterEnv, patch.filterAttack, patch.filterDecay, patch.filterSustain,
                           patch.filterRelease, voiceRate, patch.filterEnvLoop);
    setEnvelopeParameters (shared.ampEnv, patch.ampAttack, patch.ampDecay, patch.ampSustain, patch.ampRelease,
                           voiceRate, false);
    shared.filter = prepareFilterChunk (patch, voiceRate, n);
    return shared;
}

namespace
{

// The envelope settings of a chunk; stage and level stay.
void takeEnvelopeParameters (Envelope& env, const Envelope& settings)
{
    // Copied field by field because assigning the whole struct would also overwrite the voice's
    // stage and level, and with them its place in the note.
    env.attackCoef = settings.attackCoef;
    env.decayCoef = settings.decayCoef;
    env.releaseCoef = settings.releaseCoef;
    env.sustain = settings.sustain;
    env.loop = settings.loop;
}

} // namespace

// The per-chunk part: LFOs, matrix, wheel, pitch, envelope coefficients, filter control, volume and pan.
VoicePlan beginVoiceChunk (Voice& v, const ChunkShared& shared, const qor::Patch& patch, const LiveControls& controls,
                           float voiceRate, int32_t n, float detune, float vibrato, float pan)
{
    using D = qor::ModDestination;
    using S = qor::ModSource;

    VoicePlan plan;
    const float dt = shared.dt;

    // LFOs run at the rates the previous chunk's modulation left.
    const float lfo1 = lfoOutput (v.lfo1, patch.lfo1Sync, shared.lfo1BeatsPerCycle, patch.lfo1Rate,
                                  v.modTotals[D::lfo1Rate], patch.lfo1Wave, controls, dt);
    // The matrix can modulate these rates but needs the LFO values first. Using the totals of the
    // chunk before breaks that circle, at the cost of one chunk's delay.
    const float lfo2 = lfoOutput (v.lfo2, patch.lfo2Sync, shared.lfo2BeatsPerCycle, patch.lfo2Rate,
                                  v.modTotals[D::lfo2Rate], patch.lfo2Wave, controls, dt);

    // Indexed by slot.source, so the order must match the numbering of qor::ModSource. Envelope
    // levels are those at the start of the chunk. The note counts from 60 in units of five
    // octaves: note 60 gives 0, note 120 gives 1, note 0 gives -1.
    const float source[S::count] = { 0.0f, lfo1, lfo2, v.filterEnv.level, v.ampEnv.level, v.velocity, controls.modWheel,
                                     controls.aftertouch, (float) (v.note - 60) / 60.0f, v.noteRandom,
                                     controls.pitchBend };

    float d[D::count] {};
    for (int32_t k = 0; k < shared.slotCount; ++k)
    {
        const ChunkShared::Slot& slot = shared.slots[k];
        // Slots with the same destination add up. An amount of 0.5 with the source at 1 and a
        // scale of 24 adds 12.
        d[slot.destination] += slot.amount * source[slot.source] * slot.scale;
    }
    applyWheelTarget (d, patch, controls, vibrato, lfo2);

    // Stored after the wheel has been added, so the totals include it; the next chunk's LFO rates
    // are read from here.
    std::copy (d, d + D::count, v.modTotals);
    v.lfo1Out = lfo1;
    v.lfo2Out = lfo2;

    // Pitch, in semitones.
    if (patch.glide > 0.0f)
        v.currentPitch += shared.glideStep * (v.targetPitch - v.currentPitch);
    else
        v.currentPitch = v.targetPitch;

    // At 32 samples and 88200 Hz a new target comes every 56 chunks, about 20 ms; v.drift follows
    // far more slowly, so the targets blur into a slow wander.
    v.driftTimer += dt;
    if (v.driftTimer > 0.02f)
    {
        v.driftTimer = 0.0f;
        // The draw is made even with analogDrift at 0. The noise uses the same rngState, so
        // skipping a draw here would change the noise that follows.
        v.driftTarget = randomBipolar (v.rngState) * patch.analogDrift * 1.7f;
    }
    v.drift += shared.driftStep * (v.driftTarget - v.drift);

    v.noteAge += dt;
    // Vibrato fades in over 0.6 s once the delay has passed: with a delay of 0.5 s, a note aged
    // 0.8 s has half its depth. A legato move does not reset noteAge, so the vibrato carries on
    // through it.
    const float vibratoAmount = clampf ((v.noteAge - patch.vibratoDelay) / 0.6f, 0.0f, 1.0f) * patch.vibratoDepth;
    // Decays from pitchEnvAmount to about 37 % of it after pitchEnvTime. The age already includes
    // this chunk, so even the first value lies slightly below the full amount.
    const float pitchEnv = patch.pitchEnvAmount == 0.0f
                             ? 0.0f
                             : patch.pitchEnvAmount * std::exp (-v.noteAge / shared.pitchEnvTime);

    // The common pitch in semitones, taken by both oscillators and, further down, by the filter.
    const float pitch = v.currentPitch + detune + v.drift + vibratoAmount * vibrato + pitchEnv + d[D::pitch]
                        + patch.bendRange * controls.pitchBend;

    const float envF = v.filterEnv.level;
    // MIDI note 69 is 440 Hz and 12 semitones double the frequency: a pitch of 60 at octave 0
    // gives about 261.6 Hz.
    const float f1 = 440.0f * std::exp2 ((12.0f * patch.osc1Octave + pitch + d[D::osc1Pitch] - 69.0f) / 12.0f);
    // Oscillator 2 adds its own tuning and is also bent by the filter envelope, through the level
    // at the start of the chunk.
    const float f2 = 440.0f * std::exp2 ((12.0f * patch.osc2Octave + pitch + patch.osc2Semitones + patch.osc2Fine
                                          + patch.osc2EnvPitch * envF + d[D::osc2Pitch] - 69.0f) / 12.0f);
    // Half of oscillator 1's frequency is one octave down; at -2 or below a quarter makes it two.
    const float subFactor = patch.subOctave > -2 ? 0.5f : 0.25f;

    // Stepped even when pwmDepth is 0, so the LFO's phase keeps moving and does not depend on when
    // the depth is turned up.
    const float pwmOut = lfoStep (v.pwmLfo, patch.pwmRate, qor::LfoShape::triangle, dt);
    const float pulseWidthOffset = 0.4f * patch.pwmDepth * pwmOut + d[D::pwm];

    plan.shape1 = clampf (patch.osc1Shape + d[D::osc1Wave], 0.0f, 3.0f);
    plan.shape2 = clampf (patch.osc2Shape + d[D::osc2Wave], 0.0f, 3.0f);
    plan.shape1Params = analogShapeParams (plan.shape1, pulseWidthOffset);
    plan.shape2Params = analogShapeParams (plan.shape2, pulseWidthOffset);
    plan.subParams = shared.subParams;
    plan.fmIndex1 = std::max (patch.fm1Index + d[D::fmIndex], 0.0f);
    plan.fmIndex2 = std::max (patch.fm2Index + d[D::fmIndex], 0.0f);
    plan.wtPosition1 = clampf (patch.wt1Position + d[D::wtPosition], 0.0f, 1.0f);
    plan.wtPosition2 = clampf (patch.wt2Position + d[D::wtPosition], 0.0f, 1.0f);
    plan.noiseLevel = clampf (patch.noiseLevel + d[D::noise], 0.0f, 1.0f);
    plan.level2 = clampf (patch.osc2Level + d[D::osc2Level], 0.0f, 1.0f);
    // The osc1Supersaw switch overrides osc1Mode. A voice has supersaw state for oscillator 1
    // only, so that mode on oscillator 2 plays as analog. Both modes come from the patch alone,
    // which lets the block renderers read them from the first plan.
    plan.mode1 = patch.osc1Supersaw ? (int32_t) qor::OscMode::supersaw : patch.osc1Mode;
    plan.mode2 = patch.osc2Mode == qor::OscMode::supersaw ? (int32_t) qor::OscMode::analog : patch.osc2Mode;

    takeEnvelopeParameters (v.filterEnv, shared.filterEnv);
    takeEnvelopeParameters (v.ampEnv, shared.ampEnv);

    // Has to come before firstChunk is cleared below, because the filter is given that flag too.
    plan.filter = beginFilterChunk (shared.filter, v.smoothedCutoff, v.lastCutoffMod, v.firstChunk, patch, pitch,
                                    lfo1, d[D::cutoff], d[D::resonance], d[D::drive], v.velocity, voiceRate, n);

    const float volumeGain = clampf (1.0f + d[D::volume], 0.0f, 2.0f);
    // A voice started from idle begins at its present gain; otherwise it would ramp from the gain
    // its last note ended on.
    if (v.firstChunk)
    {
        v.lastVolumeGain = volumeGain;
        v.firstChunk = false;
    }
    plan.volumeStart = v.lastVolumeGain;
    // Each ramp starts where the last one ended, so the gain has no jump between chunks: going
    // from 1 to 0.5 in 32 samples takes steps of -0.015625. The test keeps an empty chunk from
    // dividing by zero.
    plan.volumeStep = n > 0 ? (volumeGain - plan.volumeStart) / (float) n : 0.0f;
    v.lastVolumeGain = volumeGain;

    const float panX = clampf (pan + 0.5f * d[D::pan], 0.0f, 1.0f);
    // The squares of the two gains add up to 1, so the power stays equal across the pan range; the
    // centre gives about 0.707 on each side. A modulation of 1 moves a centred voice fully to the
    // right.
    plan.leftGain = std::sqrt (1.0f - panX);
    plan.rightGain = std::sqrt (panX);

    // Increments are cycles per voice sample: 440 Hz at 88200 Hz is about 0.005.
    plan.inc1 = f1 / voiceRate;
    plan.inc2 = f2 / voiceRate;
    plan.subInc = subFactor * plan.inc1;
    // velocityToVolume sets how much a soft note loses: at 0.5, a velocity of 0.4 gives 1 - 0.5 *
    // 0.6 = 0.7.
    plan.velocityGain = 1.0f - patch.velocityToVolume * (1.0f - v.velocity);
    return plan;
}

// Oscillators, sub oscillator and noise for count samples.
// analogPair: both oscillators are analog, so the mode switches drop out.
template <bool analogPair>
void renderSourcesFor (Voice& v, const qor::Patch& patch, const VoicePlan& plan, int32_t count,
                       const SourceOutputs& out)
{
    // Locals, so that the stores into the outputs and rings need not be assumed to change them.
    const int32_t mode1 = plan.mode1;
    const int32_t mode2 = plan.mode2;
    // The supersaw step reports no wrap, so there is nothing for oscillator 2 to sync to.
    const bool sync = patch.osc2Sync && mode1 != qor::OscMode::supersaw;
    const bool subOn = patch.subLevel > 0.0f;
    const float noiseLevel = plan.noiseLevel;
    const float inc1 = plan.inc1;
    const float inc2 = plan.inc2;
    // These increments stay fixed for the whole call, so they are limited once here. Oscillator
    // 1's can change with every sample and goes to analogOscStepWith unlimited.
    const float inc2Limited = analogIncrement (plan.inc2);
    const float subIncLimited = analogIncrement (plan.subInc);
    const float shape1 = plan.shape1;
    const float shape2 = plan.shape2;
    const AnalogShapeParams shape1Params = plan.shape1Params;
    const AnalogShapeParams shape2Params = plan.shape2Params;
    const AnalogShapeParams subParams = plan.subParams;
    const float crossModHalf = 0.5f * patch.crossMod;
    float lastOsc2Out = v.lastOsc2Out;

    // What the FM, wavetable and supersaw oscillators derive from their increments, worked out
    // again only when cross modulation moves oscillator 1's.
    SupersawRead saw1 {};
    FmRead fm1 {}, fm2 {};
    WavetableRead wt1 {}, wt2 {};
    // The increment for which fm1 or wt1 was last worked out.
    float readInc1 = inc1;
    if constexpr (! analogPair)
    {
        if (mode1 == qor::OscMode::supersaw)
            saw1 = supersawRead (inc1, patch.supersawDetune, patch.supersawMix);
        else if (mode1 == qor::OscMode::fm)
            fm1 = fmRead (inc1, patch.fm1Ratio, plan.fmIndex1);
        else if (mode1 == qor::OscMode::wavetable)
            wt1 = wavetableRead (inc1, patch.wt1Table, plan.wtPosition1);
        if (mode2 == qor::OscMode::fm)
            fm2 = fmRead (inc2, patch.fm2Ratio, plan.fmIndex2);
        else if (mode2 == qor::OscMode::wavetable)
            wt2 = wavetableRead (inc2, patch.wt2Table, plan.wtPosition2);
    }

    for (int32_t i = 0; i < count; ++i)
    {
        // Oscillator 1 has to run first, as its wrap may reset oscillator 2 in the same sample, so
        // cross modulation uses oscillator 2's previous output. With crossMod at 1 and that output
        // at 0.5, the increment grows by a factor of 1.25.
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
            // A fraction of 0 or more restarts oscillator 2 at that point within the sample; -1
            // lets it run freely.
            o2 = analogOscStepLimited (v.osc2, inc2Limited, shape2, shape2Params, wrapped2, wrapFraction2,
                                       sync && wrapped ? wrapFraction : -1.0f);
        }
        else
        {
            switch (mode1)
            {
                case qor::OscMode::supersaw:
                    // saw1 was read from the unmodulated increment, so cross modulation does not
                    // reach the supersaw.
                    o1 = supersawStepWith (v.supersaw, saw1);
                    break;
                case qor::OscMode::fm:
                {
                    // Compared exactly on purpose: with crossMod at 0, inc1x equals inc1 to the
                    // bit and the first reading serves the whole call.
                    if (! (inc1x == readInc1))
                    {
                        fm1 = fmRead (inc1x, patch.fm1Ratio, plan.fmIndex1);
                        readInc1 = inc1x;
                    }
                    const float before = v.fm1.carrierPhase;
                    o1 = fmOscStepWith (v.fm1, inc1x, fm1, patch.fm1Feedback, plan.referenceFormulas);
                    detectWrap (before, v.fm1.carrierPhase, inc1x, wrapped, wrapFraction);
                    break;
                }
                case qor::OscMode::wavetable:
                {
                    if (! (inc1x == readInc1))
                    {
                        wt1 = wavetableRead (inc1x, patch.wt1Table, plan.wtPosition1);
                        readInc1 = inc1x;
                    }
                    const float before = v.wt1Phase;
                    o1 = wavetableOscStepWith (v.wt1Phase, wt1);
                    detectWrap (before, v.wt1Phase, inc1x, wrapped, wrapFraction);
                    break;
                }
                default:
                    o1 = analogOscStepWith (v.osc1, inc1x, shape1, shape1Params, wrapped, wrapFraction, -1.0f);
                    break;
            }

            switch (mode2)
            {
                // In FM and wavetable mode oscillator 2 is given no wrap, so hard sync acts only
                // on the analog oscillator in the default branch.
                case qor::OscMode::fm:
                    o2 = fmOscStepWith (v.fm2, inc2, fm2, patch.fm2Feedback, plan.referenceFormulas);
                    break;
                case qor::OscMode::wavetable:
                    o2 = wavetableOscStepWith (v.wt2Phase, wt2);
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

        // No number is drawn while the noise is off. renderSubAndNoise follows the same rule, so a
        // voice's random sequence does not depend on which of the two renders it.
        const float noise = noiseLevel > 0.0f ? randomBipolar (v.rngState) : 0.0f;

        // Several voices share each output buffer, interleaved by laneStride; the caller has
        // already pointed out at this voice's column.
        out.osc1[i * laneStride] = o1;
        out.osc2[i * laneStride] = o2;
        out.sub[i * laneStride] = subOut;
        out.noise[i * laneStride] = noise;
    }
    // Carries the cross modulation over into the next call.
    v.lastOsc2Out = lastOsc2Out;
}

// Whether an oscillator mode plays the analog oscillator (any unknown value does).
bool isAnalog (int32_t mode, bool first)
{
    return (! first || mode != qor::OscMode::supersaw) && mode != qor::OscMode::fm && mode != qor::OscMode::wavetable;
}

// The form for a single voice, sample by sample, which handles every mix of modes together with
// cross modulation and hard sync. The block renderers further down handle several voices at once
// but leave cross modulation out.
void renderSources (Voice& v, const qor::Patch& patch, const VoicePlan& plan, int32_t count,
                    const SourceOutputs& out)
{
    if (isAnalog (plan.mode1, true) && isAnalog (plan.mode2, false))
        renderSourcesFor<true> (v, patch, plan, count, out);
    else
        renderSourcesFor<false> (v, patch, plan, count, out);
}

namespace
{

enum class AnalogSource { first, second, sub };

// One analog source (oscillator 1 or 2 or the sub oscillator) of up to four voices: the phases
// and naive values run side by side, the rings voice by voice, into out[i * laneStride + l].
// Free running, unless wrapsOut takes oscillator 1's wraps or syncIn resets oscillator 2.
void renderAnalogLanes (Voice* const* voices, const VoicePlan* const* plans, int32_t active, AnalogSource source,
                        int32_t count, float* out, AnalogLaneWraps* wrapsOut = nullptr,
                        const AnalogLaneWraps* syncIn = nullptr)
{
    AnalogLanes lanes;
    for (int l = 0; l < 4; ++l)
    {
        // The lane run is not told how many voices are real and works on all four lanes, so the
        // missing ones need usable values as well.
        lanes.inc[l] = analogIncrement (0.0f);
        lanes.params[l] = analogShapeParams (0.0f, 0.0f);
    }
    AnalogOscState* states[4];
    for (int32_t l = 0; l < active; ++l)
    {
        Voice& v = *voices[l];
        const VoicePlan& plan = *plans[l];
        switch (source)
        {
            case AnalogSource::first:
                states[l] = &v.osc1;
                lanes.inc[l] = analogIncrement (plan.inc1);
                lanes.shape[l] = plan.shape1;
                lanes.params[l] = plan.shape1Params;
                break;
            case AnalogSource::second:
                states[l] = &v.osc2;
                lanes.inc[l] = analogIncrement (plan.inc2);
                lanes.shape[l] = plan.shape2;
                lanes.params[l] = plan.shape2Params;
                break;
            case AnalogSource::sub:
                states[l] = &v.sub;
                lanes.inc[l] = analogIncrement (plan.subInc);
                // Must agree with the shape prepareChunk used for subParams, which is 2 as well.
                lanes.shape[l] = 2.0f;
                lanes.params[l] = plan.subParams;
                break;
        }
        lanes.phase[l] = states[l]->phase;
    }

    // Sized for one window, so count must not exceed windowSamples.
    float naive[4 * windowSamples];
    AnalogLaneEvents events;
    // Reporting wraps takes precedence over being synced; callers pass at most one of the two.
    if (wrapsOut != nullptr)
        analogLanesRunReportingWraps (lanes, count, naive, events, *wrapsOut);
    else if (syncIn != nullptr)
        analogLanesRunSynced (lanes, count, naive, events, *syncIn);
    else
        analogLanesRun (lanes, count, naive, events);
    BlepRing* rings[4];
    for (int32_t l = 0; l < active; ++l)
    {
        // The lanes worked on copies of the phases, so they must be written back or the next
        // window would repeat this one.
        states[l]->phase = lanes.phase[l];
        rings[l] = &states[l]->ring;
    }
    // Unlike the run above, this takes the number of active voices, since a missing lane has no
    // ring to point to.
    blepRingsWindow (rings, events, active, naive, out, laneStride, count);
}

// The sub oscillator (or its silence) and the noise of up to four voices.
void renderSubAndNoise (Voice* const* voices, const VoicePlan* const* plans, int32_t active, const qor::Patch& patch,
                        int32_t count, const SourceOutputs& out)
{
    const bool subOn = patch.subLevel > 0.0f;
    if (subOn)
        renderAnalogLanes (voices, plans, active, AnalogSource::sub, count, out.sub);
    for (int32_t l = 0; l < active; ++l)
    {
        Voice& v = *voices[l];
        const float noiseLevel = plans[l]->noiseLevel;
        for (int32_t i = 0; i < count; ++i)
        {
            // Nothing here clears the buffer beforehand, so a silent sub oscillator has to be
            // written as zeros.
            if (! subOn)
                out.sub[i * laneStride + l] = 0.0f;
            out.noise[i * laneStride + l] = noiseLevel > 0.0f ? randomBipolar (v.rngState) : 0.0f;
        }
        // Keeps the value renderSources would have left, in case a later chunk uses cross
        // modulation. It reads the finished output, so oscillator 2 must already be rendered and
        // count must be at least 1.
        v.lastOsc2Out = out.osc2[(count - 1) * laneStride + l];
    }
}

} // namespace

// Oscillators and mixer of up to four voices whose oscillators are both analog, without
// cross modulation (a zero cross modulation leaves the increment exactly as it is, the
// previous output of oscillator 2 being always finite). Oscillator 1 runs first through the
// whole window; with hard sync, its wraps then reset oscillator 2 at the same samples and
// fractions as sample by sample, since nothing of oscillator 2 flows back into oscillator 1.
void renderAnalogPairBlock (Voice* const* voices, const VoicePlan* const* plans, int32_t active,
                            const qor::Patch& patch, int32_t count, const SourceOutputs& out)
{
    if (patch.osc2Sync)
    {
        // Filled by the first call and read by the second, so the two cannot change places.
        AnalogLaneWraps wraps;
        renderAnalogLanes (voices, plans, active, AnalogSource::first, count, out.osc1, &wraps);
        renderAnalogLanes (voices, plans, active, AnalogSource::second, count, out.osc2, nullptr, &wraps);
    }
    else
    {
        renderAnalogLanes (voices, plans, active, AnalogSource::first, count, out.osc1);
        renderAnalogLanes (voices, plans, active, AnalogSource::second, count, out.osc2);
    }
    renderSubAndNoise (voices, plans, active, patch, count, out);
}

namespace
{

// One FM oscillator (the first or the second) of count <= 16 voices for samples samples into
// out[i * laneStride + j], all voices in one loop; referenceFormulas takes them one by one
// through the library's sin.
void renderFmOscillator (Voice* const* voices, const VoicePlan* plans, int32_t count, const qor::Patch& patch,
                         bool first, int32_t samples, float* out)
{
    const float ratio = first ? patch.fm1Ratio : patch.fm2Ratio;
    const float feedback = first ? patch.fm1Feedback : patch.fm2Feedback;
    const auto stateOf = [first] (Voice& v) -> FmOscState& { return first ? v.fm1 : v.fm2; };
    const auto readOf = [first, ratio] (const VoicePlan& plan)
    { return first ? fmRead (plan.inc1, ratio, plan.fmIndex1) : fmRead (plan.inc2, ratio, plan.fmIndex2); };

    // The first plan decides for all voices of the call, so they must share the setting.
    if (plans[0].referenceFormulas)
    {
        for (int32_t j = 0; j < count; ++j)
        {
            const float increment = first ? plans[j].inc1 : plans[j].inc2;
            const FmRead read = readOf (plans[j]);
            for (int32_t i = 0; i < samples; ++i)
                out[i * laneStride + j] = fmOscStepWith (stateOf (*voices[j]), increment, read, feedback, true);
        }
        return;
    }

    // Zeroed so that the lanes filling up the last group of four hold defined values: 5 voices run
    // as 2 groups, with 3 lanes at increment 0.
    FmLanes lanes {};
    for (int32_t j = 0; j < count; ++j)
    {
        const FmOscState& state = stateOf (*voices[j]);
        const FmRead read = readOf (plans[j]);
        lanes.carrierPhase[j] = state.carrierPhase;
        lanes.modPhase[j] = state.modPhase;
        lanes.modOut1[j] = state.modOut1;
        lanes.modOut2[j] = state.modOut2;
        lanes.increment[j] = first ? plans[j].inc1 : plans[j].inc2;
        lanes.modInc[j] = read.modInc;
        lanes.feedbackScale[j] = read.feedbackScale;
        lanes.index[j] = read.index;
    }
    fmLanesRun (lanes, (count + 3) / 4, feedback, samples, out, laneStride);
    // Only the real voices take their state back; the filler lanes are dropped.
    for (int32_t j = 0; j < count; ++j)
    {
        FmOscState& state = stateOf (*voices[j]);
        state.carrierPhase = lanes.carrierPhase[j];
        state.modPhase = lanes.modPhase[j];
        state.modOut1 = lanes.modOut1[j];
        state.modOut2 = lanes.modOut2[j];
    }
}

enum class WavetableSource { first, second };

// One wavetable oscillator of up to four voices for count samples, side by side, into
// out[i * laneStride + l]. Missing lanes run the first voice's read from phase 0 and write nothing.
void renderWavetableVoices (Voice* const* voices, const VoicePlan* const* plans, int32_t active, int32_t table,
                            WavetableSource source, int32_t count, float* out)
{
    const bool first = source == WavetableSource::first;
    float phase[4] {};
    WavetableRead reads[4] {};
    for (int32_t l = 0; l < active; ++l)
    {
        const VoicePlan& plan = *plans[l];
        reads[l] = wavetableRead (first ? plan.inc1 : plan.inc2, table, first ? plan.wtPosition1 : plan.wtPosition2);
        phase[l] = first ? voices[l]->wt1Phase : voices[l]->wt2Phase;
    }
    // Copies a real read, so active must be at least 1.
    for (int32_t l = active; l < 4; ++l)
        reads[l] = reads[0];
    wavetableLanesRun (phase, reads, active, count, out, laneStride);
    for (int32_t l = 0; l < active; ++l)
        (first ? voices[l]->wt1Phase : voices[l]->wt2Phase) = phase[l];
}

// The oscillators other than FM, the sub oscillator and the noise of up to four voices; lane l
// of out is voices[l].
void renderSeparateSourcesBlock (Voice* const* voices, const VoicePlan* const* plans, int32_t active,
                                 const qor::Patch& patch, int32_t count, const SourceOutputs& out)
{
    // The first voice's modes stand for the block, as all its voices play the same patch.
    const int32_t mode1 = plans[0]->mode1;
    const int32_t mode2 = plans[0]->mode2;

    if (isAnalog (mode1, true))
    {
        renderAnalogLanes (voices, plans, active, AnalogSource::first, count, out.osc1);
    }
    else if (mode1 == qor::OscMode::supersaw)
    {
        SupersawState* saws[4];
        SupersawRead reads[4];
        for (int32_t l = 0; l < active; ++l)
        {
            saws[l] = &voices[l]->supersaw;
            reads[l] = supersawRead (plans[l]->inc1, patch.supersawDetune, patch.supersawMix);
        }
        supersawLanesWindow (saws, reads, active, count, out.osc1, laneStride);
    }
    else if (mode1 == qor::OscMode::wavetable)
    {
        renderWavetableVoices (voices, plans, active, patch.wt1Table, WavetableSource::first, count, out.osc1);
    }

    // FM has no branch for either oscillator: renderSeparateSources has already written those
    // outputs for all voices.
    if (mode2 == qor::OscMode::wavetable)
    {
        renderWavetableVoices (voices, plans, active, patch.wt2Table, WavetableSource::second, count, out.osc2);
    }
    else if (mode2 != qor::OscMode::fm)
    {
        renderAnalogLanes (voices, plans, active, AnalogSource::second, count, out.osc2);
    }

    // Runs last because it picks up each voice's final oscillator 2 sample from out.osc2.
    renderSubAndNoise (voices, plans, active, patch, count, out);
}

} // namespace

// Renders the sources of a whole group of voices when the oscillators do not act on each other:
// neither osc2Sync nor crossMod is read on this path, so a patch using them needs one of the
// others. FM runs over all voices in one loop, everything else in blocks of up to four. count must
// be at least 1, as the modes are taken from plans[0].
void renderSeparateSources (Voice* const* voices, const VoicePlan* plans, int32_t count, const qor::Patch& patch,
                            int32_t samples, const SourceOutputs& out)
{
    // FM comes before the blocks, since renderSubAndNoise reads oscillator 2's last sample from
    // the buffer.
    if (plans[0].mode1 == qor::OscMode::fm)
        renderFmOscillator (voices, plans, count, patch, true, samples, out.osc1);
    if (plans[0].mode2 == qor::OscMode::fm)
        renderFmOscillator (voices, plans, count, patch, false, samples, out.osc2);

    for (int32_t first = 0; first < count; first += 4)
    {
        const VoicePlan* blockPlans[4];
        // The last block may be smaller: 6 voices make blocks of 4 and 2.
        const int32_t active = std::min (4, count - first);
        for (int32_t l = 0; l < active; ++l)
            blockPlans[l] = &plans[first + l];
        // The pointers move on by first, so that lane l of the block lands in column first + l:
        // voice 5 is lane 1 of the second block.
        renderSeparateSourcesBlock (voices + first, blockPlans, active, patch, samples,
                                    { out.osc1 + first, out.osc2 + first, out.sub + first, out.noise + first });
    }
}

} // namespace nvx
