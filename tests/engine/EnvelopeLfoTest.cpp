#include "Envelope.h"
#include "Lfo.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace nvx;

namespace
{

constexpr float voiceRate = 96000.0f;

// Steps until the stage changes; returns the number of steps taken.
int stepsUntilStageLeaves (Envelope& env, int stage, int limit = 10'000'000)
{
    int n = 0;
    while (env.stage == stage && n < limit)
    {
        stepEnvelope (env);
        ++n;
    }
    return n;
}

Envelope started (float a, float d, float s, float r, bool loop = false)
{
    Envelope env;
    setEnvelopeParameters (env, a, d, s, r, voiceRate, loop);
    env.stage = EnvStage::attack;
    return env;
}

// Reference xorshift32, written from its definition.
float referenceRandom (uint32_t& x)
{
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return (float) ((double) (int32_t) x / 2147483648.0);
}

} // namespace

TEST (Envelope, StageTimesFollowTheExponentialSegments)
{
    // One-pole segments with time constant k * time: attack aims at 1.25 and is cut at 1,
    // so from 0 it lasts 0.6 * time * ln 5; the decay ends within 1e-4 of sustain.
    struct Case { const char* what; float attack, decay, sustain; };
    const Case cases[] = { { "short", 0.01f, 0.2f, 0.5f }, { "long", 0.5f, 1.0f, 0.25f }, { "tiny", 0.0001f, 0.0001f, 0.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Envelope env = started (c.attack, c.decay, c.sustain, 0.3f);

        const double attackTau = std::max (0.0005, 0.6 * c.attack) * voiceRate;
        const double expectedAttack = std::ceil (attackTau * std::log (5.0));
        EXPECT_NEAR (stepsUntilStageLeaves (env, EnvStage::attack), expectedAttack, 0.002 * expectedAttack + 1.0);
        EXPECT_EQ (env.level, 1.0f);
        EXPECT_EQ (env.stage, (int) EnvStage::decay);

        const double decayTau = std::max (0.0005, 0.33 * c.decay) * voiceRate;
        // It ends within 1e-4 of sustain, or earlier where the float step can no longer move the
        // level, but never before the ideal curve is within 1e-3.
        const double within1e4 = std::ceil (decayTau * std::log ((1.0 - c.sustain) / 0.0001));
        const double within1e3 = std::floor (decayTau * std::log ((1.0 - c.sustain) / 0.001));
        const int decaySteps = stepsUntilStageLeaves (env, EnvStage::decay);
        EXPECT_LE (decaySteps, within1e4 + 2.0);
        EXPECT_GE (decaySteps, std::min (within1e3, within1e4) - 2.0);
        EXPECT_EQ (env.stage, (int) EnvStage::sustain);
        EXPECT_EQ (stepEnvelope (env), c.sustain);
    }
}

TEST (Envelope, ReleaseEndsInIdleAtExactZero)
{
    Envelope env = started (0.01f, 0.1f, 0.5f, 0.25f);
    env.stage = EnvStage::release;
    env.level = 0.5f;

    // 0.33 * 0.25 s * ln(0.5 / 1e-5), about 0.89 s at the voice rate.
    const double expected = 0.33 * 0.25 * voiceRate * std::log (0.5 / 0.00001);
    EXPECT_NEAR (stepsUntilStageLeaves (env, EnvStage::release), expected, 0.002 * expected);
    EXPECT_EQ (env.stage, (int) EnvStage::idle);
    EXPECT_EQ (env.level, 0.0f);
    EXPECT_EQ (stepEnvelope (env), 0.0f);
}

TEST (Envelope, LongDecaysReachSustainAndLoop)
{
    // A 10 s decay towards a high sustain moves by less than the float resolution of the level
    // long before it is within 1e-4: it must still end, and a looping envelope must still loop.
    for (bool loop : { false, true })
    {
        SCOPED_TRACE (loop ? "loop" : "no loop");
        Envelope env = started (0.001f, 10.0f, 0.9f, 0.1f, loop);
        stepsUntilStageLeaves (env, EnvStage::attack);
        const int steps = stepsUntilStageLeaves (env, EnvStage::decay, (int) (60 * voiceRate));
        EXPECT_LT (steps, (int) (60 * voiceRate));
        EXPECT_EQ (env.stage, loop ? (int) EnvStage::attack : (int) EnvStage::sustain);
        EXPECT_NEAR (env.level, 0.9f, 0.02f);
    }
}

TEST (Envelope, FullSustainAndSustainChanges)
{
    Envelope env = started (0.001f, 0.5f, 1.0f, 0.1f);
    stepsUntilStageLeaves (env, EnvStage::attack);
    stepEnvelope (env);     // already at sustain: leaves the decay at once
    EXPECT_EQ (env.stage, (int) EnvStage::sustain);
    EXPECT_EQ (env.level, 1.0f);

    setEnvelopeParameters (env, 0.001f, 0.5f, 0.4f, 0.1f, voiceRate, false);
    EXPECT_EQ (stepEnvelope (env), 0.4f) << "a new sustain level applies at once";
}

TEST (Envelope, RetriggerAttacksFromTheCurrentLevel)
{
    Envelope env = started (0.05f, 0.1f, 0.5f, 0.1f);
    env.level = 0.6f;
    const float next = stepEnvelope (env);
    EXPECT_NEAR (next, 0.6f + (1.25f - 0.6f) * env.attackCoef, 1e-6f);
}

TEST (Envelope, LoopRestartsTheAttackNearSustain)
{
    Envelope env = started (0.002f, 0.01f, 0.3f, 0.1f, true);
    for (int cycle = 0; cycle < 3; ++cycle)
    {
        SCOPED_TRACE (cycle);
        stepsUntilStageLeaves (env, EnvStage::attack);
        EXPECT_EQ (env.level, 1.0f);
        stepsUntilStageLeaves (env, EnvStage::decay);
        EXPECT_EQ (env.stage, (int) EnvStage::attack) << "looping never settles in sustain";
        EXPECT_NEAR (env.level, 0.31f, 0.002f);
    }

    // With sustain 1 the decay is within reach at once: attack and decay alternate at full level.
    Envelope full = started (0.002f, 0.01f, 1.0f, 0.1f, true);
    stepsUntilStageLeaves (full, EnvStage::attack);
    stepEnvelope (full);
    EXPECT_EQ (full.stage, (int) EnvStage::attack);
    EXPECT_EQ (full.level, 1.0f);
}

TEST (Lfo, FreeShapesAtKnownPhases)
{
    struct Case { int shape; float atQuarter, atThreeQuarters; };
    const Case cases[] = {
        { 0, 1.0f, -1.0f },     // sine
        { 1, 0.0f, 0.0f },      // triangle: -1 at 0, +1 at 0.5
        { 2, -0.5f, 0.5f },     // rising saw
        { 3, 1.0f, -1.0f },     // square
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.shape);
        LfoState s;
        EXPECT_NEAR (lfoStep (s, 2.0f, c.shape, 0.125f), c.atQuarter, 1e-6f);
        EXPECT_NEAR (lfoStep (s, 2.0f, c.shape, 0.25f), c.atThreeQuarters, 1e-6f);
    }

    LfoState tri;
    EXPECT_NEAR (lfoStep (tri, 1.0f, 1, 0.5f), 1.0f, 1e-6f);
}

TEST (Lfo, FastFreeLfoWrapsWholeCyclesAndDrawsOneHoldValue)
{
    LfoState s;
    s.phase = 0.25f;
    uint32_t reference = 2463534242u;

    const float out = lfoStep (s, 10.0f, 4, 0.25f);     // 2.5 cycles in one step
    EXPECT_NEAR (s.phase, 0.75f, 1e-6f);
    const float expected = referenceRandom (reference);
    EXPECT_EQ (out, expected);
    EXPECT_EQ (s.holdValue, expected);

    // No wrap, no new value.
    EXPECT_EQ (lfoStep (s, 0.1f, 4, 0.1f), expected);
}

TEST (Lfo, SyncedLfoFollowsTheSongPosition)
{
    LfoState s;
    // One cycle per bar: beat 1 is a quarter of the way, and the synced saw falls.
    EXPECT_NEAR (lfoSyncedStep (s, 1.0, 4.0f, 2), 0.5f, 1e-6f);
    EXPECT_NEAR (lfoSyncedStep (s, 1.0, 4.0f, 0), 1.0f, 1e-6f);
    EXPECT_NEAR (lfoSyncedStep (s, 2.0, 4.0f, 1), 1.0f, 1e-6f);
    EXPECT_NEAR (lfoSyncedStep (s, 3.0, 4.0f, 3), -1.0f, 1e-6f);
    EXPECT_NEAR (lfoSyncedStep (s, 9.0, 4.0f, 2), 0.5f, 1e-6f) << "a jump moves the phase at once";

    // Negative positions (pre-roll) still land in [0, 1).
    lfoSyncedStep (s, -1.0, 4.0f, 2);
    EXPECT_NEAR (s.phase, 0.75f, 1e-6f);
}

TEST (Lfo, SyncedSampleAndHoldDrawsOnEveryWrap)
{
    uint32_t reference = 2463534242u;
    LfoState s;
    lfoSyncedStep (s, 0.5, 1.0f, 4);
    EXPECT_EQ (s.holdValue, 0.0f) << "no wrap yet";
    const float first = referenceRandom (reference);
    EXPECT_EQ (lfoSyncedStep (s, 1.25, 1.0f, 4), first);
    EXPECT_EQ (lfoSyncedStep (s, 1.5, 1.0f, 4), first);

    // Running backwards, every step looks like a wrap.
    const float second = referenceRandom (reference);
    EXPECT_EQ (lfoSyncedStep (s, 1.4, 1.0f, 4), second);
    const float third = referenceRandom (reference);
    EXPECT_EQ (lfoSyncedStep (s, 1.3, 1.0f, 4), third);
    EXPECT_NE (second, third);
}
