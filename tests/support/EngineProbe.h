#pragma once

#include "SynthEngine.h"

#include <algorithm>
#include <vector>

namespace nvx::test
{

// Notes of the voices still held (sounding, not released), ascending, one per voice.
inline std::vector<int> heldVoiceNotes (const SynthEngine& engine)
{
    std::vector<int> notes;
    for (const auto& v : engine.voices)
        if (v.ampEnv.stage != EnvStage::idle && ! v.released)
            notes.push_back (v.note);
    std::sort (notes.begin(), notes.end());
    return notes;
}

inline bool anyVoiceSounding (const SynthEngine& engine)
{
    return std::any_of (engine.voices.begin(), engine.voices.end(),
                        [] (const Voice& v) { return v.ampEnv.stage != EnvStage::idle; });
}

} // namespace nvx::test
