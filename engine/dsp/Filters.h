#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "Patch.h"

// The filter section of a voice: the one-pole high-pass, the four-stage cascade
// (LADDER, JUPITER, JUNO, one to four poles), the state-variable filter
// (low-pass, high-pass, band-pass) and the cutoff control. Cutoffs are handled
// as log2 of hertz ("octaves").
namespace nvx
{

// Soft clip: odd, monotonic, exactly +-1 at +-3. Anything not above -3, NaN included, gives -1.
inline float saturate (float x)
{
    if (! (x > -3.0f))
        x = -3.0f;
    else if (x > 3.0f)
        x = 3.0f;

    const float x2 = x * x;
    return x * (x2 + 27.0f) / (9.0f * x2 + 27.0f);
}

// 2^x for x already clamped to [-60, 60]: cubic on the fraction, the whole part
// written straight into the float exponent.
inline float fastExp2 (float x)
{
    // Floor by truncation (std::floor is a library call on baseline x86-64).
    int32_t n = (int32_t) x;
    if ((float) n > x)
        --n;
    const float f = x - (float) n;
    const int32_t bits = (n + 127) << 23;
    float scale;
    std::memcpy (&scale, &bits, sizeof scale);
    return (((0.0781794f * f + 0.2261674f) * f + 0.6951786f) * f + 1.0f) * scale;
}

struct LadderState
{
    float stage[4] {};      // stage[3] of the previous sample feeds the resonance back
    float stageSat[4] {};   // saturate(stage[i]) as of its last update, LADDER model only
};

struct SvfState
{
    float ic1eq = 0.0f;     // trapezoidal integrator states
    float ic2eq = 0.0f;
};

// One sample of the cascade. g in (0, 1) is the one-pole coefficient, resonance
// 0..1, poles 1..4 (others clamped), type a FilterType (0 LADDER, 1 JUPITER, else
// JUNO), drive 0..1 (sets how hard the feedback loop saturates, not the level).
inline float ladderFilterStep (LadderState& s, float input, float g, float resonance, int32_t poles,
                               int32_t type, float drive)
{
    float k, compensation, inputGain;

    if (type == qor::FilterType::ladder)
    {
        k = 4.2f * resonance;
        compensation = 0.55f;
        inputGain = 1.0f;
    }
    else if (type == qor::FilterType::jupiter)
    {
        k = 4.0f * resonance;
        compensation = 0.85f;
        inputGain = 0.8f * (0.35f + 0.65f * drive);
    }
    else
    {
        k = 3.9f * resonance;
        compensation = 1.0f;
        inputGain = 0.7f * (0.35f + 0.65f * drive);
    }

    // The input rises with the resonance to make up for the level the feedback takes away.
    const float u = inputGain * ((1.0f + 0.25f * k * compensation) * input - k * s.stage[3]);
    const float v = saturate (u) / inputGain;

    if (type == qor::FilterType::ladder)
    {
        float in = saturate (v);
        for (int i = 0; i < 4; ++i)
        {
            s.stage[i] += g * (in - s.stageSat[i]);
            s.stageSat[i] = saturate (s.stage[i]);
            in = s.stageSat[i];
        }
    }
    else
    {
        s.stage[0] += g * (v - s.stage[0]);
        for (int i = 1; i < 4; ++i)
            s.stage[i] += g * (s.stage[i - 1] - s.stage[i]);
    }

    const int32_t p = poles < 1 ? 1 : (poles > 4 ? 4 : poles);
    return s.stage[p - 1];
}

// One sample of the trapezoidal state-variable filter. G = tan(pi fc / rate),
// k the damping (2 flat, smaller rings more); type 3 low-pass, 4 high-pass, else band-pass.
inline float svfStep (SvfState& s, float input, float G, float k, int32_t type)
{
    const float a1 = 1.0f / (1.0f + G * (G + k));
    const float a2 = G * a1;
    const float a3 = G * a2;
    const float e = input - s.ic2eq;
    const float band = a1 * s.ic1eq + a2 * e;
    const float low = s.ic2eq + a2 * s.ic1eq + a3 * e;
    s.ic1eq = 2.0f * band - s.ic1eq;
    s.ic2eq = 2.0f * low - s.ic2eq;

    if (type == qor::FilterType::svfLowPass)
        return low;
    if (type == qor::FilterType::svfHighPass)
        return input - k * band - low;
    return band;
}

// One-pole high-pass, coefficient e^(-2 pi fc / rate). A non-finite result
// clears both memories: they are never reset otherwise, so one NaN would
// silence the voice for good.
inline float highPassStep (float& hpIn, float& hpOut, float x, float coefficient)
{
    float y = coefficient * (x + hpOut - hpIn);

    if (! (std::fabs (y) <= 3.0e38f))
    {
        y = 0.0f;
        x = 0.0f;
    }

    hpIn = x;
    hpOut = y;
    return y;
}

// What the filter section needs for one chunk, worked out once per chunk.
struct FilterChunk
{
    float cutoffStart = 0.0f;       // log2 Hz at sample 0, before the envelope
    float cutoffStep = 0.0f;        // log2 Hz per sample
    float envDepth = 0.0f;          // octaves at full filter envelope
    float resonance = 0.0f;         // 0..1
    float drive = 0.0f;             // 0..1
    float driveGain = 1.0f;         // 1..4
    float postGain = 1.0f;          // 1 / sqrt (driveGain), cascade only
    float highPassCoefficient = 0.0f;
    bool highPassOn = false;
    bool cascade = true;            // false: state-variable filter
    float svfDamping = 2.0f;        // 0.05..2
    float maxCutoffHz = 0.0f;       // 0.45 x voice rate
    float voiceRate = 0.0f;
    int32_t poles = 4;
    int32_t type = 0;
};

// Per-chunk cutoff control. smoothedCutoff (log2 Hz, negative = unset) and
// lastCutoffMod (octaves) are the voice's own fields and are updated here;
// firstChunk is the voice's flag for the first chunk after a start (read, not
// cleared). pitch is the final voice pitch in semitones, lfo1 this chunk's LFO 1
// value, the three mods the CUTOFF (octaves), RESONANCE and DRIVE totals,
// n the chunk length in voice samples.
FilterChunk beginFilterChunk (float& smoothedCutoff, float& lastCutoffMod, bool firstChunk, const qor::Patch& patch,
                              float pitch, float lfo1, float cutoffMod, float resonanceMod, float driveMod,
                              float velocity, float voiceRate, int32_t n);

// The part of the per-chunk control that is the same for every voice of a sound.
struct FilterChunkShared
{
    float baseCutoff = 0.0f;            // log2 of the patch cutoff (at least 20 Hz)
    float smoothing = 0.0f;             // the chunk's step of the 6 ms cutoff smoothing
    float highPassCoefficient = 0.0f;   // when the high-pass is on
};

FilterChunkShared prepareFilterChunk (const qor::Patch& patch, float voiceRate, int32_t n);

// beginFilterChunk with the shared part already worked out for this patch, rate and n.
FilterChunk beginFilterChunk (const FilterChunkShared& shared, float& smoothedCutoff, float& lastCutoffMod,
                              bool firstChunk, const qor::Patch& patch, float pitch, float lfo1, float cutoffMod,
                              float resonanceMod, float driveMod, float velocity, float voiceRate, int32_t n);

// One voice sample through the high-pass (when on) and the filter. i is the
// sample index in the chunk, envLevel the filter envelope after this sample's
// step. Returns the filter output (the voice keeps it as lastFilterOut).
inline float filterSectionStep (const FilterChunk& c, LadderState& ladder, SvfState& svf, float& hpIn, float& hpOut,
                                float x, float envLevel, int32_t i)
{
    constexpr float twoPi = 6.2831853f;
    constexpr float pi = 3.1415927f;

    if (c.highPassOn)
        x = highPassStep (hpIn, hpOut, x, c.highPassCoefficient);

    float octaves = c.cutoffStart + (float) i * c.cutoffStep + c.envDepth * envLevel;
    octaves = octaves > -60.0f ? (octaves < 60.0f ? octaves : 60.0f) : -60.0f;   // NaN goes low
    const float hz = std::fmin (fastExp2 (octaves), c.maxCutoffHz);

    if (c.cascade)
    {
        float e = -twoPi * hz / c.voiceRate * 1.442695f;
        e = e > -60.0f ? (e < 60.0f ? e : 60.0f) : -60.0f;
        const float g = 1.0f - fastExp2 (e);
        return ladderFilterStep (ladder, x * c.driveGain, g, c.resonance, c.poles, c.type, c.drive) * c.postGain;
    }

    const float G = std::tan (std::fmax (hz, 15.0f) * pi / c.voiceRate);
    const float in = saturate (x * c.driveGain) / c.driveGain * 1.5f;
    return svfStep (svf, in, G, c.svfDamping, c.type);
}

} // namespace nvx
