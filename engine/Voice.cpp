#include "Voice.h"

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

inline float lfoOutput (LfoState& lfo, int32_t sync, float rateHz, float rateOctaves, int32_t shape,
                        const LiveControls& controls, float dt)
{
    if (sync > 0)
        return lfoSyncedStep (lfo, controls.songPositionBeats, qor::syncDivisionBeats (std::min (sync, 14)), shape);
    return lfoStep (lfo, rateHz * std::exp2 (rateOctaves), shape, dt);
}

void applyWheelTarget (float* d, const qor::Patch& patch, const LiveControls& controls, float vibrato, float lfo2)
{
    using D = qor::ModDestination;
    const float w = controls.modWheel * patch.wheelAmount;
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
        case qor::WheelTarget::tremolo: d[D::volume] += 0.45f * w * (vibrato - 1.0f); break;
        default: break;
    }
}

// FM and wavetable oscillators report no wrap themselves: a phase that dropped has wrapped.
inline void detectWrap (float before, float after, float increment, bool& wrapped, float& wrapFraction)
{
    if (after < before)
    {
        wrapped = true;
        wrapFraction = clampf (after / std::max (1.0e-6f, increment), 0.0f, 0.999f);
    }
}

} // namespace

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

    v.ladder = LadderState {};
    v.svf = SvfState {};
    v.lastFilterOut = 0.0f;
    v.smoothedCutoff = -1.0f;
    v.lastOsc2Out = 0.0f;
    clearBlepRing (v.supersaw.ring);
    v.firstChunk = true;
}

void renderVoiceSample (Voice& v, const qor::Patch& patch, const LiveControls& controls, float voiceRate,
                        int32_t n, float detune, float vibrato, float pan, float* outL, float* outR)
{
    using D = qor::ModDestination;
    using S = qor::ModSource;

    n = std::max (n, 0);
    const float dt = (float) n / voiceRate;

    // LFOs run at the rates the previous chunk's modulation left.
    const float lfo1 = lfoOutput (v.lfo1, patch.lfo1Sync, patch.lfo1Rate, v.modTotals[D::lfo1Rate], patch.lfo1Wave,
                                  controls, dt);
    const float lfo2 = lfoOutput (v.lfo2, patch.lfo2Sync, patch.lfo2Rate, v.modTotals[D::lfo2Rate], patch.lfo2Wave,
                                  controls, dt);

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
        d[slot.destination] += slot.amount * source[slot.source] * destinationScale[slot.destination];
    }
    applyWheelTarget (d, patch, controls, vibrato, lfo2);

    std::copy (d, d + D::count, v.modTotals);
    v.lfo1Out = lfo1;
    v.lfo2Out = lfo2;

    // Pitch, in semitones.
    if (patch.glide > 0.0f)
        v.currentPitch += (1.0f - std::exp (-dt / (0.35f * patch.glide))) * (v.targetPitch - v.currentPitch);
    else
        v.currentPitch = v.targetPitch;

    v.driftTimer += dt;
    if (v.driftTimer > 0.02f)
    {
        v.driftTimer = 0.0f;
        v.driftTarget = randomBipolar (v.rngState) * patch.analogDrift * 1.7f;
    }
    v.drift += (1.0f - std::exp (-dt / 0.6f)) * (v.driftTarget - v.drift);

    v.noteAge += dt;
    const float vibratoAmount = clampf ((v.noteAge - patch.vibratoDelay) / 0.6f, 0.0f, 1.0f) * patch.vibratoDepth;
    const float pitchEnv = patch.pitchEnvAmount == 0.0f
                             ? 0.0f
                             : patch.pitchEnvAmount * std::exp (-v.noteAge / std::max (patch.pitchEnvTime, 0.002f));

    const float pitch = v.currentPitch + detune + v.drift + vibratoAmount * vibrato + pitchEnv + d[D::pitch]
                        + patch.bendRange * controls.pitchBend;

    const float envF = v.filterEnv.level;
    const float f1 = 440.0f * std::exp2 ((12.0f * patch.osc1Octave + pitch + d[D::osc1Pitch] - 69.0f) / 12.0f);
    const float f2 = 440.0f * std::exp2 ((12.0f * patch.osc2Octave + pitch + patch.osc2Semitones + patch.osc2Fine
                                          + patch.osc2EnvPitch * envF + d[D::osc2Pitch] - 69.0f) / 12.0f);
    const float subFactor = patch.subOctave > -2 ? 0.5f : 0.25f;

    const float pwmOut = lfoStep (v.pwmLfo, patch.pwmRate, qor::LfoShape::triangle, dt);
    const float pulseWidthOffset = 0.4f * patch.pwmDepth * pwmOut + d[D::pwm];

    const float shape1 = clampf (patch.osc1Shape + d[D::osc1Wave], 0.0f, 3.0f);
    const float shape2 = clampf (patch.osc2Shape + d[D::osc2Wave], 0.0f, 3.0f);
    const float fmIndex1 = std::max (patch.fm1Index + d[D::fmIndex], 0.0f);
    const float fmIndex2 = std::max (patch.fm2Index + d[D::fmIndex], 0.0f);
    const float wtPosition1 = clampf (patch.wt1Position + d[D::wtPosition], 0.0f, 1.0f);
    const float wtPosition2 = clampf (patch.wt2Position + d[D::wtPosition], 0.0f, 1.0f);
    const float noiseLevel = clampf (patch.noiseLevel + d[D::noise], 0.0f, 1.0f);
    const float level2 = clampf (patch.osc2Level + d[D::osc2Level], 0.0f, 1.0f);
    const int32_t mode1 = patch.osc1Supersaw ? (int32_t) qor::OscMode::supersaw : patch.osc1Mode;
    const int32_t mode2 = patch.osc2Mode == qor::OscMode::supersaw ? (int32_t) qor::OscMode::analog : patch.osc2Mode;

    setEnvelopeParameters (v.filterEnv, patch.filterAttack, patch.filterDecay, patch.filterSustain,
                           patch.filterRelease, voiceRate, patch.filterEnvLoop);
    setEnvelopeParameters (v.ampEnv, patch.ampAttack, patch.ampDecay, patch.ampSustain, patch.ampRelease,
                           voiceRate, false);

    const FilterChunk filter = beginFilterChunk (v.smoothedCutoff, v.lastCutoffMod, v.firstChunk, patch, pitch, lfo1,
                                                 d[D::cutoff], d[D::resonance], d[D::drive], v.velocity, voiceRate, n);

    const float volumeGain = clampf (1.0f + d[D::volume], 0.0f, 2.0f);
    if (v.firstChunk)
    {
        v.lastVolumeGain = volumeGain;
        v.firstChunk = false;
    }
    const float volumeStart = v.lastVolumeGain;
    const float volumeStep = n > 0 ? (volumeGain - volumeStart) / (float) n : 0.0f;
    v.lastVolumeGain = volumeGain;

    const float panX = clampf (pan + 0.5f * d[D::pan], 0.0f, 1.0f);
    const float leftGain = std::sqrt (1.0f - panX);
    const float rightGain = std::sqrt (panX);

    const float inc1 = f1 / voiceRate;
    const float inc2 = f2 / voiceRate;
    const float subInc = subFactor * inc1;
    const float velocityGain = 1.0f - patch.velocityToVolume * (1.0f - v.velocity);

    for (int32_t i = 0; i < n; ++i)
    {
        const float inc1x = inc1 * (1.0f + 0.5f * patch.crossMod * v.lastOsc2Out);

        bool wrapped = false;
        float wrapFraction = 0.0f;
        float o1;
        switch (mode1)
        {
            case qor::OscMode::supersaw:
                o1 = supersawStep (v.supersaw, inc1, patch.supersawDetune, patch.supersawMix);
                break;
            case qor::OscMode::fm:
            {
                const float before = v.fm1.carrierPhase;
                o1 = fmOscStep (v.fm1, inc1x, patch.fm1Ratio, fmIndex1, patch.fm1Feedback);
                detectWrap (before, v.fm1.carrierPhase, inc1x, wrapped, wrapFraction);
                break;
            }
            case qor::OscMode::wavetable:
            {
                const float before = v.wt1Phase;
                o1 = wavetableOscStep (v.wt1Phase, inc1x, patch.wt1Table, wtPosition1);
                detectWrap (before, v.wt1Phase, inc1x, wrapped, wrapFraction);
                break;
            }
            default:
                o1 = analogOscStep (v.osc1, inc1x, shape1, pulseWidthOffset, wrapped, wrapFraction, -1.0f);
                break;
        }

        float o2;
        switch (mode2)
        {
            case qor::OscMode::fm:
                o2 = fmOscStep (v.fm2, inc2, patch.fm2Ratio, fmIndex2, patch.fm2Feedback);
                break;
            case qor::OscMode::wavetable:
                o2 = wavetableOscStep (v.wt2Phase, inc2, patch.wt2Table, wtPosition2);
                break;
            default:
            {
                const float syncFraction = patch.osc2Sync && wrapped && mode1 != qor::OscMode::supersaw
                                             ? wrapFraction : -1.0f;
                bool wrapped2 = false;
                float wrapFraction2 = 0.0f;
                o2 = analogOscStep (v.osc2, inc2, shape2, pulseWidthOffset, wrapped2, wrapFraction2, syncFraction);
                break;
            }
        }
        v.lastOsc2Out = o2;

        float subOut = 0.0f;
        if (patch.subLevel > 0.0f)
        {
            bool subWrapped = false;
            float subWrapFraction = 0.0f;
            subOut = analogOscStep (v.sub, subInc, 2.0f, 0.0f, subWrapped, subWrapFraction, -1.0f);
        }

        const float noise = noiseLevel > 0.0f ? randomBipolar (v.rngState) : 0.0f;

        // Ring modulation crossfades oscillator 2 into the product o1 x o2.
        const float x = 0.5f * (o2 * level2 * (1.0f - patch.ringMod) + o1 * patch.osc1Level
                          + o1 * o2 * patch.ringMod * level2 + subOut * patch.subLevel
                          + noise * noiseLevel * 0.6f + patch.feedback * v.lastFilterOut * 1.5f);

        const float envLevel = stepEnvelope (v.filterEnv);
        const float ampLevel = stepEnvelope (v.ampEnv);
        const float y = filterSectionStep (filter, v.ladder, v.svf, v.hpIn, v.hpOut, x, envLevel, i);
        v.lastFilterOut = y;

        const float s = y * ampLevel * velocityGain * (volumeStart + (float) i * volumeStep);
        outL[i] += s * leftGain;
        outR[i] += s * rightGain;
    }
}

} // namespace nvx
