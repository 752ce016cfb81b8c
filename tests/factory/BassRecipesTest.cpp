/*
 * Compares the bass rows of the factory bank with expected values from three sides that complement
 * each other. The builder functions give the full patch for twelve rows, the compact sheet gives
 * the main settings of all 61, and the template gives row counts and value ranges per field,
 * including fields the sheet has no column for, such as filterDrive and keyTrack. The remaining
 * tests pin which rows hold special values. A changed sound can therefore need edits in several
 * places: its builder, its sheet line, the counts or ranges, and the row sets.
 */
#include "CategoryChecks.h"
#include "CompactRows.h"
#include "PatchFields.h"

#include <gtest/gtest.h>

// The BASS sounds, rows 0 to 60, against the sound designer's sheets: the rows
// written out in full, the compact sheet of every row, the category's template
// and its corner cases.
namespace
{

using namespace nvx::test;
using F = nvx::Field;
using qor::Patch;
using Src = qor::ModSource;
using Dst = qor::ModDestination;
using qor::FilterType;
using qor::LfoShape;
using qor::ModDestination;
using qor::ModSource;
using qor::OscMode;
using qor::WheelTarget;

// Both ends are inclusive, as the loops with row <= bass.last show, so the category has 61 rows.
// Counts of 61 in the template mean the whole category.
constexpr Rows bass { 0, 60 };

// The wavetables by the names the sheets use.
constexpr int analogMorph = 0, digitalSync = 3, pulseWidth = 4, bitGrit = 7;

// 808 Glide Sub, tempo 140
Patch glideSub808()
{
    // Each builder starts from a default Patch and assigns the fields where its sound departs from
    // it. A field left out is thus a statement too: the row is expected to hold the default there,
    // so changing a default in Patch can alter what these functions expect.
    Patch p;
    // An osc2Level of zero is what the compact sheet writes as off(). The other oscillator 2
    // fields stay at their defaults, so this row still counts as one that touches oscillator 2,
    // through its level alone.
    p.osc1Shape = 0.0f; p.osc1Octave = -1.0f; p.osc2Level = 0.0f; p.subLevel = 0.25f; p.keySync = true;
    p.pitchEnvAmount = 7.0f; p.pitchEnvTime = 0.035f; p.filterPoles = 2; p.cutoff = 260.0f; p.resonance = 0.0f;
    p.filterDrive = 0.9f; p.filterEnvAmount = 1.2f; p.filterAttack = 0.001f; p.filterDecay = 0.15f;
    p.filterSustain = 0.2f; p.ampAttack = 0.002f; p.ampDecay = 1.6f; p.ampSustain = 0.15f;
    p.ampRelease = 0.18f; p.velocityToVolume = 0.2f; p.glide = 0.07f; p.mono = true; p.multidrive = 0.55f;
    p.volume = 1.0f;
    return p;
}

// Acid Line, tempo 128
Patch acidLine()
{
    // The shape of oscillator 1 is left alone, and the sheet writes analog (1) for this row, so
    // the default shape is 1. That is why the template counts just 24 rows for osc1Shape: the
    // others keep 1.
    Patch p;
    p.osc2Level = 0.0f; p.cutoff = 260.0f; p.resonance = 0.8f; p.filterDrive = 0.5f; p.keyTrack = 0.4f;
    p.filterEnvAmount = 3.4f; p.velocityToFilter = 1.2f; p.filterAttack = 0.001f; p.filterDecay = 0.2f;
    p.filterSustain = 0.0f; p.filterRelease = 0.05f; p.ampAttack = 0.001f; p.ampDecay = 0.3f;
    p.ampSustain = 0.85f; p.ampRelease = 0.03f; p.velocityToVolume = 0.35f; p.glide = 0.055f; p.mono = true;
    // The delay time is a dotted eighth, three quarters of a beat: at tempo 128 a beat lasts 60 /
    // 128 = 0.46875 s, and 0.75 of that is 0.3515625 s. The value is exact in a float. A new tempo
    // for this row needs a new number here and in the delay test.
    p.multidrive = 0.3f; p.delayMix = 0.18f; p.delayTime = 0.3515625f; p.delayFeedback = 0.3f; p.volume = 1.0f;
    return p;
}

// Deep Sub Legato, tempo 78
Patch deepSubLegato()
{
    Patch p;
    // The zero for osc2Fine has to be written out because the default is not zero. Without it the
    // two oscillators would be slightly detuned, and the row would drop out of the 22 that the
    // template counts for this field.
    p.osc1Shape = 0.35f; p.osc2Shape = 0.0f; p.osc2Octave = -1.0f; p.osc2Fine = 0.0f; p.osc2Level = 0.6f;
    p.filterPoles = 2; p.cutoff = 950.0f; p.resonance = 0.0f; p.filterDrive = 0.65f; p.keyTrack = 0.3f;
    // No ampDecay is set here, while the sheet line for this row shows 0.4, which is therefore the
    // default. Only the 20 rows with another decay appear in the template's count.
    p.filterEnvAmount = 0.4f; p.filterSustain = 1.0f; p.ampAttack = 0.006f; p.ampSustain = 1.0f;
    p.ampRelease = 0.18f; p.glide = 0.07f; p.mono = true; p.analogDrift = 0.03f; p.multidrive = 0.4f;
    p.warmth = 2.0f; p.volume = 0.4529f;
    return p;
}

// FM Slap Bass, tempo 104
Patch fmSlapBass()
{
    Patch p;
    p.osc2Level = 0.0f; p.subLevel = 0.45f; p.osc1Mode = qor::OscMode::fm; p.fm1Ratio = 1.0f;
    p.fm1Index = 0.8f; p.fm1Feedback = 0.4f; p.keySync = true; p.filterType = qor::FilterType::juno;
    p.cutoff = 2500.0f; p.resonance = 0.1f; p.filterDrive = 0.4f; p.filterEnvAmount = 1.0f;
    p.filterAttack = 0.001f; p.filterDecay = 0.16f; p.filterSustain = 0.0f; p.ampAttack = 0.001f;
    // Slot order matters to the tests even where two routes could be swapped without changing the
    // sound. Slot 0 is checked as mod1 and slot 1 as mod2, and the template expects filterEnv in
    // the first and velocity in the second for all five FM rows.
    p.ampDecay = 0.5f; p.ampSustain = 0.6f; p.ampRelease = 0.08f; p.modSlots[0].source = Src::filterEnv;
    p.modSlots[0].destination = Dst::fmIndex; p.modSlots[0].amount = 0.45f;
    p.modSlots[1].source = Src::velocity; p.modSlots[1].destination = Dst::fmIndex;
    // Mono with legato switched off is what the sheet writes as mono(), against monoLegato() where
    // legato keeps its default. No glide is assigned, which makes this the one row that stays at
    // zero.
    p.modSlots[1].amount = 0.2f; p.mono = true; p.legato = false; p.multidrive = 0.2f; p.volume = 0.6541f;
    return p;
}

// Grit Bass, tempo 140
Patch gritBass()
{
    Patch p;
    p.osc1Octave = -1.0f; p.osc2Level = 0.0f; p.subLevel = 0.5f; p.osc1Mode = qor::OscMode::wavetable;
    // Table 7 is the one the sheet calls bitGrit. The number must follow the order of the
    // wavetable bank: if tables were reordered, this row would play another one while still
    // holding a valid index.
    p.wt1Table = 7; p.wt1Position = 0.2f; p.cutoff = 600.0f; p.resonance = 0.3f; p.filterDrive = 0.7f;
    p.filterEnvAmount = 1.2f; p.filterAttack = 0.001f; p.filterDecay = 0.3f; p.filterSustain = 0.5f;
    p.ampAttack = 0.002f; p.ampSustain = 1.0f; p.ampRelease = 0.1f; p.lfo1Rate = 0.85714287f;
    // The same LFO moves the wavetable position and the cutoff, so both sweep together at
    // lfo1Rate. The thirteen wavetable rows share this pair of routes and differ in their amounts.
    p.modSlots[0].source = Src::lfo1; p.modSlots[0].destination = Dst::wtPosition; p.modSlots[0].amount = 0.4f;
    p.modSlots[1].source = Src::lfo1; p.modSlots[1].destination = Dst::cutoff; p.modSlots[1].amount = 0.25f;
    p.glide = 0.03f; p.mono = true; p.multidrive = 0.45f; p.volume = 1.0f;
    return p;
}

// Heavy Fifths, tempo 100
Patch heavyFifths()
{
    Patch p;
    // Seven semitones is a fifth, a frequency ratio of about 1.498, and osc2Fine shifts it
    // slightly from there. The interval is stored in osc2Semitones and not in osc2Octave, so the
    // row belongs to the semitone counts of the template.
    p.osc2Shape = 1.3f; p.osc2Semitones = 7.0f; p.osc2Fine = 0.04f; p.osc2Level = 0.55f; p.subLevel = 0.5f;
    p.feedback = 0.25f; p.cutoff = 3000.0f; p.resonance = 0.18f; p.filterDrive = 0.9f; p.keyTrack = 0.25f;
    p.filterEnvAmount = 1.8f; p.filterDecay = 0.5f; p.filterSustain = 0.5f; p.ampAttack = 0.004f;
    p.ampSustain = 1.0f; p.ampRelease = 0.12f; p.glide = 0.03f; p.mono = true; p.analogDrift = 0.05f;
    p.multidrive = 0.55f; p.warmth = 2.0f; p.air = 2.5f; p.volume = 0.3671f;
    return p;
}

// Octave Pulse, tempo 112
Patch octavePulse()
{
    Patch p;
    // There is no multidrive in this sound, so the sheet shows a bare fx(). It is one of four such
    // rows, with 13, 46 and 48, and they explain the template's multidrive count of 57 out of 61.
    p.osc1Shape = 2.25f; p.osc2Level = 0.0f; p.subLevel = 0.7f; p.pwmDepth = 0.25f; p.pwmRate = 0.35f;
    // The pole count is not assigned although the sheet writes juno (4, ...), so four poles is the
    // default. The template lists filterPoles only for the seven rows that change it to two.
    p.filterType = qor::FilterType::juno; p.cutoff = 2000.0f; p.resonance = 0.25f; p.filterDrive = 0.35f;
    p.keyTrack = 0.3f; p.filterEnvAmount = 1.4f; p.filterAttack = 0.003f; p.filterSustain = 0.55f;
    p.ampSustain = 1.0f; p.ampRelease = 0.08f; p.glide = 0.02f; p.mono = true; p.warmth = 1.5f;
    p.volume = 0.5318f;
    return p;
}

// Talking Ladder, tempo 96
Patch talkingLadder()
{
    Patch p;
    p.osc2Shape = 2.0f; p.osc2Octave = -1.0f; p.osc2Fine = 0.05f; p.osc2Level = 0.6f; p.cutoff = 1300.0f;
    p.resonance = 0.55f; p.filterDrive = 0.6f; p.keyTrack = 0.3f; p.filterEnvAmount = 2.6f;
    // The attack of 0.12 and the release of 0.2 are the upper ends of the template's ranges for
    // these two fields. Raising either one here means widening that range as well.
    p.filterAttack = 0.12f; p.filterDecay = 0.5f; p.filterSustain = 0.35f; p.filterRelease = 0.2f;
    p.ampAttack = 0.004f; p.ampSustain = 1.0f; p.ampRelease = 0.12f; p.glide = 0.03f; p.mono = true;
    p.legato = false; p.multidrive = 0.3f; p.warmth = 2.0f; p.volume = 0.5714f;
    return p;
}

// Velvet, tempo 84
Patch velvet()
{
    Patch p;
    p.osc2Fine = 0.21f; p.subLevel = 0.4f; p.cutoff = 3400.0f; p.resonance = 0.15f; p.filterDrive = 0.5f;
    p.keyTrack = 0.35f; p.filterEnvAmount = 0.6f; p.filterSustain = 0.8f; p.ampSustain = 1.0f;
    // The LFO reaches the cutoff through its own field here and not through a modulation slot. For
    // that reason row 10 is missing from the set of rows that use the first two slots, although
    // its filter is modulated.
    p.ampRelease = 0.2f; p.lfo1ToCutoff = 0.35f; p.lfo1Rate = 0.2f; p.lfo1Wave = qor::LfoShape::sine;
    // Three unison voices occur in this row alone; row 49 has two, and the other rows leave the
    // field alone. The volume below is the smallest in the category and sets the lower bound of
    // the template's range.
    p.glide = 0.06f; p.mono = true; p.unisonVoices = 3; p.unisonDetune = 0.14f; p.analogDrift = 0.06f;
    p.multidrive = 0.25f; p.warmth = 2.5f; p.air = 3.0f; p.unisonWidth = 0.25f; p.volume = 0.2746f;
    return p;
}

// Hollow Drop, tempo 100
Patch hollowDrop()
{
    Patch p;
    p.osc1Shape = 2.01f; p.osc2Shape = 0.951f; p.osc2Octave = -1.0f; p.osc2Level = 0.471f; p.subLevel = 0.282f;
    p.cutoff = 665.4f; p.resonance = 0.256f; p.filterDrive = 0.457f; p.keyTrack = 0.33f;
    p.filterEnvAmount = 3.728f; p.velocityToFilter = 0.973f; p.filterAttack = 0.001f; p.filterDecay = 0.128f;
    p.filterSustain = 0.032f; p.ampAttack = 0.001f; p.ampDecay = 0.402f; p.ampSustain = 0.763f;
    p.ampRelease = 0.063f; p.glide = 0.073f; p.mono = true; p.legato = false; p.analogDrift = 0.052f;
    // Wheel settings begin at row 11, so the builders for rows 0 to 10 assign none. This one has
    // to, and leaving the target out would make the row look like the older pattern of an
    // unassigned wheel.
    p.multidrive = 0.101f; p.volume = 0.6997f; p.wheelTarget = qor::WheelTarget::wobble;
    p.wheelAmount = 0.997f;
    return p;
}

// Raw Floor, tempo 100
Patch rawFloor()
{
    Patch p;
    // Supersaw is a flag of its own, and osc1Mode stays analog beside it. Oscillator 2 sits an
    // octave up with its shape and fine tuning both set to zero, values that differ from the
    // defaults.
    p.osc2Shape = 0.0f; p.osc2Octave = 1.0f; p.osc2Fine = 0.0f; p.osc2Level = 0.626f; p.osc1Supersaw = true;
    // The sheet writes supersaw() without arguments, so detune and mix are not visible there.
    // Their exact values for this row are stated here, and the template only bounds them across
    // the four supersaw rows.
    p.supersawDetune = 0.334f; p.supersawMix = 0.506f; p.cutoff = 2167.0f; p.resonance = 0.258f;
    p.filterDrive = 0.481f; p.keyTrack = 0.314f; p.filterEnvAmount = 1.211f; p.filterAttack = 0.002f;
    p.filterDecay = 0.363f; p.filterSustain = 0.363f; p.ampAttack = 0.004f; p.ampSustain = 1.0f;
    p.ampRelease = 0.14f; p.glide = 0.005f; p.mono = true; p.analogDrift = 0.035f; p.multidrive = 0.286f;
    p.volume = 0.5252f; p.wheelTarget = qor::WheelTarget::filter; p.wheelAmount = 0.712f;
    return p;
}

// Heavy Engine, tempo 100
Patch heavyEngine()
{
    Patch p;
    // The octave is reached with twelve semitones instead of osc2Octave, so the row is counted
    // under osc2Semitones. Together with row 59, at five semitones, it makes up the two rows with
    // oscillator sync.
    p.osc2Semitones = 12.0f; p.osc1Level = 0.353f; p.osc2Level = 0.85f; p.subLevel = 0.595f; p.osc2Sync = true;
    p.osc2EnvPitch = 11.294f; p.cutoff = 970.8f; p.resonance = 0.183f; p.filterDrive = 0.732f;
    p.keyTrack = 0.375f; p.filterEnvAmount = 1.782f; p.filterAttack = 0.001f; p.filterDecay = 0.21f;
    p.filterSustain = 0.347f; p.ampAttack = 0.004f; p.ampSustain = 1.0f; p.ampRelease = 0.176f;
    p.glide = 0.037f; p.mono = true; p.legato = false; p.analogDrift = 0.044f; p.multidrive = 0.271f;
    p.warmth = 1.11f; p.air = 1.91f; p.volume = 0.4965f; p.wheelTarget = qor::WheelTarget::wave;
    p.wheelAmount = 0.83f;
    return p;
}

TEST (BassRecipes, RowsWrittenOutInFullGiveTheirWholeSound)
{
    // Each pair joins a row number to the function that builds its expected patch. The position in
    // this list has no meaning, but the number does: inserting a factory row before one of these
    // shifts the sounds and the pairs must be renumbered.
    expectWholeSounds ({
        { 0, glideSub808 }, { 1, acidLine }, { 2, deepSubLegato }, { 3, fmSlapBass }, { 4, gritBass },
        { 5, heavyFifths }, { 6, octavePulse }, { 8, talkingLadder }, { 10, velvet }, { 14, hollowDrop },
        { 29, rawFloor }, { 43, heavyEngine },
    });
}

TEST (BassRecipes, EveryRowMatchesTheCompactSheet)
{
    // The columns are row, oscillator 1 with sub level, oscillator 2, filter, amplifier envelope,
    // play mode with glide, effects, modulation slots and volume. In row 14, ladder (4, 665.4f,
    // 0.256f, 3.728f) means poles, cutoff, resonance and envelope amount, and { 0.001f, 0.402f,
    // 0.763f, 0.063f } is attack, decay, sustain and release, as hollowDrop spells out. A plain
    // analog (1) in the oscillator 2 column stands for an untouched oscillator.
    expectCompactSheet (bass, {
        { 0, analog (0).oct (-1).sub (0.25f), off(), ladder (2, 260, 0, 1.2f), { 0.002f, 1.6f, 0.15f, 0.18f },
             monoLegato (0.07f), fx().mdrive (0.55f), {}, 1 },
        { 1, analog (1), off(), ladder (4, 260, 0.8f, 3.4f), { 0.001f, 0.3f, 0.85f, 0.03f }, monoLegato (0.055f),
             fx().mdrive (0.3f).delay (0.18f, eighthDotted), {}, 1 },
        { 2, analog (0.35f), analog (0).oct (-1).fine (0).lvl (0.6f), ladder (2, 950, 0, 0.4f),
             { 0.006f, 0.4f, 1, 0.18f }, monoLegato (0.07f), fx().mdrive (0.4f), {}, 0.4529f },
        { 3, fm (1, 0.8f).sub (0.45f), off(), juno (4, 2500, 0.1f, 1), { 0.001f, 0.5f, 0.6f, 0.08f }, mono(),
             fx().mdrive (0.2f),
             { { { Src::filterEnv, Dst::fmIndex, 0.45f }, { Src::velocity, Dst::fmIndex, 0.2f } } }, 0.6541f },
        { 4, wt (bitGrit, 0.2f).oct (-1).sub (0.5f), off(), ladder (4, 600, 0.3f, 1.2f), { 0.002f, 0.4f, 1, 0.1f },
             monoLegato (0.03f), fx().mdrive (0.45f),
             { { { Src::lfo1, Dst::wtPosition, 0.4f }, { Src::lfo1, Dst::cutoff, 0.25f } } }, 1 },
        { 5, analog (1).sub (0.5f), analog (1.3f).st (7).fine (0.04f).lvl (0.55f), ladder (4, 3000, 0.18f, 1.8f),
             { 0.004f, 0.4f, 1, 0.12f }, monoLegato (0.03f), fx().mdrive (0.55f), {}, 0.3671f },
        { 6, analog (2.25f).sub (0.7f), off(), juno (4, 2000, 0.25f, 1.4f), { 0.003f, 0.4f, 1, 0.08f },
             monoLegato (0.02f), fx(), {}, 0.5318f },
        { 7, analog (1).sub (0.5f), analog (2).oct (-1).fine (0.06f), ladder (4, 170, 0.35f, 3.6f),
             { 0.002f, 0.3f, 0.9f, 0.06f }, mono (0.015f), fx().mdrive (0.35f), {}, 0.7529f },
        { 8, analog (1), analog (2).oct (-1).fine (0.05f).lvl (0.6f), ladder (4, 1300, 0.55f, 2.6f),
             { 0.004f, 0.4f, 1, 0.12f }, mono (0.03f), fx().mdrive (0.3f), {}, 0.5714f },
        { 9, analog (1).lvl (0.85f).sub (0.55f), analog (1).fine (0.09f).lvl (0.75f), ladder (4, 2800, 0.24f, 2),
             { 0.004f, 0.4f, 1, 0.15f }, monoLegato (0.045f), fx().mdrive (0.35f), {}, 0.3834f },
        { 10, analog (1).sub (0.4f), analog (1).fine (0.21f), ladder (4, 3400, 0.15f, 0.6f),
              { 0.003f, 0.4f, 1, 0.2f }, monoLegato (0.06f).unison (3), fx().mdrive (0.25f), {}, 0.2746f },
        { 11, wt (pulseWidth, 0.441f).sub (0.556f), analog (1), ladder (4, 1344.7f, 0.446f, 1.006f),
              { 0.006f, 0.4f, 1, 0.186f }, monoLegato (0.027f), fx().mdrive (0.467f),
              { { { Src::lfo1, Dst::wtPosition, 0.398f }, { Src::lfo1, Dst::cutoff, 0.318f } } }, 0.6093f },
        { 12, wt (analogMorph, 0.485f).oct (-1).sub (0.427f), analog (1), ladder (4, 517.808f, 0.445f, 1.516f),
              { 0.003f, 0.4f, 1, 0.087f }, monoLegato (0.015f), fx().mdrive (0.509f),
              { { { Src::lfo1, Dst::wtPosition, 0.328f }, { Src::lfo1, Dst::cutoff, 0.254f } } }, 0.6566f },
        { 13, analog (2.244f).sub (0.701f), analog (1), ladder (4, 613.3f, 0.345f, 1.499f),
              { 0.005f, 0.4f, 0.898f, 0.198f }, mono (0.016f), fx(), {}, 0.8289f },
        { 14, analog (2.01f).sub (0.282f), analog (0.951f).oct (-1).lvl (0.471f),
              ladder (4, 665.4f, 0.256f, 3.728f), { 0.001f, 0.402f, 0.763f, 0.063f }, mono (0.073f),
              fx().mdrive (0.101f), {}, 0.6997f },
        { 15, analog (0.105f).oct (-1).sub (0.32f), analog (1), ladder (2, 313.8f, 0, 1.517f),
              { 0.004f, 1.743f, 0.215f, 0.294f }, monoLegato (0.098f), fx().mdrive (0.394f), {}, 0.8874f },
        { 16, wt (pulseWidth, 0.46f).sub (0.577f), analog (1), ladder (4, 1284.1f, 0.301f, 1.389f),
              { 0.004f, 0.4f, 1, 0.091f }, monoLegato (0.023f), fx().mdrive (0.487f),
              { { { Src::lfo1, Dst::wtPosition, 0.34f }, { Src::lfo1, Dst::cutoff, 0.189f } } }, 0.5587f },
        { 17, wt (bitGrit, 0.221f).oct (-1).sub (0.499f), analog (1), ladder (4, 827.212f, 0.44f, 0.831f),
              { 0.005f, 0.4f, 1, 0.098f }, monoLegato (0.052f), fx().mdrive (0.544f),
              { { { Src::lfo1, Dst::wtPosition, 0.284f }, { Src::lfo1, Dst::cutoff, 0.237f } } }, 0.6746f },
        { 18, wt (digitalSync, 0.158f).sub (0.57f), analog (1), ladder (4, 568.1f, 0.417f, 1.057f),
              { 0.002f, 0.4f, 1, 0.175f }, monoLegato (0.026f), fx().mdrive (0.506f),
              { { { Src::lfo1, Dst::wtPosition, 0.209f }, { Src::lfo1, Dst::cutoff, 0.341f } } }, 0.5064f },
        { 19, analog (0.244f), analog (0).oct (-1).fine (0).lvl (0.478f), ladder (2, 472.3f, 0, 0.307f),
              { 0.005f, 0.4f, 1, 0.077f }, monoLegato (0.078f), fx().mdrive (0.365f), {}, 0.4514f },
        { 20, analog (1.993f).sub (0.462f), analog (0.95f).oct (1).lvl (0.523f), ladder (4, 678.2f, 0.279f, 2.611f),
              { 0.003f, 0.414f, 0.46f, 0.146f }, mono (0.028f), fx().mdrive (0.254f), {}, 0.7724f },
        { 21, analog (1).sub (0.424f), analog (1.661f).fine (0.032f).lvl (0.611f),
              ladder (4, 832.5f, 0.381f, 2.656f), { 0.005f, 0.4f, 1, 0.184f }, monoLegato (0.074f),
              fx().mdrive (0.488f), {}, 0.3677f },
        { 22, analog (1), analog (1), ladder (4, 359.5f, 0.788f, 3.215f), { 0.004f, 0.3f, 0.85f, 0.03f },
              monoLegato (0.055f), fx().mdrive (0.208f).delay (0.141f, eighthDotted), {}, 0.8172f },
        { 23, analog (0.26f), analog (0).oct (-1).fine (0).lvl (0.692f), ladder (2, 1739.2f, 0, 0.364f),
              { 0.011f, 0.4f, 1, 0.094f }, monoLegato (0.069f), fx().mdrive (0.374f), {}, 0.4094f },
        { 24, fm (2, 0.785f).sub (0.599f), analog (1), ladder (4, 2492.836f, 0.172f, 0.709f),
              { 0.002f, 0.408f, 0.811f, 0.188f }, monoLegato (0.047f), fx().mdrive (0.132f),
              { { { Src::filterEnv, Dst::fmIndex, 0.415f }, { Src::velocity, Dst::fmIndex, 0.267f } } }, 0.6217f },
        { 25, wt (pulseWidth, 0.41f).sub (0.53f), analog (1), ladder (4, 766.531f, 0.27f, 1.385f),
              { 0.003f, 0.4f, 1, 0.157f }, mono (0.02f), fx().mdrive (0.386f),
              { { { Src::lfo1, Dst::wtPosition, 0.47f }, { Src::lfo1, Dst::cutoff, 0.173f } } }, 0.5863f },
        { 26, analog (2.03f).sub (0.389f), analog (0.154f).oct (-1).lvl (0.52f), ladder (4, 414.4f, 0.457f, 3.517f),
              { 0.006f, 0.355f, 0.569f, 0.105f }, mono (0.028f), fx().mdrive (0.254f), {}, 0.7952f },
        { 27, wt (bitGrit, 0.443f).sub (0.582f), analog (1), ladder (4, 1613.1f, 0.261f, 0.983f),
              { 0.002f, 0.4f, 1, 0.13f }, mono (0.068f), fx().mdrive (0.375f),
              { { { Src::lfo1, Dst::wtPosition, 0.493f }, { Src::lfo1, Dst::cutoff, 0.219f } } }, 0.562f },
        { 28, analog (1.5f), analog (1), ladder (4, 195.6f, 0.715f, 3.531f), { 0.004f, 0.3f, 0.85f, 0.03f },
              monoLegato (0.07f), fx().mdrive (0.427f).delay (0.182f, eighthDotted), {}, 0.8418f },
        { 29, supersaw(), analog (0).oct (1).fine (0).lvl (0.626f), ladder (4, 2167, 0.258f, 1.211f),
              { 0.004f, 0.4f, 1, 0.14f }, monoLegato (0.005f), fx().mdrive (0.286f), {}, 0.5252f },
        { 30, analog (1).sub (0.503f), analog (2.384f).oct (1).fine (0.031f).lvl (0.647f),
              ladder (4, 676.8f, 0.395f, 2.588f), { 0.004f, 0.4f, 1, 0.091f }, monoLegato (0.029f),
              fx().mdrive (0.463f), {}, 0.3965f },
        { 31, wt (bitGrit, 0.13f).sub (0.494f), analog (1), ladder (4, 817.3f, 0.348f, 1.192f),
              { 0.005f, 0.4f, 1, 0.102f }, monoLegato (0.018f), fx().mdrive (0.535f),
              { { { Src::lfo1, Dst::wtPosition, 0.401f }, { Src::lfo1, Dst::cutoff, 0.233f } } }, 0.5986f },
        { 32, wt (digitalSync, 0.22f).oct (-1).sub (0.415f), analog (1), ladder (4, 337.4f, 0.342f, 1.247f),
              { 0.005f, 0.4f, 1, 0.096f }, monoLegato (0.061f), fx().mdrive (0.368f),
              { { { Src::lfo1, Dst::wtPosition, 0.458f }, { Src::lfo1, Dst::cutoff, 0.244f } } }, 0.63f },
        { 33, analog (1.5f), analog (1), ladder (4, 267.169f, 0.839f, 3.923f), { 0.003f, 0.3f, 0.85f, 0.03f },
              monoLegato (0.056f), fx().mdrive (0.371f).delay (0.119f, eighthDotted), {}, 0.9372f },
        { 34, analog (1).sub (0.406f), analog (2.066f).fine (0.047f).lvl (0.662f),
              ladder (4, 2066.9f, 0.233f, 2.134f), { 0.002f, 0.4f, 1, 0.178f }, monoLegato (0.015f),
              fx().mdrive (0.428f), {}, 0.2836f },
        { 35, fm (1, 0.61f).sub (0.578f), analog (1), svfLowPass (6163.1f, 0.07f, 1.095f),
              { 0.003f, 0.686f, 0.685f, 0.162f }, monoLegato (0.047f), fx().mdrive (0.235f),
              { { { Src::filterEnv, Dst::fmIndex, 0.515f }, { Src::velocity, Dst::fmIndex, 0.155f } } }, 0.4193f },
        { 36, fm (1, 0.82f).sub (0.392f), analog (1), svfLowPass (4224.8f, 0.174f, 0.795f),
              { 0.006f, 0.856f, 0.851f, 0.095f }, monoLegato (0.036f), fx().mdrive (0.243f),
              { { { Src::filterEnv, Dst::fmIndex, 0.511f }, { Src::velocity, Dst::fmIndex, 0.112f } } }, 0.4194f },
        { 37, analog (2.334f).sub (0.327f), analog (0.256f).oct (-1).lvl (0.392f),
              ladder (4, 297.3f, 0.237f, 3.932f), { 0.005f, 0.55f, 0.73f, 0.062f }, mono (0.061f),
              fx().mdrive (0.172f), {}, 0.6226f },
        { 38, wt (bitGrit, 0.141f).oct (-1).sub (0.53f), analog (1), ladder (4, 1142.218f, 0.358f, 0.959f),
              { 0.004f, 0.4f, 1, 0.145f }, mono (0.006f), fx().mdrive (0.394f),
              { { { Src::lfo1, Dst::wtPosition, 0.441f }, { Src::lfo1, Dst::cutoff, 0.167f } } }, 0.6571f },
        { 39, supersaw(), analog (0).oct (-1).fine (0).lvl (0.755f), svfLowPass (544.9f, 0.296f, 1.223f),
              { 0.001f, 0.4f, 1, 0.143f }, monoLegato (0.071f), fx().mdrive (0.354f), {}, 0.5098f },
        { 40, analog (1.205f).sub (0.344f), analog (1.798f).fine (0.085f).lvl (0.698f),
              ladder (4, 944.4f, 0.141f, 1.094f), { 0.004f, 0.4f, 1, 0.109f }, monoLegato (0.022f),
              fx().mdrive (0.234f), {}, 0.4077f },
        { 41, wt (digitalSync, 0.467f).oct (-1).sub (0.538f), analog (1), ladder (4, 556.1f, 0.268f, 1.093f),
              { 0.006f, 0.4f, 1, 0.135f }, mono (0.068f), fx().mdrive (0.415f),
              { { { Src::lfo1, Dst::wtPosition, 0.264f }, { Src::lfo1, Dst::cutoff, 0.344f } } }, 0.5724f },
        { 42, supersaw(), analog (0).oct (-1).fine (0).lvl (0.661f), svfLowPass (1229.04f, 0.262f, 1.9f),
              { 0.005f, 0.4f, 1, 0.135f }, monoLegato (0.014f), fx().mdrive (0.286f), {}, 0.5573f },
        { 43, analog (1).lvl (0.353f).sub (0.595f), analog (1).st (12).lvl (0.85f).sync(),
              ladder (4, 970.8f, 0.183f, 1.782f), { 0.004f, 0.4f, 1, 0.176f }, mono (0.037f), fx().mdrive (0.271f),
              {}, 0.4965f },
        { 44, analog (0.979f).sub (0.527f), analog (2.059f).lvl (0.585f), ladder (4, 2074.901f, 0.163f, 2.572f),
              { 0.003f, 0.4f, 1, 0.096f }, monoLegato (0.061f), fx().mdrive (0.332f), {}, 0.3374f },
        { 45, analog (0.19f).oct (-1).sub (0.103f), analog (1), ladder (2, 334.3f, 0, 0.914f),
              { 0.002f, 1.947f, 0.339f, 0.188f }, monoLegato (0.042f), fx().mdrive (0.573f), {}, 0.7965f },
        { 46, analog (2.194f).sub (0.613f), analog (1), ladder (4, 1407.2f, 0.387f, 1.878f),
              { 0.003f, 0.4f, 0.847f, 0.138f }, mono (0.078f), fx(), {}, 0.8676f },
        { 47, analog (1).sub (0.464f), analog (2.329f).fine (0.058f).lvl (0.666f),
              ladder (4, 1686.6f, 0.282f, 2.121f), { 0.005f, 0.4f, 1, 0.069f }, mono (0.003f), fx().mdrive (0.362f),
              {}, 0.3658f },
        { 48, analog (2.18f).sub (0.562f), analog (1), ladder (4, 766.835f, 0.415f, 1.734f),
              { 0.003f, 0.4f, 0.837f, 0.062f }, mono (0.003f), fx(), {}, 0.9165f },
        { 49, analog (1).sub (0.331f), analog (1.152f).fine (0.216f).lvl (0.815f),
              ladder (4, 2382.5f, 0.15f, 0.307f), { 0.003f, 0.4f, 1, 0.173f }, monoLegato (0.011f).unison (2),
              fx().mdrive (0.298f), {}, 0.3292f },
        { 50, analog (2), analog (1), ladder (4, 247.651f, 0.749f, 3.824f), { 0.003f, 0.3f, 0.85f, 0.03f },
              monoLegato (0.069f), fx().mdrive (0.412f).delay (0.137f, eighthDotted), {}, 0.5182f },
        { 51, analog (1.29f).sub (0.42f), analog (1.237f).oct (-1).fine (0.054f).lvl (0.673f),
              ladder (4, 4160.1f, 0.292f, 2.33f), { 0.001f, 0.4f, 1, 0.084f }, monoLegato (0.012f),
              fx().mdrive (0.345f), {}, 0.6257f },
        { 52, analog (1.227f).sub (0.527f), analog (1.881f).oct (-1).fine (0.089f).lvl (0.663f),
              ladder (4, 1810.1f, 0.217f, 2.161f), { 0.005f, 0.4f, 1, 0.128f }, mono (0.023f), fx().mdrive (0.161f),
              {}, 0.6043f },
        { 53, supersaw(), analog (0).oct (1).fine (0).lvl (0.674f), ladder (4, 978.2f, 0.221f, 1.965f),
              { 0.001f, 0.4f, 1, 0.092f }, monoLegato (0.068f), fx().mdrive (0.394f), {}, 0.4575f },
        { 54, analog (0.364f), analog (0).oct (-1).fine (0).lvl (0.558f), ladder (2, 846.1f, 0, 0.34f),
              { 0.011f, 0.4f, 1, 0.145f }, monoLegato (0.093f), fx().mdrive (0.33f), {}, 0.4405f },
        { 55, analog (2.104f).sub (0.451f), analog (0.094f).oct (-1).lvl (0.309f),
              ladder (4, 444.745f, 0.429f, 3.313f), { 0.005f, 0.678f, 0.761f, 0.069f }, mono (0.046f),
              fx().mdrive (0.105f), {}, 0.7781f },
        { 56, analog (1).sub (0.458f), analog (2.263f).fine (0.06f).lvl (0.681f),
              ladder (4, 1035.214f, 0.226f, 2.271f), { 0.003f, 0.4f, 1, 0.134f }, mono (0.067f),
              fx().mdrive (0.492f), {}, 0.287f },
        { 57, wt (bitGrit, 0.467f).sub (0.477f), analog (1), ladder (4, 1092.429f, 0.439f, 1.599f),
              { 0.003f, 0.4f, 1, 0.111f }, mono (0.033f), fx().mdrive (0.513f),
              { { { Src::lfo1, Dst::wtPosition, 0.424f }, { Src::lfo1, Dst::cutoff, 0.2f } } }, 0.61f },
        { 58, analog (1.954f).sub (0.267f), analog (0.536f).oct (-1).lvl (0.554f),
              ladder (4, 683.2f, 0.38f, 3.289f), { 0.005f, 0.472f, 0.648f, 0.105f }, mono (0.056f),
              fx().mdrive (0.285f), {}, 0.7033f },
        { 59, analog (1).lvl (0.402f).sub (0.589f), analog (1).st (5).lvl (0.85f).sync(),
              ladder (4, 2434.52f, 0.156f, 1.755f), { 0.002f, 0.4f, 1, 0.158f }, monoLegato (0.074f),
              fx().mdrive (0.396f), {}, 0.491f },
        { 60, fm (1, 0.956f).sub (0.331f), analog (1), ladder (4, 3320.8f, 0.145f, 1.033f),
              { 0.006f, 0.871f, 0.682f, 0.115f }, mono (0.051f), fx().mdrive (0.126f),
              { { { Src::filterEnv, Dst::fmIndex, 0.373f }, { Src::velocity, Dst::fmIndex, 0.27f } } }, 0.7042f },
    });
}

// Covers the category as a whole, so a slip in a row without a builder can still surface as a
// wrong count or a value outside its range.
TEST (BassRecipes, TemplateCountsAndRanges)
{
    // Entries come in two forms. A count with two bounds serves continuous fields: glide is
    // changed in 60 rows and lies between 0.003 and 0.098. A list of value and count pairs serves
    // fields with few values: osc2Octave is -1 in 15 rows and 1 in 4. Rows at the default are left
    // out, so fm1Ratio counts 4 of the 5 FM rows, since row 24 keeps the default of 2, and
    // wt1Table lists 12 of the 13 wavetable rows, since row 12 uses table 0. A lower bound of 0.0,
    // as for resonance, means zero is a changed value there.
    expectTemplate (bass, {
        { F::osc1Shape, 24, 0.0f, 2.334f },
        { F::osc2Shape, 27, 0.0f, 2.384f },
        { F::osc1Octave, { { -1, 9 } } },
        { F::osc2Octave, { { -1, 15 }, { 1, 4 } } },
        { F::osc2Semitones, { { 5, 1 }, { 7, 1 }, { 12, 1 } } },
        { F::osc2Fine, 22, 0.0f, 0.216f },
        { F::osc1Level, 3, 0.353f, 0.85f },
        { F::osc2Level, 34, 0.0f, 0.85f },
        { F::subLevel, 47, 0.103f, 0.701f },
        { F::osc2Sync, { { 1, 2 } } },
        { F::osc1Supersaw, { { 1, 4 } } },
        { F::supersawDetune, 4, 0.276f, 0.431f },
        { F::supersawMix, 4, 0.504f, 0.658f },
        { F::osc1Mode, { { OscMode::fm, 5 }, { OscMode::wavetable, 13 } } },
        { F::fm1Ratio, 4, 1.0f, 1.0f },
        { F::fm1Index, 5, 0.61f, 0.956f },
        { F::fm1Feedback, 5, 0.117f, 0.413f },
        { F::wt1Table, { { 3, 3 }, { 4, 3 }, { 7, 6 } } },
        { F::wt1Position, 13, 0.13f, 0.485f },
        { F::pwmDepth, 4, 0.25f, 0.443f },
        { F::pwmRate, 4, 0.331f, 0.587f },
        { F::osc2EnvPitch, 2, 11.294f, 13.228f },
        { F::keySync, { { 1, 8 } } },
        { F::pitchEnvAmount, 3, 7.0f, 10.461f },
        { F::pitchEnvTime, 3, 0.025f, 0.047f },
        { F::feedback, 8, 0.2f, 0.494f },
        { F::filterType, { { FilterType::juno, 2 }, { FilterType::svfLowPass, 4 } } },
        { F::filterPoles, { { 2, 7 } } },
        { F::cutoff, 61, 170.0f, 6163.1f },
        { F::resonance, 61, 0.0f, 0.839f },
        { F::filterDrive, 61, 0.219f, 0.9f },
        { F::keyTrack, 58, 0.25f, 0.495f },
        { F::filterEnvAmount, 61, 0.307f, 3.932f },
        { F::velocityToFilter, 13, 0.3f, 1.273f },
        { F::filterAttack, 54, 0.001f, 0.12f },
        { F::filterDecay, 54, 0.119f, 0.746f },
        { F::filterSustain, 61, 0.0f, 1.0f },
        { F::filterRelease, 7, 0.05f, 0.2f },
        { F::ampAttack, 47, 0.001f, 0.011f },
        { F::ampDecay, 20, 0.3f, 1.947f },
        { F::ampSustain, 61, 0.15f, 1.0f },
        { F::ampRelease, 61, 0.03f, 0.294f },
        { F::velocityToVolume, 4, 0.2f, 0.35f },
        { F::lfo1ToCutoff, 2, 0.35f, 0.58f },
        { F::lfo1Rate, 15, 0.2f, 3.0f },
        { F::lfo1Wave, { { LfoShape::sine, 6 }, { LfoShape::square, 3 } } },
        { F::mod1Source, { { ModSource::lfo1, 13 }, { ModSource::filterEnv, 5 } } },
        { F::mod1Destination, { { ModDestination::fmIndex, 5 }, { ModDestination::wtPosition, 13 } } },
        { F::mod1Amount, 18, 0.209f, 0.515f },
        { F::mod2Source, { { ModSource::lfo1, 13 }, { ModSource::velocity, 5 } } },
        { F::mod2Destination, { { ModDestination::fmIndex, 5 }, { ModDestination::cutoff, 13 } } },
        { F::mod2Amount, 18, 0.112f, 0.344f },
        { F::glide, 60, 0.003f, 0.098f },
        { F::mono, { { 1, 61 } } },
        { F::legato, { { 0, 22 } } },
        { F::unisonVoices, { { 2, 1 }, { 3, 1 } } },
        { F::unisonDetune, 2, 0.106f, 0.14f },
        { F::analogDrift, 52, 0.02f, 0.06f },
        { F::multidrive, 57, 0.101f, 0.573f },
        { F::delayMix, 5, 0.119f, 0.182f },
        { F::delayTime, 5, 0.3515625f, 0.45000002f },
        { F::delayFeedback, 5, 0.3f, 0.3f },
        { F::warmth, 29, -0.95f, 2.995f },
        { F::air, 19, 0.11f, 4.26f },
        { F::unisonWidth, 2, 0.25f, 0.282f },
        { F::volume, 61, 0.2746f, 1.0f },
        { F::wheelTarget, { { WheelTarget::filter, 15 }, { WheelTarget::wobble, 21 }, { WheelTarget::wave, 6 }, { WheelTarget::growl, 8 } } },
        { F::wheelAmount, 49, 0.704f, 1.0f },
    });
}

TEST (BassRecipes, AllMonophonicAndAllButOneGlide)
{
    EXPECT_EQ (rowsStoring (bass, F::mono, 1.0f), rowSpan (0, 60));
    // Legato is on by default, so a row that changes it has switched it off. These 22 rows are the
    // ones the sheet marks mono() and match the template's { 0, 22 } entry for legato.
    EXPECT_EQ (rowsChanging (bass, F::legato),
               (std::set<int> { 3, 7, 8, 13, 14, 20, 25, 26, 27, 37, 38, 41, 43, 46, 47, 48, 52, 55, 56, 57, 58, 60 }));
    EXPECT_EQ (rowsStoring (bass, F::glide, 0.0f), (std::set<int> { 3 }));
}

TEST (BassRecipes, OscillatorModesAndTheirSettings)
{
    // The three sets share no row, and together they cover 22 of the 61 rows. The rest play
    // oscillator 1 as a plain analog wave.
    const std::set<int> fmRows = { 3, 24, 35, 36, 60 };
    const std::set<int> wavetableRows = { 4, 11, 12, 16, 17, 18, 25, 27, 31, 32, 38, 41, 57 };
    const std::set<int> supersawRows = { 29, 39, 42, 53 };
    EXPECT_EQ (rowsStoring (bass, F::osc1Mode, OscMode::fm), fmRows);
    EXPECT_EQ (rowsStoring (bass, F::osc1Mode, OscMode::wavetable), wavetableRows);
    EXPECT_EQ (rowsStoring (bass, F::osc1Supersaw, 1.0f), supersawRows);

    // Comparing two booleans checks both directions at once: row 24 must have ratio 2, and the
    // other FM rows must not.
    for (int row : fmRows)
        EXPECT_EQ (factorySound (row).fm1Ratio == 2.0f, row == 24) << "row " << row;
    // Table 0 is also the default, so a row that forgot to store its table would look like Analog
    // Morph. This check allows that value in row 12 alone.
    for (int row : wavetableRows)
        EXPECT_EQ (factorySound (row).wt1Table == 0, row == 12) << "row " << row;
    // The supersaw flag must not come with another mode. The compact sheet and the template treat
    // it as a variant of the analog oscillator.
    for (int row : supersawRows)
        EXPECT_EQ (factorySound (row).osc1Mode, OscMode::analog) << "row " << row;

    // Oscillator 2 is off only in five rows, and untouched in 25.
    EXPECT_EQ (rowsStoring (bass, F::osc2Level, 0.0f), (std::set<int> { 0, 1, 3, 4, 6 }));
    // The comparison uses a live default Patch rather than written numbers, so it keeps its
    // meaning if an oscillator 2 default changes.
    const Patch defaults;
    int untouched = 0;
    for (int row = bass.first; row <= bass.last; ++row)
    {
        const auto p = factorySound (row);
        // The chain of comparisons yields a boolean that adds 1 or 0, so a single differing field
        // disqualifies the row. Row 10 changes only its fine tuning and still counts as touched.
        untouched += p.osc2Mode == defaults.osc2Mode && p.osc2Shape == defaults.osc2Shape
                     && p.osc2Octave == defaults.osc2Octave && p.osc2Semitones == defaults.osc2Semitones
                     && p.osc2Fine == defaults.osc2Fine && p.osc2Level == defaults.osc2Level
                     && p.osc2Sync == defaults.osc2Sync;
    }
    // The total can be read off the sheet: 34 rows change the level, rows 7 and 10 change other
    // fields but not the level, and 61 - 36 leaves the 25 lines with a plain analog (1) in the
    // second column.
    EXPECT_EQ (untouched, 25);
}

TEST (BassRecipes, OnlyTheFmAndWavetableBassesUseTheFirstTwoSlots)
{
    // This is the union of the five FM rows and the thirteen wavetable rows from the previous
    // test, 18 in all, the same number as the template's mod1Amount and mod2Amount counts. A new
    // sound in either mode must be added to both places.
    const std::set<int> modulated = { 3, 4, 11, 12, 16, 17, 18, 24, 25, 27, 31, 32, 35, 36, 38, 41, 57, 60 };
    EXPECT_EQ (rowsChanging (bass, F::mod1Source), modulated);
    EXPECT_EQ (rowsChanging (bass, F::mod2Source), modulated);
    // The third slot must be unused throughout, so a sound that needs one more route will fail
    // here first.
    EXPECT_EQ (rowsChanging (bass, F::mod3Source), std::set<int>());
}

TEST (BassRecipes, ValuesAtTheEdgesOfTheirRanges)
{
    EXPECT_EQ (rowsStoring (bass, F::volume, 1.0f), (std::set<int> { 0, 1, 4 }));
    EXPECT_EQ (rowsStoring (bass, F::wheelAmount, 1.0f), (std::set<int> { 18 }));
    // These are the seven rows with a two-pole filter, as the sheet's ladder (2, ...) entries
    // show. The four-pole sounds all keep some resonance.
    EXPECT_EQ (rowsStoring (bass, F::resonance, 0.0f), (std::set<int> { 0, 2, 15, 19, 23, 45, 54 }));
    // Only the number is pinned here. The template counts 54 rows that change the filter attack,
    // and 34 of them sit at its lower bound.
    EXPECT_EQ (rowsStoring (bass, F::filterAttack, 0.001f).size(), 34u);
    EXPECT_EQ (rowsStoring (bass, F::ampAttack, 0.001f), (std::set<int> { 1, 3, 14, 39, 51, 53 }));

    // The two negative values are pinned exactly, and the first is also the lower bound of the
    // template's warmth range.
    EXPECT_EQ (factorySound (42).warmth, -0.95f);
    EXPECT_EQ (factorySound (59).warmth, -0.67f);
    // Rows 42 and 59 are let through because their values were checked just above. A negative
    // warmth in another row would still fit the template's range of -0.95 to 2.995, so this loop
    // is what catches it.
    for (int row = bass.first; row <= bass.last; ++row)
        EXPECT_TRUE (factorySound (row).warmth >= 0.0f || row == 42 || row == 59) << "row " << row;
}

TEST (BassRecipes, FiveDelayRowsStoreTheDottedEighthAtTheirTempo)
{
    // The rows are found by delayMix, since a delay with no mix is inaudible whatever its time
    // says.
    EXPECT_EQ (rowsChanging (bass, F::delayMix), (std::set<int> { 1, 22, 28, 33, 50 }));
    EXPECT_EQ (factorySound (1).delayTime, 0.3515625f);
    // At tempo 100 the dotted eighth is 0.75 * 60 / 100 = 0.45 s. The comparison is exact, and the
    // literal 0.45000002f is the float just above 0.45f, so shortening it to 0.45f would make the
    // test fail.
    for (int row : { 22, 28, 33, 50 })
        EXPECT_EQ (factorySound (row).delayTime, 0.45000002f) << "row " << row;
}

TEST (BassRecipes, TheWheelHasATargetFromRowElevenOn)
{
    // Rows 11 to 60 are fifty rows, which agrees with the template's wheel targets: 15 + 21 + 6 +
    // 8 = 50. Rows 0 to 10 must keep the default target.
    EXPECT_EQ (rowsChanging (bass, F::wheelTarget), rowSpan (11, 60));
}

} // namespace
