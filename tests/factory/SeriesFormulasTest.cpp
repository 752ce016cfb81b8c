#include "FactoryTable.h"
#include "Measure.h"
#include "OfflineRender.h"

#include <gtest/gtest.h>
#include <cmath>
#include <string>

// The voices take the state-variable filter's coefficient and the FM sines from short
// series instead of the library's tan and sin. On every factory sound the difference
// must stay below -90 dB of the sound itself: a chord from the bottom to the top of the
// keyboard, at several velocities, held and released, so that the filters sweep their
// whole range and the FM feedback runs at every pitch. One case per category.
namespace
{

using nvx::getFactorySounds;

constexpr double seconds = 0.4;
constexpr double limitDb = -90.0;

nvx::test::StereoBuffer renderChord (const qor::Patch& patch, bool referenceFormulas)
{
    std::vector<nvx::test::TimedNote> notes;
    for (int k = 0; k < 8; ++k)
        notes.push_back ({ 0.002 * k, 0.25, 28 + 10 * k, 0.35f + 0.09f * (float) k });

    auto engine = nvx::test::makeEngine (patch);
    engine->referenceFormulas = referenceFormulas;
    return nvx::test::renderOffline (*engine, notes, seconds);
}

// The difference's energy relative to the reference's, in dB.
double differenceDb (const nvx::test::StereoBuffer& reference, const nvx::test::StereoBuffer& series)
{
    double signal = 0.0, difference = 0.0;
    for (size_t i = 0; i < reference.size(); ++i)
    {
        const double l = reference.left[i], r = reference.right[i];
        signal += l * l + r * r;
        const double dl = (double) series.left[i] - l, dr = (double) series.right[i] - r;
        difference += dl * dl + dr * dr;
    }
    if (difference == 0.0)
        return -400.0;
    return 10.0 * std::log10 (difference / std::max (signal, 1.0e-300));
}

class SeriesFormulas : public testing::TestWithParam<const char*>
{
};

TEST_P (SeriesFormulas, EveryFactorySoundWithinMinus90DbOfTheLibraryFunctions)
{
    const auto& table = getFactorySounds();
    int checked = 0;
    double worst = -400.0;
    std::string worstName;
    for (size_t i = 0; i < table.size(); ++i)
    {
        const auto& row = table[i];
        if (std::string (row.category) != GetParam())
            continue;
        const auto patch = row.make();
        const auto reference = renderChord (patch, true);
        const auto series = renderChord (patch, false);
        ASSERT_GT (nvx::test::rms (reference.left), 1.0e-4) << i << " " << row.name;   // something to compare

        const double db = differenceDb (reference, series);
        EXPECT_LT (db, limitDb) << i << " " << row.name;
        if (db > worst)
        {
            worst = db;
            worstName = std::to_string (i) + " " + row.name;
        }
        ++checked;
    }
    EXPECT_GT (checked, 0);
    std::printf ("%s: worst %s at %.1f dB\n", GetParam(), worstName.c_str(), worst);
}

INSTANTIATE_TEST_SUITE_P (Categories, SeriesFormulas,
                          testing::Values ("BASS", "LEAD", "PAD", "STRINGS", "BRASS", "KEYS", "ORGAN", "BELLS", "ARP",
                                           "FX", "SYNTH", "MOTION", "ATMOS"),
                          [] (const testing::TestParamInfo<const char*>& category) { return std::string (category.param); });

} // namespace
