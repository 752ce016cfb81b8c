#include "FactoryTable.h"

#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <map>
#include <set>

// Counts that hold over the whole table, and the parameter ranges that every
// stored value respects.
namespace
{

using nvx::getFactorySounds;
using qor::Patch;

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
    EXPECT_EQ (countRows ([] (const Patch& p) { return p.osc2Mode == M::fm; }), 99);
    EXPECT_EQ (countRows ([] (const Patch& p) { return p.osc2Mode == M::wavetable; }), 45);
    EXPECT_EQ (countRows ([] (const Patch& p) { return p.osc2Mode == M::analog; }), 540);
    EXPECT_EQ (countRows ([] (const Patch& p) { return p.osc1Mode == M::fm; }), 175);
    EXPECT_EQ (countRows ([] (const Patch& p) { return p.osc1Mode == M::wavetable; }), 90);
    EXPECT_EQ (countRows ([] (const Patch& p) { return p.osc1Mode == M::supersaw; }), 0);
}

TEST (FactoryTableCounts, SupersawRows)
{
    const std::set<int> expected = { 29, 39, 42, 53, 61, 77, 78, 83, 145, 166, 168, 174, 193, 196, 208, 214, 217, 299,
                                     309, 315, 453, 461, 464, 481, 548, 557, 560, 601, 605, 615, 616, 664, 667, 669, 675 };
    ASSERT_EQ (expected.size(), 35u);

    const auto& table = getFactorySounds();
    for (size_t i = 0; i < table.size(); ++i)
    {
        const auto p = table[i].make();
        EXPECT_EQ (p.osc1Supersaw, expected.count ((int) i) == 1) << "row " << i;
        EXPECT_TRUE (! p.osc1Supersaw || p.osc1Mode == qor::OscMode::analog) << "row " << i;
    }
}

TEST (FactoryTableCounts, SemitoneOffsets)
{
    const std::set<float> fractions = { 7.02f, 15.9f, 19.02f, 24.05f, 26.4f, 30.3f };
    const std::set<float> wholes = { -5.0f, 3.0f, 5.0f, 7.0f, 12.0f, 14.0f, 19.0f, 24.0f };

    int fractional = 0;
    const auto& table = getFactorySounds();
    for (size_t i = 0; i < table.size(); ++i)
    {
        const float semitones = table[i].make().osc2Semitones;
        if (semitones == 0.0f)
            continue;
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
    // Beats of "1/16D", "1/8", "1/8D", "1/4".
    const float beats[] = { 0.375f, 0.5f, 0.75f, 1.0f };
    std::map<float, int> byBeats;
    int withDelay = 0;

    const auto& table = getFactorySounds();
    for (size_t i = 0; i < table.size(); ++i)
    {
        const auto p = table[i].make();
        if (p.delayMix == 0.0f || i == 483)
            continue;
        ++withDelay;
        for (float b : beats)
            if (p.delayTime == 60.0f / table[i].tempo * b)
                ++byBeats[b];
    }

    // Row 483's free time is no division's length at its 60 BPM.
    EXPECT_GT (table[483].make().delayMix, 0.0f);
    EXPECT_EQ (table[483].make().delayTime, 0.43f);
    EXPECT_EQ (table[483].tempo, 60.0f);
    EXPECT_EQ (withDelay + 1, 286);
    EXPECT_EQ (byBeats, (std::map<float, int> { { 0.375f, 67 }, { 0.5f, 54 }, { 0.75f, 137 }, { 1.0f, 27 } }));
}

TEST (FactoryTableCounts, ModulationSlotsAndVoiceModes)
{
    EXPECT_EQ (countRows ([] (const Patch& p) { return p.modSlots[0].source != 0; }), 301);
    EXPECT_EQ (countRows ([] (const Patch& p) { return p.modSlots[1].source != 0; }), 88);
    EXPECT_EQ (countRows ([] (const Patch& p) { return p.modSlots[2].source != 0; }), 14);
    EXPECT_EQ (countRows ([] (const Patch& p) { return ! p.legato; }), 32);
    EXPECT_EQ (countRows ([] (const Patch& p) { return ! p.legato && p.mono; }), 32);
}

TEST (FactoryTableCounts, ValuesStoredAsTheyAre)
{
    const auto& table = getFactorySounds();
    EXPECT_EQ (table[254].make().filterDrive, -0.006f);

    std::set<int> negativeZeroWarmth;
    for (size_t i = 0; i < table.size(); ++i)
    {
        const float warmth = table[i].make().warmth;
        if (warmth == 0.0f && std::signbit (warmth))
            negativeZeroWarmth.insert ((int) i);
    }
    EXPECT_EQ (negativeZeroWarmth, (std::set<int> { 237, 447 }));
}

// The parameter ranges of the sound model; times and rates only need to be
// positive here.
struct Range { const char* field; float Patch::* member; float low, high; };

const Range ranges[] = {
    { "osc1Shape", &Patch::osc1Shape, 0, 3 },           { "osc2Shape", &Patch::osc2Shape, 0, 3 },
    { "osc1Octave", &Patch::osc1Octave, -2, 2 },        { "osc2Octave", &Patch::osc2Octave, -2, 2 },
    { "osc2Semitones", &Patch::osc2Semitones, -24, 36 }, { "osc2Fine", &Patch::osc2Fine, -0.5f, 0.5f },
    { "osc1Level", &Patch::osc1Level, 0, 1 },           { "osc2Level", &Patch::osc2Level, 0, 1 },
    { "subLevel", &Patch::subLevel, 0, 1 },             { "noiseLevel", &Patch::noiseLevel, 0, 1 },
    { "ringMod", &Patch::ringMod, 0, 1 },               { "supersawDetune", &Patch::supersawDetune, 0, 1 },
    { "supersawMix", &Patch::supersawMix, 0, 1 },       { "fm1Ratio", &Patch::fm1Ratio, 0.5f, 16 },
    { "fm1Index", &Patch::fm1Index, 0, 10 },            { "fm1Feedback", &Patch::fm1Feedback, 0, 1 },
    { "fm2Ratio", &Patch::fm2Ratio, 0.5f, 16 },         { "fm2Index", &Patch::fm2Index, 0, 10 },
    { "wt1Position", &Patch::wt1Position, 0, 1 },       { "wt2Position", &Patch::wt2Position, 0, 1 },
    { "pwmDepth", &Patch::pwmDepth, 0, 1 },             { "osc2EnvPitch", &Patch::osc2EnvPitch, -24, 48 },
    { "pitchEnvAmount", &Patch::pitchEnvAmount, -24, 24 }, { "feedback", &Patch::feedback, 0, 1 },
    { "cutoff", &Patch::cutoff, 20, 20000 },            { "resonance", &Patch::resonance, 0, 1 },
    { "filterDrive", &Patch::filterDrive, 0, 1 },       { "keyTrack", &Patch::keyTrack, 0, 1 },
    { "filterEnvAmount", &Patch::filterEnvAmount, -4, 8 }, { "highPass", &Patch::highPass, 0, 1000 },
    { "velocityToFilter", &Patch::velocityToFilter, 0, 1.5f }, { "filterSustain", &Patch::filterSustain, 0, 1 },
    { "ampSustain", &Patch::ampSustain, 0, 1 },         { "velocityToVolume", &Patch::velocityToVolume, 0, 1 },
    { "vibratoDepth", &Patch::vibratoDepth, 0, 1 },     { "vibratoDelay", &Patch::vibratoDelay, 0, 2 },
    { "lfo1ToCutoff", &Patch::lfo1ToCutoff, 0, 4 },     { "glide", &Patch::glide, 0, 1 },
    { "unisonDetune", &Patch::unisonDetune, 0, 0.5f },  { "analogDrift", &Patch::analogDrift, 0, 0.2f },
    { "multidrive", &Patch::multidrive, 0, 1 },         { "delayMix", &Patch::delayMix, 0, 1 },
    { "delayFeedback", &Patch::delayFeedback, 0, 0.9f }, { "reverbMix", &Patch::reverbMix, 0, 1 },
    { "reverbSize", &Patch::reverbSize, 0, 1 },         { "motionDepth", &Patch::motionDepth, 0, 1 },
    { "warmth", &Patch::warmth, -12, 12 },              { "air", &Patch::air, -12, 12 },
    { "unisonWidth", &Patch::unisonWidth, 0, 1 },       { "volume", &Patch::volume, 0, 1 },
    { "wheelAmount", &Patch::wheelAmount, 0, 1 },       { "windLevel", &Patch::windLevel, 0, 1 },
    { "windTone", &Patch::windTone, 200, 12000 },       { "windMovement", &Patch::windMovement, 0, 1 },
    { "reverseMix", &Patch::reverseMix, 0, 1 },         { "reverseFeedback", &Patch::reverseFeedback, 0, 0.85f },
    { "pwmRate", &Patch::pwmRate, 0.001f, 100 },        { "pitchEnvTime", &Patch::pitchEnvTime, 0.0f, 10 },
    { "filterAttack", &Patch::filterAttack, 0, 20 },    { "filterDecay", &Patch::filterDecay, 0, 20 },
    { "filterRelease", &Patch::filterRelease, 0, 20 },  { "ampAttack", &Patch::ampAttack, 0, 20 },
    { "ampDecay", &Patch::ampDecay, 0, 20 },            { "ampRelease", &Patch::ampRelease, 0, 20 },
    { "vibratoRate", &Patch::vibratoRate, 0.001f, 100 }, { "lfo1Rate", &Patch::lfo1Rate, 0.001f, 100 },
    { "lfo2Rate", &Patch::lfo2Rate, 0.001f, 100 },      { "motionRate", &Patch::motionRate, 0.001f, 100 },
    { "delayTime", &Patch::delayTime, 0.001f, 4 },
};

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
            if (i == 254 && r.member == &Patch::filterDrive)
                continue;   // stored below its range on purpose; the clamp comes when applied
            EXPECT_GE (p.*r.member, r.low) << r.field;
            EXPECT_LE (p.*r.member, r.high) << r.field;
        }

        EXPECT_GE (p.filterPoles, 1);
        EXPECT_LE (p.filterPoles, 4);
        EXPECT_GE (p.unisonVoices, 1);
        EXPECT_LE (p.unisonVoices, 4);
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
