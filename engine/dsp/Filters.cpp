#include "Filters.h"

namespace nvx
{
namespace
{
// Keeps NaN out: it lands on the low end.
float clampLow (float x, float low, float high)
{
    return x > low ? (x < high ? x : high) : low;
}
} // namespace

FilterChunkShared prepareFilterChunk (const qor::Patch& patch, float voiceRate, int32_t n)
{
    FilterChunkShared shared;
    shared.baseCutoff = std::log2 (std::fmax (patch.cutoff, 20.0f));
    const float dt = (float) n / voiceRate;
    shared.smoothing = 1.0f - std::exp (-dt / 0.006f);
    if (patch.highPass > 0.0f)
        shared.highPassCoefficient = std::exp (-6.2831853f * patch.highPass / voiceRate);
    return shared;
}

FilterChunk beginFilterChunk (float& smoothedCutoff, float& lastCutoffMod, bool firstChunk, const qor::Patch& patch,
                              float pitch, float lfo1, float cutoffMod, float resonanceMod, float driveMod,
                              float velocity, float voiceRate, int32_t n)
{
    return beginFilterChunk (prepareFilterChunk (patch, voiceRate, n), smoothedCutoff, lastCutoffMod, firstChunk, patch,
                             pitch, lfo1, cutoffMod, resonanceMod, driveMod, velocity, voiceRate, n);
}

FilterChunk beginFilterChunk (const FilterChunkShared& shared, float& smoothedCutoff, float& lastCutoffMod,
                              bool firstChunk, const qor::Patch& patch, float pitch, float lfo1, float cutoffMod,
                              float resonanceMod, float driveMod, float velocity, float voiceRate, int32_t n)
{
    FilterChunk c;

    const float target = shared.baseCutoff + (pitch - 60.0f) * patch.keyTrack / 12.0f + lfo1 * patch.lfo1ToCutoff;

    // Below 1 Hz (log2 negative) counts as unset, so such a chunk starts at its target.
    float old = smoothedCutoff;
    if (! (old >= 0.0f))
        old = target;

    smoothedCutoff = old + shared.smoothing * (target - old);

    // The modulation is ramped across the chunk rather than smoothed, and
    // starts fresh after a note start instead of from a stale value.
    if (firstChunk)
        lastCutoffMod = cutoffMod;
    c.cutoffStart = old + lastCutoffMod;
    c.cutoffStep = n > 0 ? (smoothedCutoff + cutoffMod - c.cutoffStart) / (float) n : 0.0f;
    lastCutoffMod = cutoffMod;

    // Velocity 0.7 leaves the amount unchanged.
    c.envDepth = (patch.velocityToFilter * (velocity - 0.7f) + 1.0f) * patch.filterEnvAmount;

    c.resonance = clampLow (patch.resonance + resonanceMod, 0.0f, 1.0f);
    c.drive = clampLow (patch.filterDrive + driveMod, 0.0f, 1.0f);
    c.driveGain = 1.0f + 3.0f * c.drive;
    c.postGain = 1.0f / std::sqrt (c.driveGain);

    c.highPassOn = patch.highPass > 0.0f;
    if (c.highPassOn)
        c.highPassCoefficient = shared.highPassCoefficient;

    c.cascade = (uint32_t) patch.filterType <= 2u;
    c.svfDamping = 2.0f - 1.95f * c.resonance;
    c.maxCutoffHz = 0.45f * voiceRate;
    c.voiceRate = voiceRate;
    c.poles = patch.filterPoles;
    c.type = patch.filterType;
    return c;
}

} // namespace nvx
