#pragma once

#include <cstdint>

namespace nvx
{

// One voice of the chord last played with polyphonic glide: where the next chord glides from.
struct ChordVoice
{
    int32_t voiceIndex = 0;
    uint32_t startStamp = 0;
    int32_t note = 0;
    float targetPitch = 0.0f;   // semitones
};

} // namespace nvx
