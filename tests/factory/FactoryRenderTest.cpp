#include "FactoryTable.h"
#include "Measure.h"
#include "OfflineRender.h"

#include <gtest/gtest.h>
#include <cmath>
#include <string>

// Every factory sound, played through the engine: a held middle C and a
// held C major chord at velocity 100 are heard, stay finite and never reach full
// scale. One case per category, so the categories render side by side.
namespace
{

using nvx::getFactorySounds;

constexpr double seconds = 0.3;
constexpr float velocity100 = 100.0f / 127.0f;
// Below -60 dBFS a sound counts as silent; the slowest attacks of the table
// still pass -40 dBFS within the render.
constexpr double audiblePeak = 0.001;

struct Heard
{
    bool finite = true;
    double peak = 0.0;
};

Heard listen (const nvx::test::StereoBuffer& audio)
{
    Heard heard;
    for (const auto* channel : { &audio.left, &audio.right })
        for (float x : *channel)
        {
            heard.finite = heard.finite && std::isfinite (x);
            heard.peak = std::max (heard.peak, (double) std::abs (x));
        }
    return heard;
}

class FactorySoundsPlay : public testing::TestWithParam<const char*>
{
};

TEST_P (FactorySoundsPlay, MiddleCAndACMajorChordAreHeardBelowFullScale)
{
    const std::vector<nvx::test::TimedNote> middleC = { { 0.0, -1.0, 60, velocity100 } };
    const std::vector<nvx::test::TimedNote> chord = { { 0.0, -1.0, 60, velocity100 },
                                                      { 0.0, -1.0, 64, velocity100 },
                                                      { 0.0, -1.0, 67, velocity100 } };
    const auto& table = getFactorySounds();
    int played = 0;

    for (size_t i = 0; i < table.size(); ++i)
    {
        const auto& row = table[i];
        if (std::string (row.category) != GetParam())
            continue;
        const auto patch = row.make();
        ++played;
        for (const auto* notes : { &middleC, &chord })
        {
            SCOPED_TRACE (std::to_string (i) + " " + row.name + (notes == &chord ? ", chord" : ", middle C"));
            const auto heard = listen (nvx::test::renderOffline (patch, *notes, seconds));
            EXPECT_TRUE (heard.finite);
            EXPECT_GT (heard.peak, audiblePeak) << nvx::test::toDb (heard.peak) << " dBFS";
            EXPECT_LT (heard.peak, 1.0) << nvx::test::toDb (heard.peak) << " dBFS";
        }
    }

    EXPECT_GT (played, 0) << "no row of " << GetParam();
}

INSTANTIATE_TEST_SUITE_P (Categories, FactorySoundsPlay,
                          testing::Values ("BASS", "LEAD", "PAD", "STRINGS", "BRASS", "KEYS", "ORGAN", "BELLS", "ARP",
                                           "FX", "SYNTH", "MOTION", "ATMOS"),
                          [] (const testing::TestParamInfo<const char*>& category) { return std::string (category.param); });

} // namespace
