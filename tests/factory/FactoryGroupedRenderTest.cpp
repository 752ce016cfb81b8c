// The voices of a chord are rendered together, their oscillators, envelopes and filters side
// by side. Every factory sound must come out of that exactly as from the one-voice renderer,
// bit for bit: whatever shortcut the grouped paths take may not change a single sample.
#include "FactoryTable.h"
#include "Voice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

using namespace nvx;

constexpr float voiceRate = 96000.0f;
constexpr int voiceCount = 16;
constexpr int chunks = 90;

// Sixteen keys over five octaves at different velocities, unison-like detune and pan, the
// wheel and aftertouch half way so that every modulation path takes part.
std::vector<Voice> startedVoices (const qor::Patch& patch)
{
    std::vector<Voice> voices;
    for (int i = 0; i < voiceCount; ++i)
    {
        Voice v = makeVoice (i);
        startVoice (v, 30 + 4 * i, 0.2f + 0.05f * (float) i, patch, true, (uint32_t) i + 1);
        voices.push_back (v);
    }
    return voices;
}

// First difference between the two renders of one sound, or "" when they agree.
std::string firstDifference (const qor::Patch& patch)
{
    LiveControls controls;
    controls.modWheel = 0.5f;
    controls.aftertouch = 0.3f;

    std::vector<Voice> alone = startedVoices (patch);
    std::vector<Voice> together = alone;
    for (int chunk = 0; chunk < chunks; ++chunk)
    {
        const int n = 1 + (chunk * 7) % 32;   // every chunk length, in an order that mixes them
        if (chunk == 60)
            for (int i = 0; i < voiceCount; i += 2)
            {
                releaseVoice (alone[(size_t) i]);
                releaseVoice (together[(size_t) i]);
            }

        float aloneL[32] {}, aloneR[32] {}, togetherL[32] {}, togetherR[32] {};
        VoiceJob jobs[voiceCount];
        int count = 0;
        for (int i = 0; i < voiceCount; ++i)
        {
            if (alone[(size_t) i].ampEnv.stage == EnvStage::idle)
                continue;
            const float detune = 0.03f * (float) (i % 3), pan = (float) i / (float) (voiceCount - 1);
            renderVoiceSample (alone[(size_t) i], patch, controls, voiceRate, n, detune, 0.3f, pan, aloneL, aloneR);
            jobs[count++] = { &together[(size_t) i], detune, pan };
        }
        renderVoiceGroup (jobs, count, patch, controls, voiceRate, n, 0.3f, togetherL, togetherR);

        if (std::memcmp (aloneL, togetherL, sizeof aloneL) != 0 || std::memcmp (aloneR, togetherR, sizeof aloneR) != 0)
            return "output of chunk " + std::to_string (chunk);
        for (int i = 0; i < voiceCount; ++i)
            if (std::memcmp (&alone[(size_t) i], &together[(size_t) i], sizeof (Voice)) != 0)
                return "state of voice " + std::to_string (i) + " after chunk " + std::to_string (chunk);
    }
    return {};
}

class FactoryGroupedRender : public testing::TestWithParam<const char*>
{
};

TEST_P (FactoryGroupedRender, EverySoundRendersBitForBitAsVoiceByVoice)
{
    const auto& table = getFactorySounds();
    int checked = 0;
    for (size_t row = 0; row < table.size(); ++row)
    {
        if (std::string (table[row].category) != GetParam())
            continue;
        EXPECT_EQ (firstDifference (table[row].make()), "") << row << " " << table[row].name;
        ++checked;
    }
    EXPECT_GT (checked, 0);
}

INSTANTIATE_TEST_SUITE_P (Categories, FactoryGroupedRender,
                          testing::Values ("BASS", "LEAD", "PAD", "STRINGS", "BRASS", "KEYS", "ORGAN", "BELLS", "ARP",
                                           "FX", "SYNTH", "MOTION", "ATMOS"),
                          [] (const testing::TestParamInfo<const char*>& category) { return std::string (category.param); });

} // namespace
