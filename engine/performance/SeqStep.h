#pragma once

#include <cstdint>

namespace nvx
{

// One step of the step sequencer; the processor's pattern uses the same record.
struct SeqStep
{
    int32_t semis = 0;      // offset from the lowest held note
    float vel = 0.85f;      // velocity 0..1; the key's own velocity is not used
    float gate = 0.6f;      // note length in steps
    bool rest = false;
    bool tie = false;
};

} // namespace nvx
