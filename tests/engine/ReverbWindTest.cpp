#include "Reverb.h"
#include "Wind.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace nvx;

namespace
{

constexpr float sr = 48000.0f;

// Mean square of L + R per 100 ms window after an impulse, with the given size.
std::vector<double> reverbTailEnergy (float size, int windows)
{
    ReverbState r;
    prepareReverb (r, sr);
    std::vector<double> energy ((size_t) windows, 0.0);
    const int window = (int) (0.1f * sr);
    for (int i = 0; i < windows * window; ++i)
    {
        float l = i == 0 ? 1.0f : 0.0f, rr = l;
        reverbProcess (r, l, rr, 1.0f, size);
        if (i > 0)
            energy[(size_t) (i / window)] += (double) (l * l + rr * rr) / window;
        if (i % 4096 == 4095)
            reverbRenormalise (r);
    }
    return energy;
}

double decayDbPerSecond (const std::vector<double>& energy, int from, int to)
{
    return 10.0 * std::log10 (energy[(size_t) to] / energy[(size_t) from]) / ((to - from) * 0.1);
}

} // namespace

TEST (Reverb, TailStartsAfterPreDelayAndShortestLine)
{
    ReverbState r;
    prepareReverb (r, sr);
    // Dry path at mix 1 is halved; the first wet sample needs 25 ms plus the shortest line.
    const int firstWet = (int) (0.025f * sr + sr * 0.0297f * 1.6f * (1.0f - 0.0006f / (0.0297f * 1.6f))) - 2;
    for (int i = 0; i < firstWet; ++i)
    {
        float l = i == 0 ? 1.0f : 0.0f, rr = l;
        reverbProcess (r, l, rr, 1.0f, 0.5f);
        ASSERT_EQ (l, i == 0 ? 0.5f : 0.0f) << i;
        ASSERT_EQ (rr, l) << i;
    }
    double later = 0.0;
    for (int i = 0; i < (int) (0.1f * sr); ++i)
    {
        float l = 0.0f, rr = 0.0f;
        reverbProcess (r, l, rr, 1.0f, 0.5f);
        later += std::fabs (l) + std::fabs (rr);
    }
    EXPECT_GT (later, 0.01);
}

TEST (Reverb, TailLengthGrowsWithSize)
{
    // Per trip round the network the energy falls by the loop gain g squared
    // (the reflection is orthogonal) and by the damping; one trip lasts the mean line
    // length. So the decay in dB/s is at least 20 log10(g) / mean length, and steeper
    // only by the damping of the high end.
    double meanLength = 0.0;
    for (float t : { 0.0297f, 0.0371f, 0.0411f, 0.0437f, 0.0533f, 0.0617f, 0.0683f, 0.0751f })
        meanLength += t * 1.6 / 8.0;

    const auto small = reverbTailEnergy (0.0f, 30);
    const auto large = reverbTailEnergy (1.0f, 30);
    const auto negative = reverbTailEnergy (-3.0f, 30);
    const auto huge = reverbTailEnergy (7.0f, 30);

    const double smallDecay = decayDbPerSecond (small, 5, 15);
    const double largeDecay = decayDbPerSecond (large, 5, 25);
    EXPECT_LT (smallDecay, 0.9 * 20.0 * std::log10 (0.80) / meanLength);
    EXPECT_GT (smallDecay, 2.0 * 20.0 * std::log10 (0.80) / meanLength);
    EXPECT_LT (largeDecay, 0.9 * 20.0 * std::log10 (0.97) / meanLength);
    EXPECT_GT (largeDecay, 3.0 * 20.0 * std::log10 (0.97) / meanLength);
    EXPECT_GT (large[20], 100.0 * small[20]);

    // Sizes outside 0..1 play as the nearest end.
    EXPECT_EQ (negative, small);
    EXPECT_EQ (huge, large);
}

TEST (Reverb, MixZeroFreezesTheTailAndRaisingItPlaysOn)
{
    ReverbState frozen, running;
    prepareReverb (frozen, sr);
    prepareReverb (running, sr);

    auto energyOver = [] (ReverbState& r, int samples, float mix)
    {
        double e = 0.0;
        for (int i = 0; i < samples; ++i)
        {
            float l = 0.0f, rr = 0.0f;
            reverbProcess (r, l, rr, mix, 0.9f);
            e += (double) (l * l + rr * rr);
        }
        return e;
    };
    for (auto* r : { &frozen, &running })
    {
        float l = 1.0f, rr = 1.0f;
        reverbProcess (*r, l, rr, 1.0f, 0.9f);
        energyOver (*r, 24000, 1.0f);
    }

    // Bypassed: the dry signal passes exactly and nothing moves.
    for (int i = 0; i < 48000; ++i)
    {
        float l = 0.25f, rr = -0.5f;
        reverbProcess (frozen, l, rr, 0.0f, 0.9f);
        ASSERT_EQ (l, 0.25f);
        ASSERT_EQ (rr, -0.5f);
    }
    // The frozen tail resumes where it stopped, exactly like one that never paused.
    EXPECT_EQ (energyOver (frozen, 4800, 1.0f), energyOver (running, 4800, 1.0f));
}

TEST (Reverb, RenormalisingRestoresUnitVectors)
{
    ReverbState r;
    prepareReverb (r, sr);
    for (int k = 0; k < 8; ++k)
    {
        EXPECT_NEAR (r.rotCos[k], std::cos ((double) k), 1e-6);
        EXPECT_NEAR (r.rotSin[k], std::sin ((double) k), 1e-6);
        r.rotCos[k] *= 1.3f;
        r.rotSin[k] *= 1.3f;
    }
    reverbRenormalise (r);
    for (int k = 0; k < 8; ++k)
    {
        EXPECT_NEAR (std::hypot (r.rotCos[k], r.rotSin[k]), 1.0f, 1e-6f);
        EXPECT_NEAR (std::atan2 (r.rotSin[k], r.rotCos[k]), std::atan2 (std::sin ((double) k), std::cos ((double) k)), 1e-5);
    }
}

namespace
{

struct WindRun
{
    WindState w;
    std::vector<float> left, right;
    double beat = 0.0;

    WindRun() { prepareWind (w, sr); }

    void run (int samples, bool sounding, float level = 0.8f, float tone = 2500.0f, float movement = 0.6f,
              int32_t sync = qor::SyncDivision::bar1)
    {
        left.assign ((size_t) samples, 0.0f);
        right.assign ((size_t) samples, 0.0f);
        for (int i = 0; i < samples; ++i)
        {
            windStep (w, left[(size_t) i], right[(size_t) i], level, tone, movement, sync, sounding, beat);
            beat += 2.0 / sr;
        }
    }

    double rms (int from, int to) const
    {
        double e = 0.0;
        for (int i = from; i < to; ++i)
            e += (double) (left[(size_t) i] * left[(size_t) i] + right[(size_t) i] * right[(size_t) i]);
        return std::sqrt (e / (to - from));
    }
};

} // namespace

TEST (Wind, SilentUntilAVoiceIsHeldThenFadesAfterRelease)
{
    WindRun wind;
    wind.run (48000, false);
    EXPECT_EQ (wind.rms (0, 48000), 0.0);

    wind.run (48000, true);
    // The gate rises at 4 per second: little in the first 10 ms, most of it after 0.5 s.
    EXPECT_LT (wind.rms (0, 480), 0.2 * wind.rms (24000, 48000));
    EXPECT_GT (wind.rms (24000, 48000), 0.005);

    wind.run (10 * 48000, false);
    EXPECT_LT (wind.rms (48000, 96000), 0.6 * wind.rms (0, 4800));
    // The gate falls at 1.2 per second, below 0.0001 within 8 s: exact silence after that.
    EXPECT_EQ (wind.rms (8 * 48000, 10 * 48000), 0.0);
}

TEST (Wind, LevelZeroDrawsNoNoise)
{
    WindRun wind;
    wind.run (4800, true, 0.0f);
    EXPECT_EQ (wind.rms (0, 4800), 0.0);
    EXPECT_EQ (wind.w.noise[0], 0x1234567u);
    EXPECT_EQ (wind.w.noise[1], 0x7654321u);
    EXPECT_EQ (wind.w.counter, 0);
}

TEST (Wind, ToneIsKeptBetween80HzAndASixthOfTheRate)
{
    const struct { float tone, playedHz; } cases[] = { { 20000.0f, 0.16f * sr }, { 50.0f, 80.0f }, { 1000.0f, 1000.0f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.tone);
        WindRun wind;
        wind.run (100, true, 0.5f, c.tone, 0.0f);
        EXPECT_NEAR (wind.w.coefficient, 2.0 * std::sin (M_PI * c.playedHz / sr), 1e-6);
    }
}

TEST (Wind, SyncedToOneBarTheSwellRisesOverABarAndFallsOverTheNext)
{
    // 120 BPM, so a bar lasts 2 s. Full movement: the amplitude follows the swell alone.
    WindRun wind;
    std::vector<float> amplitude;
    for (int step = 0; step < 60; ++step)
    {
        wind.run (4800, true, 1.0f, 2500.0f, 1.0f, qor::SyncDivision::bar1);
        amplitude.push_back (wind.w.amplitude);
    }
    // amplitude[i] is taken at (i + 1) x 0.1 s; bar lines at 2, 4 and 6 s.
    for (int i = 0; i < 18; ++i)
        EXPECT_LT (amplitude[(size_t) i], amplitude[(size_t) i + 1]) << "rising through the first bar, " << i;
    for (int i = 20; i < 38; ++i)
        EXPECT_GT (amplitude[(size_t) i], amplitude[(size_t) i + 1]) << "falling through the second bar, " << i;
    for (int i = 40; i < 58; ++i)
        EXPECT_LT (amplitude[(size_t) i], amplitude[(size_t) i + 1]) << "rising again in the third, " << i;
    EXPECT_LT (amplitude[39], 0.01f * amplitude[19]);
    EXPECT_GT (amplitude[19], 0.8f * 1.6f * 0.55f);
}
