/*
 * Compares the filter code with independent mathematics: closed-form transfer functions give the
 * expected gain in dB, and a sine sent through the running filter gives the measured one. The
 * early tests call the saturator, the fast power of two and the per-sample filter steps directly
 * with a ready coefficient. Later ones go through Section, which turns a patch into chunk control
 * values and then steps samples through them, so cutoff placement, drive, modulation and the
 * high-pass come into play. Filter memory lives in the caller's structs, so a gain measurement
 * starts from fresh state. The last test calls the chunk function alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <random>

#include "Filters.h"
#include "Measure.h"

using namespace nvx;
using namespace nvx::test;

namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr double voiceRate = 96000.0;

// |H| of the one-pole y += g (x - y) at hz, in dB.
double onePoleDb (double g, double hz)
{
    // Despite its name, z holds the one-sample delay z^-1 = e^(-jw), which is why the angle is
    // negative. At 0 Hz it is 1 and the gain becomes g / g, or 0 dB.
    const std::complex<double> z = std::polar (1.0, -2.0 * pi * hz / voiceRate);
    return toDb (std::abs (g / (1.0 - (1.0 - g) * z)));
}

// One-pole coefficient whose decay per sample matches an analog RC at the cutoff. For 1000 Hz the
// exponent is 0.0654, giving g of about 0.0633.
double coefficientFor (double cutoffHz)
{
    return 1.0 - std::exp (-2.0 * pi * cutoffHz / voiceRate);
}

// The trapezoidal SVF is the bilinear transform of the analog prototype, warped to be exact at the cutoff.
double svfDb (int type, double cutoffHz, double k, double hz)
{
    // Frequency on the warped axis, scaled so that the cutoff sits at w = 1. There s * s is -1 and
    // cancels the constant, leaving a denominator of jk, so the three responses meet at 1/k.
    const double w = std::tan (pi * hz / voiceRate) / std::tan (pi * cutoffHz / voiceRate);
    const std::complex<double> s (0.0, w);
    const std::complex<double> denominator = s * s + k * s + 1.0;
    // A type that is neither low-pass nor high-pass is modelled as the band-pass, whose numerator
    // is s.
    const std::complex<double> numerator = type == qor::FilterType::svfLowPass ? 1.0
                                         : type == qor::FilterType::svfHighPass ? s * s : s;
    return toDb (std::abs (numerator / denominator));
}

// Drives the filter section the way the voice does: chunk control every 32 samples, then per sample.
struct Section
{
    // Tests change these inputs before or between calls. Patch, pitch, velocity and the two
    // modulations reach the sound at the next chunk start, while envLevel is handed over with each
    // sample.
    qor::Patch patch;
    float pitch = 60.0f;
    float envLevel = 0.0f;
    float velocity = 0.7f;
    float resonanceMod = 0.0f, driveMod = 0.0f;
    LadderState ladder;
    SvfState svf;
    // Memory that has to outlive a chunk: the high-pass's last input and output, the gliding
    // cutoff and the previous cutoff modulation. The -1 is a placeholder, since the first chunk
    // sets the cutoff outright.
    float hpIn = 0.0f, hpOut = 0.0f, smoothedCutoff = -1.0f, lastCutoffMod = 0.0f;
    FilterChunk chunk;
    // Starting at the chunk length makes the very first call build a chunk before a sample is
    // filtered.
    int position = 32;
    bool first = true;

    float operator() (float x)
    {
        if (position == 32)
        {
            // The second zero is the cutoff modulation in octaves, left off here and exercised in
            // the glide test. The call also updates smoothedCutoff and lastCutoffMod for the
            // following chunk.
            chunk = beginFilterChunk (smoothedCutoff, lastCutoffMod, first, patch, pitch, 0.0f, 0.0f, resonanceMod, driveMod,
                                      velocity, (float) voiceRate, 32);
            first = false;
            position = 0;
        }
        // The index passed runs from 0 to 31 and places the sample on the chunk's control ramp.
        // The increment takes effect afterwards, so 32 signals that a new chunk is due.
        return filterSectionStep (chunk, ladder, svf, hpIn, hpOut, x, envLevel, position++);
    }
};

// Patch with whatever would shift the cutoff or colour the level turned off, so a test can switch
// on a single influence and attribute the result to it. Fields not set here keep the Patch
// defaults.
qor::Patch quietPatch (int type, int poles, float cutoff)
{
    qor::Patch p;
    p.filterType = type;
    p.filterPoles = poles;
    p.cutoff = cutoff;
    p.resonance = 0.0f;
    p.filterDrive = 0.0f;
    p.keyTrack = 0.0f;
    p.filterEnvAmount = 0.0f;
    p.highPass = 0.0f;
    return p;
}
} // namespace

TEST (Filters, SaturateIsASoftClipReachingOneAtThree)
{
    // The expected values fit x (27 + x^2) / (27 + 9 x^2): at 1 that is 28 / 36, at 3 it is 3 x 36
    // / 108 = 1. Beyond 3 the output has to stay at the limit.
    EXPECT_EQ (saturate (3.0f), 1.0f);
    EXPECT_EQ (saturate (-3.0f), -1.0f);
    EXPECT_EQ (saturate (50.0f), 1.0f);
    EXPECT_EQ (saturate (-std::numeric_limits<float>::infinity()), -1.0f);
    // A NaN has to leave as an ordinary number. In a recursive filter it would otherwise feed back
    // into the state and stay there.
    EXPECT_EQ (saturate (std::numeric_limits<float>::quiet_NaN()), -1.0f);
    EXPECT_NEAR (saturate (1.0f), 28.0f / 36.0f, 1.0e-7f);
    EXPECT_NEAR (saturate (1.0e-3f) / 1.0e-3f, 1.0f, 1.0e-5f);   // unity slope for small signals

    // Begins at the lower limit, so even the first value, at -2.9, must lie strictly above it. The
    // sweep stops short of 3 because the curve flattens to zero slope there and strict growth
    // would end.
    float previous = -1.0f;
    for (float x = -2.9f; x <= 2.9f; x += 0.01f)
    {
        EXPECT_EQ (saturate (-x), -saturate (x));
        EXPECT_GT (saturate (x), previous);
        previous = saturate (x);
    }
}

TEST (Filters, FastExp2TracksThePowerOfTwo)
{
    // Dividing by the true value makes the error relative, so one bound serves from 2^-60 to 2^60.
    // The odd step size visits many different fractional parts.
    for (float x = -60.0f; x <= 60.0f; x += 0.0137f)
        ASSERT_NEAR (fastExp2 (x) / std::exp2 (x), 1.0, 2.4e-4) << x;   // the cubic's own error
    // Whole exponents have no fractional part to approximate, so the result must be the exact
    // power of two, not a close one.
    for (int n = -60; n <= 60; ++n)
        EXPECT_EQ (fastExp2 ((float) n), std::ldexp (1.0f, n));
}

TEST (Filters, CascadeSmallSignalResponseFollowsItsPoles)
{
    // Resonance 0: every model is a chain of identical one-poles, -3 dB per pole at the cutoff.
    const double cutoff = 1000.0;
    // Rounded to float once and used for both filter and model, so that rounding does not count as
    // a filter error.
    const float g = (float) coefficientFor (cutoff);

    for (int type = 0; type <= 2; ++type)
        for (int poles = 1; poles <= 4; ++poles)
            for (double ratio : { 0.25, 1.0, 2.0, 4.0, 8.0 })
            {
                SCOPED_TRACE ("type " + std::to_string (type) + " poles " + std::to_string (poles) + " at "
                              + std::to_string (ratio) + " x cutoff");
                // Fresh memory for each combination, otherwise the previous tone would still be
                // decaying in the stages.
                LadderState s;
                const double measured = sineGainDb ([&] (float x) { return ladderFilterStep (s, x, g, 0.0f, poles, type, 0.5f); },
                                                    cutoff * ratio, voiceRate);
                EXPECT_NEAR (measured, poles * onePoleDb (g, cutoff * ratio), 0.1);
                if (ratio == 1.0)
                {
                    // A second check that does not depend on onePoleDb: four poles must read about
                    // -12 dB at the cutoff. The tolerance grows with the poles because their
                    // deviations add up in dB.
                    EXPECT_NEAR (measured, -3.0 * poles, 0.25 * poles);
                }
            }
}

TEST (Filters, ResonantCascadeFollowsItsFeedbackLoop)
{
    // Small signals see a linear loop: the input raised by 1 + k c / 4, the
    // fourth stage of the previous sample fed back with gain k:
    // H = (1 + k c / 4) P^poles / (1 + k z^-1 P^4), P the one-pole.
    struct Model { int type; double kPerResonance; double compensation; };
    // Feedback gain and input compensation by type. Type 1 at resonance 0.75 has k = 4.0 x 0.75 =
    // 3 and an input raised by 1 + 3 x 0.85 / 4 = 1.6375.
    const Model models[] = { { 0, 4.2, 0.55 }, { 1, 4.0, 0.85 }, { 2, 3.9, 1.0 } };
    const double cutoff = 1000.0;
    const double g = coefficientFor (cutoff);

    // Resonance stops at 0.75, where k is at most 3.15. Four one-poles in a loop ring by
    // themselves at a gain of about 4, and a ringing filter has no steady gain to measure.
    for (const auto& m : models)
        for (float resonance : { 0.5f, 0.75f })
            for (int poles : { 2, 4 })
                for (double ratio : { 0.02, 0.5, 0.9, 1.0, 1.2, 3.0 })
                {
                    SCOPED_TRACE ("type " + std::to_string (m.type) + " resonance " + std::to_string (resonance)
                                  + " poles " + std::to_string (poles) + " at " + std::to_string (ratio));
                    const double hz = cutoff * ratio;
                    const double k = m.kPerResonance * resonance;
                    const std::complex<double> z1 = std::polar (1.0, -2.0 * pi * hz / voiceRate);
                    const std::complex<double> p = g / (1.0 - (1.0 - g) * z1);
                    // The loop closes around four stages even when the output is taken after two,
                    // so only the numerator depends on poles. Near 0 Hz P is 1, and type 1 at
                    // resonance 0.75 gives 1.6375 / 4, about -7.8 dB.
                    const std::complex<double> h = (1.0 + 0.25 * k * m.compensation) * std::pow (p, poles)
                                                 / (1.0 + k * z1 * std::pow (p, 4));
                    LadderState s;
                    // The amplitude of 0.001 keeps the nonlinear stages in their straight part; a
                    // louder tone would be compressed and leave the linear model.
                    const double measured = sineGainDb ([&] (float x) { return ladderFilterStep (s, x, (float) g, resonance, poles, m.type, 0.3f); },
                                                        hz, voiceRate, 0.001);
                    EXPECT_NEAR (measured, toDb (std::abs (h)), 0.1);
                }
}

TEST (Filters, CascadeSlopeIsSixDecibelsPerOctavePerPole)
{
    const double cutoff = 500.0;
    const float g = (float) coefficientFor (cutoff);
    for (int poles = 1; poles <= 4; ++poles)
    {
        SCOPED_TRACE (poles);
        // Two states, so the 8 kHz measurement does not begin with what the 4 kHz tone left
        // behind.
        LadderState a, b;
        // Both probes lie at least three octaves above the 500 Hz cutoff, where the slope has
        // nearly settled. They are one octave apart, so their difference is the slope itself.
        const double at4 = sineGainDb ([&] (float x) { return ladderFilterStep (a, x, g, 0.0f, poles, 0, 0.0f); }, 4000.0, voiceRate);
        const double at8 = sineGainDb ([&] (float x) { return ladderFilterStep (b, x, g, 0.0f, poles, 0, 0.0f); }, 8000.0, voiceRate);
        EXPECT_NEAR (at4 - at8, 6.0 * poles, 0.5 * poles);
    }
}

TEST (Filters, PolesOutsideOneToFourAreClamped)
{
    const float g = (float) coefficientFor (2000.0);
    // The fixed seed makes a failure repeatable.
    std::mt19937 random (3);
    std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
    // Five filters hear the same noise with separate memories. If a pole count is clamped, its
    // filter does the same arithmetic as the in-range one and the samples match exactly, which is
    // why no tolerance is used.
    LadderState one, zero, negative, four, seven;
    for (int i = 0; i < 2000; ++i)
    {
        const float x = noise (random);
        const float expectOne = ladderFilterStep (one, x, g, 0.3f, 1, 1, 0.5f);
        const float expectFour = ladderFilterStep (four, x, g, 0.3f, 4, 1, 0.5f);
        // ASSERT stops at the first mismatch; once the memories differ, the following samples
        // would fail as well and bury it.
        ASSERT_EQ (ladderFilterStep (zero, x, g, 0.3f, 0, 1, 0.5f), expectOne);
        ASSERT_EQ (ladderFilterStep (negative, x, g, 0.3f, -2, 1, 0.5f), expectOne);
        ASSERT_EQ (ladderFilterStep (seven, x, g, 0.3f, 7, 1, 0.5f), expectFour);
    }
}

TEST (Filters, StateVariableModesMatchTheirPrototypes)
{
    // Low-pass, high-pass and band-pass each give 1/k at the cutoff; the band-pass is the resonant peak.
    const double cutoff = 1500.0;
    // Integrator gain of the trapezoidal form. The tangent is the warping that puts the cutoff
    // exactly in place, so the one-pole coefficient would not do here.
    const float G = (float) std::tan (pi * cutoff / voiceRate);

    // Type 9 lies past the last mode and is expected to behave like the band-pass, type 5.
    for (int type : { 3, 4, 5, 9 })
        for (float resonance : { 0.0f, 0.5f, 1.0f })
            for (double ratio : { 0.25, 1.0, 4.0 })
            {
                SCOPED_TRACE ("type " + std::to_string (type) + " resonance " + std::to_string (resonance)
                              + " at " + std::to_string (ratio));
                // Damping falls from 2 at resonance 0 to 0.05 at resonance 1, so the gain at the
                // cutoff runs from 0.5 (-6 dB) to 20 (+26 dB).
                const float k = 2.0f - 1.95f * resonance;
                SvfState s;
                const double measured = sineGainDb ([&] (float x) { return svfStep (s, x, G, k, type); },
                                                    cutoff * ratio, voiceRate);
                const int modelled = type > 5 ? 5 : type;
                EXPECT_NEAR (measured, svfDb (modelled, cutoff, k, cutoff * ratio), 0.1);
                if (ratio == 1.0)
                {
                    EXPECT_NEAR (measured, toDb (1.0 / k), 0.1);
                }
            }
}

TEST (Filters, SectionPlacesTheCutoffAndCapsIt)
{
    // The cutoff the section uses, checked through the response of a one-pole
    // LADDER, an SVF band-pass and their independent models.
    // The cascade coefficient 1 - fastExp2 (x) inherits the cubic's error at the
    // top of its fraction (2.4e-4), which matters only for the lowest cutoffs:
    // 20 Hz acts like about 23 Hz.
    struct Case { const char* what; float cutoff; float keyTrack; float pitch; float envAmount; float envLevel;
                  float velocity; double expectedHz; double cascadeToleranceDb; };
    // Key tracking is counted from note 60: 1.0 x (72 - 60) / 12 is one octave up, 0.5 x (36 - 60)
    // / 12 one octave down. Velocity 0.7 is neutral, as 0.4 x (0.7 - 0.7) + 1 = 1. The last case
    // asks for far more than 43200 Hz and must stop there.
    const Case cases[] = {
        { "plain", 1000.0f, 0.0f, 60.0f, 0.0f, 0.0f, 0.7f, 1000.0, 0.05 },
        { "key tracking one octave up", 1000.0f, 1.0f, 72.0f, 0.0f, 0.0f, 0.7f, 2000.0, 0.05 },
        { "half key tracking two octaves down", 4000.0f, 0.5f, 36.0f, 0.0f, 0.0f, 0.7f, 2000.0, 0.05 },
        { "envelope one octave", 1000.0f, 0.0f, 60.0f, 1.0f, 1.0f, 0.7f, 2000.0, 0.05 },
        // (0.4 x (0.2 - 0.7) + 1) x 2.5 octaves x level 0.5 = one octave
        { "velocity scales the envelope", 1000.0f, 0.0f, 60.0f, 2.5f, 0.5f, 0.2f, 2000.0, 0.05 },
        { "cutoff below 20 Hz", 3.0f, 0.0f, 60.0f, 0.0f, 0.0f, 0.7f, 20.0, 0.8 },
        { "held at 0.45 of the voice rate", 20000.0f, 1.0f, 127.0f, 8.0f, 1.0f, 1.0f, 0.45 * voiceRate, 0.05 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Section cascade, band;
        // Both sections get identical settings apart from the type, so the same cutoff is read
        // through two unrelated structures and an error in one model cannot hide it.
        for (Section* s : { &cascade, &band })
        {
            s->patch = quietPatch (s == &cascade ? 0 : 5, 1, c.cutoff);
            s->patch.keyTrack = c.keyTrack;
            s->patch.filterEnvAmount = c.envAmount;
            s->pitch = c.pitch;
            s->envLevel = c.envLevel;
            s->velocity = c.velocity;
        }

        // Probing at the expected cutoff puts the tone on the slope, where a misplaced cutoff
        // shows as a level change. The capped case is probed at 20 kHz instead of close to half
        // the sample rate.
        const double probe = std::min (c.expectedHz, 20000.0);
        const double measuredCascade = sineGainDb (std::ref (cascade), probe, voiceRate);
        // The wide tolerance of the 20 Hz case follows from the coefficient error: a one-pole at
        // 23 Hz gives about -2.4 dB at 20 Hz instead of -3.0, a gap of roughly 0.6 within the 0.8
        // allowed.
        EXPECT_NEAR (measuredCascade, onePoleDb (coefficientFor (c.expectedHz), probe), c.cascadeToleranceDb);

        // The SVF input stage scales by 1.5.
        const double measuredBand = sineGainDb (std::ref (band), probe, voiceRate);
        // Damping at resonance 0, which quietPatch sets. At the cutoff the section therefore gives
        // 1.5 / 2 = 0.75, or -2.5 dB.
        const double k = 2.0;
        EXPECT_NEAR (measuredBand, toDb (1.5) + svfDb (5, std::max (c.expectedHz, 15.0), k, probe), 0.05);
    }
}

TEST (Filters, DriveRaisesTheCascadeLevelButNotTheSvf)
{
    // Cascade: input gain 1 + 3 drive, output 1 / sqrt of it, so small signals rise by sqrt (1 + 3 drive).
    for (int type : { 0, 1, 2, 3 })
        for (float drive : { 0.0f, 0.5f, 1.0f })
        {
            SCOPED_TRACE ("type " + std::to_string (type) + " drive " + std::to_string (drive));
            Section s;
            s.patch = quietPatch (type, 4, 2000.0f);
            s.patch.filterDrive = drive;
            const double low = 100.0;
            // At drive 1 the cascade has 4 at the input and 1 / 2 at the output, a net 2 or +6 dB.
            // The SVF keeps its factor of 1.5 whatever the drive.
            const double expected = (type <= 2 ? toDb (std::sqrt (1.0 + 3.0 * drive)) : toDb (1.5))
                                  + (type <= 2 ? 4.0 * onePoleDb (coefficientFor (2000.0), low) : svfDb (3, 2000.0, 2.0, low));
            // The tone has to stay small even after the input gain of 4, or saturation would eat
            // part of the expected rise.
            EXPECT_NEAR (sineGainDb (std::ref (s), low, voiceRate, 0.001), expected, 0.05);
        }
}

TEST (Filters, ModulatedResonanceAndDriveAreHeldToTheirRange)
{
    // Read through the SVF band-pass peak, 1.5 / k at the cutoff with k = 2 - 1.95 x resonance,
    // and through the cascade's small-signal level sqrt (1 + 3 x drive).
    struct Case { float resonance; float mod; double expectedResonance; };
    // The modulation is added first and the sum clamped: 0.6 + 0.7 ends at 1, 0.3 - 0.9 at 0, and
    // 0.2 + 0.3 passes unchanged as 0.5. The peak then reads 1.5 / 0.05 = 30 in the first case and
    // 0.75 in the second.
    const Case resonances[] = { { 0.6f, 0.7f, 1.0 }, { 0.3f, -0.9f, 0.0 }, { 0.2f, 0.3f, 0.5 } };
    for (const auto& c : resonances)
    {
        SCOPED_TRACE (c.mod);
        Section s;
        s.patch = quietPatch (5, 4, 2000.0f);
        s.patch.resonance = c.resonance;
        s.resonanceMod = c.mod;
        EXPECT_NEAR (sineGainDb (std::ref (s), 2000.0, voiceRate, 0.001), toDb (1.5 / (2.0 - 1.95 * c.expectedResonance)), 0.05);
    }

    struct DriveCase { float drive; float mod; double expectedDrive; };
    // Same scheme for drive: 1.7 is held to 1, -0.3 to 0, and 0.5 passes through. The expected
    // level factors are 2, 1 and sqrt (2.5), about 1.58.
    const DriveCase drives[] = { { 0.8f, 0.9f, 1.0 }, { 0.2f, -0.5f, 0.0 }, { 0.1f, 0.4f, 0.5 } };
    for (const auto& c : drives)
    {
        SCOPED_TRACE (c.mod);
        Section s;
        s.patch = quietPatch (2, 4, 4000.0f);
        s.patch.filterDrive = c.drive;
        s.driveMod = c.mod;
        EXPECT_NEAR (sineGainDb (std::ref (s), 100.0, voiceRate, 0.001),
                     toDb (std::sqrt (1.0 + 3.0 * c.expectedDrive)) + 4.0 * onePoleDb (coefficientFor (4000.0), 100.0), 0.05);
    }
}

TEST (Filters, FullResonanceAndDriveStayBoundedAndFinite)
{
    // Five seconds of a loud saw with noise bursts, then silence for the self-oscillation to ring.
    std::mt19937 random (11);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);

    for (int type = 0; type <= 5; ++type)
        for (float cutoff : { 80.0f, 2000.0f, 20000.0f })
        {
            SCOPED_TRACE ("type " + std::to_string (type) + " cutoff " + std::to_string (cutoff));
            Section s;
            s.patch = quietPatch (type, 4, cutoff);
            s.patch.resonance = 1.0f;
            s.patch.filterDrive = 1.0f;
            s.patch.highPass = 30.0f;

            double peak = 0.0;
            // Kept apart from peak because std::max (peak, NaN) returns peak, so a NaN would slip
            // past the level check. One flag also avoids an assertion on each of 480000 samples.
            bool finite = true;
            float phase = 0.0f;
            for (int i = 0; i < 5 * 96000; ++i)
            {
                phase += 110.0f / 96000.0f;
                phase -= std::floor (phase);
                float x = i < 4 * 96000 ? 4.0f * (2.0f * phase - 1.0f) : 0.0f;
                // Noise fills one 0.1 s block in seven: 3, 10, 17 and so on up to 45. Block 45
                // falls after the saw has stopped at block 40, so the ringing filter is struck
                // once more.
                if ((i / 9600) % 7 == 3)
                    x += 8.0f * noise (random);
                const float y = s (x);
                finite = finite && std::isfinite (y);
                peak = std::max (peak, (double) std::fabs (y));
            }
            EXPECT_TRUE (finite);
            // Worst case: the SVF's resonant gain 1 / 0.05 on an input held to 1.5.
            EXPECT_LT (peak, 30.0 + 1.0);
        }
}

TEST (Filters, ANanInputDoesNotSilenceTheFilterForGood)
{
    const float bad[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() };

    for (int type = 0; type <= 5; ++type)
        for (float highPass : { 0.0f, 120.0f })
            for (float value : bad)
            {
                SCOPED_TRACE ("type " + std::to_string (type) + " high-pass " + std::to_string (highPass));
                Section s;
                s.patch = quietPatch (type, 4, 1500.0f);
                s.patch.highPass = highPass;
                // Gives the filter a non-zero memory, so the bad sample hits a running state and
                // not an empty one.
                for (int i = 0; i < 1000; ++i)
                    s (0.1f * std::sin (0.05f * (float) i));
                s (value);

                Section clean;
                // The reference starts cold and skips both the warm-up and the bad sample, so
                // early outputs may differ. That is why the levels are compared later.
                clean.patch = s.patch;
                std::vector<float> after, reference;
                for (int i = 0; i < 48000; ++i)
                {
                    const float x = 0.1f * std::sin (2.0f * (float) pi * 500.0f * (float) i / 96000.0f);
                    after.push_back (s (x));
                    reference.push_back (clean (x));
                }
                for (float y : after)
                    ASSERT_TRUE (std::isfinite (y));
                EXPECT_TRUE (std::isfinite (s.hpIn) && std::isfinite (s.hpOut));
                // Still the same filter: the tone comes through as through one that never saw the NaN.
                const std::vector<float> tail (after.begin() + 24000, after.end());
                const std::vector<float> referenceTail (reference.begin() + 24000, reference.end());
                EXPECT_NEAR (amplitudeAt (tail, 500.0, voiceRate) / amplitudeAt (referenceTail, 500.0, voiceRate), 1.0, 0.01);
            }
}

TEST (Filters, HighPassIsAOnePoleAboveItsCutoffAndKeepsItsMemoryWhenOff)
{
    const double cutoff = 200.0;
    // Decay per sample of the high-pass, about 0.987 at 200 Hz. The expression below is the
    // response of y = h (y' + x - x'), which is zero at 0 Hz.
    const double h = std::exp (-2.0 * pi * cutoff / voiceRate);
    for (double hz : { 50.0, 200.0, 1000.0 })
    {
        SCOPED_TRACE (hz);
        Section s;
        s.patch = quietPatch (3, 4, 20000.0f);   // SVF low-pass far above, flat here
        s.patch.highPass = (float) cutoff;
        const std::complex<double> z = std::polar (1.0, -2.0 * pi * hz / voiceRate);
        const double expected = toDb (std::abs (h * (1.0 - z) / (1.0 - h * z)))
                              + toDb (1.5) + svfDb (3, 20000.0, 2.0, hz);
        EXPECT_NEAR (sineGainDb (std::ref (s), hz, voiceRate), expected, 0.05);
    }

    Section s;
    s.patch = quietPatch (0, 4, 1000.0f);
    s.patch.highPass = 100.0f;
    for (int i = 0; i < 100; ++i)
        s (0.3f);
    // Snapshot of the high-pass memory while it is still in use; the different input that follows
    // would change it if the stage kept running.
    const float in = s.hpIn, out = s.hpOut;
    s.patch.highPass = 0.0f;
    // Forces a new chunk on the next call. After 100 samples the position is 4, so without this
    // the old chunk would keep the high-pass on for 28 more samples and alter the memory.
    s.position = 32;
    for (int i = 0; i < 100; ++i)
        s (-0.2f);
    EXPECT_EQ (s.hpIn, in);
    EXPECT_EQ (s.hpOut, out);
}

TEST (Filters, CutoffChangesGlideOverSixMilliseconds)
{
    // A jump of two octaves: after one time constant the base cutoff has gone 63 % of the way (in octaves).
    float smoothed = -1.0f, lastMod = 0.0f;
    qor::Patch p = quietPatch (0, 4, 1000.0f);
    // With the first flag set, the smoothed value jumps to its target, log2 (1000) or about 9.97,
    // instead of gliding up from -1.
    beginFilterChunk (smoothed, lastMod, true, p, 60.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.7f, (float) voiceRate, 32);
    EXPECT_NEAR (smoothed, std::log2 (1000.0), 1.0e-5);

    p.cutoff = 4000.0f;
    for (int chunk = 0; chunk < 18; ++chunk)    // 18 x 32 samples = 6 ms
        beginFilterChunk (smoothed, lastMod, false, p, 60.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.7f, (float) voiceRate, 32);
    // About 9.97 + 2 x 0.632 = 11.23, or roughly 2400 Hz on the way from 1000 to 4000. The value
    // is in octaves, hence equal ratios in equal times.
    EXPECT_NEAR (smoothed, std::log2 (1000.0) + 2.0 * (1.0 - std::exp (-1.0)), 1.0e-3);

    // The modulation ramps across the chunk from the last value, except on the first chunk after a start.
    float fresh = -1.0f, stale = 3.0f;
    const auto first = beginFilterChunk (fresh, stale, true, p, 60.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.7f, (float) voiceRate, 32);
    // Had the stale modulation of 3 been used, the ramp would start two octaves higher and slope
    // down. On a first chunk the start already includes the new modulation of 1 and the step is
    // zero.
    EXPECT_NEAR (first.cutoffStart, std::log2 (4000.0) + 1.0, 1.0e-5);
    EXPECT_NEAR (first.cutoffStep, 0.0f, 1.0e-6f);
    const auto next = beginFilterChunk (fresh, stale, false, p, 60.0f, 0.0f, 2.0f, 0.0f, 0.0f, 0.7f, (float) voiceRate, 32);
    // The modulation moves from 1 to 2, and the ramp arrives after 32 steps, which is where the
    // next chunk begins; the two join without a jump.
    EXPECT_NEAR (next.cutoffStart + 32 * next.cutoffStep, std::log2 (4000.0) + 2.0, 1.0e-4);

    // An empty chunk changes nothing it cannot undo and yields no step.
    const auto empty = beginFilterChunk (fresh, stale, false, p, 60.0f, 0.0f, 2.0f, 0.0f, 0.0f, 0.7f, (float) voiceRate, 0);
    // With zero samples there is nothing to spread the ramp over, and a plain division by the
    // length would give NaN or infinity.
    EXPECT_EQ (empty.cutoffStep, 0.0f);
}
