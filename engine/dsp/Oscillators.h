#pragma once

#include <algorithm>
#include <cmath>

#include "Blep.h"
#include "Series.h"

// The per-sample oscillators of a voice. Phases are in [0, 1); an increment is
// cycles per voice sample. Each call produces one sample and advances one sample.
namespace nvx
{

struct AnalogOscState
{
    float phase = 0.0f;
    BlepRing ring;
};

struct SupersawState
{
    float phases[7] {};     // randomised by the voice at construction
    BlepRing ring;
};

struct FmOscState
{
    float carrierPhase = 0.0f;
    float modPhase = 0.0f;
    float modOut1 = 0.0f;   // last modulator output
    float modOut2 = 0.0f;   // the one before
};

// Clears the rings: the next 16 samples carry no naive signal, so a restarted
// oscillator sounds 16 samples late. The write index runs on.
inline void resetOscillator (AnalogOscState& state, float phase)
{
    state.phase = phase;
    clearBlepRing (state.ring);
}

// The naive waveform. shape 0..1 triangle to rising saw, 1..2 saw to pulse,
// above 2 the pulse plus its mean (width narrowed by the caller).
inline float analogShape (float phase, float shape, float width)
{
    const float saw = 2.0f * phase - 1.0f;

    if (shape <= 1.0f)
    {
        const float tri = 1.0f - 4.0f * std::fabs (phase - 0.5f);
        return tri + (saw - tri) * shape;
    }

    const float pulse = phase < width ? 1.0f : -1.0f;
    if (shape <= 2.0f)
        return saw + (pulse - saw) * (shape - 1.0f);

    return pulse + 2.0f * width - 1.0f;
}

// What the analog oscillator derives from its shape and pulse-width offset alone,
// worked out once per chunk by the voice.
struct AnalogShapeParams
{
    float width;
    float sawWeight;
    float pulseWeight;
};

inline AnalogShapeParams analogShapeParams (float shape, float pwm)
{
    float width = (shape > 2.0f ? 0.5f - (shape - 2.0f) * 0.42f : 0.5f) + pwm;
    if (! (width > 0.04f))
        width = 0.04f;
    width = std::min (width, 0.96f);

    const float sawWeight = shape <= 1.0f ? shape : (shape <= 2.0f ? 2.0f - shape : 0.0f);
    const float pulseWeight = shape <= 1.0f ? 0.0f : (shape <= 2.0f ? shape - 1.0f : 1.0f);
    return { width, sawWeight, pulseWeight };
}

// The analog oscillator's increment limits: 1e-6 (also for NaN) to 0.45 cycles per sample.
inline float analogIncrement (float increment)
{
    const float inc = increment > 1.0e-6f ? increment : 1.0e-6f;
    return std::min (inc, 0.45f);
}

// analogOscStep with the shape's parameters worked out and the increment already limited.
inline float analogOscStepLimited (AnalogOscState& state, float inc, float shape, const AnalogShapeParams& params,
                                   bool& wrapped, float& wrapFraction, float syncFraction)
{
    const float width = params.width;
    const float sawWeight = params.sawWeight;
    const float pulseWeight = params.pulseWeight;

    wrapped = false;
    wrapFraction = 0.0f;

    if (syncFraction >= 0.0f)
    {
        // Edges between the last sample and the reset instant are not tested.
        const float atReset = state.phase + (1.0f - syncFraction) * inc;
        blepAdd (state.ring,
                 analogShape (0.0f, shape, width) - analogShape (atReset - std::floor (atReset), shape, width),
                 syncFraction);
        state.phase = inc * syncFraction;
    }
    else
    {
        float q = state.phase + inc;

        if (pulseWeight > 0.0f && state.phase < width && width <= q)
            blepAdd (state.ring, -2.0f * pulseWeight, (q - width) / inc);

        if (q >= 1.0f)
        {
            q -= 1.0f;
            wrapped = true;
            wrapFraction = q / inc;
            // The saw falls by 2 and the pulse rises by 2.
            blepAdd (state.ring, 2.0f * pulseWeight - 2.0f * sawWeight, q / inc);

            if (pulseWeight > 0.0f && q >= width)
                blepAdd (state.ring, -2.0f * pulseWeight, (q - width) / inc);
        }

        state.phase = q;
    }

    return blepRingOutput (state.ring, analogShape (state.phase, shape, width));
}

// analogOscStep with the shape's parameters already worked out.
inline float analogOscStepWith (AnalogOscState& state, float increment, float shape, const AnalogShapeParams& params,
                                bool& wrapped, float& wrapFraction, float syncFraction)
{
    return analogOscStepLimited (state, analogIncrement (increment), shape, params, wrapped, wrapFraction,
                                 syncFraction);
}

// One sample of the analog oscillator. Reports whether the phase wrapped and
// which fraction of the increment lies after the wrap (for hard sync of another
// oscillator). syncFraction >= 0 requests a reset that happened that many
// samples ago; a negative value means none. Triangle slope changes stay uncorrected.
inline float analogOscStep (AnalogOscState& state, float increment, float shape, float pwm,
                            bool& wrapped, float& wrapFraction, float syncFraction)
{
    return analogOscStepWith (state, increment, shape, analogShapeParams (shape, pwm), wrapped, wrapFraction,
                              syncFraction);
}

// What a sample of the supersaw derives from its increment, detune and mix alone.
struct SupersawRead
{
    float inc[7];
    float gain[7];
};

// Detune 0..1 spreads the saws linearly (the outer ones at most 11 % below and 10.7 % above
// the centre), mix 0..1 brings in the six side saws.
inline SupersawRead supersawRead (float increment, float detune, float mix)
{
    // Deliberately not symmetric around the centre saw.
    static constexpr float offsets[7] = { -0.11f, -0.064f, -0.019f, 0.0f, 0.019f, 0.062f, 0.107f };

    const float side = 0.32f * mix;
    const float centre = 1.0f - 0.55f * mix;
    SupersawRead r;
    for (int i = 0; i < 7; ++i)
    {
        r.gain[i] = i == 3 ? centre : side;
        float inc = (1.0f + detune * offsets[i]) * increment;
        if (! (inc > 1.0e-6f))
            inc = 1.0e-6f;
        r.inc[i] = std::min (inc, 0.45f);
    }
    return r;
}

// One sample of the supersaw with its read worked out.
inline float supersawStepWith (SupersawState& state, const SupersawRead& r)
{
    float sum = 0.0f;
    for (int i = 0; i < 7; ++i)
    {
        float& phase = state.phases[i];
        phase += r.inc[i];

        if (phase >= 1.0f)
        {
            phase -= 1.0f;
            blepAdd (state.ring, -2.0f * r.gain[i], phase / r.inc[i]);
        }

        sum += r.gain[i] * (2.0f * phase - 1.0f);
    }

    return blepRingOutput (state.ring, sum);
}

// Seven band-limited saws, one sample.
inline float supersawStep (SupersawState& state, float increment, float detune, float mix)
{
    return supersawStepWith (state, supersawRead (increment, detune, mix));
}

// std::floor without the library call (baseline x86-64 has no rounding instruction).
inline float floorOf (float x)
{
    if (! (std::fabs (x) < 8388608.0f))
        return std::floor (x);   // whole already, or not finite
    const auto whole = (float) (int32_t) x;
    return whole > x ? whole - 1.0f : whole;
}

// sineSeriesOf worked in double; for non-finite or huge x, the library's sin.
inline float sineSeries (float x)
{
    if (! (std::fabs (x) < 1.0e6f))
        return std::sin (x);
    return (float) sineSeriesOf ((double) x);
}

// What a sample of the FM oscillator derives from its increment, ratio and index alone:
// worked out once while these stay the same.
struct FmRead
{
    float modInc;
    float feedbackScale;    // the feedback's fade as the modulator rises
    float index;            // the index after its limit
};

inline FmRead fmRead (float increment, float ratio, float index)
{
    const float modInc = increment * ratio;
    const float g = std::max (1.0e-6f, modInc);

    // The index falls to 0 as the modulator reaches 0.3 cycles per sample, where its sidebands would alias.
    const float limit = std::max (0.0f, 0.3f / g - 1.0f);
    return { modInc, std::min (0.015f / g, 1.0f), index < limit ? index : limit };
}

// One sample of the FM oscillator with its read worked out for this increment. librarySine
// takes the sines from the library instead of sineSeries.
inline float fmOscStepWith (FmOscState& state, float increment, const FmRead& r, float feedback,
                            bool librarySine = false)
{
    const auto sine = [librarySine] (float x) { return librarySine ? std::sin (x) : sineSeries (x); };

    constexpr float twoPi = 6.2831855f;

    // Feedback is the mean of the last two outputs (damps the feedback's own
    // oscillation) and fades out as the modulator rises above 0.015 cycles per sample.
    const float fb = 1.5f * 0.5f * (state.modOut1 + state.modOut2) * feedback * r.feedbackScale;
    const float m = sine (twoPi * state.modPhase + fb);
    state.modOut2 = state.modOut1;
    state.modOut1 = m;

    const float out = sine (twoPi * state.carrierPhase + r.index * m);

    float carrier = state.carrierPhase + increment;
    if (carrier >= 1.0f)
        carrier -= 1.0f;
    if (! (carrier >= 0.0f && carrier < 1.0f))
        carrier = std::isfinite (carrier) ? carrier - std::floor (carrier) : 0.0f;
    state.carrierPhase = carrier;

    float mod = state.modPhase + r.modInc;
    mod -= floorOf (mod);
    state.modPhase = std::isfinite (mod) ? mod : 0.0f;

    return out;
}

// Sine carrier phase-modulated by a sine modulator at ratio x the carrier, with
// self-feedback. index is in radians of carrier phase.
inline float fmOscStep (FmOscState& state, float increment, float ratio, float index, float feedback)
{
    return fmOscStepWith (state, increment, fmRead (increment, ratio, index), feedback);
}

} // namespace nvx
