#pragma once

#include "Envelope.h"
#include "Lanes.h"

// The envelopes of up to 16 voices side by side: lane j is voice j. Each stage's step is
// stepEnvelope's own float arithmetic and its transitions are selects, so every lane gives
// its envelope's levels bit for bit.
namespace nvx
{

constexpr int32_t envelopeLanes = 16;

struct EnvelopeLanesState
{
    float stage[envelopeLanes];     // EnvStage's number
    float level[envelopeLanes];
    float attackCoef[envelopeLanes];
    float decayCoef[envelopeLanes];
    float releaseCoef[envelopeLanes];
    float sustain[envelopeLanes];
    float loop[envelopeLanes];      // 1 where attack and decay loop while held
};

// A lane that is not set stays IDLE at level 0.
inline void clearEnvelopeLanes (EnvelopeLanesState& s) { s = {}; }

inline void setEnvelopeLane (EnvelopeLanesState& s, int32_t lane, const Envelope& env)
{
    s.stage[lane] = (float) env.stage;
    s.level[lane] = env.level;
    s.attackCoef[lane] = env.attackCoef;
    s.decayCoef[lane] = env.decayCoef;
    s.releaseCoef[lane] = env.releaseCoef;
    s.sustain[lane] = env.sustain;
    s.loop[lane] = env.loop ? 1.0f : 0.0f;
}

// Stage and level back into the envelope (the rest does not move while stepping).
inline void getEnvelopeLane (const EnvelopeLanesState& s, int32_t lane, Envelope& env)
{
    env.stage = (int32_t) s.stage[lane];
    env.level = s.level[lane];
}

namespace envelopeLanesDetail
{

inline bool anyLaneSet (Lanes mask) { return lanesMaskBits (mask) != 0; }
template <int B>
inline bool anyLaneSet (const LaneBlocks<B>& mask)
{
    int bits = 0;
    for (int k = 0; k < B; ++k)
        bits |= lanesMaskBits (mask.b[k]);
    return bits != 0;
}

template <typename L>
struct Settings
{
    L attackCoef, decayCoef, releaseCoef, sustain, loop;
    L decayEnd;     // the distance below which a decay ends: 0.01 when it loops, else 0.0001
};

template <typename L>
struct StageMasks
{
    L attack, decay, sustain, release;
};

template <typename L>
inline StageMasks<L> stageMasks (const L& stage)
{
    return { lanesEqual (stage, lanesSplatLike (stage, (float) EnvStage::attack)),
             lanesEqual (stage, lanesSplatLike (stage, (float) EnvStage::decay)),
             lanesEqual (stage, lanesSplatLike (stage, (float) EnvStage::sustain)),
             lanesEqual (stage, lanesSplatLike (stage, (float) EnvStage::release)) };
}

// Each stage's step for every lane, as stepEnvelope makes it in that stage.
template <typename L>
struct AttackStep
{
    L level, done;
    AttackStep (const L& level0, const Settings<L>& s)
    {
        // Aims past 1 and is cut there.
        level = level0 + (lanesSplatLike (level0, 1.25f) - level0) * s.attackCoef;
        done = lanesLessEqual (lanesSplatLike (level0, 1.0f), level);
        level = lanesSelect (done, lanesSplatLike (level0, 1.0f), level);
    }
    bool ends (const Settings<L>&) const { return anyLaneSet (done); }
    L stage (const Settings<L>&) const
    {
        return lanesSelect (done, lanesSplatLike (done, (float) EnvStage::decay),
                            lanesSplatLike (done, (float) EnvStage::attack));
    }
};

template <typename L>
struct DecayStep
{
    L level, stalled, distance;
    DecayStep (const L& level0, const Settings<L>& s)
    {
        level = level0 + (s.sustain - level0) * s.decayCoef;
        stalled = lanesEqual (level, level0);
        distance = lanesAbs (level - s.sustain);
    }
    // Whether any lane leaves DECAY: to ATTACK or SUSTAIN, as stage() tells.
    bool ends (const Settings<L>& s) const
    {
        return anyLaneSet (lanesOr (lanesLess (distance, s.decayEnd), stalled));
    }
    L stage (const Settings<L>& s) const
    {
        const L toAttack = lanesAnd (s.loop, lanesOr (lanesLess (distance, lanesSplatLike (distance, 0.01f)), stalled));
        const L toSustain = lanesOr (lanesLess (distance, lanesSplatLike (distance, 0.0001f)), stalled);
        return lanesSelect (toAttack, lanesSplatLike (distance, (float) EnvStage::attack),
                            lanesSelect (toSustain, lanesSplatLike (distance, (float) EnvStage::sustain),
                                         lanesSplatLike (distance, (float) EnvStage::decay)));
    }
};

template <typename L>
struct ReleaseStep
{
    L level, done;
    ReleaseStep (const L& level0, const Settings<L>& s)
    {
        level = level0 - level0 * s.releaseCoef;
        done = lanesLess (level, lanesSplatLike (level0, 0.00001f));
        level = lanesSelect (done, lanesSplatLike (level0, 0.0f), level);
    }
    bool ends (const Settings<L>&) const { return anyLaneSet (done); }
    L stage (const Settings<L>&) const
    {
        return lanesSelect (done, lanesSplatLike (done, (float) EnvStage::idle),
                            lanesSplatLike (done, (float) EnvStage::release));
    }
};

// Steps from step i on while every lane is in Step's stage, until a lane leaves it (that step
// included); returns the next step's index.
template <typename Step, typename L>
inline int32_t runOneStage (L& stage, L& level, const Settings<L>& s, int32_t i, int32_t count, float* out,
                            int32_t stride)
{
    for (; i < count; ++i)
    {
        const Step step (level, s);
        level = step.level;
        lanesStore (out + i * stride, level);
        if (step.ends (s))
        {
            stage = step.stage (s);
            return i + 1;
        }
    }
    return i;
}

// count steps of B blocks of lanes, the levels of step i at out + i * stride. Runs where
// every lane is in one stage take that stage's step alone until a lane would leave it.
template <int B>
inline void renderEnvelopeBlocks (EnvelopeLanesState& state, int32_t count, float* out, int32_t stride)
{
    using L = LaneBlocks<B>;
    const L zero = lanesSplatLike (L {}, 0.0f);
    Settings<L> s;
    s.attackCoef = lanesLoadBlocks<B> (state.attackCoef);
    s.decayCoef = lanesLoadBlocks<B> (state.decayCoef);
    s.releaseCoef = lanesLoadBlocks<B> (state.releaseCoef);
    s.sustain = lanesLoadBlocks<B> (state.sustain);
    s.loop = lanesGreater (lanesLoadBlocks<B> (state.loop), zero);
    s.decayEnd = lanesSelect (s.loop, lanesSplatLike (zero, 0.01f), lanesSplatLike (zero, 0.0001f));

    L stage = lanesLoadBlocks<B> (state.stage);
    L level = lanesLoadBlocks<B> (state.level);
    int32_t i = 0;
    while (i < count)
    {
        const StageMasks<L> is = stageMasks (stage);
        if (! anyLaneSet (lanesOr (lanesOr (is.attack, is.decay), is.release)))
        {
            // SUSTAIN and IDLE are left only by a note event: the rest of the window holds still.
            level = lanesSelect (is.sustain, s.sustain, zero);
            for (; i < count; ++i)
                lanesStore (out + i * stride, level);
            break;
        }
        if (lanesAllSet (is.decay))
        {
            i = runOneStage<DecayStep<L>> (stage, level, s, i, count, out, stride);
            continue;
        }
        if (lanesAllSet (is.attack))
        {
            i = runOneStage<AttackStep<L>> (stage, level, s, i, count, out, stride);
            continue;
        }
        if (lanesAllSet (is.release))
        {
            i = runOneStage<ReleaseStep<L>> (stage, level, s, i, count, out, stride);
            continue;
        }

        // Lanes in different stages: every stage's step, each lane taking its own.
        const AttackStep<L> a (level, s);
        const DecayStep<L> d (level, s);
        const ReleaseStep<L> r (level, s);
        level = lanesSelect (is.attack, a.level,
                             lanesSelect (is.decay, d.level,
                                          lanesSelect (is.sustain, s.sustain, lanesSelect (is.release, r.level, zero))));
        stage = lanesSelect (is.attack, a.stage (s),
                             lanesSelect (is.decay, d.stage (s), lanesSelect (is.release, r.stage (s), stage)));
        lanesStore (out + i * stride, level);
        ++i;
    }
    lanesStore (state.stage, stage);
    lanesStore (state.level, level);
}

} // namespace envelopeLanesDetail

// count steps of the envelopes in lanes 0 to 4 * blocks - 1 (blocks 1 to 4), each lane as
// stepEnvelope would step it; the levels of step i go to out[i * stride + lane].
inline void renderEnvelopeLanes (EnvelopeLanesState& state, int32_t blocks, int32_t count, float* out, int32_t stride)
{
    using namespace envelopeLanesDetail;
    switch (blocks)
    {
        case 1: renderEnvelopeBlocks<1> (state, count, out, stride); break;
        case 2: renderEnvelopeBlocks<2> (state, count, out, stride); break;
        case 3: renderEnvelopeBlocks<3> (state, count, out, stride); break;
        default: renderEnvelopeBlocks<4> (state, count, out, stride); break;
    }
}

} // namespace nvx
