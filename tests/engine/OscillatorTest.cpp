/*
 * Runs the oscillators one sample at a time and judges the sound by measured pitch, partial levels
 * and aliasing, or sample by sample against an ideal wave. Small factories wrap each oscillator
 * with its own state in a callable, and render discards the start before collecting samples for
 * the analysis. Tests about timing, sync, reset and bad input call the step functions directly,
 * because they need the state, the wrap flag or the first samples. The analog oscillator answers
 * 16 samples late, which those comparisons take into account.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "Measure.h"
#include "Oscillators.h"
#include "Wavetables.h"

using namespace nvx;
using namespace nvx::test;

namespace
{
constexpr double voiceRate = 96000.0;

// Renders a generator after skipping the BLEP latency and any start-up transient.
std::vector<float> render (const std::function<float()>& next, size_t length, size_t skip = 1024)
{
    // The default of 1024 is far more than the 16 samples of latency. The calls cannot be left
    // out, since the generator's state moves on with them.
    for (size_t i = 0; i < skip; ++i)
        next();
    std::vector<float> out (length);
    for (auto& s : out)
        s = next();
    return out;
}

// The returned callable owns its oscillator, so a new call gives an independent one from the
// initial state. Pitch becomes cycles per sample, and the final -1 in the step call means no sync
// reset in this sample.
std::function<float()> analog (float hz, float shape, float pwm)
{
    return [state = AnalogOscState {}, inc = (float) (hz / voiceRate), shape, pwm] () mutable
    {
        bool wrapped;
        float fraction;
        return analogOscStep (state, inc, shape, pwm, wrapped, fraction, -1.0f);
    };
}

std::function<float()> supersaw (float hz, float detune, float mix)
{
    SupersawState state;
    // Spreads the starting phases from 0 to 0.78, so the seven saws do not begin as one aligned
    // stack.
    for (int i = 0; i < 7; ++i)
        state.phases[i] = 0.13f * (float) i;
    return [state, inc = (float) (hz / voiceRate), detune, mix] () mutable
    {
        return supersawStep (state, inc, detune, mix);
    };
}

std::function<float()> fm (float hz, float ratio, float index, float feedback)
{
    return [state = FmOscState {}, inc = (float) (hz / voiceRate), ratio, index, feedback] () mutable
    {
        return fmOscStep (state, inc, ratio, index, feedback);
    };
}

// The phase is the whole state here; table and position are passed again with each sample.
std::function<float()> wavetable (float hz, int table, float position)
{
    return [phase = 0.0f, inc = (float) (hz / voiceRate), table, position] () mutable
    {
        return wavetableOscStep (phase, inc, table, position);
    };
}

// The textbook saw with no band-limiting, in double precision.
std::vector<float> naiveSaw (double hz, size_t length)
{
    std::vector<float> out (length);
    double phase = 0.0;
    for (auto& s : out)
    {
        // Written before the phase advances, so the first sample is -1. The hard jump at the wrap
        // is what produces the aliasing it is used to demonstrate.
        s = (float) (2.0 * phase - 1.0);
        phase += hz / voiceRate;
        phase -= std::floor (phase);
    }
    return out;
}

} // namespace

TEST (Oscillators, EveryModePlaysTheNoteFrequencyWithinACent)
{
    // make is a factory from pitch to generator, so each note gets a fresh oscillator and nothing
    // carries over from the note before.
    struct Mode { const char* what; std::function<std::function<float()> (float)> make; };
    const Mode modes[] = {
        { "analog triangle",        [] (float hz) { return analog (hz, 0.0f, 0.0f); } },
        { "analog tri-saw blend",   [] (float hz) { return analog (hz, 0.5f, 0.0f); } },
        { "analog saw",             [] (float hz) { return analog (hz, 1.0f, 0.0f); } },
        { "analog square",          [] (float hz) { return analog (hz, 2.0f, 0.0f); } },
        { "analog pulse with pwm",  [] (float hz) { return analog (hz, 2.0f, 0.3f); } },
        { "analog narrow pulse",    [] (float hz) { return analog (hz, 3.0f, 0.0f); } },
        { "supersaw unison",        [] (float hz) { return supersaw (hz, 0.0f, 0.7f); } },
        { "supersaw centre only",   [] (float hz) { return supersaw (hz, 0.5f, 0.0f); } },
        { "fm ratio 1",             [] (float hz) { return fm (hz, 1.0f, 2.0f, 0.0f); } },
        { "fm ratio 2 feedback",    [] (float hz) { return fm (hz, 2.0f, 1.0f, 0.6f); } },
        { "wavetable Analog Morph", [] (float hz) { return wavetable (hz, 0, 0.4f); } },
        { "wavetable Harmonic",     [] (float hz) { return wavetable (hz, 1, 0.7f); } },
        { "wavetable Vocal",        [] (float hz) { return wavetable (hz, 2, 0.0f); } },
        { "wavetable Digital Sync", [] (float hz) { return wavetable (hz, 3, 0.3f); } },
        { "wavetable Pulse Width",  [] (float hz) { return wavetable (hz, 4, 0.9f); } },
        { "wavetable Glass",        [] (float hz) { return wavetable (hz, 5, 0.5f); } },
        { "wavetable Organ Fold",   [] (float hz) { return wavetable (hz, 6, 1.0f); } },
        { "wavetable Bit Grit",     [] (float hz) { return wavetable (hz, 7, 0.6f); } },
    };
    const int notes[] = { 33, 60, 81, 96 };

    for (const auto& mode : modes)
        for (int note : notes)
        {
            SCOPED_TRACE (std::string (mode.what) + " note " + std::to_string (note));
            const double hz = noteHz (note);
            const auto out = render (mode.make ((float) hz), 96000);
            // One cent is 1/1200 of an octave, about 0.06 %, so at 440 Hz the reading may be off
            // by about a quarter of a hertz.
            const double cents = centsBetween (fundamentalHz (out, voiceRate), hz);
            EXPECT_NEAR (cents, 0.0, 1.0);
        }
}

TEST (Oscillators, IncrementsBeyondTheLimitPlayAtTheLimitExceptTheFmCarrier)
{
    // 0.6 cycles per sample: the BLEP oscillators hold 0.45; the FM carrier
    // really advances by 0.6 and so folds to 0.4.
    const float hz = (float) (0.6 * voiceRate);
    // The request is 57600 Hz. The held oscillators should peak at 43200 Hz, and the unheld
    // carrier at (1 - 0.6) x 96000 = 38400 Hz. The search covers nearly the whole band, so a peak
    // elsewhere would be found.
    EXPECT_NEAR (peakFrequencyHz (render (analog (hz, 1.0f, 0.0f), 48000), voiceRate, 100, 47900), 0.45 * voiceRate, 1.0);
    EXPECT_NEAR (peakFrequencyHz (render (supersaw (hz, 0.0f, 0.5f), 48000), voiceRate, 100, 47900), 0.45 * voiceRate, 1.0);
    EXPECT_NEAR (peakFrequencyHz (render (fm (hz, 1.0f, 0.0f, 0.0f), 48000), voiceRate, 100, 47900), 0.4 * voiceRate, 1.0);
}

TEST (Oscillators, BandLimitedSawHasFarLessAliasingThanANaiveSaw)
{
    // Near 5 kHz at the voice rate, judged in the audible band where aliases land between the harmonics.
    const double hz = 4987.0;
    // The pitch does not divide the sample rate: harmonic 19 lies at 94753 Hz and folds to 1247
    // Hz, clear of the harmonics. At 4800 Hz the aliases would land on harmonics and escape the
    // measurement.
    const auto naive = inharmonicLevelDb (naiveSaw (hz, 65536), voiceRate, hz, 20000.0);

    struct Case { const char* what; std::function<float()> osc; };
    // The supersaw runs without detune, because detuned side saws lie off the harmonics and would
    // be counted as aliasing.
    Case cases[] = { { "saw", analog ((float) hz, 1.0f, 0.0f) },
                     { "square", analog ((float) hz, 2.0f, 0.0f) },
                     { "supersaw", supersaw ((float) hz, 0.0f, 0.0f) } };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto bandLimited = inharmonicLevelDb (render (c.osc, 65536), voiceRate, hz, 20000.0);
        ::testing::Test::RecordProperty (std::string (c.what) + "_alias_margin_db", (int) (naive - bandLimited));
        std::printf ("%s: inharmonic %.1f dB against %.1f dB naive (margin %.1f dB)\n", c.what, bandLimited, naive,
                     naive - bandLimited);
        // 40 dB less means at most a hundredth of the naive saw's inharmonic amplitude.
        EXPECT_LT (bandLimited, naive - 40.0);
    }
}

TEST (Oscillators, AnalogWaveShapes)
{
    // At a low pitch, away from the edges, the output is the naive wave 16 samples late.
    const float inc = 1.0f / 960.0f;

    // width is where the pulse falls within the cycle; besides defining the expected wave it tells
    // the loop which samples lie near an edge.
    struct Case { const char* what; float shape; float pwm; float width; std::function<double (double)> wave; };
    // Pulse width is 0.5 plus pwm, held between 0.04 and 0.96: 0.5 + 0.2 gives 0.7, while 1.2 and
    // -0.2 hit the limits. The narrow pulse has mean 2 x 0.08 - 1 = -0.84, so its levels become
    // 0.16 and -1.84.
    const Case cases[] = {
        { "triangle", 0.0f, 0.0f, 0.5f, [] (double p) { return 1.0 - 4.0 * std::fabs (p - 0.5); } },
        { "saw ignores pwm", 1.0f, 0.4f, 0.5f, [] (double p) { return 2.0 * p - 1.0; } },
        { "square with pwm", 2.0f, 0.2f, 0.7f, [] (double p) { return p < 0.7 ? 1.0 : -1.0; } },
        { "square width held at 0.96", 2.0f, 0.7f, 0.96f, [] (double p) { return p < 0.96 ? 1.0 : -1.0; } },
        { "square width held at 0.04", 2.0f, -0.7f, 0.04f, [] (double p) { return p < 0.04 ? 1.0 : -1.0; } },
        // Past shape 2 the pulse narrows to 0.08 at shape 3 and carries its mean added.
        { "narrow pulse", 3.0f, 0.0f, 0.08f, [] (double p) { return (p < 0.08 ? 1.0 : -1.0) + 2.0 * 0.08 - 1.0; } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        AnalogOscState state;
        double phase = 0.0;
        std::vector<double> naive;
        int checked = 0;

        for (int n = 0; n < 4000; ++n)
        {
            bool wrapped;
            float fraction;
            const float out = analogOscStep (state, inc, c.shape, c.pwm, wrapped, fraction, -1.0f);
            // The phase advances before the wave is read, matching the oscillator, whose first
            // value belongs to phase inc and not to phase 0.
            phase += inc;
            phase -= std::floor (phase);
            naive.push_back (c.wave (phase));

            if (n < 16)
            {
                // The delay has nothing to give yet, so the output must be silent before the first
                // sample emerges.
                EXPECT_NEAR (out, 0.0f, 1.0e-6f);
                continue;
            }

            const double p = (n - 16 + 1) * (double) inc;    // phase of the sample being output
            const double frac = p - std::floor (p);
            // Distance in samples to the closest possible jump: the wrap, seen from either side,
            // or the falling edge at width.
            const double edgeDistance = std::min ({ frac, 1.0 - frac, std::fabs (frac - c.width) }) / inc;
            // Band-limiting reshapes the wave around a jump, so 20 samples on either side are left
            // out. The triangle has corners but no jumps and is compared throughout.
            const bool nearEdge = c.shape > 0.0f && edgeDistance < 20.0;
            if (! nearEdge)
            {
                EXPECT_NEAR (out, naive[(size_t) (n - 16)], 2.0e-4);
                ++checked;
            }
        }
        // Guards against a test that passes by skipping. Two edges of 40 samples over about four
        // cycles remove roughly 330 of 3984, so well over 3000 must remain.
        EXPECT_GT (checked, 3000);
    }
}

TEST (Oscillators, RestartedOscillatorSoundsSixteenSamplesLate)
{
    AnalogOscState state;
    bool wrapped;
    float fraction;
    for (int i = 0; i < 500; ++i)
        analogOscStep (state, 0.003f, 1.0f, 0.0f, wrapped, fraction, -1.0f);

    // The 500 samples before this leave sound waiting in the delay; the reset has to discard it as
    // well as set the phase.
    resetOscillator (state, 0.25f);
    // Exactly zero, not nearly: a remainder of the old note would show up here as a click.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (analogOscStep (state, 0.003f, 1.0f, 0.0f, wrapped, fraction, -1.0f), 0.0f) << i;
    // The first sample after the reset belongs to phase 0.25 + 0.003 = 0.253, so the saw reads
    // about -0.494.
    EXPECT_NEAR (analogOscStep (state, 0.003f, 1.0f, 0.0f, wrapped, fraction, -1.0f), 2.0 * 0.253 - 1.0, 1.0e-5);
}

TEST (Oscillators, WriteIndexRunsPastTwoToTheThirtyTwoWithoutAGlitch)
{
    // Hours of playing at the voice rate run the ring's counter over the top.
    AnalogOscState fresh, old;
    // This start is 41 increments short of zero, so the unsigned counter rolls over early in the
    // 400 steps and plenty of samples follow it.
    old.ring.writeIndex = 0xFFFFFFFFu - 40u;

    for (int i = 0; i < 400; ++i)
    {
        bool wrapped;
        float fraction;
        const float a = analogOscStep (fresh, 0.031f, 1.5f, 0.1f, wrapped, fraction, -1.0f);
        const float b = analogOscStep (old, 0.031f, 1.5f, 0.1f, wrapped, fraction, -1.0f);
        // Exact equality, because the two differ in nothing but the counter, and its value must
        // not show in the sound.
        ASSERT_EQ (a, b) << i;
    }
}

TEST (Oscillators, HardSyncLocksTheSlaveToTheMasterPitch)
{
    const double masterHz = 220.0;
    AnalogOscState master, slave;
    auto step = [&]
    {
        bool wrapped, unused;
        float fraction, unusedFraction;
        // The master steps first, so a wrap in this sample resets the slave in the same sample.
        // Swapping the calls would leave the slave using the previous sample's result.
        analogOscStep (master, (float) (masterHz / voiceRate), 1.0f, 0.0f, wrapped, fraction, -1.0f);
        // At 1.37 times the master the free slave would play 301.4 Hz, so measuring 220 Hz proves
        // the resets work. The fraction passes on how much of the sample lay after the wrap; -1
        // means no reset.
        return analogOscStep (slave, (float) (1.37 * masterHz / voiceRate), 1.0f, 0.0f, unused, unusedFraction,
                              wrapped ? fraction : -1.0f);
    };

    const auto out = render (step, 96000);
    EXPECT_NEAR (centsBetween (fundamentalHz (out, voiceRate), masterHz), 0.0, 1.0);

    // A reset with fraction 0 lands on phase 0 exactly.
    AnalogOscState s;
    s.phase = 0.7f;
    bool wrapped;
    float fraction;
    analogOscStep (s, 0.01f, 1.0f, 0.0f, wrapped, fraction, 0.0f);
    EXPECT_EQ (s.phase, 0.0f);
    // From 0.7 the step of 0.01 does not reach 1, and the forced reset must not be reported as a
    // wrap of the oscillator's own.
    EXPECT_FALSE (wrapped);
}

TEST (Oscillators, AnalogReportsWrapsForSync)
{
    AnalogOscState state;
    state.phase = 0.95f;
    bool wrapped;
    float fraction;
    analogOscStep (state, 0.1f, 1.0f, 0.0f, wrapped, fraction, -1.0f);
    EXPECT_TRUE (wrapped);
    EXPECT_NEAR (fraction, 0.5f, 1.0e-5f);      // 0.05 of the 0.1 increment lies after the wrap
    // The phase goes on from 0.05 to 0.15, so the flag has to be cleared again; left standing, it
    // would reset a synced slave twice.
    analogOscStep (state, 0.1f, 1.0f, 0.0f, wrapped, fraction, -1.0f);
    EXPECT_FALSE (wrapped);
}

TEST (Oscillators, SupersawSpreadsItsSevenSawsByTheDetune)
{
    // Full detune: the saws sit at 1 + offset times the centre, the outer ones 11 % below and 10.7 % above.
    const double hz = 1000.0;
    // Two seconds of signal give a resolution of about 0.5 Hz, ample for the closest saws, which
    // are 19 Hz apart. The search window of 8 Hz on either side therefore holds just one of them.
    const auto out = render (supersaw ((float) hz, 1.0f, 1.0f), 192000);
    const double offsets[] = { -0.11, -0.064, -0.019, 0.0, 0.019, 0.062, 0.107 };

    for (double offset : offsets)
    {
        SCOPED_TRACE (offset);
        const double expected = hz * (1.0 + offset);
        EXPECT_NEAR (centsBetween (peakFrequencyHz (out, voiceRate, expected - 8.0, expected + 8.0), expected), 0.0, 1.0);
    }

    // Mix sets the balance: the centre saw loses 0.55 of its level, each side saw has 0.32.
    EXPECT_NEAR (amplitudeAt (out, hz * 1.062, voiceRate) / amplitudeAt (out, hz, voiceRate), 0.32 / 0.45, 0.03);
}

TEST (Oscillators, FmBecomesAPureCarrierWhenTheModulatorWouldAlias)
{
    // ratio x increment = 0.32: the index falls to 0, whatever it was.
    FmOscState state;
    for (int n = 0; n < 2000; ++n)
        ASSERT_NEAR (fmOscStep (state, 0.02f, 16.0f, 10.0f, 1.0f), std::sin (2.0 * 3.14159265358979323846 * std::fmod (0.02 * n, 1.0)), 2.0e-3) << n;
}

TEST (Oscillators, FmIndexAndFeedbackShapeTheSpectrum)
{
    // Index 0 is a plain sine; otherwise the partials follow the Bessel functions.
    const double hz = 440.0;
    // The second harmonic would be the first sign of leftover modulation or an impure sine.
    const auto sine = render (fm ((float) hz, 1.0f, 0.0f, 0.0f), 48000);
    EXPECT_LT (amplitudeAt (sine, 2 * hz, voiceRate), 1.0e-4);

    const auto out = render (fm ((float) hz, 2.0f, 1.0f, 0.0f), 48000);
    // Carrier f, modulator 2f, index 1: sidebands f + 2kf with amplitudes Jk(1);
    // those at negative frequencies fold onto the positive ones.
    const double j0 = 0.7651976866, j1 = 0.4400505857, j2 = 0.1149034849;
    // The lower sideband f - 2f = -f folds back with its sign turned, and J-1 = -J1 turns it
    // again, so it adds to the carrier: 0.765 + 0.440 = 1.205.
    EXPECT_NEAR (amplitudeAt (out, hz, voiceRate), j0 + j1, 0.01);
    // Here J1 comes from f + 2f, and J2 from f - 4f = -3f. Folding flips the second alone, so they
    // subtract to about 0.325.
    EXPECT_NEAR (amplitudeAt (out, 3 * hz, voiceRate), std::fabs (j1 - j2), 0.01);

    // Self-feedback turns the modulator toward a saw: more upper partials.
    const auto fed = render (fm ((float) hz, 1.0f, 1.5f, 1.0f), 48000);
    const auto plain = render (fm ((float) hz, 1.0f, 1.5f, 0.0f), 48000);
    double fedUpper = 0.0, plainUpper = 0.0;
    // Starts at the fourth partial because the lower ones are strong even without feedback and
    // would mask the difference.
    for (int h = 4; h <= 12; ++h)
    {
        fedUpper += amplitudeAt (fed, h * hz, voiceRate);
        plainUpper += amplitudeAt (plain, h * hz, voiceRate);
    }
    EXPECT_GT (fedUpper, 2.0 * plainUpper);
    EXPECT_LE (peakAbs (fed), 1.0);
}

TEST (Oscillators, NonFiniteInputsGiveFiniteOutput)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    AnalogOscState a;
    SupersawState s;
    FmOscState f;
    // The wavetable phase itself begins as NaN, so the step has to repair stored state as well as
    // cope with bad arguments.
    float wtPhase = nan;

    for (int i = 0; i < 200; ++i)
    {
        bool wrapped;
        float fraction;
        // Infinity on even steps and NaN on odd ones, so each kind meets whatever state the other
        // left behind.
        const float bad = (i & 1) ? nan : inf;
        ASSERT_TRUE (std::isfinite (analogOscStep (a, bad, 2.5f, nan, wrapped, fraction, -1.0f)));
        ASSERT_TRUE (std::isfinite (supersawStep (s, bad, 0.5f, 0.5f)));
        ASSERT_TRUE (std::isfinite (fmOscStep (f, bad, 2.0f, 3.0f, 0.5f)));
        ASSERT_TRUE (std::isfinite (wavetableOscStep (wtPhase, bad, 3, nan)));
    }
    // Finite output alone could hide a ruined phase. Comparisons with NaN are false, so these
    // range checks reject it along with phases outside 0 to 1.
    EXPECT_TRUE (f.carrierPhase >= 0.0f && f.carrierPhase < 1.0f);
    EXPECT_TRUE (wtPhase >= 0.0f && wtPhase < 1.0f);
}
