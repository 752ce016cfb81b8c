#include "FactoryTable.h"
#include "Measure.h"
#include "OfflineRender.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

// Every factory sound at the rates at the edges of what a host may choose: a short chord held
// and let go into the effect tails stays finite and short of the soft clip's ceiling (0.977),
// where an unstable stage drives the output. The lowest rates put the fixed corners of the
// shelves and effects near or above Nyquist; the highest puts their coefficients closest to one.
namespace
{

constexpr float velocity100 = 100.0f / 127.0f;
constexpr double belowTheCeiling = 0.95;

struct RateCase
{
    double rate;
    double heldSeconds, totalSeconds;   // shorter at 384 kHz, for about the same number of samples
};

void PrintTo (const RateCase& c, std::ostream* out) { *out << c.rate << " Hz"; }

class FactorySoundsAtRate : public testing::TestWithParam<RateCase>
{
};

TEST_P (FactorySoundsAtRate, ChordStaysFiniteAndBelowFullScale)
{
    const auto c = GetParam();
    const std::vector<nvx::test::TimedNote> chord = { { 0.0, c.heldSeconds, 60, velocity100 },
                                                      { 0.0, c.heldSeconds, 64, velocity100 },
                                                      { 0.0, c.heldSeconds, 67, velocity100 } };
    nvx::test::OfflineSettings settings;
    settings.sampleRate = c.rate;

    const auto& table = nvx::getFactorySounds();
    for (size_t i = 0; i < table.size(); ++i)
    {
        const auto& row = table[i];
        SCOPED_TRACE (std::to_string (i) + " " + row.name);
        const auto audio = nvx::test::renderOffline (row.make(), chord, c.totalSeconds, settings);
        bool finite = true;
        double peak = 0.0;
        for (const auto* channel : { &audio.left, &audio.right })
            for (float x : *channel)
            {
                finite = finite && std::isfinite (x);
                peak = std::max (peak, (double) std::abs (x));
            }
        EXPECT_TRUE (finite);
        EXPECT_LT (peak, belowTheCeiling) << nvx::test::toDb (peak) << " dBFS";
    }
}

INSTANTIATE_TEST_SUITE_P (Rates, FactorySoundsAtRate,
                          testing::Values (RateCase { 8000.0, 0.12, 0.2 }, RateCase { 11025.0, 0.12, 0.2 },
                                           RateCase { 22050.0, 0.12, 0.2 }, RateCase { 384000.0, 0.03, 0.05 }),
                          [] (const testing::TestParamInfo<RateCase>& c) { return std::to_string ((int) c.param.rate) + "Hz"; });

} // namespace
