/*
 * Compares stored factory sounds with expected values that are typed out here by hand, so a
 * changed sound shows up as a difference between the two. Nine builder functions return complete
 * Patch objects, which the first test hands over by name together with their row numbers. The next
 * two tests feed one table each to a shared helper: one entry per row, then one entry per field.
 * The remaining tests ask for the set of rows that store or change a value and compare it with a
 * literal set. The tests share only constants and depend on no order of running.
 */
#include "CategoryChecks.h"
#include "CompactRows.h"
#include "PatchFields.h"

#include <gtest/gtest.h>

// The LEAD sounds, rows 61 to 114, against the sound designer's sheets: the rows
// written out in full, the compact sheet of every row, the category's template
// and its corner cases.
namespace
{

using namespace nvx::test;
using F = nvx::Field;
using qor::Patch;
using Src = qor::ModSource;
using Dst = qor::ModDestination;
using qor::ChorusMode;
using qor::FilterType;
using qor::LfoShape;
using qor::ModDestination;
using qor::ModSource;
using qor::OscMode;
using qor::WheelTarget;

// Both ends belong to the range: the loops below run from lead.first up to and including
// lead.last. That makes 114 - 61 + 1 = 54 rows, the count the template expects for a field that
// every row changes, such as the cutoff.
constexpr Rows lead { 61, 114 };

// The table number that the compact sheet hands to wt(). The same 3 is written as a plain number
// in burningRibbon and in the template's wt1Table entry, so a renumbering of the tables has to
// reach all three places.
constexpr int digitalSync = 3;
// Plain int names keep the chorus column of the compact sheet short. The builders use the
// enumerators directly: row 79 has ChorusMode::oneAndTwo in goldenSaw and chorusIAndII in the
// sheet.
constexpr int chorusI = ChorusMode::one, chorusII = ChorusMode::two, chorusIAndII = ChorusMode::oneAndTwo;

// Hyper Supersaw, tempo 136
Patch hyperSupersaw()
{
    // A builder names only the fields that differ from a freshly constructed Patch; the others
    // keep their default. Here ampRelease is left out, and the compact sheet lists the resulting
    // 0.25 for row 61. A changed default in Patch therefore also changes what these functions
    // expect.
    Patch p;
    // The zero for osc2Fine has to be written, because a fresh Patch does not hold zero there. The
    // template shows it: it counts osc2Fine as changed in 32 rows, with 0.0 as the smallest
    // changed value.
    p.osc2Octave = -1.0f; p.osc2Fine = 0.0f; p.osc2Level = 0.35f; p.osc1Supersaw = true;
    p.supersawDetune = 0.6f; p.supersawMix = 0.85f; p.filterType = qor::FilterType::svfLowPass;
    p.cutoff = 2200.0f; p.resonance = 0.15f; p.filterEnvAmount = 1.4f; p.filterAttack = 0.001f;
    p.filterSustain = 0.35f; p.filterRelease = 0.25f; p.ampAttack = 0.002f; p.ampDecay = 0.5f;
    // The delay is a dotted eighth in seconds: a beat at tempo 136 lasts 60 / 136 = 0.44118 s, and
    // three quarters of it are 0.33088 s.
    p.ampSustain = 0.7f; p.analogDrift = 0.02f; p.delayMix = 0.25f; p.delayTime = 0.33088237f;
    p.delayFeedback = 0.4f; p.reverbMix = 0.3f; p.volume = 0.9628f;
    return p;
}

// Lead 37, tempo 96
Patch lead37()
{
    Patch p;
    // osc1Shape stays unset because the default shape is already 1, which the sheet writes as
    // analog (1) for this row. Only the second oscillator departs from it, with 2.
    p.osc2Shape = 2.0f; p.osc2Semitones = 12.0f; p.osc2Fine = 0.05f; p.osc2Level = 0.45f; p.cutoff = 850.0f;
    p.resonance = 0.25f; p.filterDrive = 0.55f; p.filterEnvAmount = 2.2f; p.filterAttack = 0.01f;
    p.filterDecay = 0.5f; p.filterSustain = 0.5f; p.ampSustain = 0.9f; p.ampRelease = 0.2f;
    p.vibratoRate = 5.5f; p.vibratoDepth = 0.35f; p.vibratoDelay = 0.3f; p.glide = 0.08f; p.mono = true;
    // A beat at tempo 96 lasts 0.625 s, so the dotted eighth is 0.75 * 0.625 = 0.46875 s. The
    // delay feedback is not set and stays at its default, which is one reason why the template
    // counts 52 changed feedbacks and not 54.
    p.multidrive = 0.25f; p.delayMix = 0.28f; p.delayTime = 0.46875f; p.reverbMix = 0.15f; p.volume = 0.5496f;
    return p;
}

// Sync Scream, tempo 120
Patch syncScream()
{
    Patch p;
    // The synced oscillator carries the sound: osc2Level is 0.9 while osc1Level drops to 0.25. The
    // other sync rows of the sheet (65, 81, 84, 98, 110) follow the same pattern, with 0.9 against
    // 0.228 to 0.36.
    p.osc2Semitones = 5.0f; p.osc2Fine = 0.0f; p.osc1Level = 0.25f; p.osc2Level = 0.9f; p.osc2Sync = true;
    p.osc2EnvPitch = 26.0f; p.cutoff = 2600.0f; p.resonance = 0.1f; p.filterDrive = 0.7f;
    p.filterEnvAmount = 1.0f; p.filterAttack = 0.002f; p.filterDecay = 0.45f; p.filterSustain = 0.15f;
    p.filterRelease = 0.2f; p.ampSustain = 0.9f; p.ampRelease = 0.15f; p.vibratoDepth = 0.2f;
    // Legato is on in a fresh Patch, so a mono sound without it must switch it off explicitly.
    // This is why the sheet has mono (0.02f) for row 63 where the other mono rows have monoLegato.
    p.vibratoDelay = 0.35f; p.glide = 0.02f; p.mono = true; p.legato = false; p.multidrive = 0.4f;
    // An eighth at tempo 120 is half of a 0.5 s beat, so 0.25 s.
    p.delayMix = 0.25f; p.delayTime = 0.25f; p.delayFeedback = 0.3f; p.reverbMix = 0.12f; p.volume = 0.4137f;
    return p;
}

// Prism Whistle, tempo 110
Patch prismWhistle()
{
    Patch p;
    // Both shapes lie at the bottom of their template ranges: 0.005 is the smallest changed
    // osc1Shape and 0.0 the smallest osc2Shape. Changing either one here means changing the range
    // there too.
    p.osc1Shape = 0.005f; p.osc2Shape = 0.0f; p.osc2Semitones = 19.0f; p.osc2Level = 0.22f;
    p.noiseLevel = 0.051f; p.filterType = qor::FilterType::svfLowPass; p.cutoff = 3240.5f; p.resonance = 0.05f;
    p.filterEnvAmount = 0.3f; p.filterSustain = 1.0f; p.ampAttack = 0.01f; p.ampSustain = 0.929f;
    p.ampRelease = 0.271f; p.vibratoRate = 5.33f; p.vibratoDepth = 0.256f; p.vibratoDelay = 0.308f;
    p.glide = 0.086f; p.mono = true; p.unisonVoices = 2; p.unisonDetune = 0.086f; p.analogDrift = 0.042f;
    // At tempo 110 a beat lasts 60 / 110 = 0.54545 s, and the eighth is half of that, 0.272727 s.
    // The literal has enough digits to name one exact float.
    p.delayMix = 0.241f; p.delayTime = 0.27272728f; p.delayFeedback = 0.293f; p.reverbMix = 0.264f;
    p.unisonWidth = 0.726f; p.volume = 0.5523f; p.wheelAmount = 0.96f;
    return p;
}

// Screaming Line, tempo 110
Patch screamingLine()
{
    Patch p;
    p.osc1Shape = 1.031f; p.osc2Shape = 0.163f; p.osc2Semitones = 14.0f; p.osc2Fine = 0.0f;
    // The compact entry for row 67 has no column for ring modulation, so 0.603 is written down
    // only here. The template merely bounds it, between 0.453 and 0.613.
    p.osc2Level = 0.731f; p.ringMod = 0.603f; p.cutoff = 3062.508f; p.resonance = 0.142f;
    p.filterDrive = 0.31f; p.filterEnvAmount = 0.758f; p.filterSustain = 0.6f; p.ampAttack = 0.013f;
    p.ampSustain = 0.948f; p.ampRelease = 0.188f; p.vibratoRate = 5.93f; p.vibratoDepth = 0.337f;
    p.vibratoDelay = 0.378f; p.glide = 0.063f; p.mono = true; p.unisonVoices = 3; p.unisonDetune = 0.108f;
    p.analogDrift = 0.02f; p.chorusMode = qor::ChorusMode::one; p.delayMix = 0.256f; p.delayTime = 0.27272728f;
    p.delayFeedback = 0.362f; p.reverbMix = 0.261f; p.unisonWidth = 0.557f; p.volume = 0.6332f;
    p.wheelAmount = 0.966f;
    return p;
}

// Burning Ribbon, tempo 110
Patch burningRibbon()
{
    Patch p;
    // Mono is not set, so this sound stays polyphonic and still has a glide, which the sheet
    // writes as poly (0.087f).
    p.osc2Fine = 0.069f; p.osc2Level = 0.499f; p.osc1Mode = qor::OscMode::wavetable; p.wt1Table = 3;
    p.wt1Position = 0.503f; p.cutoff = 3409.353f; p.resonance = 0.271f; p.filterDrive = 0.381f;
    p.filterEnvAmount = 1.195f; p.filterAttack = 0.01f; p.filterDecay = 0.977f; p.filterSustain = 0.489f;
    p.ampAttack = 0.005f; p.ampSustain = 0.865f; p.ampRelease = 0.197f; p.vibratoRate = 5.285f;
    p.vibratoDepth = 0.32f; p.vibratoDelay = 0.277f; p.lfo1ToCutoff = 0.584f; p.lfo1Rate = 4.533f;
    // Slot index 0 is what the field list calls mod1: the template checks this source, destination
    // and amount as mod1Source, mod1Destination and mod1Amount.
    p.lfo1Wave = qor::LfoShape::sine; p.modSlots[0].source = Src::filterEnv;
    p.modSlots[0].destination = Dst::wtPosition; p.modSlots[0].amount = 0.573f; p.glide = 0.087f;
    p.analogDrift = 0.021f; p.chorusMode = qor::ChorusMode::two; p.delayMix = 0.124f;
    // A dotted eighth at tempo 110: 0.75 * 0.54545 = 0.40909 s. Warmth and air have no column in
    // the compact sheet, so their exact values for this row stand only here.
    p.delayTime = 0.40909094f; p.delayFeedback = 0.269f; p.reverbMix = 0.175f; p.warmth = 2.23f; p.air = 1.38f;
    p.volume = 0.9412f; p.wheelTarget = qor::WheelTarget::wave; p.wheelAmount = 0.942f;
    return p;
}

// Burning Whistle, tempo 110
Patch burningWhistle()
{
    Patch p;
    // The ratio 3 and the index 1.11 reappear in the sheet as fm (3, 1.11f), in that order. The
    // feedback of 0.194 does not; beyond this function only the template's range of 0.105 to 0.461
    // covers it.
    p.osc2Octave = -1.0f; p.osc2Level = 0.202f; p.osc1Mode = qor::OscMode::fm; p.fm1Ratio = 3.0f;
    p.fm1Index = 1.11f; p.fm1Feedback = 0.194f; p.filterType = qor::FilterType::svfLowPass;
    p.cutoff = 3510.992f; p.resonance = 0.064f; p.filterEnvAmount = 0.659f; p.filterSustain = 0.7f;
    p.ampAttack = 0.015f; p.ampSustain = 0.931f; p.ampRelease = 0.284f; p.vibratoRate = 5.727f;
    // The wheel raises the FM index through the first slot. All ten FM rows use this same pairing
    // with their own amount, and a later test insists on it.
    p.vibratoDepth = 0.259f; p.vibratoDelay = 0.478f; p.modSlots[0].source = Src::modWheel;
    p.modSlots[0].destination = Dst::fmIndex; p.modSlots[0].amount = 0.343f; p.glide = 0.031f; p.mono = true;
    p.analogDrift = 0.044f; p.delayMix = 0.181f; p.delayTime = 0.40909094f; p.delayFeedback = 0.369f;
    p.reverbMix = 0.243f; p.volume = 0.5899f; p.wheelAmount = 0.944f;
    return p;
}

// Comet Cry, tempo 110
Patch cometCry()
{
    Patch p;
    // Shapes are continuous values and not a choice among whole numbers: 1.967 and 2.19 are both
    // valid, and the template lets osc1Shape reach 2.495.
    p.osc1Shape = 1.967f; p.osc2Shape = 2.19f; p.osc2Semitones = 7.0f; p.osc2Fine = 0.048f;
    p.osc2Level = 0.467f; p.pwmDepth = 0.163f; p.filterType = qor::FilterType::jupiter; p.cutoff = 2215.7f;
    p.resonance = 0.214f; p.filterDrive = 0.338f; p.filterEnvAmount = 1.253f; p.filterSustain = 0.645f;
    p.ampAttack = 0.007f; p.ampSustain = 0.91f; p.ampRelease = 0.187f; p.vibratoRate = 4.983f;
    p.vibratoDepth = 0.236f; p.vibratoDelay = 0.279f; p.glide = 0.046f; p.mono = true; p.unisonVoices = 2;
    // A dotted sixteenth is three eighths of a beat, so at tempo 110 it is 0.375 * 0.54545 =
    // 0.204545 s.
    p.unisonDetune = 0.149f; p.analogDrift = 0.039f; p.delayMix = 0.281f; p.delayTime = 0.20454547f;
    p.delayFeedback = 0.354f; p.reverbMix = 0.19f; p.warmth = 2.07f; p.air = 3.01f; p.unisonWidth = 0.527f;
    p.volume = 0.4105f; p.wheelAmount = 0.781f;
    return p;
}

// Golden Saw, tempo 110
Patch goldenSaw()
{
    Patch p;
    p.osc2Shape = 1.624f; p.osc2Semitones = 7.0f; p.osc2Fine = 0.076f; p.osc2Level = 0.538f;
    p.filterType = qor::FilterType::svfLowPass; p.cutoff = 3315.2f; p.resonance = 0.114f;
    p.filterEnvAmount = 1.011f; p.filterAttack = 0.002f; p.filterDecay = 0.508f; p.filterSustain = 0.494f;
    p.ampAttack = 0.014f; p.ampSustain = 0.968f; p.ampRelease = 0.335f; p.vibratoRate = 5.235f;
    // Unison does not require mono: three voices are stacked on a sound that stays polyphonic,
    // written as poly (0.074f).unison (3) in the sheet.
    p.vibratoDepth = 0.276f; p.vibratoDelay = 0.408f; p.glide = 0.074f; p.unisonVoices = 3;
    p.unisonDetune = 0.151f; p.analogDrift = 0.033f; p.chorusMode = qor::ChorusMode::oneAndTwo;
    p.delayMix = 0.172f; p.delayTime = 0.20454547f; p.delayFeedback = 0.373f; p.reverbMix = 0.265f;
    p.air = 3.758f; p.unisonWidth = 0.755f; p.volume = 0.3502f; p.wheelAmount = 0.866f;
    return p;
}

// These rows also pin values that the compact sheet has no column for, such as supersaw detune and
// mix, filter drive, vibrato, drift, warmth, air and the wheel settings. A deliberate change to
// one of these sounds must be made in its builder, and in the sheet or template as well if they
// list the field.
TEST (LeadRecipes, RowsWrittenOutInFullGiveTheirWholeSound)
{
    // The builders are passed as functions and not called here; each is paired with its table row,
    // so the row number and the function must be kept in step.
    expectWholeSounds ({
        { 61, hyperSupersaw }, { 62, lead37 }, { 63, syncScream }, { 66, prismWhistle }, { 67, screamingLine },
        { 69, burningRibbon }, { 71, burningWhistle }, { 72, cometCry }, { 79, goldenSaw },
    });
}

// An entry reads: row, oscillator 1, oscillator 2, filter, amp envelope, voice mode with glide,
// effects, modulation slots, volume. The envelope braces hold attack, decay, sustain and release,
// as { 0.002f, 0.5f, 0.7f, 0.25f } shows against hyperSupersaw. The last three filter arguments
// are cutoff, resonance and envelope amount. An empty {} before the volume stands for a row
// without modulation.
TEST (LeadRecipes, EveryRowMatchesTheCompactSheet)
{
    // The delay is given as mix and note division, not in seconds, so the time depends on the
    // tempo of the row: eighthDotted means 0.33088 s on row 61 and 0.46875 s on row 62. Leaving
    // out .fine() is not the same as .fine (0), since the default is not zero: row 66 leaves it
    // out and keeps the default, row 67 asks for zero.
    expectCompactSheet (lead, {
        { 61, supersaw(), analog (1).oct (-1).fine (0).lvl (0.35f), svfLowPass (2200, 0.15f, 1.4f),
              { 0.002f, 0.5f, 0.7f, 0.25f }, poly(), fx().delay (0.25f, eighthDotted).reverb (0.3f), {}, 0.9628f },
        { 62, analog (1), analog (2).st (12).fine (0.05f).lvl (0.45f), ladder (4, 850, 0.25f, 2.2f),
              { 0.003f, 0.4f, 0.9f, 0.2f }, monoLegato (0.08f),
              fx().mdrive (0.25f).delay (0.28f, eighthDotted).reverb (0.15f), {}, 0.5496f },
        { 63, analog (1).lvl (0.25f), analog (1).st (5).fine (0).lvl (0.9f).sync(), ladder (4, 2600, 0.1f, 1),
              { 0.003f, 0.4f, 0.9f, 0.15f }, mono (0.02f), fx().mdrive (0.4f).delay (0.25f, eighth).reverb (0.12f),
              {}, 0.4137f },
        { 64, analog (0.55f), analog (1).oct (-1).fine (0.04f).lvl (0.5f), ladder (4, 1150, 0.36f, 1.6f),
              { 0.003f, 0.4f, 1, 0.25f }, monoLegato (0.07f),
              fx().mdrive (0.25f).delay (0.22f, eighthDotted).reverb (0.2f), {}, 0.7074f },
        { 65, analog (1).lvl (0.305f), analog (1).st (7).lvl (0.9f).sync(), juno (4, 7075.3f, 0.102f, 1.174f),
              { 0.009f, 0.4f, 0.883f, 0.164f }, monoLegato (0.035f),
              fx().mdrive (0.408f).delay (0.29f, sixteenthDotted).reverb (0.122f), {}, 0.3192f },
        { 66, analog (0.005f).noise (0.051f), analog (0).st (19).lvl (0.22f), svfLowPass (3240.5f, 0.05f, 0.3f),
              { 0.01f, 0.4f, 0.929f, 0.271f }, monoLegato (0.086f).unison (2),
              fx().delay (0.241f, eighth).reverb (0.264f), {}, 0.5523f },
        { 67, analog (1.031f), analog (0.163f).st (14).fine (0).lvl (0.731f), ladder (4, 3062.508f, 0.142f, 0.758f),
              { 0.013f, 0.4f, 0.948f, 0.188f }, monoLegato (0.063f).unison (3),
              fx().chorus (chorusI).delay (0.256f, eighth).reverb (0.261f), {}, 0.6332f },
        { 68, analog (0.15f).noise (0.04f), analog (0).st (12).lvl (0.217f), svfLowPass (5250.5f, 0.05f, 0.3f),
              { 0.012f, 0.4f, 0.96f, 0.184f }, monoLegato (0.13f).unison (2),
              fx().delay (0.215f, eighth).reverb (0.263f), {}, 0.5884f },
        { 69, wt (digitalSync, 0.503f), analog (1).fine (0.069f).lvl (0.499f),
              ladder (4, 3409.353f, 0.271f, 1.195f), { 0.005f, 0.4f, 0.865f, 0.197f }, poly (0.087f),
              fx().chorus (chorusII).delay (0.124f, eighthDotted).reverb (0.175f),
              { { { Src::filterEnv, Dst::wtPosition, 0.573f } } }, 0.9412f },
        { 70, analog (0.973f), analog (0.687f).oct (1).st (14).fine (0).lvl (0.792f),
              ladder (4, 1605.3f, 0.224f, 0.713f), { 0.018f, 0.4f, 0.943f, 0.347f }, poly (0.069f).unison (2),
              fx().chorus (chorusIAndII).delay (0.234f, sixteenthDotted).reverb (0.088f), {}, 0.861f },
        { 71, fm (3, 1.11f), analog (1).oct (-1).lvl (0.202f), svfLowPass (3510.992f, 0.064f, 0.659f),
              { 0.015f, 0.4f, 0.931f, 0.284f }, monoLegato (0.031f),
              fx().delay (0.181f, eighthDotted).reverb (0.243f), { { { Src::modWheel, Dst::fmIndex, 0.343f } } },
              0.5899f },
        { 72, analog (1.967f), analog (2.19f).st (7).fine (0.048f).lvl (0.467f),
              jupiter (4, 2215.7f, 0.214f, 1.253f), { 0.007f, 0.4f, 0.91f, 0.187f }, monoLegato (0.046f).unison (2),
              fx().delay (0.281f, sixteenthDotted).reverb (0.19f), {}, 0.4105f },
        { 73, fm (2, 2.461f), analog (1).oct (1).lvl (0.232f), svfLowPass (6482.557f, 0.168f, 0.944f),
              { 0.011f, 0.4f, 0.958f, 0.339f }, monoLegato (0.092f),
              fx().delay (0.223f, eighthDotted).reverb (0.196f), { { { Src::modWheel, Dst::fmIndex, 0.322f } } },
              0.5708f },
        { 74, fm (3, 2.483f), analog (1).oct (-1).lvl (0.209f), svfLowPass (6860.243f, 0.18f, 0.589f),
              { 0.011f, 0.4f, 0.866f, 0.154f }, monoLegato (0.064f),
              fx().delay (0.262f, sixteenthDotted).reverb (0.158f), { { { Src::modWheel, Dst::fmIndex, 0.252f } } },
              0.5102f },
        { 75, analog (0.045f).noise (0.074f), analog (0).st (24).lvl (0.273f), svfLowPass (2814.856f, 0.05f, 0.3f),
              { 0.002f, 0.4f, 0.891f, 0.347f }, monoLegato (0.128f),
              fx().delay (0.195f, sixteenthDotted).reverb (0.471f), {}, 0.8351f },
        { 76, analog (0.978f), analog (1.897f).oct (1).fine (0.06f).lvl (0.672f),
              ladder (4, 1486.5f, 0.382f, 2.363f), { 0.019f, 0.4f, 0.946f, 0.237f }, monoLegato (0.029f),
              fx().mdrive (0.348f).delay (0.139f, eighth).reverb (0.248f), {}, 0.4486f },
        { 77, supersaw(), analog (1).oct (1).fine (0).lvl (0.321f), svfLowPass (5384.165f, 0.081f, 0.95f),
              { 0.009f, 0.4f, 0.941f, 0.219f }, poly (0.036f),
              fx().chorus (chorusI).delay (0.199f, eighthDotted).reverb (0.322f), {}, 0.7314f },
        { 78, supersaw(), analog (1).oct (-1).fine (0).lvl (0.255f), svfLowPass (5938.362f, 0.19f, 1.405f),
              { 0.004f, 0.4f, 0.908f, 0.197f }, poly (0.083f),
              fx().chorus (chorusI).delay (0.148f, eighth).reverb (0.255f), {}, 0.7598f },
        { 79, analog (1), analog (1.624f).st (7).fine (0.076f).lvl (0.538f), svfLowPass (3315.2f, 0.114f, 1.011f),
              { 0.014f, 0.4f, 0.968f, 0.335f }, poly (0.074f).unison (3),
              fx().chorus (chorusIAndII).delay (0.172f, sixteenthDotted).reverb (0.265f), {}, 0.3502f },
        { 80, analog (1), analog (1.284f).fine (0.109f).lvl (0.629f), ladder (4, 2747.6f, 0.23f, 1.951f),
              { 0.018f, 0.4f, 0.853f, 0.308f }, monoLegato (0.098f),
              fx().mdrive (0.389f).delay (0.229f, eighthDotted).reverb (0.133f), {}, 0.4382f },
        { 81, analog (1).lvl (0.228f), analog (1).st (12).lvl (0.9f).sync(), ladder (4, 1340.4f, 0.121f, 1.275f),
              { 0.009f, 0.4f, 0.974f, 0.324f }, monoLegato (0.068f),
              fx().chorus (chorusII).mdrive (0.372f).delay (0.249f, eighth).reverb (0.282f), {}, 0.5499f },
        { 82, analog (1.933f), analog (1.94f).oct (1).st (12).fine (0.054f).lvl (0.366f),
              ladder (4, 1081, 0.19f, 1.056f), { 0.003f, 0.4f, 0.948f, 0.302f }, monoLegato (0.026f),
              fx().delay (0.243f, sixteenthDotted).reverb (0.533f), {}, 0.8705f },
        { 83, supersaw(), analog (1).oct (1).fine (0).lvl (0.287f), svfLowPass (1869.4f, 0.165f, 1.179f),
              { 0.003f, 0.4f, 0.946f, 0.214f }, poly (0.107f), fx().delay (0.157f, sixteenthDotted).reverb (0.165f),
              {}, 0.7536f },
        { 84, analog (1).lvl (0.249f), analog (1).st (3).lvl (0.9f).sync(), ladder (4, 3739.344f, 0.145f, 1.019f),
              { 0.003f, 0.4f, 0.954f, 0.332f }, poly (0.094f).unison (2),
              fx().chorus (chorusII).mdrive (0.264f).delay (0.181f, eighth).reverb (0.148f), {}, 0.3364f },
        { 85, analog (0.812f), analog (1.737f).oct (-1).fine (0.034f).lvl (0.469f),
              ladder (4, 1833.056f, 0.344f, 2.333f), { 0.01f, 0.4f, 0.909f, 0.252f }, monoLegato (0.073f),
              fx().mdrive (0.301f).delay (0.147f, eighth).reverb (0.209f), {}, 0.6729f },
        { 86, analog (0.115f).noise (0.034f), analog (0).st (12).lvl (0.265f), svfLowPass (2060.6f, 0.05f, 0.3f),
              { 0.003f, 0.4f, 0.979f, 0.178f }, monoLegato (0.099f).unison (2),
              fx().delay (0.184f, sixteenthDotted).reverb (0.307f), {}, 0.6429f },
        { 87, analog (1), analog (1).fine (0.06f).lvl (0.609f), ladder (4, 1678.9f, 0.573f, 1.845f),
              { 0.016f, 0.4f, 0.915f, 0.332f }, poly (0.03f).unison (2),
              fx().delay (0.297f, eighth).reverb (0.179f), {}, 0.8537f },
        { 88, analog (1.112f), analog (0.155f).oct (1).st (5).fine (0).lvl (0.517f),
              ladder (4, 3592.1f, 0.13f, 0.986f), { 0.017f, 0.4f, 0.929f, 0.209f }, monoLegato (0.092f).unison (3),
              fx().delay (0.15f, eighthDotted).reverb (0.177f), {}, 0.6946f },
        { 89, fm (2, 2.136f), analog (1).oct (-1).lvl (0.404f), svfLowPass (5148.6f, 0.15f, 0.911f),
              { 0.007f, 0.4f, 0.954f, 0.194f }, monoLegato (0.116f),
              fx().delay (0.254f, eighthDotted).reverb (0.224f), { { { Src::modWheel, Dst::fmIndex, 0.2f } } },
              0.5358f },
        { 90, analog (0.283f).noise (0.075f), analog (0).st (24).lvl (0.283f), svfLowPass (4584.9f, 0.05f, 0.3f),
              { 0.005f, 0.4f, 0.906f, 0.159f }, monoLegato (0.091f),
              fx().chorus (chorusI).delay (0.172f, eighthDotted).reverb (0.358f), {}, 0.9298f },
        { 91, analog (0.644f), analog (1.586f).fine (0.053f).lvl (0.613f), ladder (4, 1037.3f, 0.373f, 1.325f),
              { 0.017f, 0.4f, 0.999f, 0.217f }, poly (0.096f),
              fx().mdrive (0.228f).delay (0.146f, eighthDotted).reverb (0.384f), {}, 0.801f },
        { 92, analog (2.11f), analog (2.099f).st (19).fine (0.061f).lvl (0.37f), ladder (4, 2950, 0.166f, 1.454f),
              { 0.014f, 0.4f, 0.94f, 0.348f }, poly (0.057f), fx().delay (0.252f, eighthDotted).reverb (0.225f), {},
              0.5976f },
        { 93, analog (0.015f).noise (0.079f), analog (0).st (24).lvl (0.281f), svfLowPass (4155.6f, 0.05f, 0.3f),
              { 0.003f, 0.4f, 0.988f, 0.346f }, monoLegato (0.08f).unison (2),
              fx().delay (0.194f, sixteenthDotted).reverb (0.32f), {}, 0.4911f },
        { 94, analog (1.904f), analog (2.127f).st (19).lvl (0.478f), juno (4, 1125.1f, 0.274f, 0.844f),
              { 0.005f, 0.4f, 0.93f, 0.205f }, poly (0.066f).unison (3),
              fx().delay (0.219f, eighth).reverb (0.298f), {}, 0.3558f },
        { 95, analog (0.782f), analog (1.164f).oct (-1).fine (0.07f).lvl (0.653f),
              ladder (4, 1253.682f, 0.235f, 2.245f), { 0.014f, 0.4f, 0.953f, 0.184f }, monoLegato (0.045f),
              fx().chorus (chorusI).mdrive (0.271f).delay (0.26f, eighthDotted).reverb (0.215f), {}, 0.6454f },
        { 96, analog (2.013f), analog (2.124f).fine (0.064f).lvl (0.367f), jupiter (4, 1933.8f, 0.23f, 1.534f),
              { 0.006f, 0.4f, 0.865f, 0.293f }, monoLegato (0.078f),
              fx().chorus (chorusI).delay (0.206f, eighthDotted).reverb (0.205f), {}, 0.6626f },
        { 97, fm (1, 2.084f), analog (1).oct (-1).lvl (0.31f), svfLowPass (6652.059f, 0.176f, 0.943f),
              { 0.014f, 0.4f, 0.977f, 0.179f }, monoLegato (0.086f),
              fx().delay (0.286f, sixteenthDotted).reverb (0.269f), { { { Src::modWheel, Dst::fmIndex, 0.264f } } },
              0.8381f },
        { 98, analog (1).lvl (0.36f), analog (1).st (12).lvl (0.9f).sync(), ladder (4, 3156.387f, 0.133f, 1.275f),
              { 0.013f, 0.4f, 0.997f, 0.187f }, monoLegato (0.079f),
              fx().chorus (chorusI).mdrive (0.354f).delay (0.27f, eighthDotted).reverb (0.215f), {}, 0.3946f },
        { 99, analog (1), analog (1.019f).st (12).fine (0.041f).lvl (0.517f), svfLowPass (1977.3f, 0.22f, 1.152f),
              { 0.01f, 0.4f, 0.978f, 0.237f }, poly (0.072f).unison (2),
              fx().chorus (chorusI).delay (0.175f, sixteenthDotted).reverb (0.173f), {}, 0.3984f },
        { 100, fm (1, 1.106f), analog (1).oct (-1).lvl (0.28f), svfLowPass (6349.5f, 0.077f, 0.517f),
               { 0.011f, 0.4f, 0.884f, 0.202f }, poly (0.115f), fx().delay (0.278f, eighthDotted).reverb (0.183f),
               { { { Src::modWheel, Dst::fmIndex, 0.329f } } }, 0.6318f },
        { 101, analog (1), analog (1.122f).oct (-1).fine (0.097f).lvl (0.508f),
               ladder (4, 3625.922f, 0.104f, 0.845f), { 0.003f, 0.4f, 0.965f, 0.244f }, poly (0.061f).unison (3),
               fx().delay (0.147f, eighthDotted).reverb (0.21f), {}, 0.5132f },
        { 102, fm (3, 1.654f), analog (1).oct (-1).lvl (0.271f), svfLowPass (9137, 0.189f, 0.642f),
               { 0.017f, 0.4f, 0.917f, 0.269f }, poly (0.045f), fx().delay (0.194f, eighth).reverb (0.334f),
               { { { Src::modWheel, Dst::fmIndex, 0.254f } } }, 0.575f },
        { 103, analog (0.917f), analog (0.908f).st (5).fine (0).lvl (0.55f), ladder (4, 2291.06f, 0.234f, 0.991f),
               { 0.005f, 0.4f, 0.897f, 0.255f }, poly (0.097f).unison (2),
               fx().delay (0.283f, eighth).reverb (0.181f), {}, 0.8433f },
        { 104, analog (0.75f), analog (1.486f).fine (0.057f).lvl (0.531f), ladder (4, 1540.837f, 0.378f, 1.38f),
               { 0.011f, 0.4f, 0.912f, 0.312f }, poly (0.086f),
               fx().mdrive (0.172f).delay (0.288f, eighth).reverb (0.595f), {}, 0.9048f },
        { 105, fm (1, 2.372f), analog (1).lvl (0.421f), svfLowPass (5513.515f, 0.162f, 0.803f),
               { 0.018f, 0.4f, 0.995f, 0.255f }, monoLegato (0.096f),
               fx().chorus (chorusIAndII).delay (0.269f, eighth).reverb (0.368f),
               { { { Src::modWheel, Dst::fmIndex, 0.3f } } }, 0.7245f },
        { 106, fm (2, 1.39f), analog (1).oct (-1).lvl (0.266f), svfLowPass (3450.4f, 0.134f, 0.553f),
               { 0.004f, 0.4f, 0.937f, 0.152f }, monoLegato (0.031f),
               fx().chorus (chorusIAndII).delay (0.254f, sixteenthDotted).reverb (0.291f),
               { { { Src::modWheel, Dst::fmIndex, 0.249f } } }, 0.4359f },
        { 107, analog (1), analog (1.228f).oct (1).fine (0.066f).lvl (0.525f), svfLowPass (4088.6f, 0.224f, 1.364f),
               { 0.018f, 0.4f, 0.887f, 0.232f }, poly (0.116f).unison (2),
               fx().delay (0.264f, eighth).reverb (0.591f), {}, 0.5353f },
        { 108, wt (digitalSync, 0.201f), analog (1).fine (0.053f).lvl (0.375f),
               ladder (4, 3475.526f, 0.151f, 1.089f), { 0.01f, 0.4f, 0.881f, 0.266f }, monoLegato (0.026f),
               fx().delay (0.296f, sixteenthDotted).reverb (0.114f),
               { { { Src::filterEnv, Dst::wtPosition, 0.597f } } }, 0.8582f },
        { 109, fm (2, 1.454f), analog (1).oct (1).lvl (0.43f), svfLowPass (3480, 0.065f, 0.929f),
               { 0.006f, 0.4f, 0.859f, 0.165f }, monoLegato (0.048f), fx().delay (0.194f, eighth).reverb (0.141f),
               { { { Src::modWheel, Dst::fmIndex, 0.348f } } }, 0.5129f },
        { 110, analog (1).lvl (0.265f), analog (1).st (5).lvl (0.9f).sync(), ladder (4, 1884, 0.083f, 1.039f),
               { 0.011f, 0.4f, 0.904f, 0.323f }, monoLegato (0.08f).unison (2),
               fx().mdrive (0.342f).delay (0.259f, eighthDotted).reverb (0.139f), {}, 0.3869f },
        { 111, analog (2.495f), analog (2.208f).st (12).fine (0.04f).lvl (0.33f),
               jupiter (4, 3433.296f, 0.291f, 1.403f), { 0.011f, 0.4f, 0.862f, 0.219f }, poly (0.064f),
               fx().delay (0.172f, eighth).reverb (0.169f), {}, 0.6431f },
        { 112, analog (0.985f), analog (0.679f).oct (1).st (7.02f).fine (0).lvl (0.654f),
               ladder (4, 4012.6f, 0.121f, 0.894f), { 0.009f, 0.4f, 0.882f, 0.167f },
               monoLegato (0.036f).unison (3),
               fx().chorus (chorusIAndII).delay (0.298f, eighthDotted).reverb (0.191f), {}, 0.5328f },
        { 113, analog (0.938f), analog (0.56f).st (7.02f).fine (0).lvl (0.751f),
               ladder (4, 4320.2f, 0.175f, 0.984f), { 0.015f, 0.4f, 0.987f, 0.23f }, monoLegato (0.035f).unison (2),
               fx().delay (0.228f, eighth).reverb (0.298f), {}, 0.7606f },
        { 114, wt (digitalSync, 0.322f), analog (1).fine (0.106f).lvl (0.538f),
               ladder (4, 2968.753f, 0.165f, 1.26f), { 0.015f, 0.4f, 0.851f, 0.178f }, poly (0.063f),
               fx().delay (0.287f, eighthDotted).reverb (0.291f),
               { { { Src::filterEnv, Dst::wtPosition, 0.521f } } }, 0.864f },
    });
}

// Summarises the category field by field, so a value that drifts in a row without its own builder
// is still noticed. An entry has one of two forms: the number of rows that change the field with
// the smallest and largest changed value, or pairs of a value and the number of rows storing it.
// Rows that keep the default are not counted: ampRelease has 52 because rows 61 and 64 stay at
// 0.25.
TEST (LeadRecipes, TemplateCountsAndRanges)
{
    // A count can be smaller than the number of rows using a feature. There are ten FM rows but
    // only six changed ratios, because 2 is the default and rows 73, 89, 106 and 109 keep it.
    // Values are told apart exactly, so 7 and 7.02 semitones are separate pairs. Editing one sound
    // may move a count as well as a limit: if row 62 no longer had a cutoff of 850, the lower
    // bound would need the next smallest value.
    expectTemplate (lead, {
        { F::osc1Shape, 24, 0.005f, 2.495f },
        { F::osc2Shape, 29, 0.0f, 2.208f },
        { F::osc2Octave, { { -1, 13 }, { 1, 10 } } },
        { F::osc2Semitones, { { 3, 1 }, { 5, 4 }, { 7, 3 }, { 7.02f, 2 }, { 12, 8 }, { 14, 2 }, { 19, 3 }, { 24, 3 } } },
        { F::osc2Fine, 32, 0.0f, 0.109f },
        { F::osc1Level, 6, 0.228f, 0.36f },
        { F::osc2Level, 54, 0.202f, 0.9f },
        { F::noiseLevel, 6, 0.034f, 0.079f },
        { F::osc2Sync, { { 1, 6 } } },
        { F::ringMod, 6, 0.453f, 0.613f },
        { F::osc1Supersaw, { { 1, 4 } } },
        { F::supersawDetune, 4, 0.6f, 0.717f },
        { F::supersawMix, 4, 0.839f, 0.891f },
        { F::osc1Mode, { { OscMode::fm, 10 }, { OscMode::wavetable, 3 } } },
        { F::fm1Ratio, 6, 1.0f, 3.0f },
        { F::fm1Index, 10, 1.106f, 2.483f },
        { F::fm1Feedback, 10, 0.105f, 0.461f },
        { F::wt1Table, { { 3, 3 } } },
        { F::wt1Position, 3, 0.201f, 0.503f },
        { F::pwmDepth, 6, 0.163f, 0.344f },
        { F::osc2EnvPitch, 6, 13.637f, 26.0f },
        { F::feedback, 1, 0.288f, 0.288f },
        { F::filterType, { { FilterType::jupiter, 3 }, { FilterType::juno, 2 }, { FilterType::svfLowPass, 23 } } },
        { F::cutoff, 54, 850.0f, 9137.0f },
        { F::resonance, 54, 0.05f, 0.573f },
        { F::filterDrive, 37, 0.161f, 0.81f },
        { F::filterEnvAmount, 54, 0.3f, 2.363f },
        { F::filterAttack, 25, 0.001f, 0.194f },
        { F::filterDecay, 24, 0.341f, 0.977f },
        { F::filterSustain, 54, 0.103f, 1.0f },
        { F::filterRelease, 2, 0.2f, 0.25f },
        { F::ampAttack, 45, 0.002f, 0.019f },
        { F::ampDecay, 1, 0.5f, 0.5f },
        { F::ampSustain, 54, 0.7f, 1.0f },
        { F::ampRelease, 52, 0.15f, 0.348f },
        { F::vibratoRate, 52, 4.818f, 5.994f },
        { F::vibratoDepth, 53, 0.112f, 0.35f },
        { F::vibratoDelay, 52, 0.251f, 0.489f },
        { F::lfo1ToCutoff, 14, 0.21f, 0.767f },
        { F::lfo1Rate, 14, 3.053f, 5.887f },
        { F::lfo1Wave, { { LfoShape::sine, 13 } } },
        { F::mod1Source, { { ModSource::filterEnv, 3 }, { ModSource::modWheel, 10 } } },
        { F::mod1Destination, { { ModDestination::fmIndex, 10 }, { ModDestination::wtPosition, 3 } } },
        { F::mod1Amount, 13, 0.2f, 0.597f },
        { F::glide, 53, 0.02f, 0.13f },
        { F::mono, { { 1, 33 } } },
        { F::legato, { { 0, 1 } } },
        { F::unisonVoices, { { 2, 13 }, { 3, 6 } } },
        { F::unisonDetune, 19, 0.052f, 0.163f },
        { F::analogDrift, 50, 0.02f, 0.05f },
        { F::multidrive, 14, 0.172f, 0.408f },
        { F::chorusMode, { { ChorusMode::one, 8 }, { ChorusMode::two, 3 }, { ChorusMode::oneAndTwo, 5 } } },
        { F::delayMix, 54, 0.124f, 0.298f },
        { F::delayTime, 54, 0.20454547f, 0.5113636f },
        { F::delayFeedback, 52, 0.252f, 0.416f },
        { F::reverbMix, 54, 0.088f, 0.595f },
        { F::warmth, 17, -0.56f, 2.35f },
        { F::air, 22, 0.43f, 3.758f },
        { F::unisonWidth, 18, 0.414f, 0.762f },
        { F::volume, 54, 0.3192f, 0.9628f },
        { F::wheelTarget, { { WheelTarget::filter, 1 }, { WheelTarget::wave, 8 }, { WheelTarget::growl, 1 } } },
        { F::wheelAmount, 49, 0.755f, 0.999f },
    });
}

// Uses expected sets of row numbers and not mere counts, so a failure names the rows that deviate.
TEST (LeadRecipes, EveryRowHasDelayReverbVibratoAndGlideButTheFirst)
{
    // An empty set means that no row stores the value, here that no lead has its delay mix at
    // zero.
    EXPECT_EQ (rowsStoring (lead, F::delayMix, 0.0f), std::set<int>());
    EXPECT_EQ (rowsStoring (lead, F::reverbMix, 0.0f), std::set<int>());
    // Row 61 is the exception in both lines: hyperSupersaw sets neither vibrato nor glide, so both
    // stay at their default of zero. The template agrees, with 53 changed rows for each of the two
    // fields.
    EXPECT_EQ (rowsStoring (lead, F::vibratoDepth, 0.0f), (std::set<int> { 61 }));
    EXPECT_EQ (rowsStoring (lead, F::glide, 0.0f), (std::set<int> { 61 }));
    // No lead touches the sub level, which is also why the template has no entry for it.
    EXPECT_EQ (rowsChanging (lead, F::subLevel), std::set<int>());
    // The bounds come from row 71, with 0.202, and from the sync rows, with 0.9. The line after it
    // rules out a silent second oscillator in any row.
    EXPECT_TRUE (changedValuesWithin (lead, F::osc2Level, 0.202f, 0.9f));
    EXPECT_EQ (rowsStoring (lead, F::osc2Level, 0.0f), std::set<int>());
}

// Ties the voice flags together: which rows are mono, which one of them gives up legato, and what
// a supersaw row may be combined with.
TEST (LeadRecipes, VoiceModes)
{
    EXPECT_EQ (rowsChanging (lead, F::legato), (std::set<int> { 63 }));
    // Flags are looked up as numbers, 0 for off and 1 for on. The two sizes add up to 21 + 33 =
    // 54, so each row is counted once. The u suffix matches the unsigned type of size() and avoids
    // a comparison of mixed signs.
    EXPECT_EQ (rowsStoring (lead, F::mono, 0.0f).size(), 21u);
    EXPECT_EQ (rowsStoring (lead, F::mono, 1.0f).size(), 33u);

    // The same four rows that the sheet writes with supersaw(). Adding a supersaw lead means
    // extending this set and also the counts of its three supersaw fields in the template.
    const std::set<int> supersawRows = { 61, 77, 78, 83 };
    EXPECT_EQ (rowsStoring (lead, F::osc1Supersaw, 1.0f), supersawRows);
    for (int row : supersawRows)
    {
        // The supersaw is a flag on top of the analog mode and not a mode of its own, so it must
        // not appear together with FM or wavetable.
        EXPECT_EQ (factorySound (row).osc1Mode, OscMode::analog) << "row " << row;
        EXPECT_FALSE (factorySound (row).mono) << "row " << row;
    }
}

// The way oscillator 1 makes its sound decides what the first slot does: the wheel drives the
// index in FM rows, the filter envelope moves the position in wavetable rows, and the slot is off
// in the rest.
TEST (LeadRecipes, OnlyTheFirstSlotInTheFmAndWavetableLeads)
{
    // The ten FM and three wavetable rows match the template's osc1Mode pairs, and their sum of 13
    // is its count of changed mod1Amount values.
    const std::set<int> fmRows = { 71, 73, 74, 89, 97, 100, 102, 105, 106, 109 };
    const std::set<int> wavetableRows = { 69, 108, 114 };
    EXPECT_EQ (rowsStoring (lead, F::osc1Mode, OscMode::fm), fmRows);
    EXPECT_EQ (rowsStoring (lead, F::osc1Mode, OscMode::wavetable), wavetableRows);
    for (int row = lead.first; row <= lead.last; ++row)
    {
        // The slot is copied, so it stays usable after this statement whether factorySound returns
        // a reference or a temporary Patch.
        const auto slot = factorySound (row).modSlots[0];
        // A std::set holds a row at most once, so count() gives 1 for a member and 0 otherwise.
        if (fmRows.count (row) == 1)
        {
            EXPECT_EQ (slot.source, ModSource::modWheel) << "row " << row;
            EXPECT_EQ (slot.destination, ModDestination::fmIndex) << "row " << row;
        }
        else if (wavetableRows.count (row) == 1)
        {
            EXPECT_EQ (slot.source, ModSource::filterEnv) << "row " << row;
            EXPECT_EQ (slot.destination, ModDestination::wtPosition) << "row " << row;
        }
        else
        {
            // For the remaining 41 rows only the source is compared; their destination and amount
            // are left open.
            EXPECT_EQ (slot.source, ModSource::off) << "row " << row;
        }
    }
    // The loop looks at the first slot alone, so the second one is covered here: no lead changes
    // its source.
    EXPECT_EQ (rowsChanging (lead, F::mod2Source), std::set<int>());
}

// Pins which rows sit exactly on a limit. The template knows only the limits themselves, so it
// would not notice if two rows traded their values.
TEST (LeadRecipes, ValuesAtTheEdges)
{
    // These are the four supersaw rows again. The extra parentheses around the set are needed
    // because braces do not protect commas from the preprocessor: without them EXPECT_EQ would
    // receive five arguments instead of two.
    EXPECT_EQ (rowsStoring (lead, F::filterAttack, 0.001f), (std::set<int> { 61, 77, 78, 83 }));
    // The same six rows carry noise in the sheet and have a second oscillator of shape 0. They are
    // found by exact comparison, which works because 0.05f is the same float wherever it is
    // written.
    EXPECT_EQ (rowsStoring (lead, F::resonance, 0.05f), (std::set<int> { 66, 68, 75, 86, 90, 93 }));
    EXPECT_TRUE (changedValuesWithin (lead, F::resonance, 0.05f, 1.0f));
    // One row alone reaches the highest cutoff, and the range check after it uses this value as
    // its ceiling, so a brighter lead would fail there.
    EXPECT_EQ (rowsStoring (lead, F::cutoff, 9137.0f), (std::set<int> { 102 }));
    EXPECT_TRUE (changedValuesWithin (lead, F::cutoff, 20.0f, 9137.0f));
    EXPECT_EQ (rowsStoring (lead, F::osc2Semitones, 7.02f), (std::set<int> { 112, 113 }));
    // Row 91 comes close with 0.999 but is not the same value, so it does not belong in the set.
    EXPECT_EQ (rowsStoring (lead, F::ampSustain, 1.0f), (std::set<int> { 64 }));

    // Two rows have negative warmth, and -0.56 is the lower limit of the template. The loop below
    // names the same two as exceptions, so a third negative row has to be added there too.
    EXPECT_EQ (factorySound (68).warmth, -0.23f);
    EXPECT_EQ (factorySound (100).warmth, -0.56f);
    for (int row = lead.first; row <= lead.last; ++row)
        EXPECT_TRUE (factorySound (row).warmth >= 0.0f || row == 68 || row == 100) << "row " << row;
}

// Delay times are stored in seconds, so a division of the beat has to be worked out from the tempo
// of each sound. The first four rows have different times; from row 65 on, three times at tempo
// 110 are enough.
TEST (LeadRecipes, DelayTimesAreDivisionsAtTheRowsTempo)
{
    EXPECT_EQ (factorySound (61).delayTime, 0.33088237f);
    EXPECT_EQ (factorySound (62).delayTime, 0.46875f);
    EXPECT_EQ (factorySound (63).delayTime, 0.25f);
    // The sheet gives row 64 a dotted eighth, so its beat is 0.5113636 / 0.75 = 0.681818 s, which
    // is tempo 88. It is the longest delay in the category and the upper limit in the template.
    EXPECT_EQ (factorySound (64).delayTime, 0.5113636f);
    for (int row = 65; row <= lead.last; ++row)
    {
        // From the shortest: a dotted sixteenth, an eighth and a dotted eighth at tempo 110. Which
        // of them a row uses is written in the compact sheet; row 65, for example, has the dotted
        // sixteenth.
        const float t = factorySound (row).delayTime;
        // The comparison is exact, without a tolerance, so a stored time must be the very same
        // float. A value rounded to 0.2727 would fail, and the message then prints the row and the
        // time found.
        EXPECT_TRUE (t == 0.20454547f || t == 0.27272728f || t == 0.40909094f) << "row " << row << ": " << t;
    }
}

} // namespace
