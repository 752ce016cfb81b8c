#pragma once

#include <cmath>
#include <cstdint>

namespace nvx
{

struct EnvStage { enum : int32_t { idle, attack, decay, sustain, release }; };

// One exponential ADSR. An amplitude envelope in IDLE marks a free voice.
struct Envelope
{
    int32_t stage = EnvStage::idle;
    float level = 0.0f;
    float attackCoef = 0.0f;
    float decayCoef = 0.0f;
    float releaseCoef = 0.0f;
    float sustain = 0.0f;       // stored unclamped
    bool loop = false;          // loop attack and decay while held
};

// Times in seconds, rate in Hz. Called once per chunk; stage and level are untouched.
inline void setEnvelopeParameters (Envelope& env, float attack, float decay, float sustain, float release,
                                   float rate, bool loop)
{
    // 0.5 ms is the shortest time constant, so no stage can click instantaneously.
    auto coefficient = [rate] (float timeConstant)
    {
        return 1.0f - std::exp (-1.0f / (std::fmax (0.0005f, timeConstant) * rate));
    };

    env.attackCoef = coefficient (0.6f * attack);
    env.decayCoef = coefficient (0.33f * decay);
    env.releaseCoef = coefficient (0.33f * release);
    env.sustain = sustain;
    env.loop = loop;
}

inline float stepEnvelope (Envelope& env)
{
    switch (env.stage)
    {
        case EnvStage::attack:
            // Aims past 1 and is cut there, so the attack ends with a slope instead of creeping in.
            env.level += (1.25f - env.level) * env.attackCoef;
            if (env.level >= 1.0f)
            {
                env.level = 1.0f;
                env.stage = EnvStage::decay;
            }
            break;

        case EnvStage::decay:
        {
            const float next = env.level + (env.sustain - env.level) * env.decayCoef;
            // With long decays the float step can fall below the level's resolution short of the
            // sustain level; the decay has then gone as far as it can and counts as arrived.
            const bool stalled = next == env.level;
            env.level = next;
            const float distance = std::fabs (env.level - env.sustain);
            if (env.loop && (distance < 0.01f || stalled))
                env.stage = EnvStage::attack;
            else if (distance < 0.0001f || stalled)
                env.stage = EnvStage::sustain;
            break;
        }

        case EnvStage::sustain:
            env.level = env.sustain;
            break;

        case EnvStage::release:
            env.level -= env.level * env.releaseCoef;
            if (env.level < 0.00001f)
            {
                env.level = 0.0f;
                env.stage = EnvStage::idle;
            }
            break;

        default:
            env.level = 0.0f;
            break;
    }

    return env.level;
}

} // namespace nvx
