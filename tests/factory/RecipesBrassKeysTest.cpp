/*
 * Pins 104 factory sounds to literal values, reaching each through its index in getFactorySounds()
 * and the Patch that its make() builds. Fourteen rows are compared as wholes with hand-built
 * patches; the other tests mostly read one field across a span of rows and compare the count, the
 * range or the exact set of rows found. The checks overlap, so a changed row may need new values
 * in its patch, its category's template, its family and several row lists. The tests share just
 * constant row spans and the table they read, so they can run in any order.
 */
#include "CategoryChecks.h"
#include "FactoryTable.h"
#include "ParamTable.h"
#include "PatchFields.h"

#include <gtest/gtest.h>
#include <cmath>
#include <set>
#include <string>
#include <vector>

// The BRASS (rows 223-274) and KEYS (rows 275-326) sounds: whole sample rows
// written out from the sound designer's sheets, each category's template, the
// settings only some rows carry, the families, and the odd rows.
namespace
{

using nvx::getFactorySounds;
using nvx::test::Rows;
using nvx::test::TemplateLine;
using F = nvx::Field;
using qor::Patch;
using Src = qor::ModSource;
using Dst = qor::ModDestination;
using Counts = nvx::test::ValueCounts;

// Both ends are inclusive, so each category holds 52 rows: 274 - 223 + 1 and 326 - 275 + 1. A
// count of 52 in a template therefore means that the whole category changes the field.
const Rows brass { 223, 274 }, keys { 275, 326 };

using nvx::test::setSlot;

// ---- Whole sample rows: the defaults plus the fields each sheet lists ----

Patch heavyBrassSwell()
{
    // A default-built Patch supplies each value not assigned below. A changed default in Patch
    // therefore changes what these builders expect, even though no line here was edited.
    Patch p;
    p.osc2Shape = 1.2f; p.osc2Octave = -1.0f; p.osc2Fine = 0.1f; p.osc2Level = 0.6f; p.cutoff = 520.0f;
    // Filter drive and key tracking are not assigned: this is the one brass row that keeps both
    // defaults. It is also the one brass row that sets a filter release.
    p.resonance = 0.12f; p.filterEnvAmount = 2.8f; p.filterAttack = 0.45f; p.filterDecay = 1.2f;
    p.filterSustain = 0.6f; p.filterRelease = 0.5f; p.ampAttack = 0.12f; p.ampSustain = 1.0f; p.ampRelease = 0.5f;
    p.vibratoDepth = 0.06f; p.unisonVoices = 3; p.unisonDetune = 0.09f; p.analogDrift = 0.06f; p.reverbMix = 0.25f;
    p.warmth = 1.0f; p.air = 2.0f; p.unisonWidth = 0.7f; p.volume = 0.2848f;
    return p;
}

// Row 224 leaves osc2Level at its default, which the bright family pins at 0.8. It is the one
// brass row that sets ampDecay and the one that leaves vibratoDepth alone.
Patch jumpBrass()
{
    Patch p;
    p.osc2Fine = 0.11f; p.filterType = qor::FilterType::jupiter; p.cutoff = 380.0f; p.resonance = 0.12f;
    p.filterDrive = 0.2f; p.keyTrack = 0.6f; p.filterEnvAmount = 3.2f; p.filterAttack = 0.06f; p.filterDecay = 0.5f;
    p.filterSustain = 0.55f; p.ampAttack = 0.02f; p.ampDecay = 0.3f; p.ampSustain = 0.95f; p.ampRelease = 0.3f;
    p.analogDrift = 0.06f; p.reverbMix = 0.22f; p.volume = 0.4377f;
    return p;
}

// Row 230 is checked with the horns family below, not with the section family, despite this
// function's name. The two filter poles, resonance of 0.05 and osc2Fine of 0.06 are the values all
// horns rows share.
Patch sunsetSection()
{
    Patch p;
    p.osc1Shape = 0.718f; p.osc2Shape = 0.892f; p.osc2Octave = -1.0f; p.osc2Fine = 0.06f; p.osc2Level = 0.6f;
    p.filterType = qor::FilterType::juno; p.filterPoles = 2; p.cutoff = 347.2f; p.resonance = 0.05f;
    p.filterDrive = 0.253f; p.keyTrack = 0.52f; p.filterEnvAmount = 1.841f; p.filterAttack = 0.251f;
    p.filterDecay = 0.634f; p.filterSustain = 0.473f; p.ampAttack = 0.097f; p.ampSustain = 0.906f;
    p.ampRelease = 0.424f; p.vibratoDepth = 0.077f; p.analogDrift = 0.06f; p.chorusMode = qor::ChorusMode::one;
    p.reverbMix = 0.32f; p.warmth = 2.19f; p.air = 4.37f; p.volume = 0.6267f;
    p.wheelTarget = qor::WheelTarget::filter; p.wheelAmount = 0.606f;
    return p;
}

// Row 234 is one of the two lead rows, the mono ones. It keeps the default wheel target, vibrato,
// but still changes the wheel amount.
Patch mightyBrass()
{
    Patch p;
    p.osc1Shape = 2.39f; p.osc2Shape = 1.2f; p.osc2Fine = 0.05f; p.osc2Level = 0.5f; p.cutoff = 754.505f;
    p.resonance = 0.1f; p.filterDrive = 0.291f; p.keyTrack = 0.644f; p.filterEnvAmount = 2.649f;
    p.filterAttack = 0.043f; p.filterDecay = 0.811f; p.filterSustain = 0.546f; p.ampAttack = 0.029f;
    p.ampSustain = 0.957f; p.ampRelease = 0.209f; p.vibratoDepth = 0.182f; p.vibratoDelay = 0.35f;
    // Legato is not set next to mono because it is on by default: the lead family expects 1, while
    // no brass row changes the field.
    p.lfo1ToCutoff = 0.751f; p.lfo1Rate = 3.517f; p.lfo1Wave = qor::LfoShape::sine; p.glide = 0.048f; p.mono = true;
    p.unisonVoices = 3; p.unisonDetune = 0.055f; p.analogDrift = 0.051f; p.delayMix = 0.12f;
    // The delay time is three quarters of a beat at the row's tempo of 110: 60 / 110 = 0.545 s,
    // times 0.75 = 0.409 s. A new tempo for the row would call for a new time here.
    p.delayTime = 0.40909094f; p.delayFeedback = 0.25f; p.reverbMix = 0.172f; p.warmth = -0.91f; p.air = 1.17f;
    p.unisonWidth = 0.445f; p.volume = 0.3778f; p.wheelAmount = 0.872f;
    return p;
}

// Row 246 stands for the five FM rows of the brass. The ratio of 1 has to be written out because
// it is not the default: the template counts it among the changed values.
Patch goldenStab()
{
    Patch p;
    p.osc2Fine = 0.1f; p.osc2Level = 0.5f; p.osc1Mode = qor::OscMode::fm; p.fm1Ratio = 1.0f; p.fm1Index = 1.412f;
    p.fm1Feedback = 0.469f; p.filterType = qor::FilterType::jupiter; p.cutoff = 1169.3f; p.resonance = 0.1f;
    p.filterDrive = 0.21f; p.keyTrack = 0.569f; p.filterEnvAmount = 2.136f; p.filterAttack = 0.164f;
    p.filterDecay = 0.857f; p.filterSustain = 0.532f; p.ampAttack = 0.073f; p.ampSustain = 0.868f;
    // Slots are numbered from 1, so slot 1 here is what the templates read as mod1Source,
    // mod1Destination and mod1Amount. The route lets the filter envelope move the FM index as well
    // as the cutoff.
    p.ampRelease = 0.32f; p.vibratoDepth = 0.065f; setSlot (p, 1, Src::filterEnv, Dst::fmIndex, 0.373f);
    p.analogDrift = 0.052f; p.reverbMix = 0.203f; p.volume = 0.3569f; p.wheelTarget = qor::WheelTarget::wave;
    p.wheelAmount = 0.658f;
    return p;
}

// Row 254 is a swell, like row 223, so it shares the 1.2 filter decay, the 0.6 osc2 level and the
// 0.12 resonance.
Patch smoothBrass()
{
    Patch p;
    p.osc2Shape = 1.004f; p.osc2Fine = 0.072f; p.osc2Level = 0.6f; p.filterType = qor::FilterType::jupiter;
    // The negative drive is what the table stores. It must stay unclamped here, because the
    // comparison is with the Patch from make(), before the sound is applied to any parameter.
    p.cutoff = 235.5f; p.resonance = 0.12f; p.filterDrive = -0.006f; p.keyTrack = 0.57f; p.filterEnvAmount = 3.147f;
    p.filterAttack = 0.589f; p.filterDecay = 1.2f; p.filterSustain = 0.524f; p.ampAttack = 0.299f;
    p.ampSustain = 0.907f; p.ampRelease = 0.234f; p.vibratoDepth = 0.059f; p.lfo1ToCutoff = 0.62f;
    p.lfo1Rate = 4.889f; p.lfo1Wave = qor::LfoShape::sine; p.unisonVoices = 3; p.unisonDetune = 0.073f;
    p.analogDrift = 0.053f; p.delayMix = 0.3f; p.delayTime = 0.40909094f; p.delayFeedback = 0.39f;
    p.reverbMix = 0.279f; p.warmth = 2.66f; p.air = 1.57f; p.unisonWidth = 0.729f; p.volume = 0.36f;
    p.wheelTarget = qor::WheelTarget::filter; p.wheelAmount = 0.645f;
    return p;
}

// Row 275 is the first of the ten tines rows. Several zeros are written out because the defaults
// differ: filterDrive, for example, would otherwise be 0.3.
Patch fmTineEp()
{
    Patch p;
    p.osc2Fine = 0.0f; p.osc1Level = 0.9f; p.osc2Level = 0.0f; p.osc1Mode = qor::OscMode::fm;
    p.osc2Mode = qor::OscMode::fm; p.fm1Ratio = 1.0f; p.fm1Index = 0.6f; p.fm2Ratio = 14.0f; p.fm2Index = 0.3f;
    p.keySync = true; p.filterType = qor::FilterType::svfLowPass; p.cutoff = 9000.0f; p.resonance = 0.0f;
    // With an envelope amount of 0 the filter envelope does not sweep the cutoff. Its attack,
    // decay and sustain still matter, because slots 1 and 3 use it as their source.
    p.filterDrive = 0.0f; p.keyTrack = 0.3f; p.filterEnvAmount = 0.0f; p.filterAttack = 0.001f;
    p.filterDecay = 0.6f; p.filterSustain = 0.0f; p.ampAttack = 0.001f; p.ampDecay = 3.0f; p.ampSustain = 0.0f;
    p.ampRelease = 0.45f; p.velocityToVolume = 0.7f; setSlot (p, 1, Src::filterEnv, Dst::fmIndex, 0.25f);
    // Oscillator 2 has a base level of 0, so slot 3 is what brings it in: the filter envelope
    // raises its level by up to 0.35 and lets it fall again, as the sustain is 0.
    setSlot (p, 2, Src::velocity, Dst::fmIndex, 0.12f); setSlot (p, 3, Src::filterEnv, Dst::osc2Level, 0.35f);
    p.analogDrift = 0.01f; p.chorusMode = qor::ChorusMode::one; p.reverbMix = 0.2f; p.volume = 0.5195f;
    return p;
}

// Row 276 leaves ampAttack and velocityToVolume at their defaults, 0.003 and 0.5, which sets it
// apart from the other 51 keys rows. It also keeps keySync off, as the whole poly family does.
Patch poly5Keys()
{
    Patch p;
    p.osc2Shape = 2.2f; p.osc2Fine = 0.07f; p.osc2Level = 0.6f; p.cutoff = 650.0f; p.resonance = 0.22f;
    p.filterDrive = 0.35f; p.filterEnvAmount = 2.3f; p.filterAttack = 0.003f; p.filterDecay = 0.5f;
    p.filterSustain = 0.35f; p.ampDecay = 0.8f; p.ampSustain = 0.7f; p.ampRelease = 0.35f; p.analogDrift = 0.05f;
    p.reverbMix = 0.2f; p.volume = 0.554f;
    return p;
}

// Row 277 uses a single FM oscillator: osc2Level is 0 and, unlike in the tines rows, no slot
// raises it. Filter drive and filter sustain stay at their defaults, both 0.3.
Patch smokyRhodium()
{
    Patch p;
    p.osc2Level = 0.0f; p.osc1Mode = qor::OscMode::fm; p.fm1Ratio = 5.0f; p.fm1Index = 0.721f; p.keySync = true;
    p.filterType = qor::FilterType::svfLowPass; p.cutoff = 9000.0f; p.filterEnvAmount = 0.0f;
    p.filterAttack = 0.001f; p.filterDecay = 0.3f; p.ampAttack = 0.002f; p.ampDecay = 1.098f; p.ampSustain = 0.0f;
    p.ampRelease = 0.5f; p.velocityToVolume = 0.658f; setSlot (p, 1, Src::filterEnv, Dst::fmIndex, 0.3f);
    // At tempo 96 a beat lasts 60 / 96 = 0.625 s, and three quarters of it give 0.46875 s.
    p.analogDrift = 0.039f; p.delayMix = 0.15f; p.delayTime = 0.46875f; p.delayFeedback = 0.3f;
    p.reverbMix = 0.126f; p.volume = 0.6327f; p.wheelTarget = qor::WheelTarget::tremolo; p.wheelAmount = 0.721f;
    return p;
}

// Row 278 runs both oscillators in FM mode, with oscillator 2 at an audible base level instead of
// being faded in by a slot.
Patch amberStab()
{
    Patch p;
    p.osc2Fine = 0.03f; p.osc2Level = 0.415f; p.osc1Mode = qor::OscMode::fm; p.osc2Mode = qor::OscMode::fm;
    // fm1Ratio is left at its default here although the index is set. That is why the keys
    // template counts 26 rows for fm1Index but 21 for fm1Ratio.
    p.fm1Index = 1.397f; p.fm2Ratio = 2.0f; p.fm2Index = 0.583f; p.keySync = true;
    p.filterType = qor::FilterType::svfLowPass; p.cutoff = 7605.131f; p.filterEnvAmount = 0.0f;
    p.filterAttack = 0.001f; p.filterDecay = 0.898f; p.filterSustain = 0.0f; p.ampAttack = 0.002f;
    p.ampDecay = 4.034f; p.ampSustain = 0.0f; p.ampRelease = 0.4f; p.velocityToVolume = 0.722f;
    p.lfo1ToCutoff = 0.608f; p.lfo1Rate = 5.988f; p.lfo1Wave = qor::LfoShape::sine;
    setSlot (p, 1, Src::filterEnv, Dst::fmIndex, 0.466f); p.analogDrift = 0.024f;
    p.chorusMode = qor::ChorusMode::one; p.delayMix = 0.275f; p.delayTime = 0.3125f; p.delayFeedback = 0.348f;
    p.reverbMix = 0.269f; p.volume = 0.4773f; p.wheelTarget = qor::WheelTarget::tremolo; p.wheelAmount = 0.617f;
    return p;
}

// Row 279 belongs to the tremolo family, where LFO 2 moves the volume. It uses no FM: both
// oscillators keep their default mode.
Patch softEp()
{
    Patch p;
    // Nineteen semitones are an octave and a fifth, 12 + 7. Only rows 279 and 284 of the keys use
    // this interval.
    p.osc1Shape = 0.0f; p.osc2Shape = 0.0f; p.osc2Semitones = 19.0f; p.osc2Level = 0.175f; p.keySync = true;
    p.filterType = qor::FilterType::svfLowPass; p.cutoff = 6000.0f; p.filterEnvAmount = 0.0f;
    p.filterAttack = 0.001f; p.filterDecay = 0.4f; p.ampAttack = 0.002f; p.ampDecay = 1.607f; p.ampSustain = 0.0f;
    p.ampRelease = 0.6f; p.velocityToVolume = 0.569f; p.lfo2Rate = 4.411f;
    // The amount is negative in all six tremolo rows and in no other keys row, so the sign is part
    // of what the tests pin.
    setSlot (p, 1, Src::lfo2, Dst::volume, -0.15f); p.analogDrift = 0.029f;
    p.chorusMode = qor::ChorusMode::oneAndTwo; p.reverbMix = 0.167f; p.volume = 0.8567f;
    p.wheelTarget = qor::WheelTarget::tremolo; p.wheelAmount = 0.836f;
    return p;
}

// Row 293 is one of the eight driven rows, which share a velocityToFilter of 0.8 and a filter
// decay of 0.4. Filter sustain is not listed because the family's 0.3 is the default.
Patch digitalKeyboard()
{
    Patch p;
    p.osc1Shape = 0.24f; p.osc2Shape = 0.0f; p.osc2Semitones = 12.0f; p.osc2Level = 0.226f; p.keySync = true;
    // The filter type is not assigned, unlike in the other keys patches except row 276. Driven and
    // poly rows make up the 16 that the template does not count under svfLowPass.
    p.filterPoles = 2; p.cutoff = 1278.805f; p.resonance = 0.1f; p.filterDrive = 0.638f; p.filterEnvAmount = 1.15f;
    p.velocityToFilter = 0.8f; p.filterAttack = 0.001f; p.filterDecay = 0.4f; p.ampAttack = 0.002f;
    p.ampDecay = 1.523f; p.ampSustain = 0.2f; p.ampRelease = 0.3f; p.velocityToVolume = 0.765f;
    p.analogDrift = 0.029f; p.multidrive = 0.217f; p.chorusMode = qor::ChorusMode::oneAndTwo; p.delayMix = 0.234f;
    p.delayTime = 0.3125f; p.delayFeedback = 0.433f; p.reverbMix = 0.127f; p.warmth = 2.16f; p.air = 4.06f;
    p.volume = 0.6275f; p.wheelTarget = qor::WheelTarget::tremolo; p.wheelAmount = 0.613f;
    return p;
}

// Row 299 is one of three supersaw rows.
Patch nightBars()
{
    Patch p;
    // Supersaw is a switch of its own, not an oscillator mode, so osc1Mode stays at its default,
    // analog. With oscillator 2 silent, the supersaw is the whole source.
    p.osc2Level = 0.0f; p.osc1Supersaw = true; p.supersawDetune = 0.333f; p.supersawMix = 0.75f;
    p.filterType = qor::FilterType::svfLowPass; p.cutoff = 1067.0f; p.resonance = 0.15f; p.filterEnvAmount = 1.454f;
    p.filterAttack = 0.001f; p.filterDecay = 0.469f; p.ampAttack = 0.002f; p.ampDecay = 1.0f; p.ampSustain = 0.5f;
    p.ampRelease = 0.4f; p.velocityToVolume = 0.599f; p.analogDrift = 0.035f;
    p.chorusMode = qor::ChorusMode::oneAndTwo; p.reverbMix = 0.25f; p.volume = 0.6582f; p.wheelAmount = 0.656f;
    return p;
}

// Row 304 is the one keys row with a wavetable, and so a family of its own.
Patch goldenPiano()
{
    Patch p;
    p.osc2Shape = 0.0f; p.osc2Level = 0.35f; p.osc1Mode = qor::OscMode::wavetable; p.wt1Table = 1;
    p.wt1Position = 0.391f; p.filterType = qor::FilterType::svfLowPass; p.cutoff = 2014.1f; p.resonance = 0.15f;
    p.filterEnvAmount = 1.335f; p.filterAttack = 0.001f; p.filterDecay = 0.778f; p.ampAttack = 0.002f;
    p.ampDecay = 1.5f; p.ampSustain = 0.5f; p.ampRelease = 0.4f; p.velocityToVolume = 0.702f;
    p.lfo1ToCutoff = 0.776f; p.lfo1Rate = 5.373f; p.lfo1Wave = qor::LfoShape::sine;
    // The filter envelope does two jobs here: it opens the cutoff through filterEnvAmount, and
    // through this slot it moves the table position away from its start at 0.391.
    setSlot (p, 1, Src::filterEnv, Dst::wtPosition, 0.549f); p.analogDrift = 0.022f;
    p.chorusMode = qor::ChorusMode::oneAndTwo; p.reverbMix = 0.103f; p.volume = 0.8453f; p.wheelAmount = 0.787f;
    return p;
}

// The eight keys rows take one from each keys family. The six brass rows cover swell twice, then
// bright, horns, lead and fm; the punch, section and pulse families rely on the template and
// family tests alone.
TEST (BrassAndKeys, SampleRowsGiveTheirWholeSound)
{
    // The builder is stored as a function pointer, so each expected Patch is built when its row is
    // reached. A new sample row needs a builder and one line in this list.
    struct Case { int row; float tempo; Patch (*expected)(); };
    const Case cases[] = {
        { 223, 108, heavyBrassSwell }, { 224, 116, jumpBrass }, { 230, 110, sunsetSection },
        { 234, 110, mightyBrass },     { 246, 110, goldenStab }, { 254, 110, smoothBrass },
        { 275, 76, fmTineEp },         { 276, 100, poly5Keys },  { 277, 96, smokyRhodium },
        { 278, 96, amberStab },        { 279, 96, softEp },      { 293, 96, digitalKeyboard },
        { 299, 96, nightBars },        { 304, 96, goldenPiano },
    };

    for (const auto& c : cases)
    {
        // Tempo sits in the table entry beside make(), not in the Patch, so it has to be compared
        // separately from the sound. The comparison is exact.
        EXPECT_EQ (getFactorySounds()[(size_t) c.row].tempo, c.tempo) << "row " << c.row;
        nvx::test::expectWholeSound (c.row, c.expected());
    }
}

// ---- The templates: how many rows change each field, and to what ----

TEST (BrassAndKeys, BrassTemplate)
{
    // A line takes one of two forms. Counts pairs a stored value with the number of rows that
    // change to it; the other form gives the number of changing rows, then the lowest and highest
    // value. Rows at the default are not counted: for wheelTarget 43 + 5 = 48, and the missing
    // four (223, 224, 234, 269) keep vibrato. Enums and switches appear as plain numbers, so
    // renumbering an enum breaks these lines.
    nvx::test::expectTemplate (brass, {
        { F::osc1Shape, 18, 0.01f, 2.56f },          { F::osc2Shape, 27, 0.643f, 2.501f },
        { F::osc2Octave, Counts { { -1, 19 }, { 1, 5 } } },
        { F::osc2Semitones, Counts { { 12, 5 } } },  { F::osc2Fine, 52, 0.05f, 0.119f },
        { F::osc2Level, 46, 0.5f, 0.7f },            { F::osc1Mode, Counts { { 2, 5 } } },
        { F::fm1Ratio, 5, 1.0f, 1.0f },              { F::fm1Index, 5, 0.942f, 1.412f },
        { F::fm1Feedback, 5, 0.306f, 0.51f },        { F::filterType, Counts { { 1, 19 }, { 2, 10 } } },
        { F::filterPoles, Counts { { 2, 8 } } },     { F::cutoff, 52, 200.4f, 1858.3f },
        { F::resonance, 52, 0.05f, 0.18f },          { F::filterDrive, 51, -0.006f, 0.575f },
        { F::keyTrack, 51, 0.502f, 0.644f },         { F::filterEnvAmount, 52, 1.724f, 4.5f },
        { F::filterAttack, 52, 0.012f, 0.679f },     { F::filterDecay, 52, 0.295f, 1.2f },
        { F::filterSustain, 52, 0.358f, 0.648f },    { F::filterRelease, 1, 0.5f, 0.5f },
        { F::ampAttack, 44, 0.012f, 0.299f },        { F::ampDecay, 1, 0.3f, 0.3f },
        { F::ampSustain, 52, 0.855f, 1.0f },         { F::ampRelease, 52, 0.122f, 0.5f },
        { F::vibratoDepth, 51, 0.004f, 0.182f },     { F::vibratoDelay, 2, 0.35f, 0.35f },
        { F::lfo1ToCutoff, 13, 0.3f, 0.751f },       { F::lfo1Rate, 13, 3.238f, 5.739f },
        { F::lfo1Wave, Counts { { 0, 13 } } },       { F::mod1Source, Counts { { 3, 5 } } },
        { F::mod1Destination, Counts { { 7, 5 } } }, { F::mod1Amount, 5, 0.317f, 0.373f },
        { F::glide, 2, 0.022f, 0.048f },             { F::mono, Counts { { 1, 2 } } },
        { F::unisonVoices, Counts { { 2, 7 }, { 3, 11 } } },
        { F::unisonDetune, 18, 0.055f, 0.143f },     { F::analogDrift, 52, 0.05f, 0.07f },
        { F::chorusMode, Counts { { 1, 11 }, { 2, 2 }, { 3, 10 } } },
        { F::delayMix, 14, 0.111f, 0.3f },           { F::delayTime, 14, 0.20454547f, 0.54545456f },
        { F::delayFeedback, 14, 0.25f, 0.498f },     { F::reverbMix, 52, 0.158f, 0.344f },
        { F::warmth, 31, -0.94f, 2.87f },            { F::air, 29, 0.21f, 4.38f },
        { F::unisonWidth, 18, 0.445f, 0.799f },      { F::volume, 52, 0.2036f, 0.7243f },
        { F::wheelTarget, Counts { { 1, 43 }, { 3, 5 } } },
        { F::wheelAmount, 50, 0.603f, 0.9f },
    });
}

TEST (BrassAndKeys, KeysTemplate)
{
    // Counts can be checked against the families. The 26 rows with osc1Mode 2 are 10 tines, 11
    // two-op and 5 one-op rows; osc2Mode has 21 because the one-op rows do not use a second FM
    // oscillator. Moving a row between families shifts several of these lines at once.
    nvx::test::expectTemplate (keys, {
        { F::osc1Shape, 16, 0.0f, 2.47f },           { F::osc2Shape, 23, 0.0f, 2.314f },
        { F::osc2Octave, Counts { { -1, 2 }, { 1, 6 } } },
        { F::osc2Semitones, Counts { { 12, 11 }, { 19, 2 }, { 24, 1 } } },
        { F::osc2Fine, 20, 0.0f, 0.082f },           { F::osc1Level, 10, 0.9f, 0.9f },
        { F::osc2Level, 52, 0.0f, 0.6f },            { F::osc1Supersaw, Counts { { 1, 3 } } },
        { F::supersawDetune, 3, 0.333f, 0.49f },     { F::supersawMix, 3, 0.75f, 0.75f },
        { F::osc1Mode, Counts { { 2, 26 }, { 3, 1 } } },
        { F::osc2Mode, Counts { { 2, 21 } } },       { F::fm1Ratio, 21, 1.0f, 5.0f },
        { F::fm1Index, 26, 0.43f, 1.397f },          { F::fm2Ratio, 21, 2.0f, 14.0f },
        { F::fm2Index, 21, 0.215f, 0.771f },         { F::wt1Table, Counts { { 1, 1 } } },
        { F::wt1Position, 1, 0.391f, 0.391f },       { F::keySync, Counts { { 1, 40 } } },
        { F::filterType, Counts { { 2, 1 }, { 3, 36 } } },
        { F::filterPoles, Counts { { 2, 8 } } },     { F::cutoff, 52, 465.0f, 11979.928f },
        { F::resonance, 30, 0.0f, 0.275f },          { F::filterDrive, 26, 0.0f, 0.717f },
        { F::keyTrack, 1, 0.3f, 0.3f },              { F::filterEnvAmount, 52, 0.0f, 3.681f },
        { F::velocityToFilter, 8, 0.8f, 0.8f },      { F::filterAttack, 52, 0.001f, 0.003f },
        { F::filterDecay, 52, 0.3f, 1.173f },        { F::filterSustain, 29, 0.0f, 0.434f },
        { F::ampAttack, 51, 0.001f, 0.002f },        { F::ampDecay, 52, 0.8f, 4.85f },
        { F::ampSustain, 52, 0.0f, 0.787f },         { F::ampRelease, 52, 0.3f, 0.6f },
        { F::velocityToVolume, 51, 0.552f, 0.793f }, { F::lfo1ToCutoff, 16, 0.33f, 0.776f },
        { F::lfo1Rate, 16, 3.119f, 5.988f },         { F::lfo1Wave, Counts { { 0, 16 } } },
        { F::lfo2Rate, 6, 4.118f, 5.291f },          { F::mod1Source, Counts { { 2, 6 }, { 3, 27 } } },
        { F::mod1Destination, Counts { { 7, 26 }, { 8, 1 }, { 12, 6 } } },
        { F::mod1Amount, 33, -0.15f, 0.549f },       { F::mod2Source, Counts { { 5, 10 } } },
        { F::mod2Destination, Counts { { 7, 10 } } }, { F::mod2Amount, 10, 0.108f, 0.233f },
        { F::mod3Source, Counts { { 3, 10 } } },     { F::mod3Destination, Counts { { 17, 10 } } },
        { F::mod3Amount, 10, 0.35f, 0.442f },        { F::analogDrift, 50, 0.01f, 0.05f },
        { F::multidrive, 8, 0.203f, 0.331f },
        { F::chorusMode, Counts { { 1, 8 }, { 2, 3 }, { 3, 11 } } },
        { F::delayMix, 19, 0.14f, 0.278f },          { F::delayTime, 19, 0.234375f, 0.625f },
        { F::delayFeedback, 19, 0.277f, 0.46f },     { F::reverbMix, 52, 0.093f, 0.586f },
        { F::warmth, 13, -0.35f, 2.76f },            { F::air, 13, 0.04f, 4.41f },
        { F::volume, 52, 0.3416f, 0.9406f },         { F::wheelTarget, Counts { { 5, 40 } } },
        { F::wheelAmount, 50, 0.604f, 0.899f },
    });
}

// ---- Settings only some rows carry, and the families' shared values ----

using nvx::test::join;
using nvx::test::rowSpan;
using nvx::test::without;
using nvx::test::rowsChanging;
using nvx::test::rowsStoring;

TEST (BrassAndKeys, BrassSettingsOnlySomeRowsCarry)
{
    // Cutoff amount, rate and sine wave go together: a row sets all three or none. The 13 rows
    // match the count the template gives for each of the three fields.
    const std::set<int> lfoRows = { 229, 232, 234, 239, 242, 243, 247, 249, 254, 256, 257, 259, 269 };
    EXPECT_EQ (rowsChanging (brass, F::lfo1ToCutoff), lfoRows);
    EXPECT_EQ (rowsChanging (brass, F::lfo1Rate), lfoRows);
    EXPECT_EQ (rowsStoring (brass, F::lfo1Wave, qor::LfoShape::sine), lfoRows);
    // Looking for triangle, the default, in the remaining rows shows that no brass row holds a
    // third wave shape. rowsStoring also finds rows that merely keep the default, which
    // rowsChanging leaves out.
    EXPECT_EQ (rowsStoring (brass, F::lfo1Wave, qor::LfoShape::triangle), without (rowSpan (223, 274), lfoRows));
    EXPECT_TRUE (nvx::test::changedValuesWithin (brass, F::lfo1ToCutoff, 0.3f, 0.751f));

    // Row 237 is missing here although it is in the air list. Its warmth is stored as minus zero,
    // which compares equal to the default 0 and so does not count as a change.
    const auto warmthRows = join ({ { 223 }, rowSpan (227, 236), { 238 }, rowSpan (243, 245), { 247, 248 },
                                    rowSpan (252, 254), { 256, 257 }, rowSpan (260, 262), rowSpan (264, 266),
                                    { 270, 271, 273 } });
    // The list differs from the warmth rows in four places: 231, 270 and 273 change warmth but not
    // air, and 237 changes air but not warmth. That gives 31 - 3 + 1 = 29 rows, the template's
    // count.
    const auto airRows = join ({ { 223 }, rowSpan (227, 230), rowSpan (232, 238), rowSpan (243, 245),
                                 { 247, 248 }, rowSpan (252, 254), { 256, 257 }, rowSpan (260, 262),
                                 rowSpan (264, 266), { 271 } });
    EXPECT_EQ (rowsChanging (brass, F::warmth), warmthRows);
    EXPECT_EQ (rowsChanging (brass, F::air), airRows);

    // The set is read from the table instead of written out, so the next checks prove that voices,
    // detune and width change together. Just the size, 18 = 7 + 11 in the template, is pinned
    // here; which rows they are is not.
    const auto unisonRows = rowsChanging (brass, F::unisonVoices);
    EXPECT_EQ (unisonRows.size(), 18u);
    EXPECT_EQ (rowsChanging (brass, F::unisonDetune), unisonRows);
    EXPECT_EQ (rowsChanging (brass, F::unisonWidth), unisonRows);

    // Row 223 is the exception in both checks, and it accounts for the count of 51 instead of 52
    // in the template.
    EXPECT_EQ (rowsChanging (brass, F::filterDrive), without (rowSpan (223, 274), { 223 }));
    EXPECT_EQ (rowsChanging (brass, F::keyTrack), without (rowSpan (223, 274), { 223 }));
}

TEST (BrassAndKeys, KeysSettingsOnlySomeRowsCarry)
{
    const std::set<int> lfoRows = { 278, 283, 284, 286, 287, 288, 289, 296,
                                    300, 302, 303, 304, 313, 315, 317, 322 };
    EXPECT_EQ (rowsChanging (keys, F::lfo1ToCutoff), lfoRows);
    EXPECT_EQ (rowsChanging (keys, F::lfo1Rate), lfoRows);
    EXPECT_EQ (rowsStoring (keys, F::lfo1Wave, qor::LfoShape::sine), lfoRows);
    // The remaining 36 rows must hold the exact defaults in all three LFO fields, so a rate left
    // behind in a row whose LFO does not reach the cutoff would fail here.
    for (int r = 275; r <= 326; ++r)
    {
        if (lfoRows.count (r) == 0)
        {
            const auto p = getFactorySounds()[(size_t) r].make();
            EXPECT_TRUE (p.lfo1Wave == qor::LfoShape::triangle && p.lfo1Rate == 0.5f && p.lfo1ToCutoff == 0.0f)
                << "row " << r;
        }
    }

    // Unlike in the brass, the two tone fields share one list here: a keys row changes both or
    // neither.
    const std::set<int> warmthAndAir = { 282, 287, 291, 292, 293, 298, 301, 308, 310, 313, 320, 323, 324 };
    EXPECT_EQ (rowsChanging (keys, F::warmth), warmthAndAir);
    EXPECT_EQ (rowsChanging (keys, F::air), warmthAndAir);

    // Rows 323 and 325 keep the default drift, which gives the template its 50 changed rows.
    EXPECT_EQ (rowsChanging (keys, F::analogDrift), without (rowSpan (275, 326), { 323, 325 }));
    // Since rows 323 and 325 hold the default, this also fails if the default itself becomes 0.05.
    EXPECT_EQ (rowsStoring (keys, F::analogDrift, 0.05f), (std::set<int> { 276 }))
        << "every other drift is below 0.04";
    // The span starts at 277 to leave out row 276 and its 0.05. Row 275 is not in it either; its
    // drift of 0.01 is pinned by its sample patch.
    EXPECT_TRUE (nvx::test::changedValuesWithin (Rows { 277, 326 }, F::analogDrift, 0.01f, 0.039f));

    // These 12 rows and the 40 tremolo rows make up the category, so no keys row may use another
    // wheel target.
    const std::set<int> wheelKeepsVibrato = { 275, 276, 283, 287, 290, 294, 296, 299, 304, 307, 308, 311 };
    EXPECT_EQ (rowsStoring (keys, F::wheelTarget, qor::WheelTarget::vibrato), wheelKeepsVibrato);
    EXPECT_EQ (rowsStoring (keys, F::wheelTarget, qor::WheelTarget::tremolo),
               without (rowSpan (275, 326), wheelKeepsVibrato));
}

// A family's rows and the values they share: every row of the family stores a value
// in [lowest, highest] (changed from the default or not).
struct FamilyValue
{
    const char* family;
    // Held by value, so a line can take a set made on the spot, such as a family without one of
    // its rows.
    std::set<int> rows;
    F field;
    // Both ends are inclusive, and equal ends demand one exact value. Enums and switches are
    // compared as numbers, for example 1 to 1 for a switch that is on.
    float lowest, highest;
};

// Reads the line's field from each of its rows and reports each value outside the range with
// family, row and field. It then checks that the lines together name exactly the rows of the
// category.
void expectFamilies (const std::vector<FamilyValue>& lines, Rows category)
{
    // A family counts as covered only through its lines, so one without any line here makes the
    // last check fail. A set hides repeats, which is needed because a family has many lines; it
    // also means that a row listed in two families goes unnoticed.
    std::set<int> covered;
    for (const auto& line : lines)
    {
        covered.insert (line.rows.begin(), line.rows.end());
        for (int r : line.rows)
        {
            // The Patch is built anew for each line and row, and the raw stored value is read from
            // it, default or not.
            const auto v = nvx::readField (getFactorySounds()[(size_t) r].make(), line.field);
            EXPECT_TRUE (v >= line.lowest && v <= line.highest)
                << line.family << " row " << r << ": " << nvx::test::fieldName (line.field) << " " << v;
        }
    }
    // The check works both ways: it fails for a row of the category in no family and for a listed
    // row outside the category.
    EXPECT_EQ (covered, rowSpan (category.first, category.last)) << "every row belongs to a family";
}

TEST (BrassAndKeys, BrassFamilies)
{
    // The eight sets are disjoint: 10 + 8 + 8 + 5 + 2 + 6 + 7 + 6 = 52. Moving a row means taking
    // it out of one set and adding it to another, then checking the ranges of both families.
    const std::set<int> swell = { 223, 227, 228, 232, 233, 237, 238, 254, 260, 265 };
    const std::set<int> punch = { 225, 241, 242, 249, 250, 263, 268, 272 };
    const std::set<int> horns = { 230, 231, 245, 248, 253, 264, 270, 273 };
    const std::set<int> fm = { 246, 251, 256, 257, 266 };
    const std::set<int> lead = { 234, 269 };
    const std::set<int> section = { 229, 236, 247, 252, 261, 271 };
    const std::set<int> pulse = { 240, 244, 255, 258, 259, 267, 274 };
    const std::set<int> bright = { 224, 226, 235, 239, 243, 262 };

    // Some lines pin values that the rows do not set themselves. The bright rows' 0.8 osc2 level,
    // the punch rows' 0.003 amp attack and the lead rows' legato are defaults, so changing one of
    // those in Patch breaks these lines.
    expectFamilies ({
        { "swell", swell, F::filterDecay, 1.2f, 1.2f },        { "swell", swell, F::filterAttack, 0.362f, 0.679f },
        { "swell", swell, F::ampAttack, 0.12f, 0.299f },       { "swell", swell, F::osc2Shape, 1.004f, 1.285f },
        { "swell", swell, F::osc2Level, 0.6f, 0.6f },          { "swell", swell, F::resonance, 0.12f, 0.12f },
        { "punch", punch, F::osc2Level, 0.7f, 0.7f },          { "punch", punch, F::ampAttack, 0.003f, 0.003f },
        { "punch", punch, F::filterAttack, 0.012f, 0.028f },   { "punch", punch, F::filterDecay, 0.295f, 0.446f },
        { "punch", punch, F::filterSustain, 0.358f, 0.483f },  { "punch", punch, F::ampRelease, 0.122f, 0.239f },
        { "horns", horns, F::filterPoles, 2, 2 },              { "horns", horns, F::resonance, 0.05f, 0.05f },
        { "horns", horns, F::osc2Shape, 0.643f, 0.92f },       { "horns", horns, F::osc2Fine, 0.06f, 0.06f },
        { "horns", horns, F::filterEnvAmount, 1.841f, 2.808f }, { "horns", horns, F::filterAttack, 0.181f, 0.297f },
        { "horns", horns, F::ampAttack, 0.08f, 0.136f },
        { "fm", fm, F::fm1Ratio, 1, 1 },                       { "fm", fm, F::fm1Index, 0.942f, 1.412f },
        { "fm", fm, F::fm1Feedback, 0.306f, 0.51f },           { "fm", fm, F::osc2Level, 0.5f, 0.5f },
        { "fm", fm, F::mod1Amount, 0.317f, 0.373f },           { "fm", fm, F::wheelTarget, 3, 3 },
        { "lead", lead, F::mono, 1, 1 },                       { "lead", lead, F::legato, 1, 1 },
        { "lead", lead, F::vibratoDelay, 0.35f, 0.35f },       { "lead", lead, F::vibratoDepth, 0.157f, 0.182f },
        { "lead", lead, F::lfo1Wave, 0, 0 },                   { "lead", lead, F::delayFeedback, 0.25f, 0.25f },
        { "lead", lead, F::wheelTarget, 0, 0 },
        { "section", section, F::osc2Level, 0.55f, 0.55f },    { "section", section, F::osc2Fine, 0.09f, 0.09f },
        { "section", section, F::unisonVoices, 2, 3 },         { "section", section, F::reverbMix, 0.25f, 0.25f },
        { "section", without (section, { 236 }), F::warmth, 1.5f, 1.5f },
        { "section", without (section, { 236 }), F::air, 2.5f, 2.5f },
        { "pulse", pulse, F::osc2Shape, 2.233f, 2.501f },      { "pulse", pulse, F::resonance, 0.08f, 0.08f },
        { "pulse", pulse, F::chorusMode, 1, 1 },
        { "bright", bright, F::osc2Level, 0.8f, 0.8f },        { "bright", bright, F::resonance, 0.119f, 0.18f },
        { "bright", bright, F::filterEnvAmount, 3.066f, 4.5f },
    }, brass);

    // The family line shows that each swell has this decay; this shows the reverse, so the decay
    // alone identifies the family.
    EXPECT_EQ (rowsStoring (brass, F::filterDecay, 1.2f), swell) << "no other row has the swells' filter decay";
    // Row 236 has the section family's levels, unison and reverb but its own warmth and air. It is
    // taken out of those two family lines and pinned here instead.
    EXPECT_EQ (getFactorySounds()[236].make().warmth, 2.46f);
    EXPECT_EQ (getFactorySounds()[236].make().air, 0.46f);
}

TEST (BrassAndKeys, KeysFamilies)
{
    // As in the brass, the sets do not overlap: 10 + 11 + 5 + 6 + 8 + 8 + 3 + 1 = 52. The tines
    // and tremolo sets are written out again in KeysEdgeCases and must be edited there too.
    const std::set<int> tines = { 275, 280, 281, 282, 295, 298, 300, 310, 319, 325 };
    const std::set<int> twoOp = { 278, 287, 288, 290, 291, 294, 296, 301, 305, 307, 312 };
    const std::set<int> oneOp = { 277, 283, 286, 317, 318 };
    const std::set<int> tremolo = { 279, 284, 285, 289, 292, 322 };
    const std::set<int> driven = { 293, 297, 302, 303, 306, 314, 320, 324 };
    const std::set<int> poly = { 276, 308, 311, 313, 316, 321, 323, 326 };
    const std::set<int> supersaw = { 299, 309, 315 };
    const std::set<int> wavetable = { 304 };

    // Osc2Level of 0 for the tines is the base level; mod3Amount in the same family is what raises
    // it. The tremolo rows are told apart by LFO 2 and its negative slot amount.
    expectFamilies ({
        { "tines", tines, F::osc1Level, 0.9f, 0.9f },           { "tines", tines, F::osc2Level, 0, 0 },
        { "tines", tines, F::filterDrive, 0, 0 },               { "tines", tines, F::filterDecay, 0.438f, 0.861f },
        { "tines", tines, F::filterSustain, 0, 0 },             { "tines", tines, F::keySync, 1, 1 },
        { "tines", tines, F::mod3Amount, 0.35f, 0.442f },
        { "two-op", twoOp, F::filterDecay, 0.642f, 1.173f },    { "two-op", twoOp, F::filterSustain, 0, 0 },
        { "two-op", twoOp, F::osc2Level, 0.326f, 0.49f },       { "two-op", twoOp, F::mod1Amount, 0.351f, 0.482f },
        { "two-op", twoOp, F::keySync, 1, 1 },
        { "one-op", oneOp, F::filterDecay, 0.3f, 0.3f },        { "one-op", oneOp, F::filterSustain, 0.3f, 0.3f },
        { "one-op", oneOp, F::delayFeedback, 0.3f, 0.3f },      { "one-op", oneOp, F::osc2Level, 0, 0 },
        { "one-op", oneOp, F::keySync, 1, 1 },
        { "tremolo", tremolo, F::lfo2Rate, 4.118f, 5.291f },
        { "tremolo", tremolo, F::mod1Amount, -0.15f, -0.15f },
        { "tremolo", tremolo, F::lfo2Wave, 0, 0 },              { "tremolo", tremolo, F::keySync, 1, 1 },
        { "driven", driven, F::filterDrive, 0.565f, 0.717f },
        { "driven", driven, F::velocityToFilter, 0.8f, 0.8f },
        { "driven", driven, F::filterDecay, 0.4f, 0.4f },       { "driven", driven, F::filterSustain, 0.3f, 0.3f },
        { "driven", driven, F::keySync, 1, 1 },
        { "poly", poly, F::filterDrive, 0.35f, 0.35f },         { "poly", poly, F::filterAttack, 0.003f, 0.003f },
        { "poly", without (poly, { 276 }), F::filterSustain, 0.261f, 0.434f },
        { "poly", poly, F::keySync, 0, 0 },
        { "supersaw", supersaw, F::supersawDetune, 0.333f, 0.49f },
        { "supersaw", supersaw, F::supersawMix, 0.75f, 0.75f },
        { "supersaw", supersaw, F::filterDecay, 0.374f, 0.476f },
        { "supersaw", supersaw, F::filterSustain, 0.3f, 0.3f },
        { "wavetable", wavetable, F::filterSustain, 0.3f, 0.3f },
    }, keys);

    // These five families add up to 10 + 11 + 5 + 6 + 8 = 40 rows, the template's keySync count.
    // Poly, supersaw and wavetable rows keep it off.
    EXPECT_EQ (rowsChanging (keys, F::keySync), join ({ tines, twoOp, oneOp, tremolo, driven }));
    // These 21 rows and the 23 of the next check leave the eight poly rows, whose sustains are
    // neither 0 nor 0.3. The template's 29 changed rows are the 21 here plus those eight.
    EXPECT_EQ (rowsStoring (keys, F::filterSustain, 0.0f), join ({ tines, twoOp }));
    EXPECT_EQ (rowsStoring (keys, F::filterSustain, 0.3f), join ({ oneOp, tremolo, driven, supersaw, wavetable }));
    // 0.3 is the default drive, so these are the 26 rows that leave it alone; tines, driven and
    // poly rows are the 26 that change it.
    EXPECT_EQ (rowsStoring (keys, F::filterDrive, 0.3f), join ({ twoOp, oneOp, tremolo, supersaw, wavetable }));
    // 0.5 is the default, and row 276 is the one keys row that keeps it, hence the 51 in the
    // template.
    EXPECT_EQ (rowsStoring (keys, F::velocityToVolume, 0.5f), (std::set<int> { 276 }));
}

// ---- The odd rows ----

TEST (BrassAndKeys, BrassEdgeCases)
{
    const auto& table = getFactorySounds();
    // Builds a fresh Patch on each call, so no check can alter what a later one reads.
    const auto row = [&] (int r) { return table[(size_t) r].make(); };

    EXPECT_EQ (row (254).filterDrive, -0.006f);
    // This check alone would pass for plus zero as well, since the two zeros compare equal.
    EXPECT_EQ (row (237).warmth, 0.0f);
    // The sign bit is what tells minus zero from plus zero. Without this line the sign could be
    // lost with no other check here noticing.
    EXPECT_TRUE (std::signbit (row (237).warmth));

    EXPECT_EQ (row (223).ampSustain, 1.0f);
    EXPECT_EQ (rowsChanging (brass, F::filterRelease), (std::set<int> { 223 }));
    EXPECT_EQ (row (223).filterRelease, 0.5f);

    // One octave down and twelve semitones up add up to no shift, -12 + 12 = 0, yet the row stores
    // both. Dropping the pair as redundant would fail here and in the template's counts.
    EXPECT_EQ (row (241).osc2Octave, -1.0f);
    EXPECT_EQ (row (241).osc2Semitones, 12.0f);
    EXPECT_EQ (row (241).osc2Fine, 0.119f);

    EXPECT_EQ (rowsChanging (brass, F::mono), (std::set<int> { 234, 269 }));
    // An empty set means that no row departs from the default. The lead family expects legato to
    // be 1, so the default must be on.
    EXPECT_EQ (rowsChanging (brass, F::legato), std::set<int>());

    EXPECT_EQ (rowsChanging (brass, F::ampDecay), (std::set<int> { 224 }));
    // Row 224 is the exception in this check, and rows 223 and 224 are in both wheel checks. The
    // lead rows 234 and 269 keep the wheel target but change its amount, so they appear in the
    // target's exceptions and not in the amount's.
    EXPECT_EQ (rowsChanging (brass, F::vibratoDepth), without (rowSpan (223, 274), { 224 }));
    EXPECT_EQ (rowsChanging (brass, F::wheelTarget), without (rowSpan (223, 274), { 223, 224, 234, 269 }));
    EXPECT_EQ (rowsChanging (brass, F::wheelAmount), without (rowSpan (223, 274), { 223, 224 }));
    EXPECT_EQ (row (234).wheelAmount, 0.872f);

    // The same five rows as the fm family: they alone in the brass use slot 1, and they alone
    // point the wheel at wave.
    const std::set<int> fm = { 246, 251, 256, 257, 266 };
    EXPECT_EQ (rowsChanging (brass, F::mod1Source), fm);
    EXPECT_EQ (rowsStoring (brass, F::wheelTarget, qor::WheelTarget::wave), fm);
}

TEST (BrassAndKeys, KeysEdgeCases)
{
    const auto& table = getFactorySounds();
    const auto row = [&] (int r) { return table[(size_t) r].make(); };

    const std::set<int> tines = { 275, 280, 281, 282, 295, 298, 300, 310, 319, 325 };
    // Slot 3 fading in oscillator 2 and the 0.9 osc1 level each mark exactly the tines rows, so a
    // row that gains or loses one of them must change family.
    EXPECT_EQ (rowsStoring (keys, F::mod3Destination, qor::ModDestination::osc2Level), tines);
    EXPECT_EQ (rowsStoring (keys, F::osc1Level, 0.9f), tines);

    EXPECT_EQ (rowsStoring (keys, F::ampAttack, 0.001f), (std::set<int> { 275 }));
    EXPECT_EQ (rowsChanging (keys, F::keyTrack), (std::set<int> { 275 }));
    // Row 275 writes a fine tune of 0; the other nine tines rows hold 0.08.
    for (int r : tines)
        EXPECT_EQ (row (r).osc2Fine, r == 275 ? 0.0f : 0.08f) << "row " << r;

    // The other eight are the poly rows, which the family test pins at 0.003: 52 - 8 = 44.
    EXPECT_EQ (rowsStoring (keys, F::filterAttack, 0.001f).size(), 44u);

    // Octave and semitones are separate fields, and both are set here. One octave plus 24
    // semitones makes 36, while rows 285 and 289 below reach 12 + 12 = 24.
    EXPECT_EQ (row (292).osc2Octave, 1.0f);
    EXPECT_EQ (row (292).osc2Semitones, 24.0f);
    for (int r : { 285, 289 })
    {
        EXPECT_EQ (row (r).osc2Octave, 1.0f) << "row " << r;
        EXPECT_EQ (row (r).osc2Semitones, 12.0f) << "row " << r;
    }
    EXPECT_EQ (rowsStoring (keys, F::osc2Semitones, 19.0f), (std::set<int> { 279, 284 }));
    // The shifts cancel out as in brass row 241, -12 + 12 = 0, and both fields must still be
    // stored.
    EXPECT_EQ (row (324).osc2Octave, -1.0f);
    EXPECT_EQ (row (324).osc2Semitones, 12.0f);
    EXPECT_EQ (row (324).osc2Fine, 0.08f);

    const std::set<int> tremolo = { 279, 284, 285, 289, 292, 322 };
    EXPECT_EQ (rowsChanging (keys, F::lfo2Rate), tremolo);
    // Goes through each slot of each keys row, so a negative amount in any slot is found, not just
    // in slot 1. The set keeps a row once however many of its slots are negative.
    std::set<int> negativeAmounts;
    for (int r = 275; r <= 326; ++r)
        for (const auto& slot : row (r).modSlots)
            if (slot.amount < 0.0f)
                negativeAmounts.insert (r);
    EXPECT_EQ (negativeAmounts, tremolo);

    // The template gives the count of wavetable rows; this names the row.
    EXPECT_EQ (rowsStoring (keys, F::osc1Mode, qor::OscMode::wavetable), (std::set<int> { 304 }));
    EXPECT_EQ (row (304).wt1Table, 1);

    EXPECT_EQ (rowsChanging (keys, F::osc1Supersaw), (std::set<int> { 299, 309, 315 }));
    // Guards the separation of switch and mode: a supersaw row must not also select FM or a
    // wavetable for oscillator 1.
    for (int r : { 299, 309, 315 })
        EXPECT_EQ (row (r).osc1Mode, qor::OscMode::analog) << "row " << r;

    // Both values are defaults that the row's sheet does not list, so this check and the sample
    // patch fail together if those defaults change.
    EXPECT_EQ (row (276).ampAttack, 0.003f);
    EXPECT_EQ (row (276).velocityToVolume, 0.5f);
    // The first two keys rows leave both wheel fields at their defaults, vibrato and 0.8. That is
    // why the template counts 50 rows for wheelAmount.
    for (int r : { 275, 276 })
    {
        EXPECT_EQ (row (r).wheelTarget, qor::WheelTarget::vibrato) << "row " << r;
        EXPECT_EQ (row (r).wheelAmount, 0.8f) << "row " << r;
    }
}

// Delay times as the sheets give them, at the rows' tempos; the rows without a delay
// keep the default time with the mix at 0.
TEST (BrassAndKeys, DelayTimes)
{
    struct Group { float seconds; std::set<int> rows; };
    // Each time is a fraction of a beat. At tempo 110 a beat is 60 / 110 = 0.545 s, and the first
    // four groups are 0.375, 0.5, 0.75 and 1 beat; at 96 it is 0.625 s, and the last four use the
    // same fractions.
    const std::vector<Group> groups = {
        { 0.20454547f, { 232 } }, { 0.27272728f, { 233, 238, 257 } }, { 0.40909094f, { 234, 254, 264, 269 } },
        { 0.54545456f, { 239, 255, 262, 263, 266, 274 } },
        { 0.234375f, { 315 } }, { 0.3125f, { 278, 293, 301, 309, 319 } },
        { 0.46875f, { 277, 283, 286, 291, 306, 313, 314, 317, 318, 325 } }, { 0.625f, { 294, 300, 321 } },
    };

    std::set<int> withDelay;
    for (const auto& g : groups)
    {
        // The search spans both categories and also reads rows without a delay. Those hold the
        // default time, so the default must not equal any of the eight times, or they would turn
        // up in that group.
        EXPECT_EQ (rowsStoring (Rows { 223, 326 }, F::delayTime, g.seconds), g.rows) << g.seconds << " s";
        withDelay.insert (g.rows.begin(), g.rows.end());
    }
    // The sum is the number of delay rows in the brass plus those in the keys, as in the
    // templates. The set drops repeats, so a row entered in two groups would make it fall short of
    // 33.
    EXPECT_EQ (withDelay.size(), 14u + 19u);
    // Ties time to mix: a row with a delay mix but no listed time fails, and so does a listed row
    // whose mix is still the default.
    EXPECT_EQ (rowsChanging (Rows { 223, 326 }, F::delayMix), withDelay);
}

// Only row 254 stores a value its parameter cannot hold; applying the sound clamps it.
TEST (BrassAndKeys, EveryStoredValueInsideItsParameterRangeButOne)
{
    // The exception is named by row and parameter, "drive" being the parameter behind the
    // filterDrive field. Its stored value is the -0.006 pinned in BrassEdgeCases.
    EXPECT_TRUE (nvx::test::outsideTheirParameterRange (Rows { 223, 326 }, { { 254, "drive" } }));
}

} // namespace
