#include "CategoryChecks.h"
#include "FactoryTable.h"
#include "ParamTable.h"
#include "PatchFields.h"
#include "SoundSheet.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>

// The ORGAN sounds (rows 327 to 377) and the first forty BELLS sounds (378 to
// 417): whole sample sounds, every cell of their sheets, their templates and
// what sets single rows apart.
namespace
{

using nvx::Field;
using nvx::getFactorySounds;
using nvx::test::Rows;
using nvx::test::TemplateLine;
using nvx::test::ValueCounts;
using qor::Patch;
using Src = qor::ModSource;
using Dst = qor::ModDestination;
using FT = qor::FilterType;

const Rows organ { 327, 377 }, bells { 378, 417 };

Patch rowPatch (int row)
{
    return getFactorySounds()[(size_t) row].make();
}

void setSlot (Patch& p, int slot, int source, int destination, float amount)
{
    p.modSlots[slot - 1] = { source, destination, amount };
}

// ---- Whole sounds, field by field from the sound designer's sheets ------------------------

Patch organFold()
{
    Patch p;
    p.osc2Level = 0.0f; p.osc1Mode = qor::OscMode::wavetable; p.wt1Table = 6; p.filterType = FT::svfLowPass;
    p.cutoff = 8000.0f; p.resonance = 0.0f; p.filterDrive = 0.2f; p.filterEnvAmount = 0.0f; p.ampAttack = 0.006f;
    p.ampSustain = 1.0f; p.ampRelease = 0.08f; p.lfo1Rate = 6.2f; p.lfo1Wave = qor::LfoShape::sine;
    setSlot (p, 1, Src::modWheel, Dst::wtPosition, 1.0f); setSlot (p, 2, Src::lfo1, Dst::pitch, 0.003f);
    p.analogDrift = 0.01f; p.chorusMode = qor::ChorusMode::oneAndTwo; p.reverbMix = 0.25f; p.volume = 0.2515f;
    return p;
}

Patch classicOrgan()
{
    Patch p;
    p.osc2Octave = -1.0f; p.osc2Level = 0.36f; p.osc1Mode = qor::OscMode::fm; p.osc2Mode = qor::OscMode::fm;
    p.fm1Ratio = 1.0f; p.fm1Index = 0.655f; p.fm2Ratio = 4.0f; p.fm2Index = 0.329f; p.keySync = true;
    p.filterType = FT::svfLowPass; p.cutoff = 8000.0f; p.resonance = 0.0f; p.keyTrack = 0.0f;
    p.filterEnvAmount = 0.0f; p.filterAttack = 0.001f; p.filterDecay = 0.15f; p.filterSustain = 0.0f;
    p.ampAttack = 0.005f; p.ampSustain = 1.0f; p.ampRelease = 0.072f;
    setSlot (p, 1, Src::filterEnv, Dst::osc2Level, 0.4f); p.analogDrift = 0.01f; p.reverbMix = 0.178f;
    p.warmth = 1.31f; p.air = 3.39f; p.volume = 0.2363f; p.wheelAmount = 0.574f;
    return p;
}

Patch rotaryDrawbars()
{
    Patch p;
    p.osc1Shape = 0.0f; p.osc2Shape = 0.0f; p.osc2Octave = -1.0f; p.osc2Semitones = 12.0f; p.osc2Level = 0.499f;
    p.subLevel = 0.467f; p.ringMod = 0.024f; p.filterType = FT::svfLowPass; p.cutoff = 7000.0f; p.resonance = 0.0f;
    p.keyTrack = 0.0f; p.filterEnvAmount = 0.0f; p.ampAttack = 0.007f; p.ampSustain = 1.0f; p.ampRelease = 0.11f;
    p.analogDrift = 0.01f; p.chorusMode = qor::ChorusMode::one; p.reverbMix = 0.155f; p.volume = 0.2452f;
    p.wheelAmount = 0.732f;
    return p;
}

Patch jazzDrawbars()
{
    Patch p;
    p.osc2Octave = -1.0f; p.osc2Level = 0.393f; p.osc1Mode = qor::OscMode::wavetable;
    p.osc2Mode = qor::OscMode::wavetable; p.wt1Table = 1; p.wt2Table = 6; p.wt1Position = 0.169f;
    p.wt2Position = 0.037f; p.filterType = FT::svfLowPass; p.cutoff = 8672.113f; p.resonance = 0.0f;
    p.filterDrive = 0.157f; p.keyTrack = 0.0f; p.filterEnvAmount = 0.0f; p.ampAttack = 0.009f; p.ampSustain = 1.0f;
    p.ampRelease = 0.147f; p.analogDrift = 0.01f; p.chorusMode = qor::ChorusMode::oneAndTwo; p.reverbMix = 0.158f;
    p.warmth = 0.26f; p.air = 0.64f; p.volume = 0.552f; p.wheelAmount = 0.622f;
    return p;
}

Patch warmHymn()
{
    Patch p;
    p.osc2Octave = 1.0f; p.osc2Level = 0.368f; p.osc1Mode = qor::OscMode::fm; p.osc2Mode = qor::OscMode::fm;
    p.fm1Index = 0.507f; p.fm2Ratio = 4.0f; p.fm2Index = 0.339f; p.keySync = true; p.filterType = FT::svfLowPass;
    p.cutoff = 8000.0f; p.resonance = 0.0f; p.keyTrack = 0.0f; p.filterEnvAmount = 0.0f; p.filterAttack = 0.001f;
    p.filterDecay = 0.15f; p.filterSustain = 0.0f; p.ampAttack = 0.009f; p.ampSustain = 1.0f; p.ampRelease = 0.083f;
    p.lfo1Rate = 6.269f; p.lfo1Wave = qor::LfoShape::sine; setSlot (p, 1, Src::lfo1, Dst::pitch, 0.003f);
    setSlot (p, 2, Src::filterEnv, Dst::osc2Level, 0.4f); p.analogDrift = 0.01f; p.chorusMode = qor::ChorusMode::one;
    p.reverbMix = 0.186f; p.volume = 0.2311f; p.wheelAmount = 0.592f;
    return p;
}

Patch bright()
{
    Patch p;
    p.osc2Shape = 0.0f; p.osc2Octave = -1.0f; p.osc2Level = 0.289f; p.osc1Mode = qor::OscMode::wavetable;
    p.wt1Table = 6; p.wt1Position = 0.268f; p.cutoff = 4447.3f; p.resonance = 0.0f; p.filterDrive = 0.519f;
    p.keyTrack = 0.0f; p.filterEnvAmount = 0.0f; p.ampAttack = 0.008f; p.ampSustain = 1.0f; p.ampRelease = 0.092f;
    p.analogDrift = 0.01f; p.multidrive = 0.261f; p.reverbMix = 0.32f; p.volume = 0.2651f;
    p.wheelTarget = qor::WheelTarget::growl; p.wheelAmount = 0.75f;
    return p;
}

Patch soulPipes()
{
    Patch p;
    p.osc1Shape = 0.39f; p.osc2Shape = 2.009f; p.osc2Octave = 1.0f; p.osc2Level = 0.588f; p.subLevel = 0.206f;
    p.noiseLevel = 0.02f; p.filterType = FT::svfLowPass; p.cutoff = 1594.1f; p.resonance = 0.0f; p.keyTrack = 0.0f;
    p.filterEnvAmount = 0.0f; p.ampAttack = 0.105f; p.ampSustain = 1.0f; p.ampRelease = 0.703f;
    p.analogDrift = 0.01f; p.reverbMix = 0.473f; p.reverbSize = 0.98f; p.volume = 0.2496f; p.wheelAmount = 0.604f;
    return p;
}

Patch gospelDrawbars()
{
    Patch p;
    p.osc1Shape = 2.198f; p.osc2Shape = 2.0f; p.osc2Octave = 1.0f; p.osc2Level = 0.381f; p.filterType = FT::juno;
    p.cutoff = 2206.1f; p.resonance = 0.0f; p.keyTrack = 0.0f; p.filterEnvAmount = 0.0f; p.ampAttack = 0.009f;
    p.ampSustain = 1.0f; p.ampRelease = 0.074f; p.vibratoRate = 6.564f; p.vibratoDepth = 0.152f;
    p.vibratoDelay = 0.0f; p.lfo1Rate = 5.857f; p.lfo1Wave = qor::LfoShape::sine; p.analogDrift = 0.01f;
    p.chorusMode = qor::ChorusMode::one; p.reverbMix = 0.182f; p.volume = 0.2004f; p.wheelAmount = 0.569f;
    return p;
}

Patch holy()
{
    Patch p;
    p.osc1Shape = 0.0f; p.osc2Shape = 0.0f; p.osc2Semitones = 19.02f; p.osc2Level = 0.388f; p.subLevel = 0.41f;
    p.ringMod = 0.02f; p.filterType = FT::svfLowPass; p.cutoff = 7000.0f; p.resonance = 0.0f; p.keyTrack = 0.0f;
    p.filterEnvAmount = 0.0f; p.ampAttack = 0.006f; p.ampSustain = 1.0f; p.ampRelease = 0.138f;
    p.analogDrift = 0.01f; p.reverbMix = 0.279f; p.volume = 0.2523f; p.wheelAmount = 0.73f;
    return p;
}

Patch crystalFmBell()
{
    Patch p;
    p.osc2Level = 0.0f; p.osc1Mode = qor::OscMode::fm; p.fm1Ratio = 3.5f; p.fm1Index = 1.2f;
    p.filterType = FT::svfLowPass; p.cutoff = 12000.0f; p.resonance = 0.0f; p.filterDrive = 0.0f;
    p.filterEnvAmount = 0.0f; p.filterAttack = 0.001f; p.filterDecay = 1.4f; p.filterSustain = 0.0f;
    p.ampAttack = 0.001f; p.ampDecay = 4.0f; p.ampSustain = 0.0f; p.ampRelease = 2.5f;
    setSlot (p, 1, Src::filterEnv, Dst::fmIndex, 0.4f); p.analogDrift = 0.0f; p.reverbMix = 0.42f;
    p.reverbSize = 0.95f; p.volume = 0.4654f;
    return p;
}

Patch ringBell()
{
    Patch p;
    p.osc1Shape = 0.15f; p.osc2Shape = 0.3f; p.osc2Semitones = 19.02f; p.osc2Fine = 0.0f; p.osc1Level = 0.5f;
    p.osc2Level = 0.9f; p.ringMod = 0.85f; p.filterType = FT::svfLowPass; p.cutoff = 5200.0f; p.resonance = 0.1f;
    p.filterEnvAmount = 1.0f; p.filterAttack = 0.001f; p.filterDecay = 0.8f; p.filterSustain = 0.2f;
    p.ampAttack = 0.001f; p.ampDecay = 1.8f; p.ampSustain = 0.0f; p.ampRelease = 1.6f; p.velocityToVolume = 0.7f;
    p.analogDrift = 0.01f; p.reverbMix = 0.38f; p.reverbSize = 0.9f; p.volume = 1.0f;
    return p;
}

Patch distantGlock()
{
    Patch p;
    p.osc2Shape = 0.0f; p.osc1Octave = 1.0f; p.osc2Octave = -1.0f; p.osc2Semitones = 24.0f; p.osc2Level = 0.254f;
    p.osc1Mode = qor::OscMode::fm; p.fm1Ratio = 4.0f; p.fm1Index = 0.905f; p.keySync = true;
    p.filterType = FT::svfLowPass; p.cutoff = 12000.0f; p.filterEnvAmount = 0.0f; p.filterAttack = 0.001f;
    p.filterDecay = 1.096f; p.filterSustain = 0.0f; p.ampAttack = 0.001f; p.ampDecay = 2.194f; p.ampSustain = 0.0f;
    p.ampRelease = 1.199f; p.velocityToVolume = 0.634f; setSlot (p, 1, Src::filterEnv, Dst::fmIndex, 0.4f);
    p.analogDrift = 0.0f; p.reverbMix = 0.24f; p.reverbSize = 0.874f; p.volume = 0.5709f;
    p.wheelTarget = qor::WheelTarget::wave; p.wheelAmount = 0.798f;
    return p;
}

Patch crystalSparkles()
{
    Patch p;
    p.osc2Octave = 1.0f; p.osc2Level = 0.5f; p.osc1Mode = qor::OscMode::fm; p.osc2Mode = qor::OscMode::fm;
    p.fm1Ratio = 2.4f; p.fm1Index = 1.82f; p.fm1Feedback = 0.07f; p.fm2Index = 0.819f; p.keySync = true;
    p.filterType = FT::svfLowPass; p.cutoff = 10000.0f; p.filterEnvAmount = 0.0f; p.filterAttack = 0.001f;
    p.filterDecay = 1.057f; p.filterSustain = 0.0f; p.ampAttack = 0.0019f; p.ampDecay = 6.308f; p.ampSustain = 0.0f;
    p.ampRelease = 2.331f; p.velocityToVolume = 0.535f; setSlot (p, 1, Src::filterEnv, Dst::fmIndex, 0.56f);
    p.analogDrift = 0.0f; p.delayMix = 0.179f; p.delayTime = 0.5625f; p.delayFeedback = 0.423f;
    p.reverbMix = 0.455f; p.reverbSize = 0.997f; p.motionRate = 0.177f; p.motionDepth = 0.564f; p.volume = 0.4635f;
    p.wheelTarget = qor::WheelTarget::wave; p.wheelAmount = 0.734f;
    return p;
}

Patch darkSparkles()
{
    Patch p;
    p.osc1Shape = 0.0f; p.osc2Level = 0.456f; p.osc2Mode = qor::OscMode::fm; p.fm2Ratio = 10.0f;
    p.fm2Index = 1.116f; p.keySync = true; p.filterType = FT::svfLowPass; p.cutoff = 6615.009f;
    p.filterEnvAmount = 0.0f; p.filterAttack = 0.001f; p.filterDecay = 0.15f; p.filterSustain = 0.0f;
    p.ampAttack = 0.001f; p.ampDecay = 1.174f; p.ampSustain = 0.0f; p.ampRelease = 0.476f;
    p.velocityToVolume = 0.552f; setSlot (p, 1, Src::filterEnv, Dst::osc2Level, 0.5f); p.analogDrift = 0.0f;
    p.reverbMix = 0.186f; p.reverbSize = 0.99f; p.warmth = 1.41f; p.air = 4.15f; p.volume = 0.7554f;
    p.wheelTarget = qor::WheelTarget::wave; p.wheelAmount = 0.676f;
    return p;
}

Patch distantBell()
{
    Patch p;
    p.osc2Shape = 0.0f; p.osc2Semitones = 24.0f; p.osc2Level = 0.345f; p.osc1Mode = qor::OscMode::wavetable;
    p.wt1Table = 5; p.wt1Position = 0.356f; p.keySync = true; p.filterType = FT::svfLowPass; p.cutoff = 9809.282f;
    p.filterEnvAmount = 0.0f; p.filterAttack = 0.001f; p.filterDecay = 1.314f; p.filterSustain = 0.0f;
    p.ampAttack = 0.001f; p.ampDecay = 2.7f; p.ampSustain = 0.0f; p.ampRelease = 1.226f;
    p.velocityToVolume = 0.537f; setSlot (p, 1, Src::filterEnv, Dst::wtPosition, -0.239f); p.analogDrift = 0.0f;
    p.reverbMix = 0.098f; p.reverbSize = 0.855f; p.volume = 0.8897f; p.wheelTarget = qor::WheelTarget::wave;
    p.wheelAmount = 0.675f;
    return p;
}

Patch morningTines()
{
    Patch p;
    p.osc1Shape = 0.104f; p.osc2Shape = 0.312f; p.osc2Semitones = 30.3f; p.osc2Fine = 0.0f; p.osc1Level = 0.5f;
    p.osc2Level = 0.9f; p.ringMod = 0.751f; p.keySync = true; p.filterType = FT::svfLowPass; p.cutoff = 5429.832f;
    p.resonance = 0.1f; p.filterEnvAmount = 1.0f; p.filterAttack = 0.001f; p.filterDecay = 1.759f;
    p.filterSustain = 0.2f; p.ampAttack = 0.0013f; p.ampDecay = 4.78f; p.ampSustain = 0.0f; p.ampRelease = 2.305f;
    p.velocityToVolume = 0.673f; p.analogDrift = 0.0f; p.chorusMode = qor::ChorusMode::one; p.delayMix = 0.22f;
    p.delayTime = 0.75f; p.delayFeedback = 0.477f; p.reverbMix = 0.369f; p.reverbSize = 0.918f; p.volume = 0.9291f;
    p.wheelTarget = qor::WheelTarget::wave; p.wheelAmount = 0.709f;
    return p;
}

Patch goldenToll()
{
    Patch p;
    p.osc2Level = 0.5f; p.osc1Mode = qor::OscMode::fm; p.osc2Mode = qor::OscMode::fm; p.fm1Ratio = 1.4f;
    p.fm1Index = 2.65f; p.fm1Feedback = 0.111f; p.fm2Index = 0.661f; p.keySync = true; p.filterType = FT::svfLowPass;
    p.cutoff = 10000.0f; p.filterEnvAmount = 0.0f; p.filterAttack = 0.001f; p.filterDecay = 1.323f;
    p.filterSustain = 0.0f; p.ampAttack = 0.001f; p.ampDecay = 4.594f; p.ampSustain = 0.0f; p.ampRelease = 4.685f;
    p.velocityToVolume = 0.679f; setSlot (p, 1, Src::filterEnv, Dst::fmIndex, 0.451f); p.analogDrift = 0.0f;
    p.chorusMode = qor::ChorusMode::oneAndTwo; p.delayMix = 0.199f; p.delayFeedback = 0.417f; p.reverbMix = 0.345f;
    p.reverbSize = 0.962f; p.motionRate = 0.217f; p.motionDepth = 0.316f; p.volume = 0.4653f; p.wheelAmount = 0.691f;
    return p;
}

TEST (OrganAndBellsRecipes, TellingRowsGiveTheirWholeSound)
{
    struct Case { int row; float tempo; Patch (*expected)(); };
    const Case cases[] = {
        { 327, 92.0f, organFold },      { 328, 100.0f, classicOrgan },   { 329, 100.0f, rotaryDrawbars },
        { 330, 100.0f, jazzDrawbars },  { 335, 100.0f, warmHymn },       { 344, 100.0f, bright },
        { 346, 100.0f, soulPipes },     { 353, 100.0f, gospelDrawbars }, { 372, 100.0f, holy },
        { 378, 70.0f, crystalFmBell },  { 379, 84.0f, ringBell },        { 380, 80.0f, distantGlock },
        { 386, 80.0f, crystalSparkles }, { 389, 80.0f, darkSparkles },   { 391, 80.0f, distantBell },
        { 392, 80.0f, morningTines },   { 399, 80.0f, goldenToll },
    };

    for (const auto& c : cases)
    {
        const auto& row = getFactorySounds()[(size_t) c.row];
        SCOPED_TRACE (std::to_string (c.row) + " " + row.name);
        EXPECT_EQ (row.tempo, c.tempo);
        for (const auto& difference : nvx::test::patchDifferences (c.expected(), row.make()))
            ADD_FAILURE() << difference;
    }
}

// ---- Every cell of the two sheets ---------------------------------------------------------

using nvx::test::SheetRow;

const SheetRow organSheet[] = {
    { 327, "WT Organ Fold 0", "off", "SVF LP 8000 Hz, res 0, env 0", "0.006/0.4/1/0.08", "POLY",
      "chorus I+II, reverb 0.25", "MOD WHEEL > WT POSITION 1; LFO 1 > PITCH 0.003", 0.2515f },
    { 328, "FM 1:0.655", "FM 4:0.329, oct -1, lvl 0.36", "SVF LP 8000 Hz, res 0, env 0", "0.005/0.4/1/0.072",
      "POLY", "reverb 0.178", "FILTER ENV > OSC2 LEVEL 0.4", 0.2363f },
    { 329, "ANALOG TRIANGLE, sub 0.467", "ANALOG TRIANGLE, oct -1, +12 st, lvl 0.499",
      "SVF LP 7000 Hz, res 0, env 0", "0.007/0.4/1/0.11", "POLY", "chorus I, reverb 0.155", "-", 0.2452f },
    { 330, "WT Harmonic Sweep 0.169", "WT Organ Fold 0.037, oct -1, lvl 0.393", "SVF LP 8672.113 Hz, res 0, env 0",
      "0.009/0.4/1/0.147", "POLY", "chorus I+II, reverb 0.158", "-", 0.552f },
    { 331, "WT Harmonic Sweep 0.053", "WT Organ Fold 0.311, oct -1, lvl 0.336", "SVF LP 8994.086 Hz, res 0, env 0",
      "0.008/0.4/1/0.087", "POLY", "chorus I+II, reverb 0.212", "-", 0.727f },
    { 332, "WT Harmonic Sweep 0.429", "WT Organ Fold 0.005, oct -1, lvl 0.307", "SVF LP 5843.626 Hz, res 0, env 0",
      "0.009/0.4/1/0.08", "POLY", "reverb 0.167", "-", 0.5613f },
    { 333, "FM 1:0.499", "FM 4:0.21, oct 1, lvl 0.424", "SVF LP 8000 Hz, res 0, env 0", "0.006/0.4/1/0.136", "POLY",
      "reverb 0.15", "FILTER ENV > OSC2 LEVEL 0.4", 0.236f },
    { 334, "WT Organ Fold 0.035", "off", "SVF LP 8215.957 Hz, res 0, env 0", "0.005/0.4/1/0.106", "POLY",
      "chorus I, reverb 0.208", "-", 0.2762f },
    { 335, "FM 2:0.507", "FM 4:0.339, oct 1, lvl 0.368", "SVF LP 8000 Hz, res 0, env 0", "0.009/0.4/1/0.083",
      "POLY", "chorus I, reverb 0.186", "LFO 1 > PITCH 0.003; FILTER ENV > OSC2 LEVEL 0.4", 0.2311f },
    { 336, "WT Harmonic Sweep 0.301", "WT Organ Fold 0.341, oct 1, lvl 0.418", "SVF LP 5297.606 Hz, res 0, env 0",
      "0.007/0.4/1/0.128", "POLY", "chorus I+II, reverb 0.229", "LFO 1 > PITCH 0.003", 0.4677f },
    { 337, "FM 1:0.616", "FM 4:0.429, oct 1, lvl 0.446", "SVF LP 8000 Hz, res 0, env 0", "0.005/0.4/1/0.142",
      "POLY", "chorus I+II, reverb 0.328", "LFO 1 > PITCH 0.003; FILTER ENV > OSC2 LEVEL 0.4", 0.2348f },
    { 338, "WT Harmonic Sweep 0.456", "WT Organ Fold 0.024, oct -1, lvl 0.392", "SVF LP 7539.81 Hz, res 0, env 0",
      "0.009/0.4/1/0.08", "POLY", "chorus I+II, reverb 0.291", "LFO 1 > PITCH 0.003", 0.6025f },
    { 339, "ANALOG TRIANGLE, sub 0.363", "ANALOG TRIANGLE, +12 st, lvl 0.472", "SVF LP 7000 Hz, res 0, env 0",
      "0.004/0.4/1/0.094", "POLY", "chorus I+II, reverb 0.156", "LFO 1 > PITCH 0.003", 0.2546f },
    { 340, "FM 2:0.526", "FM 3:0.431, oct -1, lvl 0.457", "SVF LP 8000 Hz, res 0, env 0", "0.008/0.4/1/0.105",
      "POLY", "reverb 0.301", "FILTER ENV > OSC2 LEVEL 0.4", 0.2314f },
    { 341, "WT Harmonic Sweep 0.282", "WT Organ Fold 0.031, oct -1, lvl 0.38", "SVF LP 7008.389 Hz, res 0, env 0",
      "0.005/0.4/1/0.118", "POLY", "chorus I, reverb 0.265", "LFO 1 > PITCH 0.003", 0.619f },
    { 342, "WT Harmonic Sweep 0.24", "WT Organ Fold 0.257, oct -1, lvl 0.402", "SVF LP 7359.693 Hz, res 0, env 0",
      "0.009/0.4/1/0.073", "POLY", "chorus I+II, reverb 0.191", "LFO 1 > PITCH 0.003", 0.5642f },
    { 343, "WT Harmonic Sweep 0.471", "WT Organ Fold 0.328, oct -1, lvl 0.382", "SVF LP 8730.611 Hz, res 0, env 0",
      "0.01/0.4/1/0.066", "POLY", "chorus I+II, reverb 0.163", "-", 0.5117f },
    { 344, "WT Organ Fold 0.268", "ANALOG TRIANGLE, oct -1, lvl 0.289", "LADDER 4p 4447.3 Hz, res 0, env 0",
      "0.008/0.4/1/0.092", "POLY", "mdrive 0.261, reverb 0.32", "-", 0.2651f },
    { 345, "WT Organ Fold 0.149", "off", "SVF LP 7993.488 Hz, res 0, env 0", "0.007/0.4/1/0.11", "POLY",
      "reverb 0.27", "-", 0.2948f },
    { 346, "ANALOG 0.39, sub 0.206, noise 0.02", "ANALOG 2.009, oct 1, lvl 0.588", "SVF LP 1594.1 Hz, res 0, env 0",
      "0.105/0.4/1/0.703", "POLY", "reverb 0.473", "-", 0.2496f },
    { 347, "FM 2:0.318", "FM 3:0.369, oct 1, lvl 0.434", "SVF LP 8000 Hz, res 0, env 0", "0.009/0.4/1/0.11", "POLY",
      "chorus I+II, reverb 0.199", "LFO 1 > PITCH 0.003; FILTER ENV > OSC2 LEVEL 0.4", 0.2013f },
    { 348, "ANALOG TRIANGLE, sub 0.46", "ANALOG TRIANGLE, +24 st, lvl 0.485", "SVF LP 7000 Hz, res 0, env 0",
      "0.01/0.4/1/0.104", "POLY", "reverb 0.272", "-", 0.2423f },
    { 349, "ANALOG 0.235, sub 0.244, noise 0.02", "ANALOG 2.084, oct 1, lvl 0.556",
      "SVF LP 6138.7 Hz, res 0, env 0", "0.053/0.4/1/1.049", "POLY", "reverb 0.591", "-", 0.1939f },
    { 350, "WT Harmonic Sweep 0.463", "WT Organ Fold 0.081, oct 1, lvl 0.381", "SVF LP 8502.143 Hz, res 0, env 0",
      "0.006/0.4/1/0.136", "POLY", "reverb 0.341", "LFO 1 > PITCH 0.003", 0.5425f },
    { 351, "WT Organ Fold 0.254", "off", "SVF LP 8997.875 Hz, res 0, env 0", "0.007/0.4/1/0.094", "POLY",
      "chorus I+II, reverb 0.314", "LFO 1 > PITCH 0.003", 0.2605f },
    { 352, "WT Harmonic Sweep 0.174", "WT Organ Fold 0.278, oct 1, lvl 0.456", "SVF LP 8857.046 Hz, res 0, env 0",
      "0.005/0.4/1/0.141", "POLY", "reverb 0.322", "LFO 1 > PITCH 0.003", 0.5157f },
    { 353, "ANALOG 2.198", "ANALOG SQUARE, oct 1, lvl 0.381", "JUNO 4p 2206.1 Hz, res 0, env 0",
      "0.009/0.4/1/0.074", "POLY", "chorus I, reverb 0.182", "-", 0.2004f },
    { 354, "FM 2:0.6", "FM 3:0.436, oct 1, lvl 0.437", "SVF LP 8000 Hz, res 0, env 0", "0.006/0.4/1/0.149", "POLY",
      "reverb 0.336", "FILTER ENV > OSC2 LEVEL 0.4", 0.2325f },
    { 355, "FM 2:0.38", "FM 4:0.429, oct 1, lvl 0.44", "SVF LP 8000 Hz, res 0, env 0", "0.008/0.4/1/0.117", "POLY",
      "reverb 0.195", "FILTER ENV > OSC2 LEVEL 0.4", 0.214f },
    { 356, "ANALOG 0.441, sub 0.347, noise 0.02", "ANALOG 2.087, oct 1, lvl 0.451", "SVF LP 6815 Hz, res 0, env 0",
      "0.105/0.4/1/0.675", "POLY", "chorus I, reverb 0.578", "-", 0.2435f },
    { 357, "WT Organ Fold 0.248", "ANALOG TRIANGLE, oct 1, lvl 0.18", "LADDER 4p 4880.7 Hz, res 0, env 0",
      "0.005/0.4/1/0.115", "POLY", "chorus I+II, mdrive 0.411, reverb 0.324", "LFO 1 > PITCH 0.003", 0.2392f },
    { 358, "ANALOG 2.37", "ANALOG SQUARE, oct 1, lvl 0.323", "JUNO 4p 7529.1 Hz, res 0, env 0", "0.009/0.4/1/0.104",
      "POLY", "reverb 0.244", "-", 0.1983f },
    { 359, "WT Harmonic Sweep 0.199", "WT Organ Fold 0.436, oct -1, lvl 0.472", "SVF LP 6606.143 Hz, res 0, env 0",
      "0.007/0.4/1/0.089", "POLY", "reverb 0.215", "-", 0.521f },
    { 360, "WT Harmonic Sweep 0.419", "WT Organ Fold 0.198, oct -1, lvl 0.302", "SVF LP 6577.938 Hz, res 0, env 0",
      "0.007/0.4/1/0.08", "POLY", "chorus I+II, reverb 0.222", "-", 0.5859f },
    { 361, "WT Organ Fold 0.345", "ANALOG TRIANGLE, oct 1, lvl 0.212", "LADDER 4p 3121.4 Hz, res 0, env 0",
      "0.005/0.4/1/0.073", "POLY", "mdrive 0.348, reverb 0.18", "-", 0.2376f },
    { 362, "WT Organ Fold 0.495", "ANALOG TRIANGLE, oct 1, lvl 0.152", "LADDER 4p 7396.9 Hz, res 0, env 0",
      "0.008/0.4/1/0.115", "POLY", "chorus II, mdrive 0.363, reverb 0.295", "-", 0.2655f },
    { 363, "FM 1:0.399", "FM 3:0.231, oct 1, lvl 0.36", "SVF LP 8000 Hz, res 0, env 0", "0.004/0.4/1/0.108", "POLY",
      "chorus I+II, reverb 0.306", "LFO 1 > PITCH 0.003; FILTER ENV > OSC2 LEVEL 0.4", 0.2402f },
    { 364, "ANALOG 0.231, sub 0.304, noise 0.02", "ANALOG 1.97, oct 1, lvl 0.586",
      "SVF LP 3131.949 Hz, res 0, env 0", "0.098/0.4/1/1.018", "POLY", "chorus I+II, reverb 0.594", "-", 0.1959f },
    { 365, "WT Organ Fold 0.839", "off", "SVF LP 9940.936 Hz, res 0, env 0", "0.005/0.4/1/0.108", "POLY",
      "chorus I+II, reverb 0.296", "LFO 1 > PITCH 0.003", 0.2603f },
    { 366, "WT Organ Fold 0.492", "ANALOG TRIANGLE, oct 1, lvl 0.279", "LADDER 4p 2002.5 Hz, res 0, env 0",
      "0.008/0.4/1/0.111", "POLY", "mdrive 0.325, reverb 0.306", "-", 0.2702f },
    { 367, "FM 1:0.368", "FM 4:0.28, oct 1, lvl 0.353", "SVF LP 8000 Hz, res 0, env 0", "0.006/0.4/1/0.131", "POLY",
      "chorus I+II, reverb 0.168", "LFO 1 > PITCH 0.003; FILTER ENV > OSC2 LEVEL 0.4", 0.218f },
    { 368, "ANALOG 2.359", "ANALOG SQUARE, oct -1, lvl 0.384", "JUNO 4p 3369.74 Hz, res 0, env 0",
      "0.01/0.4/1/0.101", "POLY", "reverb 0.172", "-", 0.1995f },
    { 369, "ANALOG 0.299, sub 0.22, noise 0.02", "ANALOG 1.924, oct -1, lvl 0.534",
      "SVF LP 4106.321 Hz, res 0, env 0", "0.102/0.4/1/0.873", "POLY", "reverb 0.537", "-", 0.261f },
    { 370, "ANALOG TRIANGLE, sub 0.309", "ANALOG TRIANGLE, +12 st, lvl 0.448", "SVF LP 7000 Hz, res 0, env 0",
      "0.008/0.4/1/0.076", "POLY", "reverb 0.345", "LFO 1 > PITCH 0.003", 0.2726f },
    { 371, "WT Organ Fold 0.62", "ANALOG TRIANGLE, oct 1, lvl 0.229", "LADDER 4p 4632.223 Hz, res 0, env 0",
      "0.006/0.4/1/0.075", "POLY", "mdrive 0.255, reverb 0.158", "-", 0.2304f },
    { 372, "ANALOG TRIANGLE, sub 0.41", "ANALOG TRIANGLE, +19.02 st, lvl 0.388", "SVF LP 7000 Hz, res 0, env 0",
      "0.006/0.4/1/0.138", "POLY", "reverb 0.279", "-", 0.2523f },
    { 373, "ANALOG 2.275", "ANALOG SQUARE, oct -1, lvl 0.353", "JUNO 4p 5361.2 Hz, res 0, env 0",
      "0.007/0.4/1/0.133", "POLY", "reverb 0.221", "-", 0.1918f },
    { 374, "WT Organ Fold 0.444", "ANALOG TRIANGLE, oct 1, lvl 0.298", "LADDER 4p 6345.1 Hz, res 0, env 0",
      "0.007/0.4/1/0.136", "POLY", "chorus I+II, mdrive 0.402, reverb 0.264", "LFO 1 > PITCH 0.003", 0.2204f },
    { 375, "ANALOG 2.264", "ANALOG SQUARE, oct 1, lvl 0.46", "JUNO 4p 5064.2 Hz, res 0, env 0", "0.01/0.4/1/0.092",
      "POLY", "reverb 0.228", "-", 0.1842f },
    { 376, "WT Harmonic Sweep 0.106", "WT Organ Fold 0.332, oct -1, lvl 0.384", "SVF LP 8784.534 Hz, res 0, env 0",
      "0.009/0.4/1/0.062", "POLY", "reverb 0.291", "-", 0.6889f },
    { 377, "ANALOG 2.332", "ANALOG SQUARE, oct 1, lvl 0.324", "JUNO 4p 1913 Hz, res 0, env 0", "0.008/0.4/1/0.125",
      "POLY", "reverb 0.276", "-", 0.2472f },
};

const SheetRow bellsSheet[] = {
    { 378, "FM 3.5:1.2", "off", "SVF LP 12000 Hz, res 0, env 0", "0.001/4/0/2.5", "POLY", "reverb 0.42",
      "FILTER ENV > FM INDEX 0.4", 0.4654f },
    { 379, "ANALOG 0.15, lvl 0.5", "ANALOG 0.3, +19.02 st, fine 0, lvl 0.9", "SVF LP 5200 Hz, res 0.1, env 1",
      "0.001/1.8/0/1.6", "POLY", "reverb 0.38", "-", 1.0f },
    { 380, "FM 4:0.905, oct 1", "ANALOG TRIANGLE, oct -1, +24 st, lvl 0.254", "SVF LP 12000 Hz, res 0.2, env 0",
      "0.001/2.194/0/1.199", "POLY", "reverb 0.24", "FILTER ENV > FM INDEX 0.4", 0.5709f },
    { 381, "FM 7:1.162", "off", "SVF LP 9488.769 Hz, res 0.2, env 0", "0.0013/3.785/0/2.284", "POLY",
      "delay 0.251 (1/8), reverb 0.094", "FILTER ENV > FM INDEX 0.433", 0.4692f },
    { 382, "FM 7:1.584", "off", "SVF LP 12369.814 Hz, res 0.2, env 0", "0.001/4.086/0/1.891", "POLY",
      "chorus I+II, delay 0.237 (1/8), reverb 0.48", "FILTER ENV > FM INDEX 0.532", 0.6287f },
    { 383, "FM 5:0.723, oct 1", "ANALOG TRIANGLE, +24 st, lvl 0.282", "SVF LP 12000 Hz, res 0.2, env 0",
      "0.001/1.534/0/2.063", "POLY", "reverb 0.454", "FILTER ENV > FM INDEX 0.4", 0.7795f },
    { 384, "FM 5.19:1.311", "off", "SVF LP 9677.92 Hz, res 0.2, env 0", "0.001/4.475/0/1.002", "POLY",
      "delay 0.275 (1/8D), reverb 0.44", "FILTER ENV > FM INDEX 0.543", 0.4111f },
    { 385, "FM 8:0.847", "ANALOG TRIANGLE, oct 1, +24 st, lvl 0.201", "SVF LP 12000 Hz, res 0.2, env 0",
      "0.001/2.99/0/2.285", "POLY", "chorus II, delay 0.142 (1/16D), reverb 0.588, motion 0.424",
      "FILTER ENV > FM INDEX 0.4", 0.8058f },
    { 386, "FM 2.4:1.82", "FM 1:0.819, oct 1, lvl 0.5", "SVF LP 10000 Hz, res 0.2, env 0", "0.0019/6.308/0/2.331",
      "POLY", "delay 0.179 (1/8D), reverb 0.455, motion 0.564", "FILTER ENV > FM INDEX 0.56", 0.4635f },
    { 387, "FM 5:0.512", "ANALOG TRIANGLE, oct 1, +24 st, lvl 0.278", "SVF LP 12000 Hz, res 0.2, env 0",
      "0.001/2.708/0/2.206", "POLY", "delay 0.285 (1/16D), reverb 0.359", "FILTER ENV > FM INDEX 0.4", 0.504f },
    { 388, "FM 4.2:1.494", "off", "SVF LP 9738.926 Hz, res 0.2, env 0", "0.001/4.804/0/1.837", "POLY",
      "chorus II, reverb 0.372", "FILTER ENV > FM INDEX 0.477", 0.5043f },
    { 389, "ANALOG TRIANGLE", "FM 10:1.116, lvl 0.456", "SVF LP 6615.009 Hz, res 0.2, env 0", "0.001/1.174/0/0.476",
      "POLY", "reverb 0.186", "FILTER ENV > OSC2 LEVEL 0.5", 0.7554f },
    { 390, "FM 2.76:0.923", "off", "SVF LP 10084.103 Hz, res 0.2, env 0", "0.001/3.893/0/4.41", "POLY",
      "reverb 0.578", "FILTER ENV > FM INDEX 0.458", 0.5368f },
    { 391, "WT Glass Spectra 0.356", "ANALOG TRIANGLE, +24 st, lvl 0.345", "SVF LP 9809.282 Hz, res 0.2, env 0",
      "0.001/2.7/0/1.226", "POLY", "reverb 0.098", "FILTER ENV > WT POSITION -0.239", 0.8897f },
    { 392, "ANALOG 0.104, lvl 0.5", "ANALOG 0.312, +30.3 st, fine 0, lvl 0.9", "SVF LP 5429.832 Hz, res 0.1, env 1",
      "0.0013/4.78/0/2.305", "POLY", "chorus I, delay 0.22 (1/4), reverb 0.369", "-", 0.9291f },
    { 393, "FM 7:0.84", "off", "SVF LP 11779.125 Hz, res 0.2, env 0", "0.001/3.923/0/2.145", "POLY",
      "chorus II, reverb 0.107, motion 0.444", "FILTER ENV > FM INDEX 0.315", 0.4754f },
    { 394, "FM 5:0.565", "ANALOG TRIANGLE, oct -1, +24 st, lvl 0.2", "SVF LP 12000 Hz, res 0.2, env 0",
      "0.001/1.662/0/2.277", "POLY", "delay 0.247 (1/8), reverb 0.247, motion 0.529", "FILTER ENV > FM INDEX 0.4",
      0.6563f },
    { 395, "FM 3.14:1.839", "FM 0.5:0.799, oct -1, lvl 0.5", "SVF LP 10000 Hz, res 0.2, env 0",
      "0.001/4.103/0/4.023", "POLY", "chorus I+II, reverb 0.272", "FILTER ENV > FM INDEX 0.504", 0.4901f },
    { 396, "FM 8:0.709", "ANALOG TRIANGLE, oct -1, +24 st, lvl 0.154", "SVF LP 12000 Hz, res 0.2, env 0",
      "0.001/1.901/0/1.654", "POLY", "delay 0.285 (1/8D), reverb 0.088", "FILTER ENV > FM INDEX 0.4", 0.5578f },
    { 397, "FM 3.5:1.79", "off", "SVF LP 13801.18 Hz, res 0.2, env 0", "0.001/2.967/0/1.811", "POLY",
      "delay 0.157 (1/8D), reverb 0.406", "FILTER ENV > FM INDEX 0.5", 0.5245f },
    { 398, "FM 4:0.887, oct 1", "ANALOG TRIANGLE, +24 st, lvl 0.269", "SVF LP 12000 Hz, res 0.2, env 0",
      "0.001/1.83/0/2.168", "POLY", "reverb 0.549, motion 0.48", "FILTER ENV > FM INDEX 0.4", 0.9075f },
    { 399, "FM 1.4:2.65", "FM 1:0.661, lvl 0.5", "SVF LP 10000 Hz, res 0.2, env 0", "0.001/4.594/0/4.685", "POLY",
      "chorus I+II, delay 0.199 (1/8), reverb 0.345, motion 0.316", "FILTER ENV > FM INDEX 0.451", 0.4653f },
    { 400, "FM 4:0.547", "ANALOG TRIANGLE, +24 st, lvl 0.175", "SVF LP 12000 Hz, res 0.2, env 0",
      "0.001/2.594/0/1.301", "POLY", "delay 0.174 (1/8), reverb 0.346", "FILTER ENV > FM INDEX 0.4", 0.5155f },
    { 401, "FM 3.14:1.505", "FM 0.5:0.653, lvl 0.5", "SVF LP 10000 Hz, res 0.2, env 0", "0.0012/4.226/0/2.473",
      "POLY", "delay 0.185 (1/8D), reverb 0.377, motion 0.522", "FILTER ENV > FM INDEX 0.646", 0.502f },
    { 402, "FM 2.4:2.325", "FM 0.5:0.903, oct 1, lvl 0.5", "SVF LP 10000 Hz, res 0.2, env 0",
      "0.0011/6.798/0/3.525", "POLY", "delay 0.248 (1/8D), reverb 0.11", "FILTER ENV > FM INDEX 0.696", 0.3622f },
    { 403, "FM 4:0.772, oct 1", "ANALOG TRIANGLE, oct 1, +24 st, lvl 0.248", "SVF LP 12000 Hz, res 0.2, env 0",
      "0.001/2.08/0/0.999", "POLY", "reverb 0.449", "FILTER ENV > FM INDEX 0.4", 0.6564f },
    { 404, "FM 7:1.095", "off", "SVF LP 13611.267 Hz, res 0.2, env 0", "0.001/3.822/0/1.867", "POLY",
      "delay 0.279 (1/16D), reverb 0.426, motion 0.534", "FILTER ENV > FM INDEX 0.463", 0.6303f },
    { 405, "FM 5.19:1.702", "off", "SVF LP 10324.816 Hz, res 0.2, env 0", "0.001/2.828/0/4.984", "POLY",
      "reverb 0.244, motion 0.321", "FILTER ENV > FM INDEX 0.357", 0.582f },
    { 406, "FM 1.4:2.013", "FM 0.5:0.807, oct -1, lvl 0.5", "SVF LP 10000 Hz, res 0.2, env 0",
      "0.001/4.837/0/2.896", "POLY", "reverb 0.461", "FILTER ENV > FM INDEX 0.411", 0.4879f },
    { 407, "ANALOG 0.176, lvl 0.5", "ANALOG 0.288, +26.4 st, fine 0, lvl 0.9", "SVF LP 6145.779 Hz, res 0.1, env 1",
      "0.0019/4.975/0/1.93", "POLY", "chorus I+II, delay 0.231 (1/16D), reverb 0.151, motion 0.53", "-", 0.8575f },
    { 408, "FM 3.14:2.915", "FM 1:0.504, oct -1, lvl 0.5", "SVF LP 10000 Hz, res 0.2, env 0", "0.001/6.156/0/3.996",
      "POLY", "reverb 0.54", "FILTER ENV > FM INDEX 0.483", 0.4771f },
    { 409, "FM 1.41:1.026", "off", "SVF LP 9542.935 Hz, res 0.2, env 0", "0.001/3.381/0/2.54", "POLY",
      "delay 0.22 (1/8), reverb 0.536, motion 0.47", "FILTER ENV > FM INDEX 0.412", 0.6093f },
    { 410, "FM 3.14:2.165", "FM 0.5:0.984, lvl 0.5", "SVF LP 10000 Hz, res 0.2, env 0", "0.001/4.852/0/4.029",
      "POLY", "reverb 0.277", "FILTER ENV > FM INDEX 0.643", 0.4163f },
    { 411, "FM 2.4:2.159", "FM 0.5:0.553, lvl 0.5", "SVF LP 10000 Hz, res 0.2, env 0", "0.001/6.942/0/4.928",
      "POLY", "reverb 0.42", "FILTER ENV > FM INDEX 0.567", 0.3939f },
    { 412, "FM 3.14:1.82", "FM 1:0.644, lvl 0.5", "SVF LP 10000 Hz, res 0.2, env 0", "0.001/5.549/0/3.114", "POLY",
      "chorus II, delay 0.102 (1/8D), reverb 0.166", "FILTER ENV > FM INDEX 0.654", 0.4254f },
    { 413, "ANALOG 0.034, lvl 0.5", "ANALOG 0.182, +15.9 st, fine 0, lvl 0.9", "SVF LP 6806.673 Hz, res 0.1, env 1",
      "0.001/4.579/0/1.318", "POLY", "delay 0.25 (1/16D), reverb 0.383", "-", 0.8516f },
    { 414, "ANALOG 0.211, lvl 0.5", "ANALOG 0.159, +30.3 st, fine 0, lvl 0.9", "SVF LP 5079.791 Hz, res 0.1, env 1",
      "0.001/4.803/0/2.207", "POLY", "delay 0.122 (1/8), reverb 0.125", "-", 0.8432f },
    { 415, "FM 5:0.981", "ANALOG TRIANGLE, +24 st, lvl 0.249", "SVF LP 12000 Hz, res 0.2, env 0",
      "0.001/2.759/0/1.083", "POLY", "delay 0.227 (1/4), reverb 0.427", "FILTER ENV > FM INDEX 0.4", 0.5434f },
    { 416, "FM 1.4:2.935", "FM 0.5:0.871, lvl 0.5", "SVF LP 10000 Hz, res 0.2, env 0", "0.001/5.167/0/3.267",
      "POLY", "chorus I, delay 0.165 (1/16D), reverb 0.338", "FILTER ENV > FM INDEX 0.485", 0.4003f },
    { 417, "FM 5:0.881", "ANALOG TRIANGLE, +24 st, lvl 0.202", "SVF LP 12000 Hz, res 0.2, env 0",
      "0.001/2.586/0/1.711", "POLY", "delay 0.215 (1/8D), reverb 0.136", "FILTER ENV > FM INDEX 0.4", 0.4837f },
};

void expectSheet (const SheetRow* begin, const SheetRow* end, Rows rows)
{
    ASSERT_EQ (end - begin, rows.last - rows.first + 1);
    int expectedRow = rows.first;
    for (const auto* line = begin; line != end; ++line, ++expectedRow)
    {
        ASSERT_EQ (line->row, expectedRow);
        const auto& row = getFactorySounds()[(size_t) line->row];
        const auto patch = row.make();
        SCOPED_TRACE (std::to_string (line->row) + " " + row.name);
        for (const auto& v : nvx::test::sheetValues (*line, row.tempo))
            EXPECT_EQ (nvx::test::fieldValue (patch, v.field), v.value) << nvx::test::fieldName (v.field);
    }
}

TEST (OrganAndBellsRecipes, EveryRowGivesEveryCellOfItsSheet)
{
    expectSheet (std::begin (organSheet), std::end (organSheet), organ);
    expectSheet (std::begin (bellsSheet), std::end (bellsSheet), bells);
}

// ---- The templates: how many rows change each field, and within what -----------------------

TEST (OrganAndBellsRecipes, OrganRowsFollowTheirTemplate)
{
    nvx::test::expectTemplate (organ, {
        { Field::osc1Shape, 16, 0.0f, 2.37f },
        { Field::osc2Shape, 23, 0.0f, 2.087f },
        { Field::osc2Octave, ValueCounts { { -1.0f, 17 }, { 1.0f, 25 } } },
        { Field::osc2Semitones, ValueCounts { { 12.0f, 3 }, { 19.02f, 1 }, { 24.0f, 1 } } },
        { Field::osc2Level, 51, 0.0f, 0.588f },
        { Field::subLevel, 10, 0.206f, 0.467f },
        { Field::noiseLevel, 5, 0.02f, 0.02f },
        { Field::ringMod, 5, 0.02f, 0.197f },
        { Field::osc1Mode, ValueCounts { { 2.0f, 10 }, { 3.0f, 25 } } },
        { Field::osc2Mode, ValueCounts { { 2.0f, 10 }, { 3.0f, 13 } } },
        { Field::fm1Ratio, 5, 1.0f, 1.0f },
        { Field::fm1Index, 10, 0.318f, 0.655f },
        { Field::fm2Ratio, 10, 3.0f, 4.0f },
        { Field::fm2Index, 10, 0.21f, 0.436f },
        { Field::wt1Table, ValueCounts { { 1.0f, 13 }, { 6.0f, 12 } } },
        { Field::wt2Table, ValueCounts { { 6.0f, 13 } } },
        { Field::wt1Position, 24, 0.035f, 0.839f },
        { Field::wt2Position, 13, 0.005f, 0.436f },
        { Field::keySync, ValueCounts { { 1.0f, 10 } } },
        { Field::filterType, ValueCounts { { 2.0f, 6 }, { 3.0f, 38 } } },
        { Field::cutoff, 51, 1594.1f, 9940.936f },
        { Field::resonance, 51, 0.0f, 0.0f },
        { Field::filterDrive, 25, 0.102f, 0.743f },
        { Field::keyTrack, 50, 0.0f, 0.0f },
        { Field::filterEnvAmount, 51, 0.0f, 0.0f },
        { Field::filterAttack, 10, 0.001f, 0.001f },
        { Field::filterDecay, 10, 0.15f, 0.15f },
        { Field::filterSustain, 10, 0.0f, 0.0f },
        { Field::ampAttack, 51, 0.004f, 0.105f },
        { Field::ampSustain, 51, 1.0f, 1.0f },
        { Field::ampRelease, 51, 0.062f, 1.049f },
        { Field::vibratoRate, 6, 6.127f, 6.983f },
        { Field::vibratoDepth, 6, 0.129f, 0.246f },
        { Field::vibratoDelay, 6, 0.0f, 0.0f },
        { Field::lfo1Rate, 24, 5.641f, 6.616f },
        { Field::lfo1Wave, ValueCounts { { 0.0f, 24 } } },
        { Field::mod1Source, ValueCounts { { 1.0f, 17 }, { 3.0f, 5 }, { 6.0f, 1 } } },
        { Field::mod1Destination, ValueCounts { { 1.0f, 17 }, { 8.0f, 1 }, { 17.0f, 5 } } },
        { Field::mod1Amount, 23, 0.003f, 1.0f },
        { Field::mod2Source, ValueCounts { { 1.0f, 1 }, { 3.0f, 5 } } },
        { Field::mod2Destination, ValueCounts { { 1.0f, 1 }, { 17.0f, 5 } } },
        { Field::mod2Amount, 6, 0.003f, 0.4f },
        { Field::analogDrift, 51, 0.01f, 0.01f },
        { Field::multidrive, 7, 0.255f, 0.411f },
        { Field::chorusMode, ValueCounts { { 1.0f, 6 }, { 2.0f, 1 }, { 3.0f, 18 } } },
        { Field::reverbMix, 51, 0.15f, 0.594f },
        { Field::reverbSize, 5, 0.98f, 0.98f },
        { Field::warmth, 17, -0.93f, 2.71f },
        { Field::air, 17, 0.01f, 4.48f },
        { Field::volume, 51, 0.1842f, 0.727f },
        { Field::wheelTarget, ValueCounts { { 3.0f, 4 }, { 4.0f, 7 } } },
        { Field::wheelAmount, 50, 0.508f, 0.796f },
    });
}

TEST (OrganAndBellsRecipes, BellsRowsFollowTheirTemplate)
{
    nvx::test::expectTemplate (bells, {
        { Field::osc1Shape, 6, 0.0f, 0.211f },
        { Field::osc2Shape, 17, 0.0f, 0.312f },
        { Field::osc1Octave, ValueCounts { { 1.0f, 4 } } },
        { Field::osc2Octave, ValueCounts { { -1.0f, 6 }, { 1.0f, 5 } } },
        { Field::osc2Semitones, ValueCounts { { 15.9f, 1 }, { 19.02f, 1 }, { 24.0f, 12 }, { 26.4f, 1 }, { 30.3f, 2 } } },
        { Field::osc2Fine, 5, 0.0f, 0.0f },
        { Field::osc1Level, 5, 0.5f, 0.5f },
        { Field::osc2Level, 40, 0.0f, 0.9f },
        { Field::ringMod, 5, 0.645f, 0.85f },
        { Field::osc1Mode, ValueCounts { { 2.0f, 33 }, { 3.0f, 1 } } },
        { Field::osc2Mode, ValueCounts { { 2.0f, 12 } } },
        { Field::fm1Ratio, 33, 1.4f, 8.0f },
        { Field::fm1Index, 33, 0.512f, 2.935f },
        { Field::fm1Feedback, 11, 0.052f, 0.189f },
        { Field::fm2Ratio, 8, 0.5f, 10.0f },
        { Field::fm2Index, 12, 0.504f, 1.116f },
        { Field::wt1Table, ValueCounts { { 5.0f, 1 } } },
        { Field::wt1Position, 1, 0.356f, 0.356f },
        { Field::keySync, ValueCounts { { 1.0f, 38 } } },
        { Field::filterType, ValueCounts { { 3.0f, 40 } } },
        { Field::cutoff, 40, 5079.791f, 13801.18f },
        { Field::resonance, 6, 0.0f, 0.1f },
        { Field::filterDrive, 1, 0.0f, 0.0f },
        { Field::filterEnvAmount, 40, 0.0f, 1.0f },
        { Field::filterAttack, 40, 0.001f, 0.001f },
        { Field::filterDecay, 40, 0.15f, 1.938f },
        { Field::filterSustain, 40, 0.0f, 0.2f },
        { Field::ampAttack, 40, 0.001f, 0.0019f },
        { Field::ampDecay, 40, 1.174f, 6.942f },
        { Field::ampSustain, 40, 0.0f, 0.0f },
        { Field::ampRelease, 40, 0.476f, 4.984f },
        { Field::velocityToVolume, 39, 0.503f, 0.798f },
        { Field::mod1Source, ValueCounts { { 3.0f, 35 } } },
        { Field::mod1Destination, ValueCounts { { 7.0f, 33 }, { 8.0f, 1 }, { 17.0f, 1 } } },
        { Field::mod1Amount, 35, -0.239f, 0.696f },
        { Field::analogDrift, 40, 0.0f, 0.01f },
        { Field::chorusMode, ValueCounts { { 1.0f, 2 }, { 2.0f, 4 }, { 3.0f, 4 } } },
        { Field::delayMix, 23, 0.102f, 0.285f },
        { Field::delayTime, 16, 0.28125f, 0.75f },
        { Field::delayFeedback, 23, 0.304f, 0.486f },
        { Field::reverbMix, 40, 0.088f, 0.588f },
        { Field::reverbSize, 40, 0.851f, 0.997f },
        { Field::motionRate, 11, 0.124f, 0.284f },
        { Field::motionDepth, 11, 0.316f, 0.564f },
        { Field::warmth, 10, -0.75f, 2.46f },
        { Field::air, 10, 0.02f, 4.32f },
        { Field::volume, 40, 0.3622f, 1.0f },
        { Field::wheelTarget, ValueCounts { { 3.0f, 18 } } },
        { Field::wheelAmount, 37, 0.614f, 0.893f },
    });
}

// ---- What sets single rows apart ----------------------------------------------------------

std::set<int> rowsWhere (Rows rows, bool (*test) (const Patch&))
{
    std::set<int> found;
    for (int row = rows.first; row <= rows.last; ++row)
        if (test (rowPatch (row)))
            found.insert (row);
    return found;
}

std::set<int> rowsAtTempo (Rows rows, float tempo)
{
    std::set<int> found;
    for (int row = rows.first; row <= rows.last; ++row)
        if (getFactorySounds()[(size_t) row].tempo == tempo)
            found.insert (row);
    return found;
}

bool usesSource (const Patch& p, int source)
{
    for (const auto& slot : p.modSlots)
        if (slot.source == source)
            return true;
    return false;
}

// The value a parameter shows for a stored sound.
float parameterReads (const Patch& p, const char* id)
{
    return qor::getParamSpecs()[(size_t) qor::findParamIndex (id)].get (p);
}

TEST (OrganAndBellsRecipes, EveryOrganHoldsAStillFilterAtFullLevelInPolyphony)
{
    for (int row = organ.first; row <= organ.last; ++row)
    {
        SCOPED_TRACE (row);
        const auto p = rowPatch (row);
        EXPECT_EQ (p.resonance, 0.0f);
        EXPECT_EQ (p.filterEnvAmount, 0.0f);
        EXPECT_EQ (p.ampSustain, 1.0f);
        EXPECT_EQ (p.analogDrift, 0.01f);
        EXPECT_GT (p.reverbMix, 0.0f);
        EXPECT_FALSE (p.mono);
        EXPECT_EQ (p.glide, 0.0f);
        EXPECT_EQ (p.unisonVoices, 1);
        EXPECT_EQ (p.delayMix, 0.0f);
        EXPECT_EQ (p.delayTime, 0.375f);
    }
}

TEST (OrganAndBellsRecipes, OrganFoldAloneKeepsKeyTrackingAndTheWheelAndModulatesFromIt)
{
    EXPECT_EQ (rowsAtTempo (organ, 92.0f), (std::set<int> { 327 }));
    EXPECT_EQ (rowsWhere (organ, [] (const Patch& p) { return p.keyTrack == 0.5f; }), (std::set<int> { 327 }));
    EXPECT_EQ (rowsWhere (organ, [] (const Patch& p) { return p.wheelAmount == 0.8f; }), (std::set<int> { 327 }));
    EXPECT_EQ (rowsWhere (organ, [] (const Patch& p) { return usesSource (p, Src::modWheel); }),
               (std::set<int> { 327 }));
    const auto slot = rowPatch (327).modSlots[0];
    EXPECT_EQ (slot.source, Src::modWheel);
    EXPECT_EQ (slot.destination, Dst::wtPosition);
    EXPECT_EQ (slot.amount, 1.0f);
}

TEST (OrganAndBellsRecipes, OrgansWithoutOscillatorTwoTurnOnlyItsLevelDown)
{
    const std::set<int> silent = { 327, 334, 345, 351, 365 };
    EXPECT_EQ (rowsWhere (organ, [] (const Patch& p) { return p.osc2Level == 0.0f; }), silent);

    const Patch defaults;
    for (int row : silent)
    {
        SCOPED_TRACE (row);
        const auto p = rowPatch (row);
        EXPECT_EQ (p.osc2Shape, defaults.osc2Shape);
        EXPECT_EQ (p.osc2Octave, defaults.osc2Octave);
        EXPECT_EQ (p.osc2Semitones, defaults.osc2Semitones);
        EXPECT_EQ (p.osc2Fine, defaults.osc2Fine);
        EXPECT_EQ (p.osc2Mode, defaults.osc2Mode);
        EXPECT_EQ (p.osc2Sync, defaults.osc2Sync);
        EXPECT_EQ (p.fm2Ratio, defaults.fm2Ratio);
        EXPECT_EQ (p.fm2Index, defaults.fm2Index);
        EXPECT_EQ (p.wt2Table, defaults.wt2Table);
        EXPECT_EQ (p.wt2Position, defaults.wt2Position);
        for (const auto& slot : p.modSlots)
            EXPECT_NE (slot.destination, Dst::osc2Level);
    }
}

TEST (OrganAndBellsRecipes, EveryBellIsStruckAndDiesAwayInPolyphony)
{
    for (int row = bells.first; row <= bells.last; ++row)
    {
        SCOPED_TRACE (row);
        const auto p = rowPatch (row);
        EXPECT_EQ (p.ampSustain, 0.0f);
        EXPECT_EQ (p.filterAttack, 0.001f);
        EXPECT_EQ (p.filterType, FT::svfLowPass);
        EXPECT_GE (p.ampRelease, 0.476f) << "a lifted key still rings";
        EXPECT_FALSE (p.mono);
        EXPECT_EQ (p.glide, 0.0f);
        EXPECT_EQ (p.unisonVoices, 1);
    }
    EXPECT_EQ (rowsWhere (bells, [] (const Patch& p) { return p.ampAttack == 0.001f; }).size(), 34u);
}

TEST (OrganAndBellsRecipes, TheFirstTwoBellsStandApart)
{
    const std::set<int> ringFamily = { 379, 392, 407, 413, 414 };
    EXPECT_EQ (rowsWhere (bells, [] (const Patch& p) { return ! p.keySync; }), (std::set<int> { 378, 379 }));
    EXPECT_EQ (rowsAtTempo (bells, 70.0f), (std::set<int> { 378 }));
    EXPECT_EQ (rowsAtTempo (bells, 84.0f), (std::set<int> { 379 }));
    EXPECT_EQ (rowsWhere (bells, [] (const Patch& p) { return p.velocityToVolume == 0.5f; }), (std::set<int> { 378 }));
    EXPECT_EQ (rowsWhere (bells, [] (const Patch& p) { return p.resonance == 0.0f; }), (std::set<int> { 378 }));
    EXPECT_EQ (rowsWhere (bells, [] (const Patch& p) { return p.filterDrive == 0.0f; }), (std::set<int> { 378 }));
    EXPECT_EQ (rowsWhere (bells, [] (const Patch& p) { return p.filterDrive == 0.3f; }).size(), 39u);
    EXPECT_EQ (rowsWhere (bells, [] (const Patch& p) { return p.resonance == 0.1f; }), ringFamily);
    EXPECT_EQ (rowsWhere (bells, [] (const Patch& p) { return p.resonance == 0.2f; }).size(), 34u);
    EXPECT_EQ (rowsWhere (bells, [] (const Patch& p) { return p.analogDrift != 0.0f; }), (std::set<int> { 379 }));
    EXPECT_EQ (rowPatch (379).analogDrift, 0.01f);
    EXPECT_EQ (rowsWhere (bells, [] (const Patch& p) { return p.volume == 1.0f; }), (std::set<int> { 379 }));
    EXPECT_EQ (rowsWhere (bells, [] (const Patch& p) { return p.modSlots[0].amount < 0.0f; }),
               (std::set<int> { 391 }));
}

TEST (OrganAndBellsRecipes, FractionalSemitonesReadAsWholeStepsPlusTheRemainderInFine)
{
    // What the parameters show is the nearest whole semitone, and the rest on top of the fine tune.
    struct Case { int row; float stored, shown, fine; };
    const Case cases[] = {
        { 372, 19.02f, 19.0f, 0.08f }, { 379, 19.02f, 19.0f, 0.0f }, { 392, 30.3f, 30.0f, 0.0f },
        { 407, 26.4f, 26.0f, 0.0f },   { 413, 15.9f, 16.0f, 0.0f },  { 414, 30.3f, 30.0f, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.row);
        const auto p = rowPatch (c.row);
        EXPECT_EQ (p.osc2Semitones, c.stored);
        EXPECT_EQ (p.osc2Fine, c.fine);
        EXPECT_EQ (parameterReads (p, "o2semi"), c.shown);
        EXPECT_EQ (parameterReads (p, "o2fine"), (c.stored - c.shown) + c.fine);
    }
    EXPECT_LT (parameterReads (rowPatch (413), "o2fine"), 0.0f);
}

TEST (OrganAndBellsRecipes, BellDelaysAreNoteDivisionsAtEightyBeats)
{
    // Seconds of "1/16D", "1/8", "1/8D" and "1/4" at 80 BPM, with the rows of each.
    std::map<float, int> rowsByTime;
    for (int row = bells.first; row <= bells.last; ++row)
        if (rowPatch (row).delayMix > 0.0f)
            ++rowsByTime[rowPatch (row).delayTime];
    EXPECT_EQ (rowsByTime, (std::map<float, int> { { 0.28125f, 6 }, { 0.375f, 7 }, { 0.5625f, 8 }, { 0.75f, 2 } }));
}

} // namespace
