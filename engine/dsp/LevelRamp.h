#pragma once

#include <cmath>
#include <cstdint>

namespace nvx
{

// A level the listener hears (a volume, a mix, a drive), glided in a straight line over a few
// milliseconds, one step per chunk of output samples, so that automation and turned knobs do
// not click. At rest it gives back its target exactly, so a held setting sounds as it would
// unsmoothed, bit for bit.
struct LevelRamp
{
    float value = 0.0f;         // at the end of the last chunk
    float target = 0.0f;
    float stepPerChunk = 0.0f;
    int32_t chunksLeft = 0;
    bool primed = false;        // false: the next chunk starts at its target, without a glide
};

// One chunk of a ramp: the value at sample h (0 .. n-1) of the chunk is at (h).
struct ChunkRamp
{
    float start = 0.0f;
    float stepPerSample = 0.0f;

    float at (int32_t h) const { return start + stepPerSample * (float) (h + 1); }
    float end (int32_t n) const { return at (n - 1); }
    bool moving() const { return stepPerSample != 0.0f; }
};

// Moves the ramp on by one chunk of n samples towards target; a new target restarts the glide
// from where the ramp stands, to arrive after rampChunks chunks.
inline ChunkRamp advanceLevelRamp (LevelRamp& r, float target, int32_t rampChunks, int32_t n)
{
    if (! r.primed)
    {
        r = { target, target, 0.0f, 0, true };
        return { target, 0.0f };
    }
    if (! (target == r.target))
    {
        r.target = target;
        r.chunksLeft = rampChunks > 0 ? rampChunks : 1;
        r.stepPerChunk = (target - r.value) / (float) r.chunksLeft;
    }

    const float start = r.value;
    if (r.chunksLeft > 0)
    {
        --r.chunksLeft;
        r.value = r.chunksLeft == 0 ? r.target : r.value + r.stepPerChunk;
    }
    return { start, n > 0 ? (r.value - start) / (float) n : 0.0f };
}

// A ramp a NaN or infinity has reached starts again at its next target.
inline void resetLevelRampIfNonFinite (LevelRamp& r)
{
    if (! std::isfinite (r.value + r.stepPerChunk))
        r.primed = false;
}

} // namespace nvx
