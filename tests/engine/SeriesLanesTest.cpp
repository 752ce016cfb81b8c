// The double-precision series of the lanes (the FM oscillators' sines, the state-variable
// filter's tan) run on SSE2 pairs of doubles or, where the processor has it, AVX quads: every
// lane must give the scalar function's bits, and the AVX path the SSE2 path's.
#include "FilterLanes.h"
#include "FloatBits.h"
#include "FmLanes.h"
#include "LanesAvxSwitch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace nvx;

namespace
{

using test::bitsOf;

// The same bits, or both NaN (a NaN's payload depends on the order of an operation's operands,
// which the compiler may swap in the scalar code).
bool sameValue (float a, float b) { return bitsOf (a) == bitsOf (b) || (std::isnan (a) && std::isnan (b)); }

constexpr float infinity = std::numeric_limits<float>::infinity();
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();

// Sixteen oscillators that reach every branch: phases out of [0, 1) and non-finite, increments
// that carry the carrier past one or out of range, modulator increments from zero to huge,
// feedback scales and indices that push a sine's argument past the series' range.
struct Oscillator
{
    FmOscState state;
    float increment;
    FmRead read;
};

std::vector<Oscillator> awkwardOscillators()
{
    const float carrierPhases[] = { 0.0f, 0.5f, 0.99999994f, 1.0f, -0.25f, 3.75f, 1.0e20f, infinity, notANumber,
                                    -0.0f };
    const float increments[] = { 0.0f, 1.0e-7f, 0.0123f, 0.3f, 0.49f, 0.99999994f, 1.0f, 1.7f, -0.1f, 1.0e9f,
                                 infinity, notANumber };
    const float modIncrements[] = { 0.0f, 2.5e-4f, 0.021f, 0.37f, 1.0f, 12.5f, -0.3f, 1.0e7f, 1.0e30f };
    const float feedbackScales[] = { 1.0f, 0.25f, 0.0f, 3.0e5f };
    const float indices[] = { 0.0f, 1.0f, 7.5f, 300.0f, 2.0e6f, -3.0f };
    const float modPhases[] = { 0.0f, 0.7f, 1.5f, -2.25f, 9.0e6f };

    std::vector<Oscillator> oscillators;
    for (int c = 0; c < 16 * 6; ++c)
    {
        Oscillator o {};
        o.state.carrierPhase = carrierPhases[c % 10];
        o.state.modPhase = modPhases[c % 5];
        o.state.modOut1 = c % 3 == 0 ? 0.0f : 0.4f;
        o.state.modOut2 = c % 2 == 0 ? -0.9f : 0.0f;
        o.increment = increments[c % 12];
        o.read = { modIncrements[c % 9], feedbackScales[(c / 3) % 4], indices[(c / 2) % 6] };
        oscillators.push_back (o);
    }
    return oscillators;
}

// count samples of the oscillators through the lanes, into out[i * 16 + j].
void runLanes (std::vector<Oscillator>& oscillators, int32_t blocks, float feedback, int32_t count, float* out)
{
    FmLanes lanes {};
    for (int32_t j = 0; j < 4 * blocks; ++j)
    {
        const Oscillator& o = oscillators[(size_t) j];
        lanes.carrierPhase[j] = o.state.carrierPhase;
        lanes.modPhase[j] = o.state.modPhase;
        lanes.modOut1[j] = o.state.modOut1;
        lanes.modOut2[j] = o.state.modOut2;
        lanes.increment[j] = o.increment;
        lanes.modInc[j] = o.read.modInc;
        lanes.feedbackScale[j] = o.read.feedbackScale;
        lanes.index[j] = o.read.index;
    }
    fmLanesRun (lanes, blocks, feedback, count, out, 16);
    for (int32_t j = 0; j < 4 * blocks; ++j)
        oscillators[(size_t) j].state = { lanes.carrierPhase[j], lanes.modPhase[j], lanes.modOut1[j],
                                          lanes.modOut2[j] };
}

void expectSameState (const FmOscState& got, const FmOscState& expected)
{
    EXPECT_TRUE (sameValue (got.carrierPhase, expected.carrierPhase));
    EXPECT_TRUE (sameValue (got.modPhase, expected.modPhase));
    EXPECT_TRUE (sameValue (got.modOut1, expected.modOut1));
    EXPECT_TRUE (sameValue (got.modOut2, expected.modOut2));
}

} // namespace

TEST (FmLanes, EveryLaneMatchesTheScalarOscillatorOnSse2AndAvx)
{
    const bool avx = test::processorHasAvx();
    const float feedbacks[] = { 0.0f, 0.6f, 1.0f, -1.0f, 40.0f };
    const std::vector<Oscillator> all = awkwardOscillators();

    for (size_t group = 0; group + 16 <= all.size(); group += 16)
        for (int32_t blocks = 1; blocks <= 4; ++blocks)
        {
            const float feedback = feedbacks[(group / 16 + (size_t) blocks) % 5];
            SCOPED_TRACE (testing::Message() << "group " << group / 16 << ", " << blocks << " blocks, feedback "
                                             << feedback);
            std::vector<Oscillator> scalar (all.begin() + (long) group, all.begin() + (long) group + 16);
            std::vector<Oscillator> sse2 = scalar, quads = scalar;

            for (int32_t window = 0; window < 6; ++window)
            {
                const int32_t count = 1 + (window * 13 + blocks) % 32;
                float pairsOut[32 * 16], quadsOut[32 * 16];
                {
                    const test::LanesAvxSwitch off (false);
                    runLanes (sse2, blocks, feedback, count, pairsOut);
                }
                if (avx)
                    runLanes (quads, blocks, feedback, count, quadsOut);

                for (int32_t j = 0; j < 4 * blocks; ++j)
                {
                    Oscillator& o = scalar[(size_t) j];
                    for (int32_t i = 0; i < count; ++i)
                    {
                        const float expected = fmOscStepWith (o.state, o.increment, o.read, feedback);
                        ASSERT_TRUE (sameValue (pairsOut[i * 16 + j], expected))
                            << "lane " << j << " window " << window << " sample " << i << ": "
                            << pairsOut[i * 16 + j] << " against " << expected;
                        if (avx)
                        {
                            ASSERT_EQ (bitsOf (quadsOut[i * 16 + j]), bitsOf (pairsOut[i * 16 + j]))
                                << "AVX, lane " << j << " window " << window << " sample " << i;
                        }
                    }
                    expectSameState (sse2[(size_t) j].state, o.state);
                    if (avx)
                        expectSameState (quads[(size_t) j].state, o.state);
                }
            }
        }
}

TEST (TanLanes, EveryLaneMatchesTheScalarSeriesOnSse2AndAvx)
{
    // The range the filter uses (0 to 1.42) finely, then its ends and beyond them.
    std::vector<float> in;
    for (int i = 0; i <= 4000; ++i)
        in.push_back (1.42f * (float) i / 4000.0f);
    for (float x : { -0.0f, 1.0e-30f, 1.0e-45f, -0.7f, 1.5707964f, 1.6f, 3.0f, 1.0e6f, infinity, -infinity,
                     notANumber })
        in.push_back (x);
    while (in.size() % 4 != 0)
        in.push_back (0.5f);

    const bool avx = test::processorHasAvx();
    for (size_t i = 0; i < in.size(); i += 4)
    {
        float expected[4], pairs[4];
        tanSeries (&in[i], expected, 4);
        lanesStore (pairs, TanOnPairs::run (lanesLoad (&in[i])));
        for (size_t l = 0; l < 4; ++l)
            ASSERT_TRUE (sameValue (pairs[l], expected[l])) << "tan of " << in[i + l];
#if NVX_LANES_AVX
        if (avx)
        {
            float quads[4];
            lanesStore (quads, TanOnQuads::run (lanesLoad (&in[i])));
            for (size_t l = 0; l < 4; ++l)
                ASSERT_EQ (bitsOf (quads[l]), bitsOf (pairs[l])) << "AVX, tan of " << in[i + l];
        }
#endif
    }
    (void) avx;
}
