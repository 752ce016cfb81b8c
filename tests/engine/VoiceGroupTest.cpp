// Rendering voices together must sound exactly like rendering them one after another.
#include "AnalogLanes.h"
#include "EnvelopeLanes.h"
#include "FilterLanes.h"
#include "SupersawLanes.h"
#include "Voice.h"
#include "WavetableLanes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using namespace nvx;

namespace
{

constexpr float voiceRate = 96000.0f;

// Stricter than == in one way and looser in another: 0.0 and -0.0 differ here, while two NaNs with
// the same bits match. Both matter, because lanes and scalar code have to agree on signed zeros
// and on NaN.
bool sameBits (float a, float b) { return std::memcmp (&a, &b, sizeof a) == 0; }

uint32_t bitsOf (float x)
{
    uint32_t b;
    std::memcpy (&b, &x, sizeof b);
    return b;
}

// Inputs that reach every branch of the clamps: ordinary, huge, tiny, non-finite.
std::vector<float> awkwardInputs()
{
    // These 16 values plus the 400 below make 416, a multiple of four. expectLanesMatchScalar
    // works in whole groups of four and drops a remainder, so keep the total divisible by four
    // when adding values. The values around 3 straddle it closely, and 1.0e-40f is a denormal.
    std::vector<float> values = { 0.0f, -0.0f, 1.0f, -1.0f, 2.999f, 3.0f, -3.0f, 3.001f, -3.001f, 1.0e-40f, -1.0e-40f,
                                  1.0e30f, -1.0e30f, std::numeric_limits<float>::infinity(),
                                  -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN() };
    // The xorshift sequence needs a seed other than zero, since zero would reproduce itself for
    // good. A fixed seed keeps failures repeatable.
    uint32_t x = 12345u;
    for (int i = 0; i < 400; ++i)
    {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        values.push_back ((float) (int32_t) x * (8.0f / 2147483648.0f));
    }
    return values;
}

// Runs laneOp on four neighbouring inputs at once and scalarOp on the same four singly. Because
// neighbours in the list differ, a lane that mixes up its inputs shows too, and the comparison is
// by bits, so rounding differences too small to print still fail.
template <typename LaneOp, typename ScalarOp>
void expectLanesMatchScalar (LaneOp laneOp, ScalarOp scalarOp)
{
    const std::vector<float> in = awkwardInputs();
    for (size_t i = 0; i + 4 <= in.size(); i += 4)
    {
        float out[4];
        lanesStore (out, laneOp (lanesLoad (&in[i])));
        for (size_t l = 0; l < 4; ++l)
            ASSERT_TRUE (sameBits (out[l], scalarOp (in[i + l]))) << "input " << in[i + l];
    }
}

} // namespace

TEST (FilterLanes, SaturateAndFastExp2MatchTheScalarFunctionsBitForBit)
{
    expectLanesMatchScalar ([] (Lanes x) { return saturateLanes (x); }, [] (float x) { return saturate (x); });
    expectLanesMatchScalar ([] (Lanes x)
                            { return fastExp2Lanes (lanesClampLow (x * lanesSplat (7.0f), lanesSplat (-60.0f),
                                                                   lanesSplat (60.0f))); },
                            [] (float x)
                            {
                                float c = x * 7.0f;
                                // A NaN fails the first comparison and becomes -60, so the lane
                                // clamp has to send NaN to the low end as well. The factor 7 takes
                                // the random inputs to at most 56 in size; the limits at 60 are
                                // reached by the huge and infinite ones.
                                c = c > -60.0f ? (c < 60.0f ? c : 60.0f) : -60.0f;
                                return fastExp2 (c);
                            });
}

TEST (FilterLanes, CascadeModelsTrackTheScalarFilterBitForBit)
{
    // Four differently tuned filters in the lanes against four scalar ones, fed awkward input.
    const std::vector<float> in = awkwardInputs();
    for (int32_t type : { (int32_t) qor::FilterType::ladder, (int32_t) qor::FilterType::jupiter,
                          (int32_t) qor::FilterType::juno })
    {
        SCOPED_TRACE (type);
        const float g[4] = { 0.01f, 0.2f, 0.6f, 0.95f };
        const float resonance[4] = { 0.0f, 0.4f, 0.9f, 1.0f };
        const float drive[4] = { 0.0f, 0.3f, 0.7f, 1.0f };
        float k[4], kc[4], inputGain[4];
        for (int l = 0; l < 4; ++l)
        {
            const bool ladder = type == qor::FilterType::ladder, jupiter = type == qor::FilterType::jupiter;
            // The lane functions take k, kc and the input gain ready made, whereas
            // ladderFilterStep gets the plain resonance and drive. The constants here therefore
            // have to match the ones it applies itself. For the ladder with resonance 0.4, k = 4.2
            // * 0.4 = 1.68 and kc = 1 + 0.25 * 1.68 * 0.55 = 1.231. For jupiter with drive 0 the
            // gain is 0.8 * 0.35 = 0.28.
            const float modelK = ladder ? 4.2f : (jupiter ? 4.0f : 3.9f);
            const float compensation = ladder ? 0.55f : (jupiter ? 0.85f : 1.0f);
            k[l] = modelK * resonance[l];
            kc[l] = 1.0f + 0.25f * k[l] * compensation;
            inputGain[l] = type == qor::FilterType::ladder ? 1.0f
                           : (type == qor::FilterType::jupiter ? 0.8f : 0.7f) * (0.35f + 0.65f * drive[l]);
        }

        LadderState scalar[4];
        LadderLanes<Lanes> lanes {};
        for (size_t i = 0; i < in.size(); ++i)
        {
            const float x = std::isfinite (in[i]) ? in[i] : 0.5f;   // the scalar state must stay comparable
            if (type == qor::FilterType::ladder)
                ladderModelLanes (lanes, lanesSplat (x), lanesLoad (g), lanesLoad (k), lanesLoad (kc));
            else
                linearModelLanes (lanes, lanesSplat (x), lanesLoad (g), lanesLoad (k), lanesLoad (kc),
                                  lanesLoad (inputGain));

            for (int s = 0; s < 4; ++s)
            {
                float stage[4];
                // The layout is turned round between the two sides: lanes.stage[s] holds one
                // filter stage for the four filters, scalar[l] holds the four stages of one
                // filter.
                lanesStore (stage, lanes.stage[s]);
                for (int l = 0; l < 4; ++l)
                {
                    // The scalar filters advance once per sample, during the first pass of s; the
                    // later passes compare stages this step already updated. Stepping in each pass
                    // would run them four times too fast. The returned sample is ignored, since
                    // equal stages are what carries the filters on.
                    if (s == 0)
                        ladderFilterStep (scalar[l], x, g[l], resonance[l], 4, type, drive[l]);
                    ASSERT_EQ (bitsOf (stage[l]), bitsOf (scalar[l].stage[s])) << "sample " << i << " lane " << l;
                }
            }
        }
    }
}

TEST (FilterLanes, HighPassClearsANonFiniteResultLikeTheScalarOne)
{
    const std::vector<float> in = awkwardInputs();
    // The previous input and output carry over from sample to sample, so a non-finite value
    // cleared in one version and kept in the other would spoil the comparisons that follow.
    float hpIn = 0.0f, hpOut = 0.0f;
    Lanes laneIn = lanesSplat (0.0f), laneOut = lanesSplat (0.0f);
    for (float x : in)
    {
        const float expected = highPassStep (hpIn, hpOut, x, 0.99f);
        float got[4];
        lanesStore (got, highPassLanes (laneIn, laneOut, lanesSplat (x), lanesSplat (0.99f)));
        ASSERT_TRUE (sameBits (got[2], expected)) << x;
    }
}

TEST (AnalogLanes, FourOscillatorsMatchTheScalarStepBitForBit)
{
    // Triangle, saw, saw-to-square and narrowed pulse, slow to fast (near the 0.45 limit, so
    // an edge and a wrap can land in one sample), each pulse width offset different.
    const float shapes[4] = { 0.3f, 1.0f, 1.6f, 2.7f };
    const float pwms[4] = { 0.0f, 0.2f, -0.3f, 0.1f };
    const float increments[4] = { 0.0013f, 0.031f, 0.21f, 0.44f };

    // Four routes to the same samples are compared: the rings one by one, the rings together, a
    // partial set together, and the scalar step. The first three share the naive wave and edge
    // events that analogLanesRun produces and differ in how the rings turn these into output.
    AnalogLanes lanes;
    AnalogOscState laneStates[4], scalarStates[4];
    for (int l = 0; l < 4; ++l)
    {
        resetOscillator (laneStates[l], 0.1f * (float) l);
        resetOscillator (scalarStates[l], 0.1f * (float) l);
        lanes.phase[l] = laneStates[l].phase;
        // The lanes take the increment and shape parameters prepared in advance. analogOscStep
        // below gets the raw values, so equal results also show that it prepares them the same
        // way.
        lanes.inc[l] = analogIncrement (increments[l]);
        lanes.shape[l] = shapes[l];
        lanes.params[l] = analogShapeParams (shapes[l], pwms[l]);
    }

    // The four rings also run together (blepRingsWindow), into columns of five with a guard,
    // and once more with fewer active lanes on copies, whose other lanes must stay untouched.
    BlepRing fourRings[4];
    for (int l = 0; l < 4; ++l)
        fourRings[l] = laneStates[l].ring;

    for (int window = 0; window < 60; ++window)
    {
        // Window lengths jump about instead of growing: 1, 8, 15, 22, 29, 4 and so on. As 7 and 32
        // share no factor, any 32 windows in a row cover the lengths 1 to 32 once each.
        const int32_t count = 1 + (window * 7) % 32;
        float naive[4 * 32];
        AnalogLaneEvents events;
        analogLanesRun (lanes, count, naive, events);

        const int32_t fewer = 1 + window % 3;
        // fewerRings is a working copy, since blepRingsWindow moves the rings it is given on.
        // startRings stays as it is and shows later what the lanes beyond fewer should still
        // contain.
        BlepRing fewerRings[4], startRings[4];
        std::copy (fourRings, fourRings + 4, fewerRings);
        std::copy (fourRings, fourRings + 4, startRings);
        BlepRing* four[4] = { &fourRings[0], &fourRings[1], &fourRings[2], &fourRings[3] };
        BlepRing* some[4] = { &fewerRings[0], &fewerRings[1], &fewerRings[2], &fewerRings[3] };
        float together[32 * 5], partly[32 * 5];
        // The -7.0f marks cells that were not written. It is checked in the fifth column and, in
        // partly, in the inactive lanes.
        std::fill (std::begin (together), std::end (together), -7.0f);
        std::fill (std::begin (partly), std::end (partly), -7.0f);
        blepRingsWindow (some, events, fewer, naive, partly, 5, count);
        blepRingsWindow (four, events, 4, naive, together, 5, count);

        for (int l = 0; l < 4; ++l)
        {
            float got[32];
            // Samples of the lanes are interleaved, sample i of lane l at naive[4 * i + l], hence
            // the offset l and the step of 4. This call moves the ring in laneStates on,
            // separately from fourRings.
            blepRingWindow (laneStates[l].ring, events.list[l], events.count[l], naive + l, 4, got, 1, count);
            for (int32_t i = 0; i < count; ++i)
            {
                bool wrapped = false;
                float fraction = 0.0f;
                const float expected = analogOscStep (scalarStates[l], increments[l], shapes[l], pwms[l], wrapped,
                                                      fraction, -1.0f);
                ASSERT_EQ (bitsOf (got[i]), bitsOf (expected)) << "lane " << l << " window " << window << " sample " << i;
                ASSERT_EQ (bitsOf (together[i * 5 + l]), bitsOf (expected)) << "lane " << l << " window " << window;
                ASSERT_EQ (bitsOf (partly[i * 5 + l]), bitsOf (l < fewer ? expected : -7.0f)) << "lane " << l;
                ASSERT_EQ (together[i * 5 + 4], -7.0f);
            }
            ASSERT_EQ (bitsOf (lanes.phase[l]), bitsOf (scalarStates[l].phase));
            // Comparing whole rings also covers contents that have not reached the output yet,
            // where a difference would surface as a wrong sample only in a later window.
            ASSERT_EQ (std::memcmp (&fourRings[l], &laneStates[l].ring, sizeof (BlepRing)), 0) << "lane " << l;
            const BlepRing& fewerExpected = l < fewer ? laneStates[l].ring : startRings[l];
            ASSERT_EQ (std::memcmp (&fewerRings[l], &fewerExpected, sizeof (BlepRing)), 0) << "lane " << l;
        }
    }
}

TEST (AnalogLanes, HardSyncedPairsMatchTheScalarStepsBitForBit)
{
    // Oscillator 2 above, below and at oscillator 1's pitch, in every shape region, with
    // oscillator 1 fast enough that its wraps reset oscillator 2 in samples where it would
    // itself wrap or cross its pulse edge.
    const float shapes1[4] = { 1.0f, 0.4f, 2.5f, 1.7f };
    const float shapes2[4] = { 2.6f, 1.0f, 0.2f, 1.5f };
    const float increments1[4] = { 0.011f, 0.2f, 0.0037f, 0.43f };
    const float increments2[4] = { 0.027f, 0.07f, 0.0037f, 0.44f };

    AnalogLanes first, second;
    AnalogOscState laneStates1[4], laneStates2[4], scalarStates1[4], scalarStates2[4];
    for (int l = 0; l < 4; ++l)
    {
        resetOscillator (laneStates1[l], 0.2f * (float) l);
        // The second oscillators start at 0.9, 0.7, 0.5 and 0.3 against 0, 0.2, 0.4 and 0.6 for
        // the first, so the pairs are out of step even in lane 2, where both run at 0.0037.
        resetOscillator (laneStates2[l], 0.9f - 0.2f * (float) l);
        scalarStates1[l] = laneStates1[l];
        scalarStates2[l] = laneStates2[l];
        first.phase[l] = laneStates1[l].phase;
        first.inc[l] = analogIncrement (increments1[l]);
        first.shape[l] = shapes1[l];
        first.params[l] = analogShapeParams (shapes1[l], 0.1f);
        second.phase[l] = laneStates2[l].phase;
        second.inc[l] = analogIncrement (increments2[l]);
        second.shape[l] = shapes2[l];
        second.params[l] = analogShapeParams (shapes2[l], -0.2f);
    }

    int resets = 0;
    for (int window = 0; window < 80; ++window)
    {
        const int32_t count = 1 + (window * 5) % 32;
        float naive1[4 * 32], naive2[4 * 32];
        AnalogLaneEvents events1, events2;
        AnalogLaneWraps wraps;
        // The order is fixed: the first oscillator's run fills wraps, and the synced run reads it.
        // Within a sample the scalar code below follows the same order, stepping oscillator 1
        // before handing its wrap to oscillator 2.
        analogLanesRunReportingWraps (first, count, naive1, events1, wraps);
        analogLanesRunSynced (second, count, naive2, events2, wraps);

        for (int l = 0; l < 4; ++l)
        {
            float got1[32], got2[32];
            blepRingWindow (laneStates1[l].ring, events1.list[l], events1.count[l], naive1 + l, 4, got1, 1, count);
            blepRingWindow (laneStates2[l].ring, events2.list[l], events2.count[l], naive2 + l, 4, got2, 1, count);
            for (int32_t i = 0; i < count; ++i)
            {
                bool wrapped = false, unused = false;
                float fraction = 0.0f, unusedFraction = 0.0f;
                const float expected1 = analogOscStepLimited (scalarStates1[l], first.inc[l], shapes1[l],
                                                              first.params[l], wrapped, fraction, -1.0f);
                const float expected2 = analogOscStepLimited (scalarStates2[l], second.inc[l], shapes2[l],
                                                              second.params[l], unused, unusedFraction,
                                                              wrapped ? fraction : -1.0f);
                resets += wrapped ? 1 : 0;
                // wraps is interleaved like the naive wave. A lane holds the fraction at which
                // oscillator 1 wrapped in that sample, or -1 where it did not, which is also what
                // the synced step expects as no reset.
                ASSERT_EQ (bitsOf (wraps.fraction[4 * i + l]), bitsOf (wrapped ? fraction : -1.0f));
                ASSERT_EQ (bitsOf (got1[i]), bitsOf (expected1)) << "lane " << l << " window " << window;
                ASSERT_EQ (bitsOf (got2[i]), bitsOf (expected2))
                    << "lane " << l << " window " << window << " sample " << i;
            }
            ASSERT_EQ (bitsOf (first.phase[l]), bitsOf (scalarStates1[l].phase));
            ASSERT_EQ (bitsOf (second.phase[l]), bitsOf (scalarStates2[l].phase));
        }
    }
    // Guards against a run in which sync hardly happens. The 80 windows add up to 1288 samples per
    // lane, and lane 3 alone, at 0.43 per sample, wraps about 550 times.
    EXPECT_GT (resets, 100);
}

TEST (SupersawLanes, FourSupersawsMatchTheScalarStepBitForBit)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float infinity = std::numeric_limits<float>::infinity();
    const float justBelowOne = std::nextafter (1.0f, 0.0f);

    struct Case
    {
        const char* what;
        float detune, mix;
        float increments[4];        // before the read's limits
        float startPhases[4][7];    // per lane
        // In the third case the index starts 32 below the top of uint32_t, so counting up carries
        // it through the overflow during the run.
        uint32_t writeIndex;        // of every ring at the start
    };
    const Case cases[] = {
        { "plain spread, slow to near Nyquist", 0.37f, 0.61f, { 0.0027f, 0.013f, 0.21f, 0.449f },
          { { 0.1f, 0.5f, 0.9f, 0.3f, 0.7f, 0.2f, 0.8f }, { 0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f },
            { 0.99f, 0.98f, 0.97f, 0.96f, 0.95f, 0.94f, 0.93f }, { 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f } },
          0u },
        { "no detune, no mix: one saw, the side saws silent", 0.0f, 0.0f, { 0.004f, 0.04f, 0.4f, 0.0001f },
          { { 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f }, { justBelowOne, 0.0f, -0.0f, 0.25f, 0.75f, 0.5f, 0.125f },
            { 0.6f, 0.1f, 0.2f, 0.9f, 0.4f, 0.0f, 0.8f }, { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f } },
          17u },
        { "full detune and mix, increments past the limits", 1.0f, 1.0f, { 0.0f, 1.0e-9f, 0.7f, infinity },
          { { 0.0f, 0.2f, 0.4f, 0.6f, 0.8f, justBelowOne, 0.5f }, { 0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f },
            { 0.05f, 0.15f, 0.25f, 0.35f, 0.45f, 0.55f, 0.65f }, { 0.11f, 0.22f, 0.33f, 0.44f, 0.55f, 0.66f, 0.77f } },
          0xffffffe0u },
        { "awkward phases: NaN, negative, huge, exactly one", 0.5f, 0.25f, { nan, 0.02f, 0.3f, 0.1f },
          { { 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f }, { nan, -0.3f, 1.0f, -0.0f, 2.5f, 0.0f, justBelowOne },
            { 1.0e30f, -1.0e30f, infinity, -infinity, 1.0f, 0.999f, 0.001f }, { -2.0f, 3.0f, 0.5f, nan, 0.9f, 0.1f, 0.0f } },
          1000u },
    };

    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.what);
        SupersawState laneStates[4], scalarStates[4];
        SupersawRead reads[4];
        for (int l = 0; l < 4; ++l)
        {
            // The phases go in raw, even NaN or 1.0e30f, and the scalar states are copied from the
            // lane states afterwards. Both versions therefore have to bring the same awkward phase
            // back in the same way.
            std::copy (c.startPhases[l], c.startPhases[l] + 7, laneStates[l].phases);
            laneStates[l].ring.writeIndex = c.writeIndex;
            scalarStates[l] = laneStates[l];
            // One SupersawRead serves both versions, so what is compared is the stepping, not how
            // detune, mix and the increment limits were worked out.
            reads[l] = supersawRead (c.increments[l], c.detune, c.mix);
        }

        SupersawState* states[4] = { &laneStates[0], &laneStates[1], &laneStates[2], &laneStates[3] };
        for (int window = 0; window < 80; ++window)
        {
            const int32_t count = 1 + (window * 11) % 32;
            // Now and then fewer voices: the lanes past them stay as they are.
            const int32_t active = window % 5 == 4 ? 1 + window % 3 : 4;
            float got[32 * 5];
            std::fill (std::begin (got), std::end (got), -7.0f);
            supersawLanesWindow (states, reads, active, count, got, 5);

            // In window 4 two lanes are active, in window 9 one, in window 14 three. A scalar
            // state outside them is not stepped, so when the lane returns a window later both
            // sides match only if supersawLanesWindow left that lane alone.
            for (int32_t l = 0; l < active; ++l)
            {
                for (int32_t i = 0; i < count; ++i)
                {
                    const float expected = supersawStepWith (scalarStates[l], reads[l]);
                    ASSERT_EQ (bitsOf (got[i * 5 + l]), bitsOf (expected))
                        << "lane " << l << " window " << window << " sample " << i;
                }
                for (int s = 0; s < 7; ++s)
                    ASSERT_EQ (bitsOf (laneStates[l].phases[s]), bitsOf (scalarStates[l].phases[s])) << "saw " << s;
                ASSERT_EQ (laneStates[l].ring.writeIndex, scalarStates[l].ring.writeIndex);
            }
            for (int32_t l = active; l < 5; ++l)
                for (int32_t i = 0; i < count; ++i)
                    ASSERT_EQ (got[i * 5 + l], -7.0f) << "lane " << l << " was written";
        }
    }
}

TEST (WavetableLanes, FourOscillatorsMatchTheScalarStepBitForBit)
{
    // Tables past both ends, positions on and between frames, increments from standing still
    // to past the limit (each picking another pair of levels; a quarter steps exactly onto one),
    // and phases that need bringing back into [0, 1): negative, one, past one, non-finite.
    const int32_t tables[] = { 0, 3, 7, -2, 40 };
    const float positions[] = { 0.0f, 0.37f, 0.5f, 0.999f, 1.0f, 1.7f, -0.2f };
    const float increments[] = { 0.0f, 1.0e-7f, 2.3e-5f, 0.0011f, 0.013f, 0.09f, 0.25f, 0.26f, 0.4499f, 0.45f, 0.7f };
    const float phases[] = { 0.0f, 0.5f, 0.99999994f, 1.0f, -1.0e-9f, -0.25f, 3.75f, 1.0e20f,
                             std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN() };
    constexpr int32_t cases = 4 * 7 * 11;

    for (int32_t first = 0; first < cases; first += 4)
    {
        WavetableRead reads[4];
        float lanePhase[4], scalarPhase[4];
        for (int l = 0; l < 4; ++l)
        {
            const int32_t c = first + l;
            // The remainders by 11, 5 and 7 repeat together only after 385 cases, so the 308 used
            // here are distinct combinations of increment, table and position without three nested
            // loops.
            reads[l] = wavetableRead (increments[c % 11], tables[c % 5], positions[c % 7]);
        }

        for (int window = 0; window < 12; ++window)
        {
            if (window % 4 == 0)
                for (int l = 0; l < 4; ++l)
                    lanePhase[l] = scalarPhase[l] = phases[(first / 4 + 3 * l + window) % 10];
            const int32_t count = 1 + (window * 11) % 32;
            const int32_t active = 1 + (first / 4 + window) % 4;
            float got[32 * 5];
            std::fill (std::begin (got), std::end (got), -7.0f);
            wavetableLanesRun (lanePhase, reads, active, count, got, 5);

            for (int l = 0; l < 4; ++l)
            {
                for (int32_t i = 0; i < count; ++i)
                {
                    // The scalar phase is stepped for inactive lanes as well, because
                    // wavetableLanesRun moves the four phases on however many lanes it writes.
                    // That differs from the supersaw lanes, where an inactive lane stays
                    // untouched, and the phase check below depends on it.
                    const float expected = wavetableOscStepWith (scalarPhase[l], reads[l]);
                    if (l < active)
                        ASSERT_EQ (bitsOf (got[i * 5 + l]), bitsOf (expected))
                            << "case " << first + l << " window " << window << " sample " << i;
                    else
                        ASSERT_EQ (got[i * 5 + l], -7.0f) << "a lane past the active ones wrote";
                }
                ASSERT_EQ (bitsOf (lanePhase[l]), bitsOf (scalarPhase[l])) << "case " << first + l;
            }
            for (int32_t i = 0; i < count; ++i)
                ASSERT_EQ (got[i * 5 + 4], -7.0f) << "a write past the four lanes";
        }
    }
}

namespace
{

struct EnvelopeCase
{
    const char* what;
    int32_t stage;
    float level;
    float attackCoef, decayCoef, releaseCoef, sustain;
    bool loop;
};

Envelope envelopeOf (const EnvelopeCase& c)
{
    Envelope env;
    env.stage = c.stage;
    env.level = c.level;
    env.attackCoef = c.attackCoef;
    env.decayCoef = c.decayCoef;
    env.releaseCoef = c.releaseCoef;
    env.sustain = c.sustain;
    env.loop = c.loop;
    return env;
}

} // namespace

TEST (EnvelopeLanes, EveryLaneStepsAsStepEnvelopeThroughEveryTransition)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    using S = EnvStage;
    const EnvelopeCase cases[] = {
        { "attack into decay into sustain", S::attack, 0.0f, 0.2f, 0.3f, 0.1f, 0.5f, false },
        { "attack one step short of the top", S::attack, 0.99999f, 0.01f, 0.3f, 0.1f, 0.5f, false },
        { "attack from the top", S::attack, 1.0f, 0.01f, 0.3f, 0.1f, 0.5f, false },
        { "attack landing exactly on the top", S::attack, 0.75f, 0.5f, 0.3f, 0.1f, 0.5f, false },
        { "attack of coefficient one", S::attack, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, false },
        { "slow attack", S::attack, 0.0f, 0.001f, 0.01f, 0.01f, 0.7f, false },
        { "decay down to sustain", S::decay, 1.0f, 0.01f, 0.25f, 0.1f, 0.3f, false },
        { "decay up to sustain", S::decay, 0.2f, 0.01f, 0.25f, 0.1f, 0.8f, false },
        { "decay to zero", S::decay, 1.0f, 0.01f, 0.2f, 0.1f, 0.0f, false },
        { "decay stalled short of sustain", S::decay, 1.0f, 0.01f, 1.0e-9f, 0.1f, 0.2f, false },
        { "decay already at sustain", S::decay, 0.4f, 0.01f, 0.3f, 0.1f, 0.4f, false },
        { "decay within reach of sustain", S::decay, 0.40009f, 0.01f, 0.001f, 0.1f, 0.4f, false },
        { "looping decay back into attack", S::decay, 1.0f, 0.3f, 0.3f, 0.1f, 0.3f, true },
        { "looping decay stalled", S::decay, 0.9f, 0.3f, 1.0e-9f, 0.1f, 0.3f, true },
        { "looping attack and decay", S::attack, 0.0f, 0.5f, 0.5f, 0.1f, 0.6f, true },
        { "sustain above one", S::decay, 1.0f, 0.1f, 0.3f, 0.1f, 1.5f, false },
        { "negative sustain", S::decay, 0.5f, 0.1f, 0.3f, 0.1f, -0.25f, false },
        { "held sustain", S::sustain, 0.5f, 0.1f, 0.3f, 0.1f, 0.5f, false },
        { "sustain that has moved", S::sustain, 0.5f, 0.1f, 0.3f, 0.1f, 0.8f, false },
        { "release to idle", S::release, 1.0f, 0.01f, 0.3f, 0.3f, 0.5f, false },
        { "release from the threshold", S::release, 0.00001f, 0.01f, 0.3f, 0.01f, 0.5f, false },
        { "release below the threshold", S::release, 0.000009f, 0.01f, 0.3f, 0.0f, 0.5f, false },
        { "release that never moves", S::release, 0.3f, 0.01f, 0.3f, 0.0f, 0.5f, false },
        { "idle", S::idle, 0.0f, 0.01f, 0.3f, 0.1f, 0.5f, false },
        { "idle with a stale level", S::idle, 0.7f, 0.01f, 0.3f, 0.1f, 0.5f, false },
        { "attack of a NaN level", S::attack, nan, 0.01f, 0.3f, 0.1f, 0.5f, false },
        { "decay of a NaN level", S::decay, nan, 0.01f, 0.3f, 0.1f, 0.5f, true },
        { "decay to a NaN sustain", S::decay, 0.5f, 0.01f, 0.3f, 0.1f, nan, false },
        { "release of a NaN level", S::release, nan, 0.01f, 0.3f, 0.1f, 0.5f, false },
    };
    // There are 29 cases. In the mixed runs lane j takes case (shift + 5 * j) % 29, for example
    // lane 6 with shift 2 takes 32 % 29 = 3, the attack landing exactly on the top. As 5 and 29
    // share no factor, sixteen lanes get sixteen different cases; with a multiple of 5 as the
    // count they would repeat.
    constexpr int32_t caseCount = (int32_t) (sizeof cases / sizeof cases[0]);

    // Every lane one case (all alike, to run the single-stage paths, or each its own), for
    // 1 to 4 blocks; windows of many lengths carry the state on, and a note-off now and then
    // sends some lanes into RELEASE, a note-on others into ATTACK.
    for (const bool alike : { true, false })
        for (int32_t shift = 0; shift < (alike ? caseCount : 7); ++shift)
            for (int32_t blocks = 1; blocks <= 4; ++blocks)
            {
                const int32_t lanes = 4 * blocks;
                Envelope scalar[envelopeLanes];
                EnvelopeLanesState state;
                clearEnvelopeLanes (state);
                for (int32_t j = 0; j < lanes; ++j)
                {
                    scalar[j] = envelopeOf (cases[(alike ? shift : shift + 5 * j) % caseCount]);
                    setEnvelopeLane (state, j, scalar[j]);
                }

                for (int32_t window = 0; window < 40; ++window)
                {
                    // This comes round in windows 8, 17, 26 and 35, for lanes 2, 5, 8 and on. The
                    // even windows send them into release, the odd ones into attack.
                    if (window % 9 == 8)
                        for (int32_t j = window % 3; j < lanes; j += 3)
                        {
                            scalar[j].stage = window % 2 == 0 ? S::release : S::attack;
                            // The stage lives in the lane state too, so it has to be written back.
                            // The level goes with it unchanged, since the checks of the window
                            // before showed both sides equal.
                            setEnvelopeLane (state, j, scalar[j]);
                        }
                    const int32_t count = 1 + (window * 13 + shift) % 32;
                    // One column more than the widest run, so a write past the last lane lands in
                    // a cell that is checked and not in the next sample's row.
                    constexpr int32_t stride = envelopeLanes + 1;
                    float got[32 * stride];
                    std::fill (std::begin (got), std::end (got), -7.0f);
                    renderEnvelopeLanes (state, blocks, count, got, stride);

                    for (int32_t j = 0; j < stride; ++j)
                    {
                        const char* what = j < lanes ? cases[(alike ? shift : shift + 5 * j) % caseCount].what : "";
                        for (int32_t i = 0; i < count; ++i)
                        {
                            if (j >= lanes)
                            {
                                ASSERT_EQ (got[i * stride + j], -7.0f) << "a write past the lanes in use";
                                continue;
                            }
                            const float expected = stepEnvelope (scalar[j]);
                            ASSERT_EQ (bitsOf (got[i * stride + j]), bitsOf (expected))
                                << what << ", lane " << j << " of " << lanes << ", window " << window << " sample " << i;
                        }
                        if (j >= lanes)
                            continue;
                        Envelope back = scalar[j];
                        // Neither value can come from a real step, so a getEnvelopeLane that
                        // leaves a field unwritten is caught.
                        back.stage = -1;
                        back.level = -7.0f;
                        getEnvelopeLane (state, j, back);
                        ASSERT_EQ (back.stage, scalar[j].stage) << what << ", lane " << j << ", window " << window;
                        ASSERT_EQ (bitsOf (back.level), bitsOf (scalar[j].level)) << what << ", lane " << j;
                    }
                }
            }
}

namespace
{

struct GroupCase
{
    const char* what;
    int32_t filterType;
    float highPass;
    float feedback;
    int32_t poles;
    bool sync = false;
};

// Voices of one sound on different notes and velocities, some released, all at different stages.
std::vector<Voice> startedVoices (const qor::Patch& patch, int count)
{
    std::vector<Voice> voices;
    for (int i = 0; i < count; ++i)
    {
        Voice v = makeVoice (i);
        // Sixteen voices span notes 36 to 111 and velocities 0.3 to 0.9, so the group can't get
        // away with working out pitch or level once for all of them.
        startVoice (v, 36 + 5 * i, 0.3f + 0.04f * (float) i, patch, true, (uint32_t) i + 1);
        voices.push_back (v);
    }
    return voices;
}

} // namespace

TEST (VoiceGroup, RendersEveryVoiceExactlyAsOnItsOwn)
{
    const GroupCase cases[] = {
        { "ladder", qor::FilterType::ladder, 0.0f, 0.0f, 4 },
        { "ladder, high-pass and feedback", qor::FilterType::ladder, 150.0f, 0.7f, 2 },
        { "jupiter", qor::FilterType::jupiter, 0.0f, 0.3f, 3 },
        { "juno", qor::FilterType::juno, 60.0f, 0.0f, 1 },
        { "svf low-pass", qor::FilterType::svfLowPass, 0.0f, 0.2f, 4 },
        { "svf high-pass", qor::FilterType::svfHighPass, 100.0f, 0.0f, 4 },
        { "svf band-pass", qor::FilterType::svfBandPass, 0.0f, 0.0f, 4 },
        { "ladder, hard sync", qor::FilterType::ladder, 0.0f, 0.0f, 4, true },
    };

    // oneBuffer: both sides into one buffer (each voice adds its left, then its right share).
    for (const auto& c : cases)
        for (int count : { 1, 3, 4, 5, 16 })
            for (const bool oneBuffer : { false, true })
            {
                // The counts fall below, on and above the width of four lanes, so groups with a
                // partly filled block are covered as well as full ones; 16 is the engine's full
                // set of voices.
                SCOPED_TRACE (c.what);
                SCOPED_TRACE (count);
                SCOPED_TRACE (oneBuffer ? "one buffer" : "two buffers");
                qor::Patch patch;
                patch.filterType = c.filterType;
                patch.highPass = c.highPass;
                patch.feedback = c.feedback;
                patch.filterPoles = c.poles;
                patch.resonance = 0.7f;
                patch.noiseLevel = 0.1f;
                patch.subLevel = 0.4f;
                // These routes give resonance, drive and pan a different value from voice to
                // voice. With one shared setting, a lane that reads its neighbour's value could
                // pass unnoticed.
                patch.modSlots[0] = { qor::ModSource::lfo2, qor::ModDestination::resonance, 0.5f };
                patch.modSlots[1] = { qor::ModSource::velocity, qor::ModDestination::drive, 0.8f };
                patch.modSlots[2] = { qor::ModSource::random, qor::ModDestination::pan, 1.0f };
                if (c.sync)
                {
                    patch.osc2Sync = true;
                    patch.osc1Shape = 1.4f;
                    patch.osc2Shape = 2.3f;
                    patch.osc2Semitones = 7.0f;
                    patch.modSlots[3] = { qor::ModSource::lfo1, qor::ModDestination::osc2Pitch, 0.6f };
                }

                std::vector<Voice> alone = startedVoices (patch, count);
                // Copied after the voices have been started, so both sets begin in the same state,
                // including whatever makeVoice and startVoice put there.
                std::vector<Voice> together = alone;
                std::vector<float> aloneL (32, 0.0f), aloneR (32, 0.0f), togetherL (32, 0.0f), togetherR (32, 0.0f);

                for (int chunk = 0; chunk < 300; ++chunk)
                {
                    const int n = 1 + chunk % 32;   // every chunk length
                    // Halfway through, the even voices go into release by setting the stage
                    // directly, so from here the group holds voices in different stages, and with
                    // 16 voices a block of four mixes them.
                    if (chunk == 150)
                        for (int i = 0; i < count; i += 2)
                            alone[(size_t) i].ampEnv.stage = together[(size_t) i].ampEnv.stage = EnvStage::release;

                    std::vector<VoiceJob> jobs;
                    for (int i = 0; i < count; ++i)
                    {
                        const float detune = 0.1f * (float) i, pan = (float) i / 16.0f;
                        // Both sides add voices in ascending order of i. Float addition depends on
                        // order, so the mixes can match bit for bit only because the jobs are
                        // listed in the same order.
                        renderVoiceSample (alone[(size_t) i], patch, LiveControls {}, voiceRate, n, detune, 0.3f, pan,
                                           aloneL.data(), oneBuffer ? aloneL.data() : aloneR.data());
                        jobs.push_back ({ &together[(size_t) i], detune, pan });
                    }
                    renderVoiceGroup (jobs.data(), count, patch, LiveControls {}, voiceRate, n, 0.3f, togetherL.data(),
                                      oneBuffer ? togetherL.data() : togetherR.data());

                    // The mixes are not cleared between chunks, so they keep building up.
                    // Comparing 32 samples even when n is smaller also catches a write past the
                    // end of the chunk.
                    ASSERT_EQ (std::memcmp (aloneL.data(), togetherL.data(), 32 * sizeof (float)), 0) << "chunk " << chunk;
                    ASSERT_EQ (std::memcmp (aloneR.data(), togetherR.data(), 32 * sizeof (float)), 0) << "chunk " << chunk;
                    // Whole voices are compared as bytes, so a drift in state that has not reached
                    // the output yet is reported in the chunk where it starts.
                    for (int i = 0; i < count; ++i)
                        ASSERT_EQ (std::memcmp (&alone[(size_t) i], &together[(size_t) i], sizeof (Voice)), 0)
                            << "voice " << i;
                }
                // Two silent renderers would agree as well. The sum covers both layouts, since
                // with one buffer togetherR stays at zero.
                EXPECT_GT (std::fabs (togetherL[0]) + std::fabs (togetherR[0]), 0.0f);
            }
}
