/*
 * Builds the patch of each stored sound and holds the table as a whole to fixed numbers. Simple
 * tallies go through one counting helper, while tests that must know which row they look at walk
 * the table by index. Since rows are known by index alone, inserting or moving one shifts the
 * expected sets. The float ranges sit in one array used twice: one test proves it complete against
 * the patch's field list, another applies it to each row.
 */
#include "FactoryTable.h"
#include "CategoryChecks.h"
#include "CompactRows.h"
#include "RecipeForm.h"

#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <type_traits>
#include <vector>

// Counts that hold over the whole table, and the parameter ranges that every
// stored value respects.
namespace
{

using nvx::getFactorySounds;
using qor::Patch;

// Each call builds all patches anew and keeps only the total, so a wrong count doesn't tell which
// row changed.
int countRows (const std::function<bool (const Patch&)>& test)
{
    int n = 0;
    for (const auto& row : getFactorySounds())
        n += test (row.make()) ? 1 : 0;
    return n;
}

TEST (FactoryTableCounts, OscillatorModes)
{
    using M = qor::OscMode;
    // The three counts for oscillator 2 add up to 99 + 45 + 540 = 684, the whole table, so no row
    // uses another mode there.
    EXPECT_EQ (countRows ([] (const Patch& p) { return p.osc2Mode == M::fm; }), 99);
    EXPECT_EQ (countRows ([] (const Patch& p) { return p.osc2Mode == M::wavetable; }), 45);
    EXPECT_EQ (countRows ([] (const Patch& p) { return p.osc2Mode == M::analog; }), 540);
    EXPECT_EQ (countRows ([] (const Patch& p) { return p.osc1Mode == M::fm; }), 175);
    EXPECT_EQ (countRows ([] (const Patch& p) { return p.osc1Mode == M::wavetable; }), 90);
    // Zero because the supersaw of oscillator 1 is stored as the flag osc1Supersaw beside the
    // analog mode, as the next test checks.
    EXPECT_EQ (countRows ([] (const Patch& p) { return p.osc1Mode == M::supersaw; }), 0);
}

TEST (FactoryTableCounts, SupersawRows)
{
    const std::set<int> expected = { 29, 39, 42, 53, 61, 77, 78, 83, 145, 166, 168, 174, 193, 196, 208, 214, 217, 299,
                                     309, 315, 453, 461, 464, 481, 548, 557, 560, 601, 605, 615, 616, 664, 667, 669, 675 };
    // A set swallows duplicates, so an index typed twice would leave fewer than 35 entries and
    // stop the test here.
    ASSERT_EQ (expected.size(), 35u);

    const auto& table = getFactorySounds();
    for (size_t i = 0; i < table.size(); ++i)
    {
        const auto p = table[i].make();
        // Checks both directions: a listed row without the flag fails, and so does a flagged row
        // that isn't listed.
        EXPECT_EQ (p.osc1Supersaw, expected.count ((int) i) == 1) << "row " << i;
        EXPECT_TRUE (! p.osc1Supersaw || p.osc1Mode == qor::OscMode::analog) << "row " << i;
    }
}

TEST (FactoryTableCounts, SemitoneOffsets)
{
    // Looked up by exact float equality, so a stored value must be the very float of its literal;
    // 7.0199 would not be found.
    const std::set<float> fractions = { 7.02f, 15.9f, 19.02f, 24.05f, 26.4f, 30.3f };
    const std::set<float> wholes = { -5.0f, 3.0f, 5.0f, 7.0f, 12.0f, 14.0f, 19.0f, 24.0f };

    int fractional = 0;
    const auto& table = getFactorySounds();
    for (size_t i = 0; i < table.size(); ++i)
    {
        const float semitones = table[i].make().osc2Semitones;
        // Rows without an offset are left out, which is why neither set contains 0.
        if (semitones == 0.0f)
            continue;
        // 7.02 rounds to 7 and differs, so it is a fraction; -5 rounds to itself and is looked up
        // among the wholes.
        const bool isFraction = semitones != std::round (semitones);
        fractional += isFraction ? 1 : 0;
        EXPECT_EQ ((isFraction ? fractions : wholes).count (semitones), 1u) << "row " << i << ": " << semitones;
    }
    EXPECT_EQ (fractional, 12);
    EXPECT_EQ (table[112].make().osc2Semitones, 7.02f);
    EXPECT_EQ (table[113].make().osc2Semitones, 7.02f);
}

TEST (FactoryTableCounts, DelayDivisions)
{
    using namespace nvx::test;
    const float beats[] = { sixteenthDotted, eighth, eighthDotted, quarter };
    std::map<float, int> byBeats;
    int withDelay = 0;

    const auto& table = getFactorySounds();
    for (size_t i = 0; i < table.size(); ++i)
    {
        const auto p = table[i].make();
        // Row 483 is left out of the tally because its time matches no division; it is checked by
        // itself after the loop.
        if (p.delayMix == 0.0f || i == 483)
            continue;
        ++withDelay;
        // The comparison is exact, so a delay time must come out as the same float that
        // divisionSeconds gives for the row's own tempo.
        for (float b : beats)
            if (p.delayTime == divisionSeconds (table[i].tempo, b))
                ++byBeats[b];
    }

    // Row 483's free time is no division's length at its 60 BPM.
    EXPECT_GT (table[483].make().delayMix, 0.0f);
    EXPECT_EQ (table[483].make().delayTime, 0.43f);
    EXPECT_EQ (table[483].tempo, 60.0f);
    // The one added is row 483, skipped in the loop.
    EXPECT_EQ (withDelay + 1, 286);
    // 67 + 54 + 137 + 27 = 285, the same as withDelay, so a delay time that fits none of the four
    // divisions shows up as a short count.
    EXPECT_EQ (byBeats, (std::map<float, int> { { 0.375f, 67 }, { 0.5f, 54 }, { 0.75f, 137 }, { 1.0f, 27 } }));
}

TEST (FactoryTableCounts, ModulationSlotsAndVoiceModes)
{
    // A slot counts as used when its source is not 0; its amount plays no part.
    EXPECT_EQ (countRows ([] (const Patch& p) { return p.modSlots[0].source != 0; }), 301);
    EXPECT_EQ (countRows ([] (const Patch& p) { return p.modSlots[1].source != 0; }), 88);
    EXPECT_EQ (countRows ([] (const Patch& p) { return p.modSlots[2].source != 0; }), 14);
    EXPECT_EQ (countRows ([] (const Patch& p) { return ! p.legato; }), 32);
    // The same 32 as the line before, with a stricter condition: together they say that each row
    // without legato is mono.
    EXPECT_EQ (countRows ([] (const Patch& p) { return ! p.legato && p.mono; }), 32);
}

TEST (FactoryTableCounts, ValuesStoredAsTheyAre)
{
    const auto& table = getFactorySounds();
    // The value lies below the range of filterDrive, 0 to 1, so the range test further down skips
    // this one field of this one row.
    EXPECT_EQ (table[254].make().filterDrive, -0.006f);

    std::set<int> negativeZeroWarmth;
    for (size_t i = 0; i < table.size(); ++i)
    {
        const float warmth = table[i].make().warmth;
        // -0.0f == 0.0f is true, so equality alone can't tell them apart; signbit picks out the
        // rows whose zero carries a minus sign.
        if (warmth == 0.0f && std::signbit (warmth))
            negativeZeroWarmth.insert ((int) i);
    }
    EXPECT_EQ (negativeZeroWarmth, (std::set<int> { 237, 447 }));
}

// The parameter ranges of the sound model; times and rates only need to be
// positive here. Every float field has one (FactoryTableCounts.EveryFloatFieldHasARange).
using F = nvx::Field;
// Both bounds are themselves allowed values.
struct Range { F field; float low, high; };

// The rates and delayTime begin at 0.001, so a zero there fails, while the envelope times may be
// 0. A new float field in the patch needs an entry here, or EveryFloatFieldHasARange fails.
const Range ranges[] = {
    { F::osc1Shape, 0, 3 },                  { F::osc2Shape, 0, 3 },
    { F::osc1Octave, -2, 2 },                { F::osc2Octave, -2, 2 },
    { F::osc2Semitones, -24, 36 },           { F::osc2Fine, -0.5f, 0.5f },
    { F::osc1Level, 0, 1 },                  { F::osc2Level, 0, 1 },
    { F::subLevel, 0, 1 },                   { F::noiseLevel, 0, 1 },
    { F::ringMod, 0, 1 },                    { F::crossMod, 0, 1 },
    { F::supersawDetune, 0, 1 },             { F::supersawMix, 0, 1 },
    { F::fm1Ratio, 0.5f, 16 },               { F::fm1Index, 0, 10 },
    { F::fm1Feedback, 0, 1 },                { F::fm2Ratio, 0.5f, 16 },
    { F::fm2Index, 0, 10 },                  { F::fm2Feedback, 0, 1 },
    { F::wt1Position, 0, 1 },                { F::wt2Position, 0, 1 },
    { F::pwmDepth, 0, 1 },                   { F::osc2EnvPitch, -24, 48 },
    { F::pitchEnvAmount, -24, 24 },          { F::feedback, 0, 1 },
    { F::cutoff, 20, 20000 },                { F::resonance, 0, 1 },
    { F::filterDrive, 0, 1 },                { F::keyTrack, 0, 1 },
    { F::filterEnvAmount, -4, 8 },           { F::highPass, 0, 1000 },
    { F::velocityToFilter, 0, 1.5f },        { F::filterSustain, 0, 1 },
    { F::ampSustain, 0, 1 },                 { F::velocityToVolume, 0, 1 },
    { F::vibratoDepth, 0, 1 },               { F::vibratoDelay, 0, 2 },
    { F::lfo1ToCutoff, 0, 4 },               { F::glide, 0, 1 },
    { F::bendRange, 1, 12 },                 { F::unisonDetune, 0, 0.5f },
    { F::analogDrift, 0, 0.2f },             { F::multidrive, 0, 1 },
    { F::delayMix, 0, 1 },                   { F::delayFeedback, 0, 0.9f },
    { F::reverbMix, 0, 1 },                  { F::reverbSize, 0, 1 },
    { F::motionDepth, 0, 1 },                { F::warmth, -12, 12 },
    { F::air, -12, 12 },                     { F::unisonWidth, 0, 1 },
    { F::volume, 0, 1 },                     { F::wheelAmount, 0, 1 },
    { F::windLevel, 0, 1 },                  { F::windTone, 200, 12000 },
    { F::windMovement, 0, 1 },               { F::reverseMix, 0, 1 },
    { F::reverseFeedback, 0, 0.85f },        { F::pwmRate, 0.001f, 100 },
    { F::pitchEnvTime, 0.0f, 10 },           { F::filterAttack, 0, 20 },
    { F::filterDecay, 0, 20 },               { F::filterRelease, 0, 20 },
    { F::ampAttack, 0, 20 },                 { F::ampDecay, 0, 20 },
    { F::ampRelease, 0, 20 },                { F::vibratoRate, 0.001f, 100 },
    { F::lfo1Rate, 0.001f, 100 },            { F::lfo2Rate, 0.001f, 100 },
    { F::motionRate, 0.001f, 100 },          { F::delayTime, 0.001f, 4 },
};

TEST (FactoryTableCounts, EveryFloatFieldHasARange)
{
    // insert reports false for a field already present, which catches a range entered twice.
    std::set<F> ranged;
    for (const auto& r : ranges)
        EXPECT_TRUE (ranged.insert (r.field).second) << nvx::test::fieldName (r.field) << " twice";

    std::vector<F> floatFields;
// The included list expands to one if statement per field, and only those of type float are
// collected. The condition is an ordinary if, so F must have an enumerator for fields of other
// types too.
#define QOR_PATCH_FIELD(type, name, defaultValue) \
    if (std::is_same_v<type, float>) floatFields.push_back (F::name);
// Slots expand to nothing: their amounts are checked by hand in the row test.
#define QOR_PATCH_SLOTS(name, count)
#include "PatchFieldList.inc"

    for (const auto field : floatFields)
        EXPECT_EQ (ranged.count (field), 1u) << nvx::test::fieldName (field) << " has no range";
    // With each float field found and no range entered twice, equal sizes mean that no range
    // belongs to a field of another type.
    EXPECT_EQ (ranged.size(), floatFields.size());
}

// Catches a slipped digit in any row, sampled or not.
TEST (FactoryTableCounts, EveryRowStaysInsideTheParameterRanges)
{
    const auto& table = getFactorySounds();
    for (size_t i = 0; i < table.size(); ++i)
    {
        const auto p = table[i].make();
        SCOPED_TRACE ("row " + std::to_string (i));

        for (const auto& r : ranges)
        {
            if (i == 254 && r.field == F::filterDrive)
                continue;   // stored below its range on purpose; the clamp comes when applied
            // A NaN fails both comparisons, so it can't slip through as a value in range.
            const float value = nvx::readField (p, r.field);
            EXPECT_GE (value, r.low) << nvx::test::fieldName (r.field);
            EXPECT_LE (value, r.high) << nvx::test::fieldName (r.field);
        }

        EXPECT_GE (p.filterPoles, 1);
        EXPECT_LE (p.filterPoles, 4);
        EXPECT_GE (p.unisonVoices, 1);
        EXPECT_LE (p.unisonVoices, 4);
        // The bounds are the first and last constants by value. A constant added after the last
        // one stays rejected until the bound here moves with it.
        EXPECT_GE (p.filterType, qor::FilterType::ladder);
        EXPECT_LE (p.filterType, qor::FilterType::svfBandPass);
        EXPECT_GE (p.lfo1Wave, qor::LfoShape::sine);
        EXPECT_LE (p.lfo1Wave, qor::LfoShape::sampleAndHold);
        EXPECT_GE (p.lfo2Wave, qor::LfoShape::sine);
        EXPECT_LE (p.lfo2Wave, qor::LfoShape::sampleAndHold);
        EXPECT_GE (p.chorusMode, qor::ChorusMode::off);
        EXPECT_LE (p.chorusMode, qor::ChorusMode::oneAndTwo);
        EXPECT_GE (p.wheelTarget, qor::WheelTarget::vibrato);
        EXPECT_LE (p.wheelTarget, qor::WheelTarget::tremolo);
        // These four are indices of divisions, reverseTime included; count is one past the last,
        // hence the strict comparison.
        for (int division : { p.lfo1Sync, p.lfo2Sync, p.windSync, p.reverseTime })
        {
            EXPECT_GE (division, qor::SyncDivision::free);
            EXPECT_LT (division, qor::SyncDivision::count);
        }
        for (const auto& slot : p.modSlots)
        {
            EXPECT_GE (slot.amount, -1.0f);
            EXPECT_LE (slot.amount, 1.0f);
        }
    }
}

} // namespace
