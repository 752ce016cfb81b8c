/*
 * Checks the delay line, the decimator that halves the sample rate, and the soft clipper against
 * values worked out independently in double precision or by hand. A delay line is sized first,
 * then written, then read, since sizing also clears it and resets its write index. Decimator taps
 * are made by makeDecimatorTaps and pass through doubleDecimatorTaps before decimatorOutput or
 * decimateChunk can use them. The filter is judged twice: by its taps and frequency response, then
 * by its output over a ring of past samples, where the chunk version must agree with the
 * single-sample one.
 */
#include "Decimator.h"
#include "DelayLine.h"
#include "FloatBits.h"
#include "LanesAvxSwitch.h"
#include "SoftClip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>

using namespace nvx;

TEST (DelayLine, SizesToThePowerOfTwoAtOrAboveTheRequest)
{
    // The length is a power of two so that length - 1 works as a bit mask for wrapping: a request
    // of 9 gives 16 and mask 15. Exact powers such as 8 must not be doubled.
    const struct { int32_t request, length; } cases[] = { { 1, 1 }, { 5, 8 }, { 8, 8 }, { 9, 16 }, { 2404, 4096 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.request);
        DelayLine line;
        // A non-zero index beforehand makes the later check for 0 prove that sizing resets it.
        line.writeIndex = 3;
        sizeDelayLine (line, c.request);
        EXPECT_EQ ((int32_t) line.buffer.size(), c.length);
        EXPECT_EQ (line.mask, c.length - 1);
        EXPECT_EQ (line.writeIndex, 0);
        for (float x : line.buffer)
            EXPECT_EQ (x, 0.0f);
    }
}

TEST (DelayLine, ReadsInterpolateAndWrapBelowZero)
{
    DelayLine line;
    sizeDelayLine (line, 8);
    for (int i = 0; i < 8; ++i)
        delayWrite (line, (float) (10 * i));  // buffer[i] = 10 i; write index back at 0

    EXPECT_EQ (line.writeIndex, 0);
    EXPECT_FLOAT_EQ (delayRead (line, 3.0f), 30.0f);
    EXPECT_FLOAT_EQ (delayRead (line, 3.25f), 32.5f);
    // -0.5 lies between index 7 (from -1) and index 0.
    EXPECT_FLOAT_EQ (delayRead (line, -0.5f), 35.0f);
    // Position -5.5 lies between -6 and -5, which wrap to indices 2 and 3, so the result is
    // halfway between 20 and 30.
    EXPECT_FLOAT_EQ (delayRead (line, -8.0f + 2.5f), 25.0f);

    // Behind the write index: 1 is the newest sample, 1.5 halfway to the one before it.
    EXPECT_FLOAT_EQ (delayReadBehind (line, 1.0f), 70.0f);
    EXPECT_FLOAT_EQ (delayReadBehind (line, 1.5f), 65.0f);
    // With the write index at 0, 2.75 behind is position 5.25 after wrapping: 50 plus a quarter of
    // the step to 60.
    EXPECT_FLOAT_EQ (delayReadBehind (line, 2.75f), 52.5f);
    // Zero behind is the slot the next write will replace, so on a full line it holds the oldest
    // sample, not the newest.
    EXPECT_FLOAT_EQ (delayReadBehind (line, 0.0f), delayRead (line, 0.0f));
}

TEST (DelayLine, BehindReadKeepsTheFractionOnALongLine)
{
    // On a 2^18 line a float position keeps 1/64 of a sample; the behind read keeps all of it.
    DelayLine line;
    sizeDelayLine (line, 1 << 18);
    for (int i = 0; i < (1 << 18) - 5; ++i)
        delayWrite (line, (float) (i % 1000));
    // Writing stopped five short of the end, so the newest sample is number 262138, with value
    // 138. The read should give 137.997. A float position would round 262137.997 to 262138 and
    // return 138, thirty times the tolerance away.
    const int newest = ((1 << 18) - 6) % 1000;
    EXPECT_NEAR (delayReadBehind (line, 1.003f), (float) newest - 0.003f, 1e-4f);
}

namespace
{

// Gain of the taps at frequency hz for a sampling rate of rateHz, in decibels.
double responseDb (const float (&taps)[decimatorTapCount], double hz, double rateHz)
{
    // Evaluates the Fourier sum directly at one frequency, so the check depends on no transform
    // size or bin spacing.
    std::complex<double> sum = 0.0;
    for (int n = 0; n < decimatorTapCount; ++n)
        sum += (double) taps[n] * std::polar (1.0, -2.0 * M_PI * hz * n / rateHz);
    // The tiny offset keeps the logarithm finite when the sum is exactly zero; such a null reads
    // as -6000 dB.
    return 20.0 * std::log10 (std::abs (sum) + 1e-300);
}

} // namespace

TEST (Decimator, TapsAreTheNormalisedBlackmanSinc)
{
    float taps[decimatorTapCount];
    makeDecimatorTaps (taps);

    double reference[decimatorTapCount], sum = 0.0;
    for (int n = 0; n < decimatorTapCount; ++n)
    {
        // Tap 63 is the middle of 0 to 126, so k runs symmetrically from -63 to 63.
        const int k = n - 63;
        // At k = 0 the quotient would be 0/0; 0.43 is its limit.
        const double sinc = k == 0 ? 0.43 : std::sin (0.43 * M_PI * k) / (M_PI * k);
        reference[n] = sinc * (0.42 - 0.5 * std::cos (2 * M_PI * n / 126) + 0.08 * std::cos (4 * M_PI * n / 126));
        // Dividing by this sum later gives the taps a total of 1, which is unity gain at zero
        // frequency.
        sum += reference[n];
    }
    double tapSum = 0.0;
    for (int n = 0; n < decimatorTapCount; ++n)
    {
        EXPECT_NEAR (taps[n], reference[n] / sum, 2e-7) << n;
        EXPECT_NEAR (taps[n], taps[126 - n], 1e-7) << "linear phase needs symmetry, tap " << n;
        tapSum += taps[n];
    }
    EXPECT_NEAR (tapSum, 1.0, 1e-6);
}

TEST (Decimator, FlatThroughTheAudioBandAndRejectsAboveOutputNyquist)
{
    float taps[decimatorTapCount];
    makeDecimatorTaps (taps);
    // The taps run at the input rate, twice the output rate. Content above 24 kHz folds when every
    // second sample is dropped: 30 kHz would land on 18 kHz.
    const double voiceRate = 96000.0;   // a 48 kHz output

    for (double hz = 0.0; hz <= 18000.0; hz += 250.0)
        EXPECT_NEAR (responseDb (taps, hz, voiceRate), 0.0, 0.01) << hz;

    // A windowed sinc is half amplitude at its cut-off, 0.43 x 48 kHz.
    EXPECT_NEAR (responseDb (taps, 0.43 * 48000.0, voiceRate), -6.02, 0.05);

    // Everything that would fold back into the output band.
    for (double hz = 24000.0; hz <= 48000.0; hz += 100.0)
        EXPECT_LT (responseDb (taps, hz, voiceRate), -78.0) << hz;
}

TEST (Decimator, OutputMatchesDirectConvolutionAtEveryRotation)
{
    float taps[decimatorTapCount], doubled[2 * decimatorTapCount];
    makeDecimatorTaps (taps);
    doubleDecimatorTaps (taps, doubled);
    float history[decimatorTapCount];
    // The ramp on top of the sine makes the two ends of the ring differ, so the place where the
    // window wraps matters to the sum.
    for (int i = 0; i < decimatorTapCount; ++i)
        history[i] = (float) std::sin (0.37 * i) + 0.01f * (float) i;

    for (int oldest = 0; oldest < decimatorTapCount; ++oldest)
    {
        // taps[0] weighs the oldest entry and later taps move towards newer ones, wrapping past
        // the end of the ring. With oldest = 126, taps[1] already meets history[0].
        double expected = 0.0;
        for (int i = 0; i < decimatorTapCount; ++i)
            expected += (double) taps[i] * history[(oldest + i) % decimatorTapCount];
        EXPECT_NEAR (decimatorOutput (doubled, history, oldest), expected, 1e-5) << oldest;
    }
}

// The chunk decimator (both channels at once, on SSE2 or AVX) against decimatorOutput one
// channel and one sample at a time, bit for bit: from every place in the ring, with signals
// of signed zeros and of huge values as well as ordinary ones.
TEST (Decimator, ChunkGivesTheBitsOfOneChannelAndSampleAtATimeOnEveryPath)
{
    float taps[decimatorTapCount], doubled[2 * decimatorTapCount];
    makeDecimatorTaps (taps);
    doubleDecimatorTaps (taps, doubled);

    // Sixteen outputs consume 32 inputs, so from some starting places the ring index wraps in the
    // middle of the chunk.
    constexpr int32_t n = 16;
    float voices[3][2][2 * n];
    for (int32_t i = 0; i < 2 * n; ++i)
    {
        voices[0][0][i] = (float) std::sin (0.37 * i);
        voices[0][1][i] = (float) std::cos (0.11 * i) * 1.0e-3f;
        voices[1][0][i] = voices[1][1][i] = -0.0f;
        voices[2][0][i] = i % 3 == 0 ? -0.0f : 1.0e30f * (float) (i % 5 - 2);
        voices[2][1][i] = i % 2 == 0 ? -0.0f : 0.0f;
    }

    for (const bool avx : { false, true })
    {
        if (avx && ! test::processorHasAvx())
            continue;
        const test::LanesAvxSwitch path (avx);
        for (const auto& voice : voices)
            for (int32_t start = 0; start < decimatorTapCount; start += 7)
            {
                SCOPED_TRACE (testing::Message() << "avx " << avx << " start " << start);
                float history[2][decimatorTapCount];
                for (int c = 0; c < 2; ++c)
                    for (int32_t i = 0; i < decimatorTapCount; ++i)
                        history[c][i] = voice[c][(i * 5 + c) % (2 * n)];
                float expectedHistory[2][decimatorTapCount];
                // Both routes change their history in place, so they need separate copies of the
                // same starting state.
                std::memcpy (expectedHistory, history, sizeof history);

                int32_t index = start, expectedIndex = start;
                float left[n], right[n];
                decimateChunk (doubled, history, index, voice[0], voice[1], n, false, left, right);
                for (int32_t h = 0; h < n; ++h)
                {
                    // Pushes the input pair for output h before that output is computed, the order
                    // the chunk must reproduce.
                    decimatorPush (expectedHistory, expectedIndex, voice[0], voice[1], h);
                    // Comparing bits tells -0 from +0, which == would treat as equal.
                    ASSERT_EQ (test::bitsOf (left[h]),
                               test::bitsOf (decimatorOutput (doubled, expectedHistory[0], expectedIndex))) << h;
                    ASSERT_EQ (test::bitsOf (right[h]),
                               test::bitsOf (decimatorOutput (doubled, expectedHistory[1], expectedIndex))) << h;
                }
                // Matching outputs are not enough: index and history must also agree, or the next
                // chunk would start from a different state.
                EXPECT_EQ (index, expectedIndex);
                EXPECT_EQ (std::memcmp (history, expectedHistory, sizeof history), 0);
            }
    }
}

TEST (Decimator, HistoryCountsAsSilentOnlyWhenEveryEntryIsZero)
{
    float history[2][decimatorTapCount] {};
    EXPECT_TRUE (decimatorHistoryIsSilent (history));
    // Negative zero compares equal to zero, so it still counts as silence, here in the last entry
    // of the second channel.
    history[1][126] = -0.0f;
    EXPECT_TRUE (decimatorHistoryIsSilent (history));
    // The first two values round to the smallest denormals, and NaN compares unequal to zero, so
    // none of them may pass as silence.
    for (float x : { 1.0e-45f, -1.0e-45f, 1.0f, std::nanf ("") })
    {
        history[0][77] = x;
        EXPECT_FALSE (decimatorHistoryIsSilent (history)) << x;
    }
}

TEST (SoftClip, PassesBelowTheKneeAndBendsTowardsItsCeiling)
{
    // Zero tolerance up to 0.7 demands that quiet signals pass unaltered. Above it the values fit
    // 0.7 + 0.277 e / (e + 0.277), where e is the excess over 0.7: for input 1.0, e = 0.3 gives
    // 0.8440.
    const struct { float in, out, tolerance; } cases[] = {
        { 0.0f, 0.0f, 0.0f },        { 0.3f, 0.3f, 0.0f },       { -0.7f, -0.7f, 0.0f },
        { 0.7f, 0.7f, 0.0f },        { 1.0f, 0.8440f, 1e-4f },   { -5.0f, -0.9602f, 1e-4f },
        { 1.0e6f, 0.977f, 1e-4f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.in);
        EXPECT_NEAR (softClip (c.in), c.out, c.tolerance);
    }

    // Continuous with unit slope at the knee, rising, never reaching 0.977.
    EXPECT_NEAR ((softClip (0.7001f) - softClip (0.7f)) / 0.0001f, 1.0f, 2e-3f);
    float previous = 0.0f;
    for (float x = 0.0f; x < 20.0f; x += 0.01f)
    {
        const float y = softClip (x);
        ASSERT_GE (y, previous) << x;
        ASSERT_LT (y, 0.977f) << x;
        // Exact odd symmetry: both polarities are bent alike.
        EXPECT_EQ (softClip (-x), -y);
        previous = y;
    }
}
