/*
 * Checks the stored wavetables and the oscillator that plays them, down to single harmonics and
 * samples. The tests share one bank: frameOf points into its sample data and harmonicsOf turns one
 * cycle into amplitudes, so a frame can be compared with its recipe by ratio. The oscillator tests
 * run wavetableOscStep and either compare its output with those same stored frames or measure its
 * aliasing. The allocation checks depend on order: the tables must be built before the counter
 * starts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <set>

#include "AllocationCounter.h"
#include "Blep.h"
#include "Measure.h"
#include "SharedTables.h"
#include "Wavetables.h"

using namespace nvx;
using namespace nvx::test;

namespace
{
constexpr double pi = 3.14159265358979323846;

const float* frameOf (int table, int level, int frame)
{
    // A table holds 8 levels of 32 frames of 1024 samples, 262144 in all. Level 1, frame 2
    // therefore starts at 32768 + 2048 = 34816. There is no range check, so callers must stay
    // within level 0 to 7 and frame 0 to 31.
    return getWavetableBank()[(size_t) table].samples.data() + level * 32768 + frame * 1024;
}

// Amplitudes of harmonics 0..512 of one 1024-sample cycle.
std::vector<double> harmonicsOf (const float* frame)
{
    std::vector<std::complex<double>> x (1024);
    for (int i = 0; i < 1024; ++i)
        x[(size_t) i] = frame[i];
    fft (x);
    std::vector<double> amplitude (513);
    // A sine of amplitude A gives a bin magnitude of 512 A, because its energy is split with the
    // mirrored bin above 512. The constant term has no mirror and sums to 1024 times the mean,
    // hence its own divisor.
    for (int h = 0; h <= 512; ++h)
        amplitude[(size_t) h] = std::abs (x[(size_t) h]) / (h == 0 ? 1024.0 : 512.0);
    return amplitude;
}
} // namespace

TEST (WavetableBank, HoldsTheEightNamedTables)
{
    const char* names[] = { "Analog Morph", "Harmonic Sweep", "Vocal", "Digital Sync",
                            "Pulse Width", "Glass Spectra", "Organ Fold", "Bit Grit" };
    const auto& bank = getWavetableBank();
    ASSERT_EQ (bank.size(), 8u);
    for (size_t i = 0; i < 8; ++i)
    {
        EXPECT_STREQ (bank[i].name, names[i]);
        EXPECT_EQ (bank[i].samples.size(), 262144u);
    }
    // Built once: asking again builds (and allocates) nothing.
    AllocationCounter counter;
    // The bank was already fetched above, so its construction lies outside the count.
    EXPECT_EQ (&getWavetableBank(), &bank);
    EXPECT_EQ (counter.allocations(), 0);
}

TEST (WavetableBank, EveryLevelStaysBelowItsHarmonicLimitWithNoDc)
{
    for (int t = 0; t < 8; ++t)
        for (int level = 0; level < 8; ++level)
            for (int f = 0; f < 32; ++f)
            {
                const auto a = harmonicsOf (frameOf (t, level, f));
                // The highest harmonic allowed halves with the level: 511 on level 0, 255 on level
                // 1 and 3 on level 7.
                const int limit = (512 >> level) - 1;
                double above = 0.0;
                for (int h = limit + 1; h <= 512; ++h)
                    above = std::max (above, a[(size_t) h]);
                ASSERT_LT (a[0], 1.0e-6) << "table " << t << " level " << level << " frame " << f;
                ASSERT_LT (above, 1.0e-5) << "table " << t << " level " << level << " frame " << f;
            }
}

TEST (WavetableBank, EveryTablePeaksAtOneOnLevelZero)
{
    for (int t = 0; t < 8; ++t)
    {
        SCOPED_TRACE (t);
        // One peak is taken across all 32 frames, so single frames may be quieter than 1 as long
        // as the loudest sample of the table reaches it.
        float peak = 0.0f;
        for (int f = 0; f < 32; ++f)
            for (int s = 0; s < 1024; ++s)
                peak = std::max (peak, std::fabs (frameOf (t, 0, f)[s]));
        EXPECT_NEAR (peak, 1.0f, 1.0e-6f);
    }
}

TEST (WavetableBank, FramesFollowTheirRecipes)
{
    // Expected harmonic ratios (against harmonic 1, or against the named one), from each recipe's definition.
    struct Case { const char* what; int table; int frame; int reference; std::vector<std::pair<int, double>> ratios; };
    const double organTop = 0.0;
    const Case cases[] = {
        { "Analog Morph starts as a sine", 0, 0, 1, { { 2, 0.0 }, { 3, 0.0 }, { 5, 0.0 } } },
        { "Analog Morph ends as a square", 0, 31, 1, { { 2, 0.0 }, { 3, 1.0 / 3 }, { 5, 1.0 / 5 }, { 9, 1.0 / 9 } } },
        { "Pulse Width starts as a square", 4, 0, 1, { { 2, 0.0 }, { 3, 1.0 / 3 }, { 7, 1.0 / 7 } } },
        { "Digital Sync at ratio 8 is harmonic 8 alone", 3, 31, 8, { { 1, 0.0 }, { 7, 0.0 }, { 9, 0.0 } } },
        { "Organ Fold starts with its six drawbars", 6, 0, 1,
          { { 2, 0.5 }, { 3, 1.0 / 3 }, { 4, 0.25 }, { 5, organTop }, { 6, 1.0 / 6 }, { 7, organTop }, { 8, 0.125 }, { 9, organTop }, { 10, 0.0 } } },
        { "Organ Fold ends with the odd harmonics in", 6, 31, 1, { { 5, 1.2 / 5 }, { 9, 1.2 / 9 }, { 10, 0.0 } } },
        { "Harmonic Sweep starts as a sine", 1, 0, 1, { { 2, 0.0 } } },
        { "Bit Grit, first frame: every second harmonic strong", 7, 0, 1, { { 2, 1.0 / std::sqrt (2.0) }, { 3, 0.12 / 3 }, { 4, 0.5 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto a = harmonicsOf (frameOf (c.table, 0, c.frame));
        // The ratios below divide by this harmonic. A silent or nearly silent reference must stop
        // the test before it produces meaningless quotients.
        ASSERT_GT (a[(size_t) c.reference], 0.05);
        for (const auto& [h, ratio] : c.ratios)
            EXPECT_NEAR (a[(size_t) h] / a[(size_t) c.reference], ratio, 1.0e-4) << "harmonic " << h;
    }

    // Sum of sines: the sine frame rises from 0 to its crest at a quarter cycle.
    EXPECT_NEAR (frameOf (0, 0, 0)[0], 0.0f, 1.0e-6f);
    // Sample 256 is a quarter of 1024 and sample 768 three quarters. The ratios ignore phase, so
    // these signs are what catch an inverted or shifted sine.
    EXPECT_GT (frameOf (0, 0, 0)[256], 0.5f);
    EXPECT_LT (frameOf (0, 0, 0)[768], -0.5f);
}

TEST (WavetableBank, TransformIsTheUnscaledInverseDft)
{
    std::mt19937 random (7);
    std::uniform_real_distribution<double> value (-1.0, 1.0);
    std::vector<double> re (16), im (16);
    for (int i = 0; i < 16; ++i)
    {
        re[(size_t) i] = value (random);
        im[(size_t) i] = value (random);
    }

    // The transform overwrites its arguments, so it works on copies and the originals remain for
    // the direct sum below.
    auto outRe = re, outIm = im;
    fftInPlace (outRe, outIm);

    for (int k = 0; k < 16; ++k)
    {
        std::complex<double> sum;
        for (int n = 0; n < 16; ++n)
            sum += std::complex<double> (re[(size_t) n], im[(size_t) n]) * std::polar (1.0, 2.0 * pi * k * n / 16.0);
        EXPECT_NEAR (outRe[(size_t) k], sum.real(), 1.0e-12);
        EXPECT_NEAR (outIm[(size_t) k], sum.imag(), 1.0e-12);
    }
}

TEST (WavetableOscillator, ReadsFramesAndClampsTableAndPosition)
{
    // Increment 0 plays level 0 and holds the phase, so each call reads one stored sample.
    struct Case { const char* what; int table; float position; int expectTable; int frame; };
    const Case cases[] = {
        { "position 0", 2, 0.0f, 2, 0 },
        { "position 1", 2, 1.0f, 2, 31 },
        { "position below 0", 5, -0.4f, 5, 0 },
        { "position above 1", 5, 1.7f, 5, 31 },
        { "table 9", 9, 0.5f, 7, -1 },
        { "table -1", -1, 0.5f, 0, -1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        for (int s : { 0, 100, 511, 1023 })
        {
            // Multiples of 1/1024 are exact in a float, which is why the phase can be compared
            // with EXPECT_EQ afterwards.
            float phase = (float) s / 1024.0f;
            const float out = wavetableOscStep (phase, 0.0f, c.table, c.position);
            EXPECT_EQ (phase, (float) s / 1024.0f);
            // Position 0.5 lies half way between frames 15 and 16.
            const float expected = c.frame >= 0 ? frameOf (c.expectTable, 0, c.frame)[s]
                                                : 0.5f * (frameOf (c.expectTable, 0, 15)[s] + frameOf (c.expectTable, 0, 16)[s]);
            EXPECT_NEAR (out, expected, 1.0e-6f);
        }
    }

    // A negative increment must leave the phase where it was, just as zero does.
    float phase = 0.3f;
    wavetableOscStep (phase, -0.2f, 0, 0.0f);
    EXPECT_EQ (phase, 0.3f);
}

TEST (WavetableOscillator, HighNotesDropHarmonicsBeforeTheyAlias)
{
    // A square frame has harmonics to 511 on level 0; played near 3 kHz, 6 kHz
    // and 11 kHz the oscillator must choose levels whose harmonics stay under
    // the voice Nyquist, so nothing lands between the harmonics.
    for (double hz : { 3001.0, 6007.0, 11003.0 })
    {
        SCOPED_TRACE (hz);
        float phase = 0.0f;
        std::vector<float> out (65536);
        for (auto& s : out)
            s = wavetableOscStep (phase, (float) (hz / 96000.0), 4, 0.0f);
        // 96000 is no multiple of 3001 or 6007, so folded harmonics land between the true ones and
        // show up here. At 3000 Hz the ratio would be exactly 32 and they would hide on top of
        // them.
        const double level = inharmonicLevelDb (out, 96000.0, hz, 20000.0);
        std::printf ("square wavetable at %.0f Hz: inharmonic %.1f dB\n", hz, level);
        EXPECT_LT (level, -50.0);
    }
}

TEST (SharedTables, PreparedBeforeTheFirstNote)
{
    // This must come before the counter, or the table builds would be counted. The repeated call
    // further down shows that preparing again costs no allocation.
    prepareSharedTables();

    // Once prepared, the first band-limited step and wavetable sample build no table: a
    // build would allocate. (Their cost is the benchmark preparedTablesFirstSample.)
    AllocationCounter counter;
    BlepRing ring;
    blepAdd (ring, 1.0f, 0.5f);
    float phase = 0.0f;
    wavetableOscStep (phase, 0.01f, 3, 0.5f);
    prepareSharedTables();
    EXPECT_EQ (counter.allocations(), 0);

    EXPECT_EQ (getBlepResidual().size(), 65538u);
    EXPECT_EQ (getWavetableBank().size(), 8u);
}
