/*
 * Checks what the factory table's recipes build, at three depths. Fifteen rows are compared whole
 * with patches written out by hand; sweeps over the full table check that rows are built,
 * repeatable, distinct and within shared conventions; and the tests from row 418 on pin delay
 * times, voice modes, supersaw and semitones to lists of row numbers. Each test fetches its sounds
 * through getFactorySounds and make() and leaves nothing behind for another, so they can run in
 * any order. Row numbers are positions in the table, so inserting or moving a row shifts the
 * expectations here.
 */
#include "CategoryChecks.h"
#include "CompactRows.h"
#include "FactoryTable.h"
#include "PatchFields.h"

#include <gtest/gtest.h>
#include <cmath>
#include <map>
#include <set>

// Whole sounds of sample rows, written out field by field from the sound
// designer's sheets, against what the table's recipes build.
namespace
{

using nvx::getFactorySounds;
using qor::Patch;
using Src = qor::ModSource;
using Dst = qor::ModDestination;

using nvx::test::setSlot;

// Like the builders after it, this starts from a default Patch, so a field that is not set is
// expected at its default. Changing a default in Patch therefore also changes what these rows
// expect.
Patch moonChimes()
{
    Patch p;
    p.osc1Shape = 0.064f; p.osc2Shape = 0.189f; p.osc2Semitones = 30.3f; p.osc2Fine = 0.0f;
    p.osc1Level = 0.5f; p.osc2Level = 0.9f; p.ringMod = 0.894f; p.keySync = true;
    p.filterType = qor::FilterType::svfLowPass; p.cutoff = 5455.966f; p.resonance = 0.1f;
    p.filterEnvAmount = 1.0f; p.filterAttack = 0.001f; p.filterDecay = 1.305f; p.filterSustain = 0.2f;
    p.ampAttack = 0.0017f; p.ampDecay = 3.574f; p.ampSustain = 0.0f; p.ampRelease = 2.008f;
    // Row 418 has a dotted sixteenth as its delay: at tempo 80 that is 60 / 80 * 0.375 = 0.28125
    // seconds.
    p.velocityToVolume = 0.703f; p.analogDrift = 0.0f; p.delayMix = 0.22f; p.delayTime = 0.28125f;
    p.delayFeedback = 0.458f; p.reverbMix = 0.461f; p.reverbSize = 0.99f; p.volume = 0.912f;
    p.wheelAmount = 0.745f;
    return p;
}

Patch silverCelesta()
{
    Patch p;
    p.osc2Level = 0.0f; p.osc1Mode = qor::OscMode::fm; p.fm1Ratio = 7.0f; p.fm1Index = 0.838f;
    p.keySync = true; p.filterType = qor::FilterType::svfLowPass; p.cutoff = 10523.75f;
    p.filterEnvAmount = 0.0f; p.filterAttack = 0.001f; p.filterDecay = 1.576f; p.filterSustain = 0.0f;
    p.ampAttack = 0.001f; p.ampDecay = 2.18f; p.ampSustain = 0.0f; p.ampRelease = 1.552f;
    // setSlot numbers the slots from 1, while the patch's own array starts at 0, so slot 1 here is
    // modSlots[0].
    p.velocityToVolume = 0.51f; setSlot (p, 1, Src::filterEnv, Dst::fmIndex, 0.341f);
    p.analogDrift = 0.0f; p.reverbMix = 0.409f; p.reverbSize = 0.868f; p.volume = 0.6181f;
    p.wheelAmount = 0.825f;
    return p;
}

Patch rollingArp()
{
    Patch p;
    p.osc2Shape = 0.0f; p.osc2Octave = -1.0f; p.osc2Fine = 0.0f; p.osc2Level = 0.45f;
    p.osc1Mode = qor::OscMode::wavetable; p.wt1Table = 5; p.wt1Position = 0.25f;
    p.filterType = qor::FilterType::svfLowPass; p.cutoff = 1500.0f; p.resonance = 0.3f;
    p.filterDrive = 0.2f; p.filterEnvAmount = 2.6f; p.filterAttack = 0.002f; p.filterDecay = 0.22f;
    p.filterSustain = 0.15f; p.ampAttack = 0.002f; p.ampDecay = 0.3f; p.ampSustain = 0.4f;
    // The delay is mixed in but its time is left out, so it stays at the default 0.375. The
    // conventions test can accept that because 0.375 is itself a division at some tempos, such as
    // an eighth at 80 or a dotted eighth at 120.
    p.ampRelease = 0.15f; setSlot (p, 1, Src::filterEnv, Dst::wtPosition, 0.4f); p.delayMix = 0.2f;
    p.delayFeedback = 0.3f; p.reverbMix = 0.2f; p.motionRate = 1.0f; p.motionDepth = 0.75f;
    p.warmth = 1.5f; p.volume = 1.0f;
    return p;
}

Patch rollingLoop()
{
    Patch p;
    p.cutoff = 279.564f; p.resonance = 0.781f; p.filterDrive = 0.5f; p.keyTrack = 0.659f;
    p.filterEnvAmount = 3.744f; p.velocityToFilter = 1.0f; p.filterAttack = 0.001f;
    p.filterDecay = 0.212f; p.filterSustain = 0.071f; p.ampAttack = 0.001f; p.ampDecay = 0.461f;
    // Legato is on by default and has to be switched off explicitly; setting mono alone would
    // expect a legato sound, which row 436 is not.
    p.ampRelease = 0.05f; p.mono = true; p.legato = false; p.multidrive = 0.3f;
    p.chorusMode = qor::ChorusMode::two; p.delayMix = 0.299f; p.delayFeedback = 0.342f;
    p.reverbMix = 0.167f; p.volume = 0.8028f; p.wheelTarget = qor::WheelTarget::filter;
    p.wheelAmount = 0.889f;
    return p;
}

// Row 447 stores -0.0 as its warmth. Nothing is set for it here, since 0.0 and -0.0 compare equal;
// the sign has a test of its own.
Patch digitalLoop()
{
    Patch p;
    p.osc1Mode = qor::OscMode::fm; p.fm1Ratio = 3.0f; p.fm1Index = 0.973f;
    p.filterType = qor::FilterType::svfLowPass; p.cutoff = 5934.268f; p.keyTrack = 0.668f;
    p.filterEnvAmount = 0.5f; p.filterAttack = 0.001f; p.filterDecay = 0.175f; p.filterSustain = 0.086f;
    p.ampAttack = 0.001f; p.ampDecay = 0.579f; p.ampSustain = 0.1f; p.ampRelease = 0.149f;
    setSlot (p, 1, Src::filterEnv, Dst::fmIndex, 0.444f); p.delayMix = 0.23f; p.delayTime = 0.1875f;
    p.delayFeedback = 0.301f; p.reverbMix = 0.27f; p.motionRate = 1.0f; p.motionDepth = 0.7f;
    p.air = 2.27f; p.volume = 0.8102f; p.wheelTarget = qor::WheelTarget::filter; p.wheelAmount = 0.886f;
    return p;
}

Patch cascadeRain()
{
    Patch p;
    p.osc2Octave = -1.0f; p.osc2Level = 0.3f; p.osc1Supersaw = true; p.supersawDetune = 0.527f;
    p.supersawMix = 0.8f; p.filterType = qor::FilterType::svfLowPass; p.cutoff = 5216.6f;
    p.resonance = 0.15f; p.keyTrack = 0.67f; p.filterEnvAmount = 2.473f; p.filterAttack = 0.001f;
    p.filterDecay = 0.14f; p.filterSustain = 0.189f; p.ampAttack = 0.001f; p.ampDecay = 0.325f;
    p.ampSustain = 0.6f; p.ampRelease = 0.178f; p.delayMix = 0.202f; p.delayFeedback = 0.34f;
    p.reverbMix = 0.167f; p.volume = 0.917f; p.wheelTarget = qor::WheelTarget::filter;
    p.wheelAmount = 0.989f;
    return p;
}

Patch windSweep()
{
    Patch p;
    p.osc1Level = 0.0f; p.osc2Level = 0.0f; p.noiseLevel = 1.0f; p.filterType = qor::FilterType::svfBandPass;
    p.cutoff = 700.0f; p.resonance = 0.88f; p.keyTrack = 0.8f; p.filterEnvAmount = 1.5f;
    p.filterAttack = 2.0f; p.filterSustain = 0.5f; p.ampAttack = 1.5f; p.ampSustain = 1.0f;
    p.ampRelease = 2.5f; p.lfo1ToCutoff = 2.2f; p.lfo1Rate = 0.13f; p.lfo1Wave = qor::LfoShape::sine;
    // 0.43 is a free time rather than a division, so the conventions test leaves row 483 out and
    // the delay time test pins it by itself.
    p.analogDrift = 0.0f; p.delayMix = 0.15f; p.delayTime = 0.43f; p.delayFeedback = 0.5f;
    p.reverbMix = 0.55f; p.reverbSize = 1.0f; p.volume = 1.0f;
    return p;
}

Patch radioStatic()
{
    Patch p;
    p.osc1Shape = 0.0f; p.osc1Octave = -1.0f; p.osc2Level = 0.0f; p.subLevel = 0.4f; p.cutoff = 209.3f;
    p.filterDrive = 0.6f; p.filterEnvAmount = 0.0f; p.ampAttack = 0.1078f; p.ampSustain = 1.0f;
    p.ampRelease = 1.991f; p.lfo2Rate = 2.208f; setSlot (p, 1, Src::lfo2, Dst::volume, -0.6f);
    setSlot (p, 2, Src::lfo2, Dst::cutoff, 0.15f); p.analogDrift = 0.097f; p.multidrive = 0.3f;
    p.delayMix = 0.245f; p.delayTime = 0.5f; p.delayFeedback = 0.272f; p.reverbMix = 0.144f;
    p.reverbSize = 0.915f; p.motionRate = 0.461f; p.motionDepth = 0.785f; p.volume = 0.6726f;
    p.wheelTarget = qor::WheelTarget::filter; p.wheelAmount = 0.854f;
    return p;
}

Patch analogStab()
{
    Patch p;
    p.osc2Fine = 0.071f; p.osc2Level = 0.5f; p.osc1Mode = qor::OscMode::wavetable; p.wt1Table = 3;
    p.wt1Position = 0.498f; p.filterType = qor::FilterType::juno; p.cutoff = 1266.5f; p.keyTrack = 0.423f;
    p.filterEnvAmount = 1.569f; p.filterAttack = 0.026f; p.filterDecay = 0.544f; p.filterSustain = 0.55f;
    p.filterRelease = 0.457f; p.ampAttack = 0.004f; p.ampDecay = 0.658f; p.ampSustain = 0.721f;
    p.ampRelease = 0.367f; setSlot (p, 1, Src::filterEnv, Dst::wtPosition, 0.482f); p.analogDrift = 0.033f;
    // A quarter at tempo 112 is 60 / 112 = 0.535714 and so on, written with enough digits to give
    // the exact float of the single-precision division.
    p.chorusMode = qor::ChorusMode::two; p.delayMix = 0.133f; p.delayTime = 0.53571427f;
    p.delayFeedback = 0.39f; p.reverbMix = 0.17f; p.motionRate = 0.37f; p.motionDepth = 0.338f;
    p.volume = 0.5686f; p.wheelTarget = qor::WheelTarget::wave; p.wheelAmount = 0.772f;
    return p;
}

Patch royalStab()
{
    Patch p;
    p.osc2Semitones = 7.0f; p.osc1Level = 0.35f; p.osc2Sync = true; p.osc2EnvPitch = 13.204f;
    p.filterType = qor::FilterType::jupiter; p.cutoff = 4966.2f; p.resonance = 0.15f; p.filterDrive = 0.316f;
    p.keyTrack = 0.475f; p.filterEnvAmount = 0.8f; p.filterAttack = 0.044f; p.filterDecay = 0.847f;
    p.filterSustain = 0.389f; p.filterRelease = 0.212f; p.ampDecay = 0.924f; p.ampSustain = 0.747f;
    p.ampRelease = 0.498f; p.analogDrift = 0.06f; p.delayMix = 0.105f; p.delayTime = 0.53571427f;
    p.delayFeedback = 0.29f; p.reverbMix = 0.173f; p.volume = 0.4641f; p.wheelTarget = qor::WheelTarget::wave;
    p.wheelAmount = 0.963f;
    return p;
}

Patch deepMotion()
{
    Patch p;
    p.osc2Shape = 1.266f; p.osc2Fine = 0.085f; p.osc2Level = 0.7f; p.subLevel = 0.277f;
    p.filterType = qor::FilterType::jupiter; p.cutoff = 910.7f; p.resonance = 0.15f; p.keyTrack = 0.514f;
    p.filterEnvAmount = 0.6f; p.filterAttack = 0.001f; p.filterDecay = 0.344f; p.filterSustain = 0.7f;
    p.ampAttack = 0.044f; p.ampDecay = 0.415f; p.ampSustain = 1.0f; p.ampRelease = 0.6f;
    p.lfo1ToCutoff = 0.511f; p.lfo2Rate = 1.0f; setSlot (p, 1, Src::lfo2, Dst::volume, -0.63f);
    // At tempo 120 a quarter lasts 0.5 seconds. Row 503 reaches the same 0.5 with a dotted eighth
    // at 90, so the time alone does not tell the division.
    p.chorusMode = qor::ChorusMode::oneAndTwo; p.delayMix = 0.265f; p.delayTime = 0.5f;
    p.delayFeedback = 0.388f; p.reverbMix = 0.254f; p.motionRate = 0.784f; p.motionDepth = 0.463f;
    p.warmth = 2.0f; p.volume = 0.3864f; p.wheelTarget = qor::WheelTarget::wave; p.wheelAmount = 0.772f;
    p.lfo1Sync = qor::SyncDivision::bar1; p.lfo2Sync = qor::SyncDivision::d1_16;
    return p;
}

Patch floatingSwirl()
{
    Patch p;
    p.osc2Shape = 1.295f; p.osc2Fine = 0.144f; p.subLevel = 0.454f; p.cutoff = 767.9f; p.resonance = 0.395f;
    p.filterDrive = 0.662f; p.keyTrack = 0.536f; p.filterEnvAmount = 0.5f; p.filterAttack = 0.001f;
    p.filterDecay = 0.304f; p.filterSustain = 0.7f; p.ampAttack = 0.002f; p.ampDecay = 0.592f;
    p.ampSustain = 1.0f; p.ampRelease = 0.4f; p.lfo1ToCutoff = 2.317f; p.lfo1Wave = qor::LfoShape::sine;
    p.lfo2Rate = 1.0f; p.unisonVoices = 2; p.unisonDetune = 0.08f; p.analogDrift = 0.037f;
    p.multidrive = 0.265f; p.delayMix = 0.101f; p.delayTime = 0.5f; p.delayFeedback = 0.326f;
    p.reverbMix = 0.187f; p.warmth = 2.0f; p.unisonWidth = 0.6f; p.volume = 0.2591f;
    p.wheelTarget = qor::WheelTarget::growl; p.wheelAmount = 0.903f; p.lfo1Sync = qor::SyncDivision::d1_4;
    return p;
}

Patch endlessHorizon()
{
    Patch p;
    p.osc2Octave = 1.0f; p.osc2Level = 0.45f; p.osc1Supersaw = true; p.supersawDetune = 0.36f;
    p.supersawMix = 0.75f; p.osc2Mode = qor::OscMode::fm; p.fm2Ratio = 4.0f; p.fm2Index = 0.564f;
    p.filterType = qor::FilterType::svfLowPass; p.cutoff = 4695.054f; p.keyTrack = 0.329f;
    p.filterEnvAmount = 0.4f; p.filterAttack = 1.356f; p.filterDecay = 2.0f; p.filterSustain = 0.684f;
    p.filterRelease = 2.0f; p.ampAttack = 1.786f; p.ampDecay = 1.0f; p.ampSustain = 1.0f;
    p.ampRelease = 3.382f; p.lfo1Wave = qor::LfoShape::sine; p.lfo2Wave = qor::LfoShape::sampleAndHold;
    // Three slots are the most a recipe may use; a fourth would fail the conventions test.
    setSlot (p, 1, Src::lfo2, Dst::osc2Level, 0.703f); setSlot (p, 2, Src::random, Dst::pan, 0.8f);
    setSlot (p, 3, Src::lfo1, Dst::pan, 0.524f); p.analogDrift = 0.048f; p.chorusMode = qor::ChorusMode::two;
    p.delayMix = 0.219f; p.delayTime = 0.5f; p.delayFeedback = 0.45f; p.reverbMix = 0.523f;
    p.reverbSize = 0.926f; p.motionRate = 0.288f; p.motionDepth = 0.371f; p.air = 4.122f; p.volume = 0.3138f;
    p.wheelTarget = qor::WheelTarget::wave; p.wheelAmount = 0.827f; p.lfo1Sync = qor::SyncDivision::bar1;
    p.lfo2Sync = qor::SyncDivision::d1_16; p.windLevel = 0.217f; p.windSync = qor::SyncDivision::bars2;
    return p;
}

Patch hauntedWinds()
{
    Patch p;
    p.osc2Shape = 0.5f; p.osc2Octave = -1.0f; p.osc2Fine = 0.05f; p.osc2Level = 0.7f; p.subLevel = 0.3f;
    p.cutoff = 1295.266f; p.resonance = 0.25f; p.filterDrive = 0.35f; p.keyTrack = 0.433f;
    p.filterEnvAmount = 0.8f; p.filterAttack = 1.416f; p.filterDecay = 2.0f; p.filterSustain = 0.824f;
    p.filterRelease = 2.0f; p.ampAttack = 1.953f; p.ampDecay = 1.0f; p.ampSustain = 1.0f; p.ampRelease = 2.94f;
    p.analogDrift = 0.06f; p.delayMix = 0.256f; p.delayTime = 0.33333334f; p.delayFeedback = 0.45f;
    p.reverbMix = 0.434f; p.reverbSize = 0.9f; p.motionRate = 0.128f; p.motionDepth = 0.402f; p.warmth = 2.5f;
    p.air = 3.044f; p.volume = 0.3655f; p.wheelTarget = qor::WheelTarget::wave; p.wheelAmount = 0.605f;
    // Wind and reverse are both on in this row, which a compact sheet cannot express:
    // compactDifferences expects both levels at zero. A whole patch can hold them.
    p.windLevel = 0.401f; p.windTone = 794.794f; p.windMovement = 0.8f; p.windSync = qor::SyncDivision::bars4;
    p.reverseMix = 0.457f; p.reverseFeedback = 0.35f; p.reverseTime = qor::SyncDivision::bar1;
    return p;
}

Patch crystalEther()
{
    Patch p;
    p.osc2Fine = 0.15f; p.osc2Level = 0.5f; p.osc2Mode = qor::OscMode::wavetable; p.wt2Table = 3;
    p.wt2Position = 0.5f; p.filterType = qor::FilterType::jupiter; p.cutoff = 1747.712f; p.keyTrack = 0.487f;
    p.filterEnvAmount = 0.5f; p.filterAttack = 1.627f; p.filterDecay = 2.0f; p.filterSustain = 0.727f;
    p.filterRelease = 2.0f; p.ampAttack = 0.776f; p.ampDecay = 1.0f; p.ampSustain = 1.0f; p.ampRelease = 2.992f;
    p.lfo2Wave = qor::LfoShape::sampleAndHold; setSlot (p, 1, Src::lfo2, Dst::wtPosition, 0.538f);
    // No delay is mixed in, so delayTime is left alone as well: the conventions test wants the
    // default time whenever the mix is zero.
    setSlot (p, 2, Src::random, Dst::pan, 0.9f); p.analogDrift = 0.041f; p.reverbMix = 0.367f;
    p.reverbSize = 0.918f; p.warmth = -0.63f; p.air = 4.38f; p.volume = 0.4183f;
    p.wheelTarget = qor::WheelTarget::filter; p.wheelAmount = 0.801f; p.lfo2Sync = qor::SyncDivision::d1_16T;
    p.windLevel = 0.483f; p.windTone = 4589.306f; p.windMovement = 0.752f; p.windSync = qor::SyncDivision::bars4;
    return p;
}

TEST (FactoryRecipes, SampleRowsGiveTheirWholeSound)
{
    nvx::test::expectWholeSounds ({
        { 418, moonChimes },    { 419, silverCelesta }, { 432, rollingArp },   { 436, rollingLoop },
        { 447, digitalLoop },   { 453, cascadeRain },   { 483, windSweep },    { 503, radioStatic },
        { 550, analogStab },    { 566, royalStab },     { 595, deepMotion },   { 621, floatingSwirl },
        { 664, endlessHorizon }, { 680, hauntedWinds }, { 683, crystalEther },
    });
}

TEST (FactoryRecipes, RowFourFortySevenStoresNegativeZeroWarmth)
{
    const auto warmth = getFactorySounds()[447].make().warmth;
    EXPECT_EQ (warmth, 0.0f);
    // The comparison before this passes for either zero, so the sign bit is what notices a recipe
    // that loses the minus.
    EXPECT_TRUE (std::signbit (warmth));
}

// A row that no recipe block holds yet gives exactly the default sound.
bool isBuilt (const nvx::FactorySound& row)
{
    return ! nvx::test::samePatch (row.make(), Patch());
}

// The conventions and uniqueness tests skip rows that are not built. Without this test an empty
// row would pass both unnoticed.
TEST (FactoryRecipes, EveryRowPlaysItsOwnRecipe)
{
    const auto& table = getFactorySounds();
    for (size_t row = 0; row < table.size(); ++row)
        EXPECT_TRUE (isBuilt (table[row])) << "row " << row;
}

// Two calls in a row are compared, so a recipe that carries something over from one call to the
// next shows up, with its differences listed.
TEST (FactoryRecipes, EveryRecipeGivesTheSameSoundOnEveryCall)
{
    for (const auto& row : getFactorySounds())
    {
        SCOPED_TRACE (row.name);
        const auto first = row.make();
        const auto second = row.make();
        for (const auto& difference : nvx::test::patchDifferences (first, second))
            ADD_FAILURE() << difference;
    }
}

TEST (FactoryRecipes, NoTwoBuiltRowsGiveTheSameSound)
{
    const auto& table = getFactorySounds();
    // The row number travels with the patch because skipped rows make positions in this list
    // differ from positions in the table, and the failure message needs the latter.
    std::vector<std::pair<size_t, Patch>> built;
    for (size_t i = 0; i < table.size(); ++i)
        if (isBuilt (table[i]))
            built.emplace_back (i, table[i].make());

    // The inner loop starts after a, so a pair is compared once and no row meets itself: three
    // entries give 0-1, 0-2 and 1-2.
    for (size_t a = 0; a < built.size(); ++a)
        for (size_t b = a + 1; b < built.size(); ++b)
            EXPECT_FALSE (nvx::test::samePatch (built[a].second, built[b].second))
                << "rows " << built[a].first << " and " << built[b].first;
}

using nvx::test::divisionSeconds;
using nvx::test::sixteenthDotted;
using nvx::test::eighth;
using nvx::test::eighthDotted;
using nvx::test::quarter;

// What every recipe shares, checked on each row that is built.
TEST (FactoryRecipes, EveryBuiltRowFollowsTheRecipeConventions)
{
    const Patch defaults;
    const auto& table = getFactorySounds();

    for (size_t i = 0; i < table.size(); ++i)
    {
        if (! isBuilt (table[i]))
            continue;

        const auto& row = table[i];
        const auto p = row.make();
        SCOPED_TRACE (std::to_string (i) + " " + row.name);

        const auto changed = nvx::test::patchDifferences (defaults, p).size();
        // Both limits are inclusive: 16 and 48 differences from the default pass, 15 and 49 fail.
        // A recipe that sets more fields can run into the upper one.
        EXPECT_GE (changed, 16u);
        EXPECT_LE (changed, 48u);

        // These six are written as fixed values, not taken from the defaults. A recipe that
        // changes one fails, and so does a changed Patch default that the recipes do not override.
        EXPECT_EQ (p.subOctave, -1);
        EXPECT_EQ (p.crossMod, 0.0f);
        EXPECT_EQ (p.fm2Feedback, 0.0f);
        EXPECT_FALSE (p.filterEnvLoop);
        EXPECT_EQ (p.bendRange, 2.0f);
        EXPECT_FALSE (p.polyGlide);

        // A recipe has to choose these three itself. One that picks the default value on purpose
        // looks the same as one that forgot the field, and fails too.
        EXPECT_NE (p.cutoff, defaults.cutoff);
        EXPECT_NE (p.filterEnvAmount, defaults.filterEnvAmount);
        EXPECT_NE (p.volume, defaults.volume);

        // Fails just for a poly sound with legato off. Mono passes either way, and the poly() cell
        // of the compact sheets likewise keeps legato on.
        EXPECT_TRUE (p.legato || p.mono) << "legato off only in mono";

        EXPECT_TRUE (p.osc1Mode == qor::OscMode::analog || p.osc1Mode == qor::OscMode::fm
                     || p.osc1Mode == qor::OscMode::wavetable);
        EXPECT_TRUE (p.osc2Mode == qor::OscMode::analog || p.osc2Mode == qor::OscMode::fm
                     || p.osc2Mode == qor::OscMode::wavetable);
        // With the flag off, the modes accepted above all pass; with it on, analog is the one that
        // does.
        EXPECT_TRUE (! p.osc1Supersaw || p.osc1Mode == qor::OscMode::analog);

        // Oscillator 2 may go an octave higher than oscillator 1: +2 passes there and fails here.
        EXPECT_TRUE (p.osc1Octave == 0.0f || p.osc1Octave == -1.0f || p.osc1Octave == 1.0f);
        EXPECT_TRUE (p.osc2Octave == 0.0f || p.osc2Octave == -1.0f || p.osc2Octave == 1.0f
                     || p.osc2Octave == 2.0f);
        EXPECT_GE (p.wt1Table, 0);
        EXPECT_LE (p.wt1Table, 7);
        EXPECT_GE (p.wt2Table, 0);
        EXPECT_LE (p.wt2Table, 7);

        // Slots fill from the first without gaps; only the first three are used.
        bool gap = false;
        for (int s = 0; s < 8; ++s)
        {
            const auto& slot = p.modSlots[s];
            // One part that is not zero is enough to count as used, so a half-filled slot is not
            // taken for an empty one. Source 0 with amount 0.4 gets in here and then fails the
            // check on its source.
            const bool used = slot.source != 0 || slot.destination != 0 || slot.amount != 0.0f;
            EXPECT_FALSE (s >= 3 && used) << "slot " << s + 1;
            if (used)
            {
                EXPECT_FALSE (gap) << "slot " << s + 1 << " after an empty slot";
                EXPECT_GT (slot.source, 0);
                EXPECT_LT (slot.source, qor::ModSource::count);
                EXPECT_GT (slot.destination, 0);
                EXPECT_LT (slot.destination, qor::ModDestination::count);
                EXPECT_NE (slot.amount, 0.0f);
            }
            // Updated after the checks, so the flag describes the slots before the next one. With
            // slots 1 and 3 filled, slot 2 sets it and slot 3 then fails.
            gap = gap || ! used;
        }

        // A delay is either off at the default time, or one division long at
        // the row's tempo (row 483's free time aside).
        if (p.delayMix == 0.0f)
        {
            // The default is written as a number, so changing it in Patch also fails here for rows
            // that have no delay.
            EXPECT_EQ (p.delayTime, 0.375f);
        }
        else if (i != 483)
        {
            const float t = p.delayTime;
            // Exact comparison works when both sides take the same single-precision steps: 60 /
            // tempo first, then times the beats. Another order could differ in the last bit. At
            // tempo 120 the four accepted times are 0.1875, 0.25, 0.375 and 0.5 seconds.
            EXPECT_TRUE (t == divisionSeconds (row.tempo, sixteenthDotted) || t == divisionSeconds (row.tempo, eighth)
                         || t == divisionSeconds (row.tempo, eighthDotted) || t == divisionSeconds (row.tempo, quarter))
                << "delay time " << t;
        }
    }
}

struct DelayGroup { float beats; std::vector<int> rows; };

// A row of a block is either named in a group or counted by its time, not both, so the two must
// add up to the block. ARP has 53 rows: 12 are named, which leaves 41, the 21 and 20 of its
// counts.
struct DelayBlock
{
    const char* what;
    int firstRow, lastRow;
    std::vector<DelayGroup> groups;     // delay times given as divisions
    std::map<float, int> othersByTime;  // every other row, counted by its delay time
};

TEST (FactoryRecipes, DelayTimesOfRows418On)
{
    // BELLS names all 12 of its rows, so nothing is left to count and its map is empty. Rows 419,
    // 420, 425, 427 and 429 have no delay mix; they fit the eighth group because the default 0.375
    // equals an eighth at tempo 80.
    const std::vector<DelayBlock> blocks = {
        { "BELLS", 418, 429,
          { { sixteenthDotted, { 418, 422, 426 } }, { eighthDotted, { 421, 424 } },
            { eighth, { 419, 420, 423, 425, 427, 428, 429 } } },
          {} },
        { "ARP", 430, 482,
          { { eighthDotted, { 430 } }, { eighth, { 433, 435, 444, 452, 462, 465, 468, 470, 471, 474, 482 } } },
          { { 0.375f, 21 }, { 0.1875f, 20 } } },
        { "FX", 484, 533,
          { { sixteenthDotted, { 488, 489, 498, 505, 513, 514, 518, 526, 528, 529, 530, 532, 533 } },
            { eighthDotted, { 503, 511 } }, { quarter, { 517 } } },
          { { 0.375f, 34 } } },
        { "SYNTH", 534, 583,
          { { sixteenthDotted, { 535, 540, 582 } }, { eighth, { 578 } },
            { eighthDotted, { 546, 547, 558, 564, 567, 571, 575, 579, 580 } }, { quarter, { 550, 566 } } },
          { { 0.375f, 35 } } },
        { "MOTION", 584, 633, { { quarter, { 595, 615, 621 } } }, { { 0.375f, 47 } } },
        { "ATMOS", 634, 683,
          { { eighthDotted, { 635, 636, 639, 640, 643, 645, 647, 649, 652, 656, 660, 663, 664, 667, 669, 674,
                              675, 676, 679 } },
            { quarter, { 638, 659, 662 } }, { sixteenthDotted, { 668 } }, { eighth, { 680 } } },
          { { 0.375f, 26 } } },
    };

    const auto& table = getFactorySounds();
    for (const auto& block : blocks)
    {
        SCOPED_TRACE (block.what);
        std::set<int> listed;
        for (const auto& group : block.groups)
        {
            for (int row : group.rows)
            {
                listed.insert (row);
                const auto& sound = table[(size_t) row];
                EXPECT_EQ (sound.make().delayTime, divisionSeconds (sound.tempo, group.beats)) << "row " << row;
            }
        }

        // The keys are exact floats, so a time that is one rounding step off gets an entry of its
        // own and breaks the comparison.
        std::map<float, int> others;
        for (int row = block.firstRow; row <= block.lastRow; ++row)
            if (listed.count (row) == 0)
                ++others[table[(size_t) row].make().delayTime];
        // Times and counts must both match. A row that moves from one listed time to another
        // upsets two entries at once.
        EXPECT_EQ (others, block.othersByTime);
    }

    // The groups take the tempo from the table, so a tempo and a time that are wrong together
    // would still agree there. Fixed times tie both down: row 430 is a dotted eighth at 110, row
    // 535 a dotted sixteenth at 112. Row 483 belongs to no block.
    EXPECT_EQ (table[483].make().delayTime, 0.43f);
    EXPECT_EQ (table[430].make().delayTime, 0.40909094f);
    EXPECT_EQ (table[535].make().delayTime, 0.20089285f);
    EXPECT_EQ (table[550].make().delayTime, 0.53571427f);
}

TEST (FactoryRecipes, DelayMixGoesWithAStoredDelayTime)
{
    const auto& table = getFactorySounds();
    const std::set<int> bellsAndArpWithoutDelay = { 419, 420, 425, 427, 429 };
    // All five exceptions are bell rows, so the arp rows must all mix in a delay. The rule of the
    // next loop would not hold for them: row 432 has a delay at the default 0.375.
    for (int row = 418; row <= 482; ++row)
        EXPECT_EQ (table[(size_t) row].make().delayMix > 0.0f, bellsAndArpWithoutDelay.count (row) == 0)
            << "row " << row;

    // In these blocks a delay mix comes with a delay time of its own.
    for (auto [first, last, withDelay] : { std::tuple { 483, 533, 17 }, { 534, 583, 15 }, { 634, 683, 24 } })
    {
        int mixed = 0;
        for (int row = first; row <= last; ++row)
        {
            const auto p = table[(size_t) row].make();
            // Both sides are yes-or-no values that must agree. A mix at the default time fails,
            // and so does a changed time without a mix.
            EXPECT_EQ (p.delayMix > 0.0f, p.delayTime != 0.375f) << "row " << row;
            mixed += p.delayMix > 0.0f ? 1 : 0;
        }
        // The 17 of the first range are the 16 FX rows grouped in the test above plus row 483 with
        // its free time.
        EXPECT_EQ (mixed, withDelay) << "rows " << first << " to " << last;
    }
}

TEST (FactoryRecipes, VoiceModesOfRows418On)
{
    const std::set<int> monoWithoutLegato = { 436, 439, 440, 445, 449, 462, 463, 465, 477 };
    const auto& table = getFactorySounds();
    for (size_t row = 418; row < table.size(); ++row)
    {
        const auto p = table[row].make();
        // The listed rows all lie before 478, so the rows from 634 on are expected to be poly with
        // legato on.
        const bool expectMono = monoWithoutLegato.count ((int) row) == 1;
        // Rows 534 to 633 are not pinned here; the conventions test still asks them for legato or
        // mono.
        if (row <= 533 || row >= 634)
        {
            EXPECT_EQ (p.mono, expectMono) << "row " << row;
            EXPECT_EQ (p.legato, ! expectMono) << "row " << row;
        }
    }
}

TEST (FactoryRecipes, SupersawOnlyThroughTheLegacySwitchInRows418On)
{
    // The list works both ways: a listed row that loses the flag fails, and so does an unlisted
    // one that gains it.
    const std::set<int> supersaw = { 453, 461, 464, 481, 548, 557, 560, 601, 605, 615, 616, 664, 667, 669, 675 };
    const auto& table = getFactorySounds();
    for (size_t row = 418; row < table.size(); ++row)
    {
        const auto p = table[row].make();
        EXPECT_EQ (p.osc1Supersaw, supersaw.count ((int) row) == 1) << "row " << row;
        // The flag check alone would let through a recipe that picks the supersaw mode directly.
        EXPECT_NE (p.osc1Mode, qor::OscMode::supersaw) << "row " << row;
    }
}

TEST (FactoryRecipes, SemitoneFractionsOnlyInTwoBellRows)
{
    const auto& table = getFactorySounds();
    EXPECT_EQ (table[418].make().osc2Semitones, 30.3f);
    EXPECT_EQ (table[422].make().osc2Semitones, 26.4f);
    for (size_t row = 418; row < table.size(); ++row)
    {
        if (row == 418 || row == 422)
            continue;
        const auto semitones = table[row].make().osc2Semitones;
        // A whole number equals its own rounding exactly, so 7.0 passes, while 26.4 rounds to 26
        // and would fail. That is why the two rows pinned above are skipped.
        EXPECT_EQ (semitones, std::round (semitones)) << "row " << row;
    }
}

} // namespace
