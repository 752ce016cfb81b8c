#pragma once

#include "LevelRamp.h"

#include <cmath>
#include <cstdint>

namespace nvx
{

// The Patch's levels as the listener hears them: each glides to a new setting over a few
// milliseconds (see LevelRamp). Modes, divisions and switches stay stepped, as they are by nature.
struct HeardLevels
{
    static constexpr float rampSeconds = 0.005f;

    int32_t rampChunks = 1;     // chunks of the engine's render in rampSeconds

    // Output chain, ramped sample by sample within each chunk.
    LevelRamp volume, multidrive, driveBlend, delayMix, delayFeedback, reverseMix, reverseFeedback, reverbMix,
        windLevel;
    // Shelf gains in dB, one coefficient set per chunk.
    LevelRamp warmth, air;
    // Voice levels and drives, one value per chunk.
    LevelRamp osc1Level, osc2Level, subLevel, noiseLevel, supersawMix, ringMod, feedback, filterDrive;

    template <typename Fn>
    void forEachRamp (Fn&& fn)
    {
        for (auto* r : { &volume, &multidrive, &driveBlend, &delayMix, &delayFeedback, &reverseMix, &reverseFeedback,
                         &reverbMix, &windLevel, &warmth, &air, &osc1Level, &osc2Level, &subLevel, &noiseLevel,
                         &supersawMix, &ringMod, &feedback, &filterDrive })
            fn (*r);
    }
};

inline int32_t levelRampChunks (float sampleRate, int32_t chunkSamples)
{
    const auto chunks = (int32_t) std::lround (HeardLevels::rampSeconds * sampleRate / (float) chunkSamples);
    return chunks > 1 ? chunks : 1;
}

} // namespace nvx
