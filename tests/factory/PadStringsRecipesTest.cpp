/*
 * Checks the factory sounds of rows 115 to 222 from several sides, always against numbers written
 * out here. Hand-filled patches are compared as wholes; the text sheets go line by line through
 * SheetReader, which turns each into a list of expected field values that expectSheet compares
 * with the patch the row makes; the templates pin how many rows move a field from its default and
 * how far; the last tests pin exact sets of rows. The tests share only constant tables, so their
 * order does not matter. The same values appear in several of these places, so a deliberate change
 * to one sound usually needs matching edits in its sheet line, its template counts or extremes,
 * and any row set it belongs to.
 */
#include "CategoryChecks.h"
#include "CompactRows.h"
#include "FactoryTable.h"
#include "ParamTable.h"
#include "PatchFields.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

// The PAD (rows 115-170) and STRINGS (rows 171-222) sounds against the sound
// designer's sheets: whole sounds of the telling rows, every value of the compact
// sheets, the category templates and the sheets' edge cases.
namespace
{

using nvx::Field;
using nvx::getFactorySounds;
using nvx::test::Rows;
using nvx::test::TemplateLine;
using qor::Patch;
using F = nvx::Field;

// Both ends are inclusive, so pad spans 170 - 115 + 1 = 56 rows and strings 222 - 171 + 1 = 52,
// the same numbers the templates give for fields that every row changes. The two ranges also
// touch: strings starts right after pad ends, which lets later tests join them as pad.first to
// strings.last without taking in a foreign row.
constexpr Rows pad { 115, 170 }, strings { 171, 222 };

// ---------------------------------------------------------------------------------------------
// Whole sounds: the defaults plus every field the sheet lists for the row.

struct WholeSound
{
    // The row number is the one the sheets use, which is also the index into getFactorySounds().
    // It ties the filled patch to the factory sound it is compared with, so moving a sound in the
    // factory table means changing the number here too.
    int row;
    // A plain function pointer is enough because the lambdas in the table capture nothing and
    // convert to it. The function only assigns fields on a patch that already holds the defaults,
    // so a field it leaves alone is a statement too: the row must keep the default there.
    void (*fill) (Patch&);
};

// These rows pin what the compact sheets have no column for, such as the filter envelope times,
// key tracking, high pass, vibrato, reverb size and wheel settings. For rows not listed here those
// fields are held only by the counts and extremes of the templates. The order of the entries
// carries no meaning, since each names its own row.
const WholeSound wholeSounds[] = {
    // Dark Motion Pad
    { 115, [] (Patch& p) { p.osc2Octave = -1.0f; p.osc2Level = 0.6f; p.osc1Mode = qor::OscMode::wavetable;
        // Only the first oscillator gets a table number here. The sheet gives the second one
        // Analog Morph, which is entry 0 of wavetableNames and the default, so wt2Table stays
        // unassigned, while Harmonic Sweep is entry 1 and has to be written.
        p.osc2Mode = qor::OscMode::wavetable; p.wt1Table = 1; p.wt1Position = 0.35f; p.wt2Position = 0.7f;
        p.filterType = qor::FilterType::jupiter; p.cutoff = 650.0f; p.resonance = 0.3f; p.filterEnvAmount = 0.5f;
        // ampDecay is missing from this entry because the sheet's second amplifier stage for this
        // row is 0.4, the default. Rows 115, 119 and 120 are the pads that keep it, which is why
        // the pad template counts 53 changed decays and not 56.
        p.filterAttack = 2.0f; p.filterSustain = 0.8f; p.ampAttack = 1.5f; p.ampSustain = 1.0f;
        p.ampRelease = 3.0f; p.lfo1ToCutoff = 0.8f; p.lfo1Rate = 0.11f; p.lfo1Wave = qor::LfoShape::sine;
        // modSlots counts from zero while the field names count from one, so modSlots[0] is what
        // the sheets and templates check as mod1Source, mod1Destination and mod1Amount.
        p.lfo2Rate = 0.07f; p.modSlots[0].source = qor::ModSource::lfo2;
        p.modSlots[0].destination = qor::ModDestination::wtPosition; p.modSlots[0].amount = 0.3f;
        p.chorusMode = qor::ChorusMode::two; p.reverbMix = 0.45f; p.reverbSize = 0.95f; p.motionRate = 0.06f;
        p.motionDepth = 0.35f; p.warmth = 1.5f; p.volume = 0.6544f; } },
    // Glory Pad
    { 116, [] (Patch& p) { p.osc1Shape = 2.0f; p.osc2Fine = 0.04f; p.osc1Level = 0.9f; p.osc2Level = 0.45f;
        p.subLevel = 0.3f; p.pwmDepth = 0.6f; p.pwmRate = 0.45f; p.filterType = qor::FilterType::juno;
        // No resonance is assigned after the cutoff: the sheet's value for this row is 0.2, which
        // is the default. It is the one pad that keeps it, so the pad template counts 55 changed
        // resonances out of 56 rows.
        p.cutoff = 1500.0f; p.keyTrack = 0.4f; p.filterEnvAmount = 0.8f; p.highPass = 120.0f;
        p.filterAttack = 1.2f; p.filterDecay = 2.0f; p.filterSustain = 0.6f; p.filterRelease = 1.5f;
        p.ampAttack = 0.9f; p.ampDecay = 1.0f; p.ampSustain = 1.0f; p.ampRelease = 1.8f;
        p.chorusMode = qor::ChorusMode::two; p.reverbMix = 0.4f; p.reverbSize = 0.9f; p.volume = 0.3225f; } },
    // Motion Pad
    { 117, [] (Patch& p) { p.osc2Semitones = 7.0f; p.osc2Fine = 0.1f; p.osc2Level = 0.6f;
        p.filterType = qor::FilterType::jupiter; p.cutoff = 520.0f; p.resonance = 0.45f; p.keyTrack = 0.3f;
        p.filterEnvAmount = 0.6f; p.filterAttack = 1.0f; p.filterSustain = 0.8f; p.ampAttack = 0.8f;
        p.ampDecay = 1.0f; p.ampSustain = 1.0f; p.ampRelease = 2.0f; p.lfo1ToCutoff = 1.6f;
        // The sheet line of this row says nothing of the LFO, so its rate is checked here and
        // within the range in the pad template. The shape is left unassigned and therefore has to
        // be the default one, unlike in the rows that set it to sine.
        p.lfo1Rate = 0.33333334f; p.analogDrift = 0.05f; p.chorusMode = qor::ChorusMode::one;
        p.reverbMix = 0.45f; p.reverbSize = 0.95f; p.volume = 0.5453f; } },
    // PPG Sweep
    { 118, [] (Patch& p) { p.osc2Shape = 2.0f; p.osc2Octave = -1.0f; p.osc2Level = 0.35f;
        p.osc1Mode = qor::OscMode::wavetable; p.wt1Table = 3; p.filterType = qor::FilterType::jupiter;
        p.cutoff = 900.0f; p.resonance = 0.3f; p.filterEnvAmount = 2.0f; p.filterAttack = 0.3f;
        // The amplifier entry has no sustain: this is the one pad whose sheet line gives 0.8, the
        // default, instead of 1. The later tests rely on this when they expect 55 pads, not 56, to
        // store a sustain of 1.
        p.filterDecay = 1.2f; p.filterSustain = 0.25f; p.filterRelease = 0.6f; p.ampAttack = 0.005f;
        p.ampDecay = 1.0f; p.ampRelease = 0.6f; p.modSlots[0].source = qor::ModSource::filterEnv;
        p.modSlots[0].destination = qor::ModDestination::wtPosition; p.modSlots[0].amount = 0.9f;
        // The sheet writes this delay as 1/8D. At the 98 beats per minute of row 118, three
        // quarters of a beat last 0.75 * 60 / 98 = 0.4591837 seconds, the number here. The patch
        // stores seconds, so the tempo survives only in tempoOfRow. The feedback and the reverb
        // size stay at their defaults.
        p.delayMix = 0.25f; p.delayTime = 0.4591837f; p.reverbMix = 0.25f; p.volume = 0.5176f; } },
    // Vox Wave
    { 119, [] (Patch& p) { p.osc2Fine = 0.09f; p.osc2Level = 0.7f; p.osc1Mode = qor::OscMode::wavetable;
        p.osc2Mode = qor::OscMode::wavetable; p.wt1Table = 2; p.wt2Table = 2; p.wt1Position = 0.3f;
        p.wt2Position = 0.6f; p.filterType = qor::FilterType::jupiter; p.cutoff = 3500.0f; p.resonance = 0.1f;
        p.filterDrive = 0.1f; p.filterEnvAmount = 0.4f; p.filterAttack = 0.8f; p.filterSustain = 0.9f;
        p.ampAttack = 0.7f; p.ampSustain = 1.0f; p.ampRelease = 2.0f; p.lfo2Rate = 0.18f;
        p.lfo2Wave = qor::LfoShape::triangle; p.modSlots[0].source = qor::ModSource::lfo2;
        p.modSlots[0].destination = qor::ModDestination::wtPosition; p.modSlots[0].amount = 0.35f;
        p.chorusMode = qor::ChorusMode::two; p.reverbMix = 0.45f; p.reverbSize = 0.95f; p.volume = 0.6438f; } },
    // Warm Rolling Pad
    { 120, [] (Patch& p) { p.osc2Shape = 1.4f; p.osc2Fine = 0.12f; p.osc2Level = 0.75f; p.subLevel = 0.2f;
        p.filterType = qor::FilterType::jupiter; p.cutoff = 2200.0f; p.resonance = 0.14f;
        p.filterEnvAmount = 0.9f; p.filterAttack = 1.2f; p.filterDecay = 2.0f; p.filterSustain = 0.75f;
        p.filterRelease = 2.0f; p.ampAttack = 0.9f; p.ampSustain = 1.0f; p.ampRelease = 2.2f;
        p.analogDrift = 0.06f; p.chorusMode = qor::ChorusMode::one; p.reverbMix = 0.35f; p.reverbSize = 0.9f;
        p.motionRate = 0.12f; p.motionDepth = 0.65f; p.warmth = 1.5f; p.air = 3.5f; p.volume = 0.518f; } },
    // Amber Pad
    { 122, [] (Patch& p) { p.osc2Fine = 0.1f; p.osc2Level = 0.597f; p.osc1Mode = qor::OscMode::fm;
        // Both oscillators run in FM mode here, so the sheet's head "FM 4:1.348" splits into the
        // ratio 4 and the index 1.348. The feedback has no place in that notation, which leaves
        // this entry and the pad template as the checks on it.
        p.osc2Mode = qor::OscMode::fm; p.fm1Ratio = 4.0f; p.fm1Index = 1.348f; p.fm1Feedback = 0.173f;
        p.fm2Ratio = 2.0f; p.fm2Index = 0.469f; p.filterType = qor::FilterType::svfLowPass; p.cutoff = 6611.8f;
        p.resonance = 0.05f; p.keyTrack = 0.428f; p.filterEnvAmount = 0.3f; p.filterAttack = 1.207f;
        p.filterDecay = 1.644f; p.filterSustain = 0.705f; p.filterRelease = 2.313f; p.ampAttack = 0.3303f;
        p.ampDecay = 1.0f; p.ampSustain = 1.0f; p.ampRelease = 2.211f; p.lfo2Rate = 0.129f;
        p.modSlots[0].source = qor::ModSource::lfo2; p.modSlots[0].destination = qor::ModDestination::fmIndex;
        p.modSlots[0].amount = 0.158f; p.analogDrift = 0.069f; p.reverbMix = 0.406f; p.reverbSize = 0.884f;
        p.warmth = 1.74f; p.air = 2.31f; p.volume = 0.243f; p.wheelTarget = qor::WheelTarget::wave;
        p.wheelAmount = 0.844f; } },
    // Warm Field
    { 123, [] (Patch& p) { p.osc1Shape = 2.45f; p.osc2Shape = 2.065f; p.osc2Semitones = 19.0f;
        // The octave is left at zero and the whole interval sits in the semitones: 19 is an octave
        // and a fifth. Octave and semitones are separate fields in every check, so writing the
        // same pitch as one octave plus 7 semitones would fail.
        p.osc2Fine = 0.059f; p.osc2Level = 0.412f; p.filterType = qor::FilterType::svfLowPass;
        p.cutoff = 5153.689f; p.resonance = 0.142f; p.keyTrack = 0.484f; p.filterEnvAmount = 0.5f;
        p.highPass = 411.623f; p.filterAttack = 0.773f; p.filterDecay = 2.097f; p.filterSustain = 0.678f;
        p.filterRelease = 1.883f; p.ampAttack = 2.3246f; p.ampDecay = 1.0f; p.ampSustain = 1.0f;
        p.ampRelease = 4.127f; p.analogDrift = 0.042f; p.chorusMode = qor::ChorusMode::two; p.reverbMix = 0.241f;
        p.reverbSize = 0.994f; p.air = 3.781f; p.volume = 0.3892f; p.wheelTarget = qor::WheelTarget::wave;
        p.wheelAmount = 0.803f; } },
    // Holy Tides
    { 128, [] (Patch& p) { p.osc1Shape = 2.56f; p.osc2Level = 0.573f; p.osc2Mode = qor::OscMode::wavetable;
        p.wt2Table = 3; p.wt2Position = 0.307f; p.filterType = qor::FilterType::svfLowPass; p.cutoff = 3869.477f;
        p.resonance = 0.206f; p.keyTrack = 0.439f; p.filterEnvAmount = 0.5f; p.filterAttack = 1.95f;
        p.filterDecay = 1.48f; p.filterSustain = 0.771f; p.filterRelease = 1.638f; p.ampAttack = 1.9256f;
        p.ampDecay = 1.0f; p.ampSustain = 1.0f; p.ampRelease = 3.142f; p.lfo2Rate = 2.0f;
        p.modSlots[0].source = qor::ModSource::lfo2; p.modSlots[0].destination = qor::ModDestination::volume;
        // The amount is negative, which is allowed only for the two pads whose slot leads to the
        // volume, rows 128 and 169. A later test fails if a row outside that pair goes below zero,
        // or if one of the pair stops doing so.
        p.modSlots[0].amount = -0.27f; p.analogDrift = 0.049f; p.reverbMix = 0.32f; p.reverbSize = 0.869f;
        p.motionRate = 0.187f; p.motionDepth = 0.625f; p.air = 3.943f; p.volume = 0.3464f;
        p.wheelTarget = qor::WheelTarget::wobble; p.wheelAmount = 0.758f; } },
    // Soft Prayer
    { 134, [] (Patch& p) { p.osc1Shape = 1.94f; p.osc2Shape = 0.076f; p.osc2Fine = 0.031f; p.osc2Level = 0.765f;
        // The sheet names a LADDER filter with four poles for this row. Both are the defaults,
        // entry 0 of filterNames and 4 poles, so neither filterType nor filterPoles is assigned
        // before the cutoff.
        p.subLevel = 0.271f; p.cutoff = 956.487f; p.resonance = 0.26f; p.filterDrive = 0.434f;
        p.keyTrack = 0.326f; p.filterEnvAmount = 1.471f; p.filterAttack = 2.138f; p.filterDecay = 1.722f;
        p.filterSustain = 0.685f; p.filterRelease = 1.448f; p.ampAttack = 1.22f; p.ampDecay = 1.0f;
        p.ampSustain = 1.0f; p.ampRelease = 2.568f; p.analogDrift = 0.041f; p.multidrive = 0.15f;
        p.delayMix = 0.143f; p.delayTime = 0.42857143f; p.delayFeedback = 0.268f; p.reverbMix = 0.132f;
        p.reverbSize = 0.937f; p.motionRate = 0.086f; p.motionDepth = 0.594f; p.warmth = -0.84f; p.air = 2.9f;
        p.volume = 0.3094f; p.wheelTarget = qor::WheelTarget::filter; p.wheelAmount = 0.894f; } },
    // Velvet Air
    { 138, [] (Patch& p) { p.osc1Shape = 2.39f; p.osc2Shape = 0.276f; p.osc2Semitones = 7.02f; p.osc2Fine = 0.0f;
        // The 7.02 semitones in this entry are stored as one fractional number with a fine tuning
        // of exactly zero. The zero has to be written out, because the default fine tuning is 0.08
        // and would otherwise be expected on top of the fraction.
        p.osc2Level = 0.512f; p.ringMod = 0.281f; p.filterType = qor::FilterType::jupiter; p.cutoff = 3773.308f;
        p.resonance = 0.212f; p.keyTrack = 0.329f; p.filterEnvAmount = 0.6f; p.filterAttack = 1.924f;
        p.filterDecay = 1.503f; p.filterSustain = 0.887f; p.filterRelease = 2.407f; p.ampAttack = 0.6209f;
        p.ampDecay = 1.0f; p.ampSustain = 1.0f; p.ampRelease = 3.201f; p.analogDrift = 0.07f;
        p.chorusMode = qor::ChorusMode::one; p.delayMix = 0.1f; p.delayTime = 0.64285713f;
        p.delayFeedback = 0.45f; p.reverbMix = 0.342f; p.reverbSize = 0.89f; p.motionRate = 0.121f;
        p.motionDepth = 0.377f; p.volume = 0.3925f; p.wheelTarget = qor::WheelTarget::filter;
        p.wheelAmount = 0.82f; } },
    // Glacial Field
    { 145, [] (Patch& p) { p.osc2Shape = 0.0f; p.osc2Octave = 1.0f; p.osc2Level = 0.176f; p.osc1Supersaw = true;
        // The supersaw is turned on by its own switch, and osc1Mode is left at its analog default
        // on purpose of the format: SheetReader expects the same pair for a SUPERSAW cell. Setting
        // the mode to supersaw here would make the whole patch differ.
        p.supersawDetune = 0.468f; p.supersawMix = 0.777f; p.filterType = qor::FilterType::svfLowPass;
        p.cutoff = 3242.5f; p.resonance = 0.112f; p.keyTrack = 0.418f; p.filterEnvAmount = 0.6f;
        p.highPass = 260.895f; p.filterAttack = 0.793f; p.filterDecay = 2.351f; p.filterSustain = 0.636f;
        p.filterRelease = 1.932f; p.ampAttack = 0.4519f; p.ampDecay = 1.0f; p.ampSustain = 1.0f;
        p.ampRelease = 3.455f; p.analogDrift = 0.064f; p.delayMix = 0.113f; p.delayTime = 0.64285713f;
        p.delayFeedback = 0.4f; p.reverbMix = 0.525f; p.reverbSize = 0.86f; p.motionRate = 0.136f;
        p.motionDepth = 0.348f; p.air = 4.656f; p.volume = 0.4882f; p.wheelTarget = qor::WheelTarget::filter;
        p.wheelAmount = 0.739f; } },
    // Cloud Cathedral
    { 164, [] (Patch& p) { p.osc1Shape = 0.286f; p.osc2Shape = 0.0f; p.osc2Semitones = 12.0f;
        p.osc2Level = 0.478f; p.noiseLevel = 0.341f; p.filterType = qor::FilterType::jupiter; p.cutoff = 2350.8f;
        p.resonance = 0.344f; p.keyTrack = 0.346f; p.filterEnvAmount = 0.8f; p.filterAttack = 1.831f;
        p.filterDecay = 1.9f; p.filterSustain = 0.862f; p.filterRelease = 1.376f; p.ampAttack = 1.4883f;
        p.ampDecay = 1.0f; p.ampSustain = 1.0f; p.ampRelease = 1.347f; p.lfo1ToCutoff = 0.993f;
        p.lfo1Rate = 0.148f; p.lfo1Wave = qor::LfoShape::sine; p.analogDrift = 0.062f; p.reverbMix = 0.575f;
        p.reverbSize = 0.863f; p.motionRate = 0.171f; p.motionDepth = 0.309f; p.volume = 0.7274f;
        p.wheelTarget = qor::WheelTarget::filter; p.wheelAmount = 0.879f; } },
    // Ensemble 79
    { 171, [] (Patch& p) { p.osc2Fine = 0.13f; p.filterType = qor::FilterType::juno; p.filterPoles = 2;
        // Two poles differ from the default of four, so they must be written. The level of the
        // second oscillator is left out, as on the sheet line, and must be the default 0.8; eleven
        // STRINGS rows do the same, which is why their template counts 41 changed levels out of
        // 52.
        p.cutoff = 3200.0f; p.resonance = 0.05f; p.keyTrack = 0.6f; p.filterEnvAmount = 0.3f;
        p.highPass = 260.0f; p.filterAttack = 0.8f; p.filterSustain = 1.0f; p.ampAttack = 0.55f;
        p.ampDecay = 1.0f; p.ampSustain = 1.0f; p.ampRelease = 1.3f; p.chorusMode = qor::ChorusMode::oneAndTwo;
        p.reverbMix = 0.35f; p.reverbSize = 0.85f; p.volume = 0.4017f; } },
    // Pulse Strings Warm
    { 172, [] (Patch& p) { p.osc1Shape = 2.0f; p.osc2Shape = 2.0f; p.osc2Octave = -1.0f; p.osc2Fine = 0.06f;
        p.osc2Level = 0.55f; p.pwmDepth = 0.7f; p.pwmRate = 0.55f; p.filterPoles = 2; p.cutoff = 3200.0f;
        p.resonance = 0.05f; p.filterDrive = 0.25f; p.filterEnvAmount = 0.5f; p.filterAttack = 1.4f;
        p.filterSustain = 0.9f; p.ampAttack = 1.1f; p.ampSustain = 1.0f; p.ampRelease = 1.6f;
        p.vibratoRate = 4.6f; p.vibratoDepth = 0.07f; p.vibratoDelay = 0.6f; p.analogDrift = 0.07f;
        p.chorusMode = qor::ChorusMode::two; p.reverbMix = 0.32f; p.warmth = 2.0f; p.air = 3.0f;
        p.volume = 0.3398f; } },
    // Analog Strings
    { 173, [] (Patch& p) { p.osc1Shape = 1.27f; p.osc2Shape = 1.915f; p.osc2Octave = 1.0f;
        // Octave and semitones add up here: one octave and 12 semitones, kept apart in two fields
        // just as the sheet lists them as "oct 1, +12 st". Folding them into two octaves would
        // give the same pitch but fail the comparison.
        p.osc2Semitones = 12.0f; p.osc2Fine = 0.067f; p.osc2Level = 0.41f;
        p.filterType = qor::FilterType::jupiter; p.cutoff = 6326.978f; p.resonance = 0.08f; p.keyTrack = 0.571f;
        p.filterEnvAmount = 0.344f; p.highPass = 413.681f; p.filterAttack = 0.43f; p.filterSustain = 0.863f;
        p.ampAttack = 0.7771f; p.ampDecay = 1.0f; p.ampSustain = 1.0f; p.ampRelease = 0.88f;
        p.vibratoRate = 5.342f; p.vibratoDepth = 0.145f; p.vibratoDelay = 0.472f; p.lfo1ToCutoff = 0.229f;
        p.lfo1Rate = 0.149f; p.lfo1Wave = qor::LfoShape::sine; p.unisonVoices = 2; p.unisonDetune = 0.125f;
        p.analogDrift = 0.073f; p.reverbMix = 0.113f; p.reverbSize = 0.929f; p.warmth = 1.31f; p.air = 3.2f;
        p.unisonWidth = 0.731f; p.volume = 0.3523f; p.wheelAmount = 0.626f; } },
    // Silver Arcs
    { 174, [] (Patch& p) { p.osc2Level = 0.0f; p.osc1Supersaw = true; p.supersawDetune = 0.357f;
        // The sheet says "off" for the second oscillator, which means level zero and nothing else.
        // Its shape, octave and fine tuning are not assigned and so must still be the defaults
        // even though the oscillator cannot be heard.
        p.supersawMix = 0.626f; p.filterType = qor::FilterType::svfLowPass; p.cutoff = 2042.9f;
        p.resonance = 0.05f; p.keyTrack = 0.661f; p.filterEnvAmount = 0.4f; p.highPass = 141.19f;
        p.filterAttack = 1.388f; p.filterSustain = 0.827f; p.ampAttack = 0.6885f; p.ampDecay = 1.0f;
        p.ampSustain = 1.0f; p.ampRelease = 0.993f; p.vibratoRate = 4.835f; p.vibratoDepth = 0.092f;
        p.vibratoDelay = 0.436f; p.analogDrift = 0.064f; p.reverbMix = 0.269f; p.reverbSize = 0.862f;
        p.motionRate = 0.1f; p.motionDepth = 0.463f; p.volume = 0.5093f; p.wheelAmount = 0.723f; } },
    // Glass Silks
    { 176, [] (Patch& p) { p.osc2Shape = 1.376f; p.osc2Fine = 0.098f; p.osc2Level = 0.75f; p.filterPoles = 2;
        p.cutoff = 1012.7f; p.resonance = 0.1f; p.keyTrack = 0.668f; p.filterEnvAmount = 2.095f;
        p.filterAttack = 2.702f; p.filterDecay = 2.0f; p.filterSustain = 0.8f; p.ampAttack = 1.8725f;
        p.ampDecay = 1.0f; p.ampSustain = 1.0f; p.ampRelease = 0.78f; p.vibratoRate = 5.071f;
        p.vibratoDepth = 0.113f; p.vibratoDelay = 0.643f; p.lfo1ToCutoff = 0.614f; p.lfo1Rate = 0.512f;
        p.lfo1Wave = qor::LfoShape::sine; p.analogDrift = 0.075f; p.chorusMode = qor::ChorusMode::oneAndTwo;
        // The delay time is 1/8D at 72 beats per minute, the tempo of most STRINGS rows: 0.75 * 60
        // / 72 = 0.625 seconds. The same division in a PAD row at 70 beats gives 0.64285713, so a
        // time copied from one category to the other is wrong.
        p.delayMix = 0.211f; p.delayTime = 0.625f; p.delayFeedback = 0.371f; p.reverbMix = 0.359f;
        p.reverbSize = 0.94f; p.warmth = 0.06f; p.air = 1.28f; p.volume = 0.6618f;
        p.wheelTarget = qor::WheelTarget::filter; p.wheelAmount = 0.533f; } },
    // Royal Machine
    { 177, [] (Patch& p) { p.osc2Fine = 0.089f; p.osc2Level = 0.6f; p.osc1Mode = qor::OscMode::wavetable;
        p.wt1Position = 0.818f; p.filterType = qor::FilterType::juno; p.cutoff = 8396.6f; p.resonance = 0.05f;
        p.keyTrack = 0.698f; p.filterEnvAmount = 0.4f; p.filterAttack = 1.184f; p.filterSustain = 0.895f;
        p.ampAttack = 0.8643f; p.ampDecay = 1.0f; p.ampSustain = 1.0f; p.ampRelease = 0.968f;
        p.vibratoRate = 4.664f; p.vibratoDepth = 0.061f; p.vibratoDelay = 0.532f; p.analogDrift = 0.075f;
        // Plain eighths at 72 beats per minute last 0.5 * 60 / 72 = 0.41666666 seconds. The
        // literal carries eight digits because a float needs that many here to come out at the
        // stored value, not near it.
        p.chorusMode = qor::ChorusMode::two; p.delayMix = 0.14f; p.delayTime = 0.41666666f;
        p.delayFeedback = 0.254f; p.reverbMix = 0.217f; p.reverbSize = 0.931f; p.motionRate = 0.198f;
        p.motionDepth = 0.416f; p.volume = 0.3409f; p.wheelAmount = 0.539f; } },
    // Silk Orchestra
    { 178, [] (Patch& p) { p.osc2Octave = -1.0f; p.osc2Fine = 0.145f; p.filterType = qor::FilterType::juno;
        p.filterPoles = 2; p.cutoff = 4633.2f; p.resonance = 0.05f; p.keyTrack = 0.661f;
        p.filterEnvAmount = 0.3f; p.highPass = 267.043f; p.filterAttack = 0.879f; p.filterSustain = 0.842f;
        p.ampAttack = 0.387f; p.ampDecay = 1.0f; p.ampSustain = 1.0f; p.ampRelease = 0.93f;
        p.vibratoRate = 5.132f; p.vibratoDepth = 0.044f; p.vibratoDelay = 0.688f; p.analogDrift = 0.068f;
        p.delayMix = 0.141f; p.delayTime = 0.625f; p.delayFeedback = 0.45f; p.reverbMix = 0.322f;
        p.reverbSize = 0.871f; p.motionRate = 0.098f; p.motionDepth = 0.253f; p.volume = 0.451f;
        p.wheelAmount = 0.541f; } },
    // Golden Cellos
    { 179, [] (Patch& p) { p.osc2Octave = -1.0f; p.osc2Fine = 0.094f; p.osc2Level = 0.76f; p.subLevel = 0.208f;
        p.filterType = qor::FilterType::jupiter; p.cutoff = 900.4f; p.resonance = 0.091f; p.keyTrack = 0.583f;
        p.filterEnvAmount = 1.009f; p.filterAttack = 1.131f; p.filterSustain = 0.961f; p.ampAttack = 1.079f;
        p.ampDecay = 1.0f; p.ampSustain = 1.0f; p.ampRelease = 1.713f; p.vibratoRate = 4.608f;
        p.vibratoDepth = 0.077f; p.vibratoDelay = 0.643f; p.lfo1ToCutoff = 0.457f; p.lfo1Rate = 0.204f;
        p.lfo1Wave = qor::LfoShape::sine; p.analogDrift = 0.066f; p.chorusMode = qor::ChorusMode::oneAndTwo;
        p.delayMix = 0.211f; p.delayTime = 0.41666666f; p.delayFeedback = 0.268f; p.reverbMix = 0.125f;
        p.reverbSize = 0.926f; p.motionRate = 0.089f; p.motionDepth = 0.333f; p.warmth = -0.23f; p.air = 0.35f;
        p.volume = 0.4322f; p.wheelAmount = 0.727f; } },
};

TEST (PadAndStrings, TellingRowsGiveTheirWholeSound)
{
    // Every entry is compared even if an earlier one failed, as long as the helper reports
    // failures without throwing, so one run can show all the rows that drifted.
    for (const auto& sound : wholeSounds)
    {
        // A new patch for each entry is essential: fill assigns only some fields, so a patch
        // reused from the row before would keep its leftovers and turn them into false
        // expectations.
        Patch expected;
        sound.fill (expected);
        nvx::test::expectWholeSound (sound.row, expected);
    }
}

// ---------------------------------------------------------------------------------------------
// The compact sheets, one line per row as the sound designer wrote it. A note a cell leaves
// out is the field's default.

const char* const padSheet[] = {
    "| 115 | Dark Motion Pad | WT Harmonic Sweep 0.35 | WT Analog Morph 0.7, oct -1, lvl 0.6 | JUPITER 4p 650 Hz, res 0.3, env 0.5 | 1.5/0.4/1/3 | POLY | chorus II, reverb 0.45, motion 0.35 | LFO 2 > WT POSITION 0.3 | 0.6544 |",
    "| 116 | Glory Pad | ANALOG SQUARE, lvl 0.9, sub 0.3 | ANALOG SAW, fine 0.04, lvl 0.45 | JUNO 4p 1500 Hz, res 0.2, env 0.8 | 0.9/1/1/1.8 | POLY | chorus II, reverb 0.4 | - | 0.3225 |",
    "| 117 | Motion Pad | ANALOG SAW | ANALOG SAW, +7 st, fine 0.1, lvl 0.6 | JUPITER 4p 520 Hz, res 0.45, env 0.6 | 0.8/1/1/2 | POLY | chorus I, reverb 0.45 | - | 0.5453 |",
    "| 118 | PPG Sweep | WT Digital Sync 0 | ANALOG SQUARE, oct -1, lvl 0.35 | JUPITER 4p 900 Hz, res 0.3, env 2 | 0.005/1/0.8/0.6 | POLY | delay 0.25 (1/8D), reverb 0.25 | FILTER ENV > WT POSITION 0.9 | 0.5176 |",
    "| 119 | Vox Wave | WT Vocal 0.3 | WT Vocal 0.6, fine 0.09, lvl 0.7 | JUPITER 4p 3500 Hz, res 0.1, env 0.4 | 0.7/0.4/1/2 | POLY | chorus II, reverb 0.45 | LFO 2 > WT POSITION 0.35 | 0.6438 |",
    "| 120 | Warm Rolling Pad | ANALOG SAW, sub 0.2 | ANALOG 1.4, fine 0.12, lvl 0.75 | JUPITER 4p 2200 Hz, res 0.14, env 0.9 | 0.9/0.4/1/2.2 | POLY | chorus I, reverb 0.35, motion 0.65 | - | 0.518 |",
    "| 121 | Holy Dawn | ANALOG SAW | ANALOG SAW, fine 0.135, lvl 0.641 | JUPITER 4p 380.8 Hz, res 0.427, env 0.64 | 0.727/1/1/2.373 | POLY | chorus I, reverb 0.462 | - | 0.4751 |",
    "| 122 | Amber Pad | FM 4:1.348 | FM 2:0.469, fine 0.1, lvl 0.597 | SVF LP 6611.8 Hz, res 0.05, env 0.3 | 0.3303/1/1/2.211 | POLY | reverb 0.406 | LFO 2 > FM INDEX 0.158 | 0.243 |",
    "| 123 | Warm Field | ANALOG 2.45 | ANALOG 2.065, +19 st, fine 0.059, lvl 0.412 | SVF LP 5153.689 Hz, res 0.142, env 0.5 | 2.3246/1/1/4.127 | POLY | chorus II, reverb 0.241 | - | 0.3892 |",
    "| 124 | Infinite Light | WT Digital Sync 0.286 | WT Harmonic Sweep 0.325, oct -1, fine 0.096, lvl 0.584 | JUNO 4p 5636.9 Hz, res 0.268, env 0.5 | 2.1478/1/1/3.347 | POLY | reverb 0.37, motion 0.327 | LFO 2 > WT POSITION 0.298 | 0.8528 |",
    "| 125 | Ethereal Pad | WT Glass Spectra 0.547 | WT Vocal 0.762, oct 1, fine 0.092, lvl 0.55 | JUPITER 4p 3407.98 Hz, res 0.25, env 0.5 | 0.5799/1/1/5.082 | POLY | reverb 0.382 | LFO 2 > WT POSITION 0.287 | 0.7991 |",
    "| 126 | Endless Space | ANALOG SAW | ANALOG 2.134, +7 st, fine 0.078, lvl 0.507 | SVF LP 3550.251 Hz, res 0.129, env 0.5 | 1.479/1/1/2.379 | POLY | chorus II, reverb 0.482 | - | 0.3747 |",
    "| 127 | Cosmic Tides | WT Vocal 0.201 | WT Vocal 0.424, oct 1, fine 0.09, lvl 0.642 | JUPITER 4p 4435.587 Hz, res 0.1, env 0.3 | 1.0916/1/1/2.828 | POLY | chorus II, delay 0.283 (1/8), reverb 0.567 | LFO 2 > WT POSITION 0.188 | 0.4873 |",
    "| 128 | Holy Tides | ANALOG 2.56 | WT Digital Sync 0.307, lvl 0.573 | SVF LP 3869.477 Hz, res 0.206, env 0.5 | 1.9256/1/1/3.142 | POLY | reverb 0.32, motion 0.625 | LFO 2 > VOLUME -0.27 | 0.3464 |",
    "| 129 | Amber Drift | FM 4:0.787 | FM 7:0.854, oct 1, fine 0.086, lvl 0.698 | SVF LP 5124.365 Hz, res 0.05, env 0.3 | 0.773/1/1/3.139 | POLY | chorus I, reverb 0.175 | LFO 2 > FM INDEX 0.095 | 0.2377 |",
    "| 130 | Ethereal Embrace | WT Digital Sync 0.376 | WT Analog Morph 0.607, oct -1, fine 0.064, lvl 0.52 | JUPITER 4p 1683.517 Hz, res 0.15, env 0.5 | 0.3356/1/1/2.496 | POLY | chorus II, reverb 0.42 | LFO 2 > WT POSITION 0.336 | 0.4733 |",
    "| 131 | Amber Breath | ANALOG SAW | ANALOG SAW, +12 st, fine 0.099, lvl 0.616 | JUPITER 4p 375.7 Hz, res 0.458, env 0.843 | 1.5377/1/1/2.281 | POLY | chorus I, reverb 0.464, motion 0.539 | - | 0.6568 |",
    "| 132 | Ethereal Glow | ANALOG SAW | ANALOG 2.016, +7 st, lvl 0.413 | JUPITER 4p 2844.2 Hz, res 0.089, env 0.5 | 0.4973/1/1/2.032 | POLY | chorus II, reverb 0.452, motion 0.404 | - | 0.4743 |",
    "| 133 | Holy Light | ANALOG SAW, sub 0.258 | ANALOG 1.544, fine 0.142, lvl 0.654 | JUPITER 4p 4119.1 Hz, res 0.167, env 0.836 | 0.4024/1/1/1.787 | POLY, unison 2 | chorus II, delay 0.106 (1/16D), reverb 0.322 | - | 0.3244 |",
    "| 134 | Soft Prayer | ANALOG 1.94, sub 0.271 | ANALOG 0.076, fine 0.031, lvl 0.765 | LADDER 4p 956.487 Hz, res 0.26, env 1.471 | 1.22/1/1/2.568 | POLY | mdrive 0.15, delay 0.143 (1/8), reverb 0.132, motion 0.594 | - | 0.3094 |",
    "| 135 | Amber Prayer | WT Analog Morph 0.511 | WT Vocal 0.752, fine 0.068, lvl 0.699 | JUPITER 4p 1623 Hz, res 0.186, env 0.5 | 1.465/1/1/1.733 | POLY | reverb 0.435 | LFO 2 > WT POSITION 0.236 | 0.4482 |",
    "| 136 | Dreaming Tides | FM 1.5:1.498 | FM 2:0.726, fine 0.093, lvl 0.545 | SVF LP 5201.235 Hz, res 0.05, env 0.3 | 0.774/1/1/2.516 | POLY | chorus II, delay 0.231 (1/4), reverb 0.4, motion 0.547 | LFO 2 > FM INDEX 0.18 | 0.2781 |",
    "| 137 | Endless Dream | FM 3:1.701 | FM 2:0.88, oct 1, fine 0.082, lvl 0.536 | SVF LP 4335.526 Hz, res 0.05, env 0.3 | 2.6692/1/1/1.152 | POLY | delay 0.148 (1/4), reverb 0.342, motion 0.464 | LFO 2 > FM INDEX 0.098 | 0.385 |",
    "| 138 | Velvet Air | ANALOG 2.39 | ANALOG 0.276, +7.02 st, fine 0, lvl 0.512 | JUPITER 4p 3773.308 Hz, res 0.212, env 0.6 | 0.6209/1/1/3.201 | POLY | chorus I, delay 0.1 (1/8D), reverb 0.342, motion 0.377 | - | 0.3925 |",
    "| 139 | Twilight Breath | WT Digital Sync 0.427 | WT Glass Spectra 0.67, fine 0.077, lvl 0.596 | JUPITER 4p 1205.3 Hz, res 0.286, env 0.5 | 1.3841/1/1/3.357 | POLY | chorus II, reverb 0.529, motion 0.543 | LFO 2 > WT POSITION 0.248 | 0.6446 |",
    "| 140 | Amber Sanctuary | FM 3:0.667 | FM 7:0.703, oct -1, fine 0.073, lvl 0.519 | SVF LP 4057.2 Hz, res 0.05, env 0.3 | 1.634/1/1/1.539 | POLY | chorus II, reverb 0.35, motion 0.384 | LFO 2 > FM INDEX 0.145 | 0.2945 |",
    "| 141 | Lunar Prayer | ANALOG 0.053, noise 0.286 | ANALOG TRIANGLE, oct -1, +12 st, lvl 0.422 | JUPITER 4p 2160.9 Hz, res 0.476, env 0.8 | 0.5148/1/1/1.871 | POLY | delay 0.271 (1/4), reverb 0.252, motion 0.629 | - | 0.6992 |",
    "| 142 | Holy Sanctuary | ANALOG 0.206, noise 0.197 | ANALOG TRIANGLE, +7 st, lvl 0.38 | JUPITER 4p 1356.901 Hz, res 0.506, env 0.8 | 1.3181/1/1/1.404 | POLY | reverb 0.278 | - | 0.8437 |",
    "| 143 | Velvet Field | WT Analog Morph 0.261 | WT Vocal 0.52, oct -1, fine 0.059, lvl 0.555 | JUPITER 4p 1850.5 Hz, res 0.155, env 0.5 | 0.8374/1/1/4.178 | POLY | chorus II, reverb 0.415 | LFO 2 > WT POSITION 0.347 | 0.5446 |",
    "| 144 | Frozen Field | ANALOG 2.03 | ANALOG SQUARE, fine 0.071, lvl 0.492 | JUNO 4p 3331.7 Hz, res 0.208, env 0.609 | 0.78/1/1/2.399 | POLY | chorus I+II, reverb 0.376 | - | 0.2817 |",
    "| 145 | Glacial Field | SUPERSAW | ANALOG TRIANGLE, oct 1, lvl 0.176 | SVF LP 3242.5 Hz, res 0.112, env 0.6 | 0.4519/1/1/3.455 | POLY | delay 0.113 (1/8D), reverb 0.525, motion 0.348 | - | 0.4882 |",
    "| 146 | Endless Field | ANALOG SAW | ANALOG SAW, fine 0.086, lvl 0.571 | LADDER 4p 1140.9 Hz, res 0.447, env 0.409 | 1.1785/1/1/2.28 | POLY | reverb 0.19, motion 0.628 | - | 0.7851 |",
    "| 147 | Halo Garden | ANALOG 0.118, noise 0.333 | ANALOG TRIANGLE, oct 1, +7 st, lvl 0.489 | JUPITER 4p 4668.3 Hz, res 0.378, env 0.8 | 1.021/1/1/2.885 | POLY | reverb 0.387 | - | 0.5648 |",
    "| 148 | Nebula Waves | FM 1.5:0.973 | FM 7:0.424, fine 0.113, lvl 0.59 | SVF LP 1714.6 Hz, res 0.05, env 0.3 | 0.9493/1/1/1.417 | POLY | delay 0.286 (1/16D), reverb 0.332 | LFO 2 > FM INDEX 0.177 | 0.2775 |",
    "| 149 | Amber Veil | ANALOG 2.43 | ANALOG SQUARE, fine 0.048, lvl 0.516 | JUNO 4p 1896.9 Hz, res 0.147, env 0.538 | 0.935/1/1/2.184 | POLY | chorus I+II, reverb 0.289 | - | 0.3195 |",
    "| 150 | Evening Orbit | WT Glass Spectra 0.522 | WT Harmonic Sweep 0.331, oct -1, fine 0.082, lvl 0.592 | JUNO 4p 4981.8 Hz, res 0.298, env 0.5 | 0.625/1/1/2.292 | POLY | chorus II, delay 0.184 (1/4), reverb 0.208 | LFO 2 > WT POSITION 0.304 | 0.8762 |",
    "| 151 | Soft Drift | WT Vocal 0.266 | WT Vocal 0.383, fine 0.068, lvl 0.607 | JUPITER 4p 5419.6 Hz, res 0.1, env 0.3 | 1.279/1/1/2.582 | POLY | reverb 0.454 | LFO 2 > WT POSITION 0.162 | 0.467 |",
    "| 152 | Weightless Waves | FM 0.5:1.616 | FM 2:0.703, fine 0.079, lvl 0.686 | SVF LP 6738.995 Hz, res 0.05, env 0.3 | 1.358/1/1/2.485 | POLY | reverb 0.373 | LFO 2 > FM INDEX 0.087 | 0.2657 |",
    "| 153 | Soft Choir | FM 4:1.519 | FM 1:0.459, fine 0.117, lvl 0.636 | SVF LP 2819 Hz, res 0.05, env 0.3 | 1.8092/1/1/2.777 | POLY | chorus I, reverb 0.345 | LFO 2 > FM INDEX 0.154 | 0.3389 |",
    "| 154 | Frozen Orbit | ANALOG SQUARE | ANALOG SQUARE, fine 0.098, lvl 0.405 | JUNO 4p 983.2 Hz, res 0.239, env 0.683 | 0.6467/1/1/2.714 | POLY, unison 2 | chorus I+II, delay 0.216 (1/4), reverb 0.553, motion 0.549 | - | 0.2225 |",
    "| 155 | Slow Breath | ANALOG 0.792, sub 0.3 | ANALOG 0.202, oct -1, fine 0.051, lvl 0.74 | LADDER 4p 1233.1 Hz, res 0.223, env 1.083 | 1.356/1/1/2.317 | POLY | chorus II, mdrive 0.15, delay 0.251 (1/8D), reverb 0.294, motion 0.342 | - | 0.3689 |",
    "| 156 | Halo Choir | ANALOG SAW | ANALOG 2.089, +7 st, fine 0.097, lvl 0.385 | JUNO 4p 8880 Hz, res 0.124, env 0.5 | 1.411/1/1/2.447 | POLY | chorus II, reverb 0.346 | - | 0.5575 |",
    "| 157 | Ocean Dawn | WT Vocal 0.223 | WT Vocal 0.681, oct 1, fine 0.097, lvl 0.74 | JUPITER 4p 2933.151 Hz, res 0.1, env 0.3 | 0.685/1/1/1.447 | POLY | chorus II, reverb 0.323, motion 0.455 | LFO 2 > WT POSITION 0.334 | 0.4426 |",
    "| 158 | Cosmic Prayer | ANALOG SAW | ANALOG SAW, +5 st, fine 0.138, lvl 0.593 | JUPITER 4p 426.561 Hz, res 0.423, env 0.63 | 0.624/1/1/3.137 | POLY | chorus I, reverb 0.461, motion 0.516 | - | 0.5727 |",
    "| 159 | Aurora Pad | FM 1.5:1.671 | FM 7:0.761, fine 0.086, lvl 0.643 | SVF LP 6998.619 Hz, res 0.05, env 0.3 | 0.3059/1/1/2.843 | POLY | chorus I, reverb 0.138, motion 0.353 | LFO 2 > FM INDEX 0.195 | 0.2282 |",
    "| 160 | Golden Sanctuary | ANALOG 0.51 | ANALOG 0.581, +24.05 st, fine 0, lvl 0.61 | JUPITER 4p 2973.7 Hz, res 0.221, env 0.6 | 0.973/1/1/2.542 | POLY | delay 0.186 (1/8D), reverb 0.388 | - | 0.6554 |",
    "| 161 | Evening Haze | WT Vocal 0.33 | WT Harmonic Sweep 0.31, oct 1, fine 0.071, lvl 0.693 | JUPITER 4p 2575.6 Hz, res 0.144, env 0.5 | 1.6999/1/1/1.962 | POLY | chorus II, reverb 0.468 | LFO 2 > WT POSITION 0.384 | 0.6547 |",
    "| 162 | Weightless Pad | ANALOG SAW | ANALOG SAW, +12 st, fine 0.108, lvl 0.587 | JUPITER 4p 680.5 Hz, res 0.435, env 0.887 | 0.6382/1/1/3.327 | POLY, unison 3 | chorus I, reverb 0.301, motion 0.362 | - | 0.3189 |",
    "| 163 | Slow Waves | WT Vocal 0.382 | WT Vocal 0.164, fine 0.108, lvl 0.665 | JUPITER 4p 2528.529 Hz, res 0.1, env 0.3 | 0.92/1/1/2.405 | POLY | delay 0.183 (1/16D), reverb 0.402, motion 0.649 | LFO 2 > WT POSITION 0.313 | 0.6043 |",
    "| 164 | Cloud Cathedral | ANALOG 0.286, noise 0.341 | ANALOG TRIANGLE, +12 st, lvl 0.478 | JUPITER 4p 2350.8 Hz, res 0.344, env 0.8 | 1.4883/1/1/1.347 | POLY | reverb 0.575, motion 0.309 | - | 0.7274 |",
    "| 165 | Slow Haze | ANALOG 0.65 | ANALOG 1.991, +12 st, fine 0.092, lvl 0.514 | JUNO 4p 6458.194 Hz, res 0.123, env 0.5 | 1.355/1/1/2.688 | POLY | chorus I+II, reverb 0.225, motion 0.436 | - | 0.5549 |",
    "| 166 | Warm Choir | SUPERSAW | ANALOG TRIANGLE, oct -1, lvl 0.205 | SVF LP 5337.318 Hz, res 0.092, env 0.6 | 0.821/1/1/2.863 | POLY | delay 0.195 (1/8D), reverb 0.402, motion 0.367 | - | 0.4817 |",
    "| 167 | Velvet Pad | ANALOG SAW | ANALOG SAW, +12 st, fine 0.132, lvl 0.673 | JUPITER 4p 1102 Hz, res 0.406, env 0.443 | 3.1141/1/1/1.576 | POLY | chorus I, reverb 0.315, motion 0.516 | - | 0.8693 |",
    "| 168 | Glacial Sanctuary | SUPERSAW | ANALOG TRIANGLE, oct 1, lvl 0.165 | SVF LP 7681.2 Hz, res 0.136, env 0.6 | 1.189/1/1/1.855 | POLY | delay 0.168 (1/8D), reverb 0.466 | - | 0.4367 |",
    "| 169 | Weightless Atmosphere | ANALOG 1.38 | WT Digital Sync 0.399, lvl 0.594 | SVF LP 4250.297 Hz, res 0.135, env 0.5 | 1.116/1/1/2.285 | POLY | reverb 0.437 | LFO 2 > VOLUME -0.186 | 0.5066 |",
    "| 170 | Slow Pad | WT Glass Spectra 0.211 | WT Analog Morph 0.773, fine 0.089, lvl 0.621 | JUPITER 4p 2213.498 Hz, res 0.3, env 0.5 | 1.3/1/1/2.301 | POLY | chorus II, reverb 0.42 | LFO 2 > WT POSITION 0.343 | 0.8355 |",
};

// The columns match those of the pads: row, name, first and second oscillator, filter, amplifier
// stages, voice, effects, modulation and volume. SheetReader takes them by position, so a dash
// must stay where a row has no effects or no modulation. Row 174 also shows "off" as a full cell
// for a silent oscillator.
const char* const stringsSheet[] = {
    "| 171 | Ensemble 79 | ANALOG SAW | ANALOG SAW, fine 0.13 | JUNO 2p 3200 Hz, res 0.05, env 0.3 | 0.55/1/1/1.3 | POLY | chorus I+II, reverb 0.35 | - | 0.4017 |",
    "| 172 | Pulse Strings Warm | ANALOG SQUARE | ANALOG SQUARE, oct -1, fine 0.06, lvl 0.55 | LADDER 2p 3200 Hz, res 0.05, env 0.5 | 1.1/0.4/1/1.6 | POLY | chorus II, reverb 0.32 | - | 0.3398 |",
    "| 173 | Analog Strings | ANALOG 1.27 | ANALOG 1.915, oct 1, +12 st, fine 0.067, lvl 0.41 | JUPITER 4p 6326.978 Hz, res 0.08, env 0.344 | 0.7771/1/1/0.88 | POLY, unison 2 | reverb 0.113 | - | 0.3523 |",
    "| 174 | Silver Arcs | SUPERSAW | off | SVF LP 2042.9 Hz, res 0.05, env 0.4 | 0.6885/1/1/0.993 | POLY | reverb 0.269, motion 0.463 | - | 0.5093 |",
    "| 175 | Lush Section | ANALOG SAW | ANALOG 1.856, +12 st, fine 0.052, lvl 0.313 | JUNO 4p 4368 Hz, res 0.08, env 0.3 | 0.379/1/1/1.805 | POLY | reverb 0.352 | - | 0.6183 |",
    "| 176 | Glass Silks | ANALOG SAW | ANALOG 1.376, fine 0.098, lvl 0.75 | LADDER 2p 1012.7 Hz, res 0.1, env 2.095 | 1.8725/1/1/0.78 | POLY | chorus I+II, delay 0.211 (1/8D), reverb 0.359 | - | 0.6618 |",
    "| 177 | Royal Machine | WT Analog Morph 0.818 | ANALOG SAW, fine 0.089, lvl 0.6 | JUNO 4p 8396.6 Hz, res 0.05, env 0.4 | 0.8643/1/1/0.968 | POLY | chorus II, delay 0.14 (1/8), reverb 0.217, motion 0.416 | - | 0.3409 |",
    "| 178 | Silk Orchestra | ANALOG SAW | ANALOG SAW, oct -1, fine 0.145 | JUNO 2p 4633.2 Hz, res 0.05, env 0.3 | 0.387/1/1/0.93 | POLY | delay 0.141 (1/8D), reverb 0.322, motion 0.253 | - | 0.451 |",
    "| 179 | Golden Cellos | ANALOG SAW, sub 0.208 | ANALOG SAW, oct -1, fine 0.094, lvl 0.76 | JUPITER 4p 900.4 Hz, res 0.091, env 1.009 | 1.079/1/1/1.713 | POLY | chorus I+II, delay 0.211 (1/8), reverb 0.125, motion 0.333 | - | 0.4322 |",
    "| 180 | Symphonic Strings | ANALOG 2.53 | ANALOG SQUARE, oct -1, fine 0.092, lvl 0.686 | LADDER 2p 1992.7 Hz, res 0.05, env 0.778 | 0.3943/1/1/2.441 | POLY | chorus II, reverb 0.585 | - | 0.3293 |",
    "| 181 | Warm Silks | ANALOG 0.1 | ANALOG SAW, oct 1, fine 0.154 | JUNO 2p 5406.9 Hz, res 0.05, env 0.3 | 1.0807/1/1/0.931 | POLY, unison 2 | chorus I, reverb 0.209, motion 0.385 | - | 0.2814 |",
    "| 182 | Grand Orchestra | ANALOG SQUARE | ANALOG SQUARE, fine 0.067, lvl 0.524 | LADDER 2p 3855.1 Hz, res 0.05, env 0.5 | 0.3172/1/1/0.636 | POLY | chorus I+II, reverb 0.424 | - | 0.2788 |",
    "| 183 | Tender Legato | ANALOG SQUARE | ANALOG SQUARE, oct 1, fine 0.085, lvl 0.601 | JUPITER 2p 1414.9 Hz, res 0.05, env 0.5 | 0.285/1/1/1.109 | POLY, unison 3 | chorus II, reverb 0.23 | - | 0.1463 |",
    "| 184 | Analog Orchestra | ANALOG SAW | ANALOG 1.828, oct 1, +12 st, fine 0.054, lvl 0.41 | JUNO 4p 6371.164 Hz, res 0.08, env 0.3 | 0.83/1/1/1.961 | POLY | chorus I, delay 0.164 (1/8D), reverb 0.335 | - | 0.5431 |",
    "| 185 | Classic Silks | ANALOG SAW, sub 0.195 | ANALOG SAW, oct -1, fine 0.095, lvl 0.686 | JUPITER 4p 1387.992 Hz, res 0.147, env 1.138 | 1.2431/1/1/2.066 | POLY | chorus I, reverb 0.309 | - | 0.4433 |",
    "| 186 | Velvet Swell | ANALOG SAW | ANALOG 1.052, fine 0.112, lvl 0.75 | LADDER 2p 929.775 Hz, res 0.1, env 2.82 | 0.3442/1/1/0.611 | POLY, unison 2 | chorus II, reverb 0.277 | - | 0.3284 |",
    "| 187 | Silver Sweep | ANALOG SAW | ANALOG 1.087, fine 0.086, lvl 0.75 | LADDER 2p 1291.4 Hz, res 0.1, env 1.897 | 1.665/1/1/1.823 | POLY, unison 2 | chorus I+II, reverb 0.138 | - | 0.3447 |",
    "| 188 | Wide Bows | ANALOG SAW | ANALOG 1.344, fine 0.095, lvl 0.75 | LADDER 2p 985.3 Hz, res 0.1, env 1.972 | 1.213/1/1/1.777 | POLY | chorus I, reverb 0.133 | - | 0.5392 |",
    "| 189 | Grand Quartet | WT Analog Morph 0.556 | ANALOG SAW, fine 0.138, lvl 0.6 | JUNO 4p 1456.2 Hz, res 0.05, env 0.303 | 1.5188/1/1/1.577 | POLY | chorus II, reverb 0.432 | - | 0.5221 |",
    "| 190 | Lush Bows | ANALOG SAW | ANALOG 1.958, oct -1, +12 st, fine 0.049, lvl 0.454 | JUNO 4p 6754.1 Hz, res 0.08, env 0.3 | 0.752/1/1/1.155 | POLY, unison 2 | chorus I, reverb 0.081, motion 0.383 | - | 0.3706 |",
    "| 191 | Warm Cellos | ANALOG SAW, sub 0.168 | ANALOG SAW, oct -1, fine 0.095, lvl 0.763 | JUPITER 4p 1703.827 Hz, res 0.148, env 1.816 | 0.465/1/1/0.87 | POLY | chorus I, delay 0.188 (1/16D), reverb 0.282 | - | 0.4006 |",
    "| 192 | Analog Bows | WT Pulse Width 0.633 | ANALOG SAW, oct -1, fine 0.097, lvl 0.6 | JUNO 4p 4261.3 Hz, res 0.05, env 0.387 | 1.1493/1/1/1.295 | POLY | chorus II, reverb 0.188, motion 0.361 | - | 0.6614 |",
    "| 193 | Warm Orchestra | SUPERSAW | off | SVF LP 2939.191 Hz, res 0.05, env 0.4 | 0.664/1/1/1.35 | POLY | chorus I, reverb 0.09 | - | 0.5027 |",
    "| 194 | Tender Bows | ANALOG 2.08 | ANALOG SQUARE, fine 0.084, lvl 0.522 | LADDER 2p 2223 Hz, res 0.05, env 0.332 | 0.8511/1/1/0.816 | POLY | reverb 0.275 | - | 0.3012 |",
    "| 195 | Soft Violins | ANALOG SAW | ANALOG 1.007, fine 0.091, lvl 0.75 | LADDER 2p 692.2 Hz, res 0.1, env 1.871 | 1.224/1/1/1.915 | POLY, unison 2 | reverb 0.379 | - | 0.3411 |",
    "| 196 | Wide Swell | SUPERSAW | off | SVF LP 1765.6 Hz, res 0.05, env 0.4 | 0.319/1/1/2.332 | POLY | chorus I, reverb 0.301, motion 0.444 | - | 0.5605 |",
    "| 197 | Analog Spiccato | ANALOG SAW | ANALOG 1.005, fine 0.128, lvl 0.75 | LADDER 2p 878.2 Hz, res 0.1, env 2.041 | 0.5883/1/1/0.96 | POLY | chorus I+II, reverb 0.588 | - | 0.4414 |",
    "| 198 | Analog Tapestry | ANALOG 1.07 | ANALOG 1.979, +12 st, fine 0.048, lvl 0.452 | JUNO 4p 4327.2 Hz, res 0.08, env 0.3 | 0.426/1/1/1.77 | POLY | chorus I+II, reverb 0.586 | - | 0.5383 |",
    "| 199 | Analog Ensemble | ANALOG SAW | ANALOG SAW, oct -1, fine 0.133 | JUNO 2p 4207.5 Hz, res 0.05, env 0.3 | 0.2206/1/1/0.776 | POLY | chorus I+II, reverb 0.28 | - | 0.4158 |",
    "| 200 | Warm Sweep | WT Pulse Width 0.879 | ANALOG SAW, oct -1, fine 0.098, lvl 0.6 | JUPITER 4p 6379.1 Hz, res 0.05, env 0.4 | 0.656/1/1/2 | POLY | chorus I+II, delay 0.207 (1/16D), reverb 0.344, motion 0.39 | - | 0.6692 |",
    "| 201 | Warm Strings | ANALOG 2.13 | ANALOG SAW, fine 0.104 | JUPITER 2p 2191 Hz, res 0.05, env 0.3 | 1.16/1/1/1.205 | POLY | delay 0.181 (1/4), reverb 0.387 | - | 0.3137 |",
    "| 202 | Golden Orchestra | ANALOG SAW | ANALOG SAW, fine 0.145 | JUPITER 2p 6175.5 Hz, res 0.05, env 0.3 | 1.0109/1/1/0.49 | POLY | chorus II, reverb 0.292 | - | 0.3984 |",
    "| 203 | Symphonic Quartet | ANALOG SQUARE | ANALOG SAW, fine 0.12 | JUNO 2p 2726.857 Hz, res 0.05, env 0.3 | 0.3519/1/1/1.719 | POLY | chorus I+II, reverb 0.172 | - | 0.2322 |",
    "| 204 | Bright Arcs | ANALOG SQUARE | ANALOG SQUARE, fine 0.053, lvl 0.694 | LADDER 2p 3898.5 Hz, res 0.05, env 0.5 | 0.7453/1/1/1.344 | POLY | chorus II, delay 0.279 (1/8), reverb 0.268 | - | 0.2957 |",
    "| 205 | Analog Silks | ANALOG 1.92 | ANALOG SAW, fine 0.123 | JUNO 2p 5226 Hz, res 0.05, env 0.3 | 0.4221/1/1/1.434 | POLY | chorus I, reverb 0.352 | - | 0.3029 |",
    "| 206 | Silver Ensemble | WT Pulse Width 0.728 | ANALOG SAW, fine 0.092, lvl 0.6 | JUNO 4p 2234 Hz, res 0.05, env 0.275 | 1.8073/1/1/1.27 | POLY | chorus II, reverb 0.375 | - | 0.7799 |",
    "| 207 | Bright Ensemble | ANALOG SAW | ANALOG 1.624, +12 st, fine 0.075, lvl 0.372 | JUNO 4p 4902.6 Hz, res 0.08, env 0.3 | 0.778/1/1/1.675 | POLY | chorus I, reverb 0.384, motion 0.427 | - | 0.7419 |",
    "| 208 | Warm Legato | SUPERSAW | off | SVF LP 3471.314 Hz, res 0.05, env 0.594 | 0.2042/1/1/1.23 | POLY | reverb 0.117 | - | 0.4652 |",
    "| 209 | Velvet Harmony | ANALOG SAW | ANALOG SAW, fine 0.136 | JUNO 2p 5800.5 Hz, res 0.05, env 0.3 | 1.8651/1/1/3.067 | POLY, unison 2 | chorus I+II, reverb 0.417 | - | 0.287 |",
    "| 210 | Cinematic Section | ANALOG SQUARE | ANALOG SQUARE, oct -1, fine 0.075, lvl 0.605 | JUPITER 2p 2993.3 Hz, res 0.05, env 0.5 | 0.1981/1/1/0.826 | POLY, unison 3 | chorus I, reverb 0.38 | - | 0.1608 |",
    "| 211 | Velvet Legato | ANALOG SAW, sub 0.14 | ANALOG SAW, oct -1, fine 0.061, lvl 0.603 | JUPITER 4p 2166.2 Hz, res 0.074, env 1.183 | 0.741/1/1/1.993 | POLY, unison 2 | chorus II, reverb 0.422 | - | 0.2965 |",
    "| 212 | Tender Arcs | ANALOG 1.79 | ANALOG 1.689, +12 st, fine 0.066, lvl 0.476 | JUNO 4p 8784.9 Hz, res 0.08, env 0.3 | 0.4327/1/1/0.949 | POLY, unison 3 | chorus I, reverb 0.344, motion 0.359 | - | 0.3356 |",
    "| 213 | Lush Arcs | ANALOG SAW | ANALOG SAW, fine 0.151 | JUNO 2p 2015.3 Hz, res 0.05, env 0.3 | 0.356/1/1/1.392 | POLY | reverb 0.294 | - | 0.4343 |",
    "| 214 | Golden Chamber | SUPERSAW | off | SVF LP 3954.741 Hz, res 0.05, env 0.64 | 0.4659/1/1/1.194 | POLY | chorus I, reverb 0.56 | - | 0.4708 |",
    "| 215 | Classic Cellos | ANALOG SAW | ANALOG 1.187, fine 0.087, lvl 0.75 | LADDER 2p 1074.4 Hz, res 0.1, env 1.923 | 1.876/1/1/1.909 | POLY | chorus I+II, reverb 0.361 | - | 0.5934 |",
    "| 216 | Tender Cellos | WT Analog Morph 0.533 | ANALOG SAW, fine 0.117, lvl 0.6 | JUNO 4p 2215.5 Hz, res 0.05, env 0.4 | 0.3476/1/1/0.416 | POLY | chorus II, delay 0.119 (1/8D), reverb 0.499 | - | 0.3872 |",
    "| 217 | Vintage Legato | SUPERSAW | off | SVF LP 3312.465 Hz, res 0.05, env 0.4 | 0.609/1/1/1.354 | POLY | reverb 0.376 | - | 0.472 |",
    "| 218 | Classic Sweep | ANALOG SAW | ANALOG SAW, fine 0.129 | JUNO 2p 2330.9 Hz, res 0.05, env 0.3 | 0.276/1/1/1.4 | POLY | chorus I, delay 0.172 (1/4), reverb 0.453 | - | 0.4464 |",
    "| 219 | Golden Legato | ANALOG SAW | ANALOG 1.708, +12 st, fine 0.063, lvl 0.409 | JUNO 4p 3501.9 Hz, res 0.08, env 0.3 | 0.1271/1/1/2.022 | POLY, unison 2 | chorus I, reverb 0.354 | - | 0.4488 |",
    "| 220 | Grand Cellos | ANALOG SAW | ANALOG 1.821, oct 1, +12 st, fine 0.066, lvl 0.455 | JUNO 4p 5572 Hz, res 0.08, env 0.3 | 0.5562/1/1/2.332 | POLY | chorus I+II, reverb 0.358 | - | 0.4905 |",
    "| 221 | Bright Quartet | WT Pulse Width 0.521 | ANALOG SAW, fine 0.099, lvl 0.6 | JUNO 4p 4650.2 Hz, res 0.05, env 0.4 | 0.261/1/1/1.491 | POLY | chorus II, reverb 0.398 | - | 0.5774 |",
    "| 222 | Silver Cellos | ANALOG SAW | ANALOG 1.862, +12 st, fine 0.069, lvl 0.415 | JUNO 4p 3486.3 Hz, res 0.08, env 0.192 | 0.362/1/1/1.036 | POLY, unison 3 | chorus I+II, reverb 0.252 | - | 0.2643 |",
};

// One field a sheet line speaks for. All kinds of value travel as a float, so that switches, modes
// and table numbers can share one list and one comparison with the continuous values.
struct Expectation
{
    // Names the patch member through the shared field list, which lets expectSheet read any member
    // with readField and print its name without knowing the column it came from.
    Field field;
    // Must be the exact stored value, since the comparison allows no tolerance. Switches are 0 or
    // 1 and named choices are their position in the matching name list, for example 2 for JUNO.
    float value;
    // The text or short label the value was read from. It plays no part in the comparison and is
    // printed only when it fails, to lead back to the right cell of the line.
    std::string note;
};

// Removes spaces at both ends and keeps those inside, so " Digital Sync " becomes "Digital Sync".
// Tabs are not removed and would later make a name unknown or a number unreadable.
std::string trimmed (const std::string& s)
{
    const auto first = s.find_first_not_of (' ');
    const auto last = s.find_last_not_of (' ');
    // A text of nothing but spaces has no first character to keep. The test has to come before
    // substr, which throws when its start lies beyond the end of the text, as npos does. The blank
    // cells before the first and after the last bar of a line take this path.
    return first == std::string::npos ? std::string() : s.substr (first, last - first + 1);
}

// Cuts the text at every occurrence of the whole separator and trims each piece. The result is
// never empty: a text without the separator comes back as one piece, which lets callers read
// notes[0] at once. A separator at either end gives an empty piece there. The separator must not
// be empty, because the search would then find a match without ever moving on.
std::vector<std::string> split (const std::string& s, const std::string& separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (auto at = s.find (separator); at != std::string::npos; at = s.find (separator, start))
    {
        parts.push_back (trimmed (s.substr (start, at - start)));
        // Steps over the full separator, so its length matters for ", " and "; ". The loop header
        // then searches from this new start, which keeps the pieces from overlapping.
        start = at + separator.size();
    }
    // What follows the last separator is a piece of its own and is added even when empty. For
    // "1.5/0.4/1/3" the loop adds three stages and this line adds the release.
    parts.push_back (trimmed (s.substr (start)));
    return parts;
}

// Searching backwards from position 0 can match only at the very start, so a long text is not
// scanned through. An empty prefix would match everything; the callers pass words with a trailing
// space, which also keeps "reverb " and "reverse " apart.
bool startsWith (const std::string& s, const std::string& prefix) { return s.rfind (prefix, 0) == 0; }

// Reads straight into a float, which rounds the decimal text the same way as a float literal with
// the same digits. That is what makes exact comparison workable: "0.35" on a sheet and 0.35f in a
// patch are the same value.
float number (const std::string& text)
{
    char* end = nullptr;
    const float value = std::strtof (text.c_str(), &end);
    // Two conditions are needed: the end pointer must have moved, or the text held no number, and
    // it must stand on the terminator, or something was left over. "0.3x" therefore fails although
    // 0.3 was read. The failure is recorded and the reading goes on, so the value returned after
    // it is whatever strtof made of the text.
    EXPECT_TRUE (end != text.c_str() && *end == '\0') << "not a number: \"" << text << "\"";
    return value;
}

// The position of a name is the value the patch stores for it, so the lists below are more than a
// vocabulary: their order has to follow the stored numbering. Matching is exact, including
// capitals and inner spaces.
int indexOf (const std::vector<std::string>& names, const std::string& name)
{
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return (int) i;
    // An unknown name is recorded as a failure and answered with -1. None of the lists has that
    // position, so the field comparison that follows can be expected to fail as well and to name
    // the row, which this message cannot do.
    ADD_FAILURE() << "unknown name \"" << name << "\"";
    return -1;
}

// The index is the shape number: TRIANGLE is 0, SAW 1, SQUARE 2 and PULSE 3. Sheets give other
// shapes as plain numbers on the same scale, so 1.4 lies between SAW and SQUARE. Inserting a name
// anywhere but at the end would shift the meaning of every line that follows it.
const std::vector<std::string> shapeNames { "TRIANGLE", "SAW", "SQUARE", "PULSE" };
// Analog Morph comes first because 0 is the default table. Rows that use it therefore do not count
// as changed, so the templates list fewer changed tables than wavetable oscillators.
const std::vector<std::string> wavetableNames { "Analog Morph", "Harmonic Sweep", "Vocal", "Digital Sync",
                                                "Pulse Width", "Glass Spectra" };
// LADDER at 0 is the default, so it never appears in a template: the 3 pads missing from the 29 +
// 8 + 16 listed there are the ladder rows 134, 146 and 155. The three SVF names are filter types
// of their own, not one type with an option.
const std::vector<std::string> filterNames { "LADDER", "JUPITER", "JUNO", "SVF LP", "SVF HP", "SVF BP" };
// The combined setting "I+II" is a single choice with the number 3, not two flags added up by the
// reader. OFF never has to be written on a sheet, since an effects cell without a chorus note
// already means 0.
const std::vector<std::string> chorusNames { "OFF", "I", "II", "I+II" };
// OFF at 0 is what an empty slot is expected to hold. The names contain spaces, so the reader
// finds the end of a source by the arrow behind it and not by the first space: "LFO 2" is entry 2
// and "FILTER ENV" entry 3.
const std::vector<std::string> sourceNames { "OFF", "LFO 1", "LFO 2", "FILTER ENV", "AMP ENV", "VELOCITY",
                                             "MOD WHEEL", "AFTERTOUCH", "KEY", "RANDOM", "PITCH BEND" };
// Names with one and two words are mixed, which is why the reader cuts a destination between the
// arrow and the last space. Counting from OFF at 0, FM INDEX is 7, WT POSITION 8 and VOLUME 12,
// the numbers used in the pad template.
const std::vector<std::string> destinationNames { "OFF", "PITCH", "OSC1 PITCH", "OSC2 PITCH", "OSC1 WAVE",
                                                  "OSC2 WAVE", "PWM", "FM INDEX", "WT POSITION", "CUTOFF",
                                                  "RESONANCE", "DRIVE", "VOLUME", "PAN", "LFO1 RATE",
                                                  "LFO2 RATE", "NOISE", "OSC2 LEVEL" };

// Beats of the delay divisions the sheets name.
float divisionBeats (const std::string& division)
{
    // The text must match exactly, so "1/8" cannot swallow "1/8D". These four are the divisions
    // the reader knows; a sheet using another one needs a new line here, or the failure below is
    // raised and a length of zero beats goes into the delay time.
    if (division == "1/16D") return nvx::test::sixteenthDotted;
    if (division == "1/8") return nvx::test::eighth;
    if (division == "1/8D") return nvx::test::eighthDotted;
    if (division == "1/4") return nvx::test::quarter;
    ADD_FAILURE() << "unknown division " << division;
    return 0.0f;
}

// The tempo at which each row's delay time was chosen.
float tempoOfRow (int row)
{
    // The tempo is not stored in a patch, so it cannot be checked by itself. It matters only where
    // a line has a delay note: among the rows singled out here that is row 118 alone, the others
    // have no delay and keep the default time.
    switch (row)
    {
        case 115: case 116: case 119: case 120: return 60.0f;
        case 117: return 90.0f;
        case 118: return 98.0f;
        case 172: return 64.0f;
        // The default depends on the category, 70 for pads and 72 for strings, split at row 170. A
        // quarter note therefore gives 60 / 70 = 0.85714287 seconds in a pad and 60 / 72 =
        // 0.8333333 in a strings row, which are the longest delay times in the two templates.
        default: return row <= 170 ? 70.0f : 72.0f;
    }
}

// Reads one sheet line into the value of every field its columns speak for.
class SheetReader
{
public:
    // Does all the reading at once; afterwards the object is only read from. Problems in the text
    // are recorded as test failures and not thrown back to the caller. The checks are EXPECT and
    // not ASSERT because the fatal kind returns a value from the function, which a constructor
    // does not allow.
    explicit SheetReader (const std::string& line)
    {
        auto cells = split (line, "|");
        // A line begins and ends with a bar, so the split yields 12 pieces for 10 columns, the
        // first and last of them empty. Dropping these two makes the index equal to the column
        // number. It relies on the outer bars being there: without them real cells would be cut
        // off.
        cells = std::vector<std::string> (cells.begin() + 1, cells.end() - 1);
        EXPECT_EQ (cells.size(), 10u) << line;
        // Leaves early so that no missing cell is indexed. The row then still holds -1, which
        // expectSheet turns into a fatal failure before it uses the number as an index.
        if (cells.size() != 10)
            return;
        // The conversion reports no errors and gives 0 for text that is not a number. That is
        // enough here, because 0 lies outside both row ranges and is stopped by the range check in
        // expectSheet.
        row = std::atoi (cells[0].c_str());
        // Has to be set before effects() runs, since a delay division is turned into seconds with
        // it. It depends on the row just read, so these lines cannot change places.
        tempo = tempoOfRow (row);
        name = cells[1];
        // The remaining columns are read independently and each appends its own expectations. One
        // function reads both oscillators because their notation is the same; the number only
        // chooses which fields the values go to.
        oscillator (1, cells[2]);
        oscillator (2, cells[3]);
        filter (cells[4]);
        amplifier (cells[5]);
        voice (cells[6]);
        effects (cells[7]);
        modulation (cells[8]);
        add (F::volume, number (cells[9]), "vol");
    }

    // Starts outside every valid range, so a line that could not be taken apart is recognised by
    // its row and needs no separate error flag.
    int row = -1;
    std::string name;
    // Filled in column order, so failures of a row appear in the order in which the sheet line
    // reads. It includes values the line leaves out, not just those it spells out.
    std::vector<Expectation> expected;

private:
    float tempo = 0.0f;

    void add (Field field, float value, const std::string& note) { expected.push_back ({ field, value, note }); }

    // Reads a cell as a head, which names the kind of sound source, followed by notes in any
    // order. The head decides which mode, shape, table or FM fields are expected; fields of the
    // other kinds are not expected here and are left to the whole sounds and templates.
    void oscillator (int n, const std::string& cell)
    {
        const bool one = n == 1;
        auto notes = split (cell, ", ");
        const auto head = notes[0];
        // Starting values for notes the cell leaves out. They have to equal the patch defaults,
        // above all the less obvious ones: level 0.8 and a fine tuning of 0.08, not zero. If such
        // a default changes in the patch, every row that relies on it fails until this line
        // follows.
        float octave = 0.0f, level = 0.8f, sub = 0.0f, noise = 0.0f, semitones = 0.0f, fine = 0.08f, sync = 0.0f;

        if (head == "off")
        {
            // An oscillator that is off is described by its level alone. No mode or shape is
            // expected for it, but the octave, semitones, fine tuning and sync below are, each at
            // its default.
            level = 0.0f;
        }
        else if (head == "SUPERSAW")
        {
            // The supersaw belongs to the first oscillator, so these fields are written without
            // looking at the oscillator number. The head is meant for the first column only, and
            // both sheets use it that way.
            add (F::osc1Supersaw, 1.0f, head);
            add (F::osc1Mode, qor::OscMode::analog, head);
        }
        else if (startsWith (head, "ANALOG "))
        {
            // Skips the seven characters of "ANALOG " with its space. The rest cannot be empty:
            // the head has been trimmed, so a bare "ANALOG" does not match the prefix and ends in
            // the failure branch.
            const auto shape = head.substr (7);
            // A capital letter marks a named shape, anything else is read as a number. "ANALOG
            // SQUARE" thus gives 2 through the name list, and "ANALOG 2.45" gives 2.45 directly.
            const bool named = shape[0] >= 'A' && shape[0] <= 'Z';
            add (one ? F::osc1Mode : F::osc2Mode, qor::OscMode::analog, head);
            add (one ? F::osc1Shape : F::osc2Shape, named ? (float) indexOf (shapeNames, shape) : number (shape), head);
        }
        else if (startsWith (head, "FM "))
        {
            const auto ratioAndIndex = split (head.substr (3), ":");
            add (one ? F::osc1Mode : F::osc2Mode, qor::OscMode::fm, head);
            add (one ? F::fm1Ratio : F::fm2Ratio, number (ratioAndIndex[0]), head);
            // at() throws when the colon and the index are missing, where plain indexing would
            // read past the end of the vector. The ratio needs no such care, since a split always
            // returns a first piece.
            add (one ? F::fm1Index : F::fm2Index, number (ratioAndIndex.at (1)), head);
        }
        else if (startsWith (head, "WT "))
        {
            // Table names can hold spaces, so the last space is the one before the position. In
            // "WT Digital Sync 0.286" it stands at 15, which makes the name the 12 characters from
            // 3 on, "Digital Sync", and the position 0.286.
            const auto space = head.rfind (' ');
            add (one ? F::osc1Mode : F::osc2Mode, qor::OscMode::wavetable, head);
            add (one ? F::wt1Table : F::wt2Table, (float) indexOf (wavetableNames, head.substr (3, space - 3)), head);
            add (one ? F::wt1Position : F::wt2Position, number (head.substr (space + 1)), head);
        }
        else
        {
            ADD_FAILURE() << "unread oscillator " << head;
        }
        // States the opposite for every other head, so that a row whose switch was left on fails
        // even though its mode, shape and level all agree with the sheet.
        if (one && head != "SUPERSAW")
            add (F::osc1Supersaw, 0.0f, head);

        // Begins at 1 because the head at 0 has already been read. Notes may come in any order,
        // and if one were repeated the later value would win.
        for (size_t i = 1; i < notes.size(); ++i)
        {
            // Each prefix ends in a space, so the number starts right behind it. Semitones are the
            // exception, marked at both ends: for "+7.02 st", 8 characters long, the sign and the
            // three characters of " st" are cut away and leave the 4 characters "7.02". A text
            // that fits no form is a failure, so a typing error cannot pass as a default.
            const auto& note = notes[i];
            if (startsWith (note, "oct ")) octave = number (note.substr (4));
            else if (startsWith (note, "lvl ")) level = number (note.substr (4));
            else if (startsWith (note, "sub ")) sub = number (note.substr (4));
            else if (startsWith (note, "noise ")) noise = number (note.substr (6));
            else if (startsWith (note, "fine ")) fine = number (note.substr (5));
            else if (note == "sync") sync = 1.0f;
            else if (startsWith (note, "+") && note.size() > 3 && note.substr (note.size() - 3) == " st")
                semitones = number (note.substr (1, note.size() - 4));
            else ADD_FAILURE() << "unread note " << note;
        }

        // The label tells the two oscillators apart in a failure message, where "lvl" alone could
        // mean either column.
        const auto what = "osc " + std::to_string (n);
        // These are expected in every case, written or not. That is what makes an omission
        // binding: a line without "oct" demands an octave of 0.
        add (one ? F::osc1Octave : F::osc2Octave, octave, what + " oct");
        add (one ? F::osc1Level : F::osc2Level, level, what + " lvl");
        if (one)
        {
            // Sub oscillator and noise have no column of their own and are noted with the first
            // oscillator. In the second column such a note would be read but lead to no
            // expectation.
            add (F::subLevel, sub, "sub");
            add (F::noiseLevel, noise, "noise");
        }
        else
        {
            add (F::osc2Semitones, semitones, "st");
            add (F::osc2Fine, fine, "fine");
            add (F::osc2Sync, sync, "sync");
        }
    }

    // Takes a cell such as "JUPITER 4p 650 Hz, res 0.3, env 0.5" apart from the right: first the
    // unit, then the cutoff, then the poles, and what remains is the type. Going from the right is
    // needed because a type can be two words, as in "SVF LP".
    void filter (const std::string& cell)
    {
        auto notes = split (cell, ", ");
        auto head = notes[0];
        EXPECT_TRUE (head.size() > 3 && head.substr (head.size() - 3) == " Hz") << cell;
        // With " Hz" gone, the last space separates the cutoff from the rest: "JUPITER 4p 650"
        // gives 650 and leaves "JUPITER 4p".
        head = head.substr (0, head.size() - 3);
        const auto space = head.rfind (' ');
        add (F::cutoff, number (head.substr (space + 1)), "cutoff");
        auto type = head.substr (0, space);
        float poles = 4.0f;
        // Only a small p marks a pole count. "SVF LP" ends in a capital P and is left whole, with
        // the 4 poles of the default expected. For "JUNO 2p" the digit before the p is read and
        // three characters are cut, the space included, which leaves "JUNO" for the name list.
        if (type.size() > 3 && type.back() == 'p')
        {
            poles = number (type.substr (type.size() - 2, 1));
            type = type.substr (0, type.size() - 3);
        }
        add (F::filterType, (float) indexOf (filterNames, type), "filter");
        add (F::filterPoles, poles, "poles");

        // The values expected when a cell has no such note; like those of the oscillators they
        // must follow the patch defaults. The lines in both sheets spell out resonance and
        // envelope, even row 116 with its default of 0.2.
        float resonance = 0.2f, envelope = 2.5f;
        for (size_t i = 1; i < notes.size(); ++i)
        {
            if (startsWith (notes[i], "res ")) resonance = number (notes[i].substr (4));
            else if (startsWith (notes[i], "env ")) envelope = number (notes[i].substr (4));
            else ADD_FAILURE() << "unread note " << notes[i];
        }
        add (F::resonance, resonance, "res");
        add (F::filterEnvAmount, envelope, "env");
    }

    // The four numbers have no labels, so their order carries the meaning: "1.5/0.4/1/3" is attack
    // 1.5, decay 0.4, sustain 1 and release 3.
    void amplifier (const std::string& cell)
    {
        const auto stages = split (cell, "/");
        EXPECT_EQ (stages.size(), 4u) << cell;
        const Field fields[] = { F::ampAttack, F::ampDecay, F::ampSustain, F::ampRelease };
        // The loop stops at the shorter of the two lists. A cell with too few stages has already
        // been recorded as a failure, and its remaining values are still compared without reading
        // past the end.
        for (size_t i = 0; i < 4 && i < stages.size(); ++i)
            add (fields[i], number (stages[i]), "amp");
    }

    // Reads the playing mode and, behind it, glide and the number of unison voices. Without notes
    // the expectation is no glide and one voice, so "POLY" alone rejects a row that was given more
    // voices.
    void voice (const std::string& cell)
    {
        auto notes = split (cell, ", ");
        const bool mono = startsWith (notes[0], "MONO");
        EXPECT_TRUE (mono || notes[0] == "POLY") << cell;
        add (F::mono, mono ? 1.0f : 0.0f, notes[0]);
        // Legato is expected on for POLY as well as for MONO LEGATO, and off only for plain MONO.
        // For POLY rows this is the default value of the switch: neither template lists the field,
        // so no row in either range may change it.
        add (F::legato, ! mono || notes[0] == "MONO LEGATO" ? 1.0f : 0.0f, notes[0]);
        float glide = 0.0f, unison = 1.0f;
        for (size_t i = 1; i < notes.size(); ++i)
        {
            if (startsWith (notes[i], "glide ")) glide = number (notes[i].substr (6));
            else if (startsWith (notes[i], "unison ")) unison = number (notes[i].substr (7));
            else ADD_FAILURE() << "unread note " << notes[i];
        }
        add (F::glide, glide, "glide");
        add (F::unisonVoices, unison, "unison");
    }

    void effects (const std::string& cell)
    {
        // An effect not mentioned must be fully off, but the delay time has a resting value of
        // 0.375 seconds, not zero. It is expected wherever a row has no delay, so a time left
        // behind in an unused delay is caught as well.
        float chorus = 0.0f, drive = 0.0f, delay = 0.0f, delayTime = 0.375f, reverb = 0.0f, motion = 0.0f,
              wind = 0.0f, reverse = 0.0f;
        // A dash means no effects. It has to be tested before splitting, because otherwise it
        // would be taken for a note and reported as an unread effect.
        if (cell != "-")
            for (const auto& note : split (cell, ", "))
            {
                if (startsWith (note, "chorus ")) chorus = (float) indexOf (chorusNames, note.substr (7));
                else if (startsWith (note, "mdrive ")) drive = number (note.substr (7));
                else if (startsWith (note, "reverb ")) reverb = number (note.substr (7));
                else if (startsWith (note, "motion ")) motion = number (note.substr (7));
                else if (startsWith (note, "wind ")) wind = number (note.substr (5));
                else if (startsWith (note, "reverse ")) reverse = number (note.substr (8));
                else if (startsWith (note, "delay "))
                {
                    // For "delay 0.25 (1/8D)" the bracket is found at 10, so the mix is the 4
                    // characters from 6 on, and the division is what lies between the brackets: 17
                    // - 10 - 3 = 4 characters, "1/8D". A delay note must always carry its
                    // division.
                    const auto open = note.find (" (");
                    delay = number (note.substr (6, open - 6));
                    const auto division = note.substr (open + 2, note.size() - open - 3);
                    // The sheet gives musical lengths and the patch stores seconds, so the
                    // expected time is worked out from the row's tempo. The result is compared
                    // exactly, which means the factory value has to be the same float and not a
                    // shorter rounded one.
                    delayTime = nvx::test::divisionSeconds (tempo, divisionBeats (division));
                }
                else ADD_FAILURE() << "unread effect " << note;
            }
        add (F::chorusMode, chorus, "chorus");
        add (F::multidrive, drive, "mdrive");
        add (F::delayMix, delay, "delay");
        add (F::delayTime, delayTime, "delay time");
        add (F::reverbMix, reverb, "reverb");
        // A motion note gives the depth only. The rate that goes with it has no place on the sheet
        // and is checked by the whole sounds and by the range in the templates.
        add (F::motionDepth, motion, "motion");
        add (F::windLevel, wind, "wind");
        add (F::reverseMix, reverse, "reverse");
    }

    // Checks all eight slots of a patch whatever the cell says. Several slots would be separated
    // by a semicolon, and they are matched to the patch by position, so their order on the line
    // counts.
    void modulation (const std::string& cell)
    {
        std::vector<std::string> slots;
        if (cell != "-")
            slots = split (cell, "; ");
        for (int slot = 0; slot < 8; ++slot)
        {
            // Relies on the field list holding source, destination and amount next to each other
            // for one slot after another. Slot 0 starts at mod1Source and slot 2 six fields later.
            // Inserting a field into that run would make this arithmetic read the wrong members
            // without a compile error.
            const auto source = (Field) ((int) F::mod1Source + 3 * slot);
            const auto destination = (Field) ((int) source + 1), amount = (Field) ((int) source + 2);
            // Slots the line does not mention must be completely empty, all three values at 0. A
            // dash leaves the list empty, so all eight slots take this path and an amount
            // forgotten in a slot without a source is found too.
            if (slot >= (int) slots.size())
            {
                add (source, 0.0f, "empty slot");
                add (destination, 0.0f, "empty slot");
                add (amount, 0.0f, "empty slot");
                continue;
            }
            const auto& text = slots[(size_t) slot];
            // The arrow and the last space divide the text, since names on both sides may contain
            // spaces. In "LFO 2 > WT POSITION 0.3" the arrow is at 5 and the last space at 19, so
            // the destination is the 19 - 5 - 3 = 11 characters from 8 on. A minus sign belongs to
            // the number, as in "VOLUME -0.27".
            const auto arrow = text.find (" > ");
            const auto space = text.rfind (' ');
            add (source, (float) indexOf (sourceNames, text.substr (0, arrow)), text);
            add (destination, (float) indexOf (destinationNames, text.substr (arrow + 3, space - arrow - 3)), text);
            add (amount, number (text.substr (space + 1)), text);
        }
    }
};

// Compares every line between begin and end, the end not included, with the factory row it names.
// The row range is passed separately so that a line filed under the wrong category is noticed and
// a missing line can be counted.
void expectSheet (const char* const* begin, const char* const* end, Rows rows)
{
    const auto& table = getFactorySounds();
    // Collects the rows met so far. Being a set, it counts a repeated row once, so a line entered
    // twice cannot stand in for one that is missing.
    std::set<int> seen;
    for (auto line = begin; line != end; ++line)
    {
        // The text is read before the trace for the row exists, so a reading error is reported
        // with the offending piece of text but without the row number. The comparisons further
        // down do carry it.
        const SheetReader sheet (*line);
        // Fatal on purpose of safety for the index below: a row of -1 or one from another category
        // must not reach the table. The assertion leaves only this function, so the rest of this
        // sheet is skipped while the calling test goes on to the next one.
        ASSERT_GE (sheet.row, rows.first);
        ASSERT_LE (sheet.row, rows.last);
        seen.insert (sheet.row);

        const auto& row = table[(size_t) sheet.row];
        SCOPED_TRACE (std::to_string (sheet.row) + " " + row.name);
        EXPECT_EQ (std::string (row.name), sheet.name);
        // The patch is made once per row and all expectations are read from it, so a failing field
        // does not hide the others: the comparison is not fatal and every wrong value of the row
        // is listed.
        const auto patch = row.make();
        for (const auto& e : sheet.expected)
            EXPECT_EQ (nvx::readField (patch, e.field), e.value)
                << nvx::test::fieldName (e.field) << " (" << e.note << ")";
    }
    // All rows seen lie inside the range, so if their number equals its size, none is missing: 56
    // for the pads and 52 for the strings. Without this check a deleted line would just mean fewer
    // comparisons.
    EXPECT_EQ ((int) seen.size(), rows.last - rows.first + 1);
}

TEST (PadAndStrings, EveryRowHoldsEveryValueOfItsSheetLine)
{
    // The array bounds come from the arrays themselves, so an added line is read without changing
    // anything here. The two calls are independent, and a failure that stops the first does not
    // keep the second from running.
    expectSheet (std::begin (padSheet), std::end (padSheet), pad);
    expectSheet (std::begin (stringsSheet), std::end (stringsSheet), strings);
}

// ---------------------------------------------------------------------------------------------
// The category templates: how many rows change each field, with the lowest and highest of
// their values or the values with their counts; every other field stays at its default.

TEST (PadAndStrings, PadRowsMakeTheirTemplate)
{
    // An entry such as { F::cutoff, 56, 375.7f, 8880.0f } covers a field with many values, one
    // with nested pairs lists each value with its count. Rows at the default are not counted: 16
    // pads play a wavetable on the first oscillator, yet the wt1Table counts add up to 1 + 6 + 4 +
    // 3 = 14, since rows 135 and 143 use table 0. A changed sound alters this list only if it
    // joins or leaves the default, moves an extreme, or changes a listed value.
    nvx::test::expectTemplate (pad, {
        { F::osc1Shape, 16, 0.053f, 2.56f },
        { F::osc2Shape, 22, 0.0f, 2.134f },
        { F::osc2Octave, { { -1.0f, 10 }, { 1.0f, 9 } } },
        { F::osc2Semitones, { { 5.0f, 1 }, { 7.0f, 6 }, { 7.02f, 1 }, { 12.0f, 6 }, { 19.0f, 1 }, { 24.05f, 1 } } },
        { F::osc2Fine, 44, 0.0f, 0.142f },
        { F::osc1Level, 1, 0.9f, 0.9f },
        { F::osc2Level, 56, 0.165f, 0.765f },
        { F::subLevel, 5, 0.2f, 0.3f },
        { F::noiseLevel, 4, 0.197f, 0.341f },
        { F::ringMod, 2, 0.279f, 0.281f },
        { F::osc1Supersaw, { { 1.0f, 3 } } },
        { F::supersawDetune, 3, 0.346f, 0.468f },
        { F::supersawMix, 3, 0.728f, 0.792f },
        { F::osc1Mode, { { 2.0f, 9 }, { 3.0f, 16 } } }, // FM, WAVETABLE
        { F::osc2Mode, { { 2.0f, 9 }, { 3.0f, 17 } } }, // FM, WAVETABLE
        { F::fm1Ratio, 9, 0.5f, 4.0f },
        { F::fm1Index, 9, 0.667f, 1.701f },
        { F::fm1Feedback, 9, 0.024f, 0.287f },
        { F::fm2Ratio, 8, 2.0f, 7.0f },
        { F::fm2Index, 9, 0.424f, 0.88f },
        { F::wt1Table, { { 1.0f, 1 }, { 2.0f, 6 }, { 3.0f, 4 }, { 5.0f, 3 } } }, // Harmonic Sweep, Vocal, Digital Sync, Glass Spectra
        { F::wt2Table, { { 1.0f, 3 }, { 2.0f, 8 }, { 3.0f, 2 }, { 5.0f, 1 } } }, // Harmonic Sweep, Vocal, Digital Sync, Glass Spectra
        { F::wt1Position, 15, 0.201f, 0.547f },
        { F::wt2Position, 17, 0.164f, 0.773f },
        { F::pwmDepth, 4, 0.53f, 0.715f },
        { F::pwmRate, 4, 0.315f, 0.685f },
        { F::filterType, { { 1.0f, 29 }, { 2.0f, 8 }, { 3.0f, 16 } } }, // JUPITER, JUNO, SVF LP
        { F::cutoff, 56, 375.7f, 8880.0f },
        { F::resonance, 55, 0.05f, 0.506f },
        { F::filterDrive, 3, 0.1f, 0.441f },
        { F::keyTrack, 52, 0.3f, 0.497f },
        { F::filterEnvAmount, 56, 0.3f, 2.0f },
        { F::highPass, 12, 80.908f, 486.099f },
        { F::filterAttack, 56, 0.3f, 2.177f },
        { F::filterDecay, 53, 1.022f, 2.41f },
        { F::filterSustain, 56, 0.25f, 0.9f },
        { F::filterRelease, 53, 0.6f, 2.447f },
        { F::ampAttack, 56, 0.005f, 3.1141f },
        { F::ampDecay, 53, 1.0f, 1.0f },
        { F::ampSustain, 55, 1.0f, 1.0f },
        { F::ampRelease, 56, 0.6f, 5.082f },
        { F::vibratoDepth, 4, 0.044f, 0.067f },
        { F::vibratoDelay, 4, 0.8f, 0.8f },
        { F::lfo1ToCutoff, 21, 0.253f, 1.767f },
        { F::lfo1Rate, 21, 0.076f, 0.568f },
        { F::lfo1Wave, { { 0.0f, 15 } } }, // SINE
        { F::lfo2Rate, 26, 0.052f, 2.0f },
        { F::lfo2Wave, { { 1.0f, 6 } } }, // TRI
        { F::mod1Source, { { 2.0f, 26 }, { 3.0f, 1 } } }, // LFO 2, FILTER ENV
        { F::mod1Destination, { { 7.0f, 9 }, { 8.0f, 16 }, { 12.0f, 2 } } }, // FM INDEX, WT POSITION, VOLUME
        { F::mod1Amount, 27, -0.27f, 0.9f },
        { F::unisonVoices, { { 2.0f, 2 }, { 3.0f, 1 } } },
        { F::unisonDetune, 3, 0.072f, 0.126f },
        { F::analogDrift, 52, 0.041f, 0.07f },
        { F::multidrive, 2, 0.15f, 0.15f },
        { F::chorusMode, { { 1.0f, 11 }, { 2.0f, 19 }, { 3.0f, 4 } } }, // I, II, I+II
        { F::delayMix, 17, 0.1f, 0.286f },
        { F::delayTime, 17, 0.32142857f, 0.85714287f },
        { F::delayFeedback, 16, 0.268f, 0.483f },
        { F::reverbMix, 56, 0.132f, 0.575f },
        { F::reverbSize, 55, 0.85f, 0.999f },
        { F::motionRate, 26, 0.051f, 0.187f },
        { F::motionDepth, 26, 0.309f, 0.65f },
        { F::warmth, 25, -0.84f, 2.84f },
        { F::air, 25, 0.11f, 4.747f },
        { F::unisonWidth, 3, 0.472f, 0.741f },
        { F::volume, 56, 0.2225f, 0.8762f },
        { F::wheelTarget, { { 1.0f, 19 }, { 2.0f, 2 }, { 3.0f, 29 } } }, // FILTER, WOBBLE, WAVE
        { F::wheelAmount, 50, 0.61f, 0.894f },
    });
}

// The fields missing from this list say as much as those in it: no strings row may touch noise,
// ring modulation, FM, the second oscillator's mode or the first modulation slot.
TEST (PadAndStrings, StringsRowsMakeTheirTemplate)
{
    // Counts can be traced to groups of rows. The fine tuning counts 46 because the six rows with
    // the second oscillator off keep the default, and the lowest level of 0 comes from those same
    // six. The named filters add up to 10 + 24 + 6 = 40, which leaves 12 rows on the default
    // LADDER. Turning one more oscillator off would therefore change more than one entry.
    nvx::test::expectTemplate (strings, {
        { F::osc1Shape, 14, 0.1f, 2.53f },
        { F::osc2Shape, 24, 1.005f, 2.0f },
        { F::osc2Octave, { { -1.0f, 12 }, { 1.0f, 5 } } },
        { F::osc2Semitones, { { 12.0f, 10 } } },
        { F::osc2Fine, 46, 0.048f, 0.154f },
        { F::osc2Level, 41, 0.0f, 0.763f },
        { F::subLevel, 4, 0.14f, 0.208f },
        { F::osc1Supersaw, { { 1.0f, 6 } } },
        { F::supersawDetune, 6, 0.271f, 0.366f },
        { F::supersawMix, 6, 0.626f, 0.768f },
        { F::osc1Mode, { { 3.0f, 7 } } }, // WAVETABLE
        { F::wt1Table, { { 4.0f, 4 } } }, // Pulse Width
        { F::wt1Position, 7, 0.521f, 0.879f },
        { F::pwmDepth, 7, 0.622f, 0.735f },
        { F::pwmRate, 7, 0.428f, 0.636f },
        { F::filterType, { { 1.0f, 10 }, { 2.0f, 24 }, { 3.0f, 6 } } }, // JUPITER, JUNO, SVF LP
        { F::filterPoles, { { 2.0f, 25 } } },
        { F::cutoff, 52, 692.2f, 8784.9f },
        { F::resonance, 52, 0.05f, 0.148f },
        { F::filterDrive, 7, 0.2f, 0.25f },
        { F::keyTrack, 51, 0.504f, 0.698f },
        { F::filterEnvAmount, 52, 0.192f, 2.82f },
        { F::highPass, 27, 113.181f, 569.713f },
        { F::filterAttack, 52, 0.304f, 2.889f },
        { F::filterDecay, 7, 2.0f, 2.0f },
        { F::filterSustain, 52, 0.8f, 1.0f },
        { F::ampAttack, 52, 0.1271f, 1.876f },
        { F::ampDecay, 51, 1.0f, 1.0f },
        { F::ampSustain, 52, 1.0f, 1.0f },
        { F::ampRelease, 52, 0.416f, 3.067f },
        { F::vibratoRate, 51, 4.406f, 5.579f },
        { F::vibratoDepth, 51, 0.041f, 0.149f },
        { F::vibratoDelay, 51, 0.403f, 0.78f },
        { F::lfo1ToCutoff, 15, 0.229f, 0.793f },
        { F::lfo1Rate, 15, 0.104f, 0.532f },
        { F::lfo1Wave, { { 0.0f, 15 } } }, // SINE
        { F::unisonVoices, { { 2.0f, 9 }, { 3.0f, 4 } } },
        { F::unisonDetune, 13, 0.054f, 0.143f },
        { F::analogDrift, 51, 0.053f, 0.08f },
        { F::chorusMode, { { 1.0f, 15 }, { 2.0f, 13 }, { 3.0f, 14 } } }, // I, II, I+II
        { F::delayMix, 11, 0.119f, 0.279f },
        { F::delayTime, 11, 0.3125f, 0.8333333f },
        { F::delayFeedback, 11, 0.254f, 0.485f },
        { F::reverbMix, 52, 0.081f, 0.588f },
        { F::reverbSize, 51, 0.801f, 0.948f },
        { F::motionRate, 11, 0.089f, 0.198f },
        { F::motionDepth, 11, 0.253f, 0.463f },
        { F::warmth, 27, -0.91f, 2.74f },
        { F::air, 32, 0.35f, 4.394f },
        { F::unisonWidth, 13, 0.403f, 0.783f },
        { F::volume, 52, 0.1463f, 0.7799f },
        { F::wheelTarget, { { 1.0f, 7 } } }, // FILTER
        { F::wheelAmount, 50, 0.512f, 0.79f },
    });
}

// ---------------------------------------------------------------------------------------------
// Edge cases.

using nvx::test::parameterValue;

// A supersaw can be told in two ways: in the patch by a switch beside an analog mode, and in the
// parameter as one of the oscillator modes. The test holds both views together for all nine rows,
// and first makes sure that no other row in the two ranges uses the switch.
TEST (PadAndStrings, SupersawRowsPlaySupersawThroughTheLegacySwitch)
{
    using Set = std::set<int>;
    EXPECT_EQ (nvx::test::rowsChanging (pad, F::osc1Supersaw), (Set { 145, 166, 168 }));
    // The two strings sets are equal: wherever the supersaw plays, the second oscillator is
    // silent. The pads differ here, since their three supersaw rows keep a quiet triangle at
    // levels from 0.165 to 0.205.
    EXPECT_EQ (nvx::test::rowsChanging (strings, F::osc1Supersaw), (Set { 174, 193, 196, 208, 214, 217 }));
    EXPECT_EQ (nvx::test::rowsStoring (strings, F::osc2Level, 0.0f), (Set { 174, 193, 196, 208, 214, 217 }));

    // Joins the three pads and six strings of the sets above by hand. A new supersaw row has to be
    // added here too, or its mode and parameter go unchecked while the sets already demand it.
    for (const int row : { 145, 166, 168, 174, 193, 196, 208, 214, 217 })
    {
        SCOPED_TRACE (row);
        const auto patch = getFactorySounds()[(size_t) row].make();
        EXPECT_TRUE (patch.osc1Supersaw);
        // The stored mode stays analog although the next line expects the parameter to read
        // supersaw. So the switch has to win when the parameter value is worked out; code that
        // looks at osc1Mode alone would miss these sounds.
        EXPECT_EQ (patch.osc1Mode, qor::OscMode::analog);
        EXPECT_EQ (parameterValue (patch, "o1mode"), (float) qor::OscMode::supersaw);
    }
}

// Two pads store an interval that is not a whole number of semitones. The patch must keep the
// fraction as it is, while the parameters must show it split: the whole part as semitones and the
// rest as fine tuning.
TEST (PadAndStrings, FractionalSemitonesReadAsWholeSemitonesPlusFine)
{
    struct Case { int row; float stored, whole; };
    // Both cases have a small fraction above the whole number, 7.02 over 7 and 24.05 over 24.
    // Nothing here says how a fraction near the next semitone or a negative interval would be
    // split.
    for (const auto& c : { Case { 138, 7.02f, 7.0f }, Case { 160, 24.05f, 24.0f } })
    {
        SCOPED_TRACE (c.row);
        const auto patch = getFactorySounds()[(size_t) c.row].make();
        EXPECT_EQ (patch.osc2Semitones, c.stored);
        // The stored fine tuning must be zero, so that the fine parameter checked below consists
        // of the fraction alone. With the default of 0.08 the two could not be told apart.
        EXPECT_EQ (patch.osc2Fine, 0.0f);
        EXPECT_EQ (parameterValue (patch, "o2semi"), c.whole);
        // The difference is computed from the stored float and not written as a literal. 24.05
        // cannot be held exactly, so taking away 24 leaves about 0.0499992, which is not the float
        // nearest to 0.05, and an exact comparison with 0.05f would fail.
        EXPECT_EQ (parameterValue (patch, "o2fine"), c.stored - c.whole);
    }
}

// Pins which rows sit on special values of a field, where a rounding or clamping change would show
// first, and then checks that the two categories stay within the parameter ranges as a whole.
TEST (PadAndStrings, ValuesAtTheEndsOfTheirRangesAndNoneOutside)
{
    using Set = std::set<int>;
    EXPECT_EQ (nvx::test::rowsStoring (pad, F::fm1Ratio, 0.5f), (Set { 152 }));
    // Zero is the TRIANGLE shape, so this set is the same as the pads whose second oscillator says
    // TRIANGLE on the sheet. A row with 0.076, such as 134, is close to it but does not belong.
    EXPECT_EQ (nvx::test::rowsStoring (pad, F::osc2Shape, 0.0f), (Set { 141, 142, 145, 147, 164, 166, 168 }));
    // One pad is missing from the full 56: row 118 keeps the default sustain of 0.8. In the
    // strings, further down, all 52 rows store 1.
    EXPECT_EQ (nvx::test::rowsStoring (pad, F::ampSustain, 1.0f).size(), 55u);
    EXPECT_EQ (nvx::test::rowsStoring (pad, F::chorusMode, qor::ChorusMode::oneAndTwo), (Set { 144, 149, 154, 165 }));
    EXPECT_EQ (nvx::test::rowsStoring (strings, F::ampSustain, 1.0f).size(), 52u);
    EXPECT_EQ (nvx::test::rowsStoring (strings, F::filterSustain, 1.0f), (Set { 171 }));
    EXPECT_EQ (nvx::test::rowsStoring (strings, F::chorusMode, qor::ChorusMode::oneAndTwo).size(), 14u);

    // The one range covers both categories in a single pass, rows 115 to 222, which works because
    // the strings follow the pads without a gap.
    EXPECT_TRUE (nvx::test::outsideTheirParameterRange (Rows { pad.first, strings.last }, {}));
}

// Ties the modulation to the kind of sound. Wavetable pads move the table position, FM pads the
// index and two pads the volume, while the strings use no slot at all. A row that changes its
// oscillator type therefore also has to move to another set.
TEST (PadAndStrings, OnlyTheFamiliesThatMoveTheirSoundUseTheFirstModulationSlot)
{
    using Set = std::set<int>;
    // Row 118 also plays a wavetable but is left out here on purpose of its source: its position
    // is moved by the filter envelope and not by LFO 2. It is added again where the destination is
    // compared and has a line of its own for the source.
    const Set wavetable { 115, 119, 124, 125, 127, 130, 135, 139, 143, 150, 151, 157, 161, 163, 170 };
    // The same nine rows make up the FM counts of the pad template, on both oscillators as well as
    // for the FM INDEX destination, so all of them have to change together.
    const Set fm { 122, 129, 136, 137, 140, 148, 152, 153, 159 };
    // In both rows an analog first oscillator is paired with a wavetable on the second. Despite
    // that wavetable their slot leads to the volume, so the wavetable set above goes by the first
    // oscillator.
    const Set tremolo { 128, 169 };

    EXPECT_EQ (nvx::test::rowsStoring (pad, F::mod1Destination, qor::ModDestination::wtPosition),
               (Set { 115, 118, 119, 124, 125, 127, 130, 135, 139, 143, 150, 151, 157, 161, 163, 170 }));
    EXPECT_EQ (nvx::test::rowsStoring (pad, F::mod1Destination, qor::ModDestination::fmIndex), fm);
    EXPECT_EQ (nvx::test::rowsStoring (pad, F::mod1Destination, qor::ModDestination::volume), tremolo);
    EXPECT_EQ (nvx::test::rowsStoring (pad, F::mod1Source, qor::ModSource::filterEnv), (Set { 118 }));
    // Closes the account: 15 wavetable rows, row 118, 9 FM rows and 2 volume rows make 27. Since
    // no other row may have a source, a pad modulating something else is caught even if its
    // destination is in none of the sets.
    EXPECT_EQ (nvx::test::rowsChanging (pad, F::mod1Source).size(), 27u);
    // The source is checked row by row for the wavetable family only. The equal count in the pad
    // template, 26 rows with LFO 2 and one with the filter envelope, covers the FM and volume
    // rows.
    for (const int row : wavetable)
        EXPECT_EQ (nvx::readField (getFactorySounds()[(size_t) row].make(), F::mod1Source), qor::ModSource::lfo2)
            << row;

    // The only negative amounts are the tremolo pads'.
    for (int row = pad.first; row <= pad.last; ++row)
    {
        const float amount = getFactorySounds()[(size_t) row].make().modSlots[0].amount;
        // Works in both directions: the two volume rows must be below zero and all others must not
        // be. Pads without modulation store an amount of 0, which counts as not negative, so they
        // need no exception.
        EXPECT_EQ (amount < 0.0f, tremolo.count (row) == 1) << row;
    }

    // Starts at 1 to leave out the first slot and uses the same step of three fields per slot as
    // SheetReader. Source and amount are looked at for all rows of both categories; the
    // destination of an unused slot is compared by the sheet test.
    for (int slot = 1; slot < 8; ++slot)
        for (const auto field : { (Field) ((int) F::mod1Source + 3 * slot), (Field) ((int) F::mod1Amount + 3 * slot) })
            EXPECT_EQ (nvx::test::rowsChanged (Rows { pad.first, strings.last }, field), 0) << nvx::test::fieldName (field);
    // The strings leave the first slot untouched as well, so here all three of its fields are
    // counted. Together with the loop above this means no strings row has a source or an amount in
    // any of the eight slots.
    for (const auto field : { F::mod1Source, F::mod1Destination, F::mod1Amount })
        EXPECT_EQ (nvx::test::rowsChanged (strings, field), 0) << nvx::test::fieldName (field);
}

} // namespace
