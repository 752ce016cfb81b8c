/*
 * Checks the stored values of 91 factory sounds against literal tables that look at the same data
 * from several sides. Seventeen builders each return a complete patch, two compact sheets list the
 * main cells of every row, and two template tables say how many rows move a field and how far. The
 * last tests state rules for whole ranges and single rows, using small helpers that turn a
 * condition into a set of row numbers. The tables overlap, so one changed value often has to be
 * edited in several places: row 328's volume stands in its builder and in the organ sheet, and
 * must stay inside the organ template's range. The tests only read the factory table, so they do
 * not depend on the order they run in.
 */
#include "CategoryChecks.h"
#include "CompactRows.h"
#include "FactoryTable.h"
#include "ParamTable.h"
#include "PatchFields.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>

// The ORGAN sounds (rows 327 to 377) and the first forty BELLS sounds (378 to
// 417): whole sample sounds, every cell of their sheets, their templates and
// what sets single rows apart.
namespace
{

using namespace nvx::test;
using nvx::Field;
using nvx::getFactorySounds;
using qor::ChorusMode;
using qor::Patch;
using Src = qor::ModSource;
using Dst = qor::ModDestination;
using FT = qor::FilterType;

// Both ends belong to the range, because the loops below run while row <= rows.last. That gives
// 377 - 327 + 1 = 51 organs and 417 - 378 + 1 = 40 bells. The same totals return in the template
// tables as the count for a field that every row changes, so moving a bound means revising those
// counts as well.
const Rows organ { 327, 377 }, bells { 378, 417 };

// Wavetables of the bank by their sheet names.
constexpr int harmonicSweep = 1, glassSpectra = 5, organFoldTable = 6;

// ---- Whole sounds, field by field from the sound designer's sheets ------------------------

Patch organFoldSound()
{
    // This builder and the ones after it start from a default Patch and write just some of its
    // fields. A field left out therefore stands for the default value, and changing a default in
    // Patch changes what these sounds are expected to be. Here keyTrack and wheelAmount are left
    // out, which is why a later test finds 0.5 and 0.8 in this row.
    Patch p;
    p.osc2Level = 0.0f; p.osc1Mode = qor::OscMode::wavetable; p.wt1Table = 6; p.filterType = FT::svfLowPass;
    p.cutoff = 8000.0f; p.resonance = 0.0f; p.filterDrive = 0.2f; p.filterEnvAmount = 0.0f; p.ampAttack = 0.006f;
    p.ampSustain = 1.0f; p.ampRelease = 0.08f; p.lfo1Rate = 6.2f; p.lfo1Wave = qor::LfoShape::sine;
    // setSlot counts slots from one while the array counts from zero: slot 1 here is what a later
    // test reads as modSlots[0]. No wt1Position is given, so the table starts at the default
    // position, shown as 0 in the compact sheet, and the wheel moves it from there.
    setSlot (p, 1, Src::modWheel, Dst::wtPosition, 1.0f); setSlot (p, 2, Src::lfo1, Dst::pitch, 0.003f);
    p.analogDrift = 0.01f; p.chorusMode = qor::ChorusMode::oneAndTwo; p.reverbMix = 0.25f; p.volume = 0.2515f;
    return p;
}

// An FM organ whose second oscillator gets a short percussive onset from the filter envelope. The
// filter itself stays still because filterEnvAmount is 0, yet the envelope times still matter,
// since slot 1 sends that envelope to osc2Level. With a 0.15 s decay and no sustain, the extra
// level is gone soon after the key goes down.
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

// Both shapes are written as 0.0 because that is not the default: the organ template counts such
// rows among those that change osc1Shape and osc2Shape. The small ringMod of 0.024 has no cell in
// the compact sheet, so this builder is what fixes its exact value for row 329.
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

// The two oscillators read different wavetables, 1 and 6, the numbers that the compact sheet calls
// harmonicSweep and organFoldTable. The filter drive, warmth, air and wheel amount set here do not
// appear in row 330 of that sheet. The template only bounds them, so an exact change to one of
// them shows up against this builder.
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

// Close to classicOrgan() in its FM pair and percussive envelope, but with an added slow pitch
// wobble and the second oscillator an octave up instead of down.
Patch warmHymn()
{
    Patch p;
    p.osc2Octave = 1.0f; p.osc2Level = 0.368f; p.osc1Mode = qor::OscMode::fm; p.osc2Mode = qor::OscMode::fm;
    // fm1Ratio is not set, so the default applies. The compact sheet spells the same row as fm (2,
    // 0.507f), which shows that default to be 2. This is also why the organ template counts ten FM
    // rows but only five that change fm1Ratio: the other five sit at 2 already.
    p.fm1Index = 0.507f; p.fm2Ratio = 4.0f; p.fm2Index = 0.339f; p.keySync = true; p.filterType = FT::svfLowPass;
    p.cutoff = 8000.0f; p.resonance = 0.0f; p.keyTrack = 0.0f; p.filterEnvAmount = 0.0f; p.filterAttack = 0.001f;
    p.filterDecay = 0.15f; p.filterSustain = 0.0f; p.ampAttack = 0.009f; p.ampSustain = 1.0f; p.ampRelease = 0.083f;
    // The pitch wobble takes slot 1, which pushes the envelope on osc2Level into slot 2. In
    // classicOrgan(), which has no wobble, the same envelope sits in slot 1. The template counts
    // slots separately, so swapping the two would break its mod1 and mod2 lines even though the
    // same two routes remained.
    p.lfo1Rate = 6.269f; p.lfo1Wave = qor::LfoShape::sine; setSlot (p, 1, Src::lfo1, Dst::pitch, 0.003f);
    setSlot (p, 2, Src::filterEnv, Dst::osc2Level, 0.4f); p.analogDrift = 0.01f; p.chorusMode = qor::ChorusMode::one;
    p.reverbMix = 0.186f; p.volume = 0.2311f; p.wheelAmount = 0.592f;
    return p;
}

// No filterType is written, so this sound runs on the default filter, which the compact sheet
// names ladder for row 344. Seven organ rows do so, which is why the template's filterType counts
// come to 6 + 38 = 44 and not 51. The same seven rows are the ones with a multidrive amount.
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

// Marks two edges of the organ template: its cutoff of 1594.1 is the lowest of the 51 rows, and
// its attack of 0.105 s is the longest, shared with row 356. Raising the cutoff or lengthening the
// attack would therefore mean changing the template bounds along with this builder and the compact
// sheet.
Patch soulPipes()
{
    Patch p;
    p.osc1Shape = 0.39f; p.osc2Shape = 2.009f; p.osc2Octave = 1.0f; p.osc2Level = 0.588f; p.subLevel = 0.206f;
    p.noiseLevel = 0.02f; p.filterType = FT::svfLowPass; p.cutoff = 1594.1f; p.resonance = 0.0f; p.keyTrack = 0.0f;
    p.filterEnvAmount = 0.0f; p.ampAttack = 0.105f; p.ampSustain = 1.0f; p.ampRelease = 0.703f;
    p.analogDrift = 0.01f; p.reverbMix = 0.473f; p.reverbSize = 0.98f; p.volume = 0.2496f; p.wheelAmount = 0.604f;
    return p;
}

// The vibrato comes from the three vibrato fields here and not from a modulation slot, unlike the
// pitch wobble in warmHymn().
Patch gospelDrawbars()
{
    Patch p;
    p.osc1Shape = 2.198f; p.osc2Shape = 2.0f; p.osc2Octave = 1.0f; p.osc2Level = 0.381f; p.filterType = FT::juno;
    p.cutoff = 2206.1f; p.resonance = 0.0f; p.keyTrack = 0.0f; p.filterEnvAmount = 0.0f; p.ampAttack = 0.009f;
    p.ampSustain = 1.0f; p.ampRelease = 0.074f; p.vibratoRate = 6.564f; p.vibratoDepth = 0.152f;
    // lfo1 is given a rate and a wave although no slot of this sound uses it. Such rows explain
    // the template's count of 24 for lfo1Rate: 18 organ rows route lfo1 to pitch, and 6 more set
    // the rate without a route.
    p.vibratoDelay = 0.0f; p.lfo1Rate = 5.857f; p.lfo1Wave = qor::LfoShape::sine; p.analogDrift = 0.01f;
    p.chorusMode = qor::ChorusMode::one; p.reverbMix = 0.182f; p.volume = 0.2004f; p.wheelAmount = 0.569f;
    return p;
}

// The second oscillator sits 19.02 semitones up, which is the third harmonic, as 12 * log2 (3) is
// about 19.02. osc2Fine is left at its default of 0.08, so the fine tune parameter of this row
// reads about 0.02 + 0.08 = 0.10, as the test on fractional semitones works out.
Patch holy()
{
    Patch p;
    p.osc1Shape = 0.0f; p.osc2Shape = 0.0f; p.osc2Semitones = 19.02f; p.osc2Level = 0.388f; p.subLevel = 0.41f;
    p.ringMod = 0.02f; p.filterType = FT::svfLowPass; p.cutoff = 7000.0f; p.resonance = 0.0f; p.keyTrack = 0.0f;
    p.filterEnvAmount = 0.0f; p.ampAttack = 0.006f; p.ampSustain = 1.0f; p.ampRelease = 0.138f;
    p.analogDrift = 0.01f; p.reverbMix = 0.279f; p.volume = 0.2523f; p.wheelAmount = 0.73f;
    return p;
}

// A single FM oscillator whose brightness fades ahead of its loudness: the filter envelope drives
// fmIndex and decays in 1.4 s, while the amplitude takes 4 s. Several defaults show through here,
// among them keySync off and velocityToVolume at 0.5, and a later test names this row as the one
// bell with that velocity setting.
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

// The first of the five ring modulated bells. It uses no modulation slots, since its movement
// comes from the filter envelope at full amount, and that is why the bells template counts 40 - 5
// = 35 rows with a first slot.
Patch ringBell()
{
    Patch p;
    // osc2Fine has to be written as 0.0 because the default is 0.08. Without it the second
    // oscillator would be tuned higher than the sheet says, and the template's count of five rows
    // that change osc2Fine would no longer hold.
    p.osc1Shape = 0.15f; p.osc2Shape = 0.3f; p.osc2Semitones = 19.02f; p.osc2Fine = 0.0f; p.osc1Level = 0.5f;
    p.osc2Level = 0.9f; p.ringMod = 0.85f; p.filterType = FT::svfLowPass; p.cutoff = 5200.0f; p.resonance = 0.1f;
    p.filterEnvAmount = 1.0f; p.filterAttack = 0.001f; p.filterDecay = 0.8f; p.filterSustain = 0.2f;
    p.ampAttack = 0.001f; p.ampDecay = 1.8f; p.ampSustain = 0.0f; p.ampRelease = 1.6f; p.velocityToVolume = 0.7f;
    p.analogDrift = 0.01f; p.reverbMix = 0.38f; p.reverbSize = 0.9f; p.volume = 1.0f;
    return p;
}

// Resonance is not written, so it stays at the default. The compact sheet gives 0.2 for this row,
// as it does for 34 of the 40 bells, and that is why the bells template counts just six rows that
// change it. Two octaves in semitones and one octave down are kept as separate fields and are
// compared as such.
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

// Both oscillators are FM, and the second leaves its ratio at the default, which the compact sheet
// shows as 1. The same holds for rows 399, 408 and 412, so the template counts 12 rows that change
// fm2Index but 8 that change fm2Ratio.
Patch crystalSparkles()
{
    Patch p;
    p.osc2Octave = 1.0f; p.osc2Level = 0.5f; p.osc1Mode = qor::OscMode::fm; p.osc2Mode = qor::OscMode::fm;
    p.fm1Ratio = 2.4f; p.fm1Index = 1.82f; p.fm1Feedback = 0.07f; p.fm2Index = 0.819f; p.keySync = true;
    p.filterType = FT::svfLowPass; p.cutoff = 10000.0f; p.filterEnvAmount = 0.0f; p.filterAttack = 0.001f;
    p.filterDecay = 1.057f; p.filterSustain = 0.0f; p.ampAttack = 0.0019f; p.ampDecay = 6.308f; p.ampSustain = 0.0f;
    p.ampRelease = 2.331f; p.velocityToVolume = 0.535f; setSlot (p, 1, Src::filterEnv, Dst::fmIndex, 0.56f);
    // The delay time is kept in seconds, not as a note name: 0.5625 is a dotted eighth at 80 beats
    // a minute, 0.75 / 2 * 1.5. The feedback beside it has no cell in the compact sheet, which
    // gives just the mix and the division.
    p.analogDrift = 0.0f; p.delayMix = 0.179f; p.delayTime = 0.5625f; p.delayFeedback = 0.423f;
    p.reverbMix = 0.455f; p.reverbSize = 0.997f; p.motionRate = 0.177f; p.motionDepth = 0.564f; p.volume = 0.4635f;
    p.wheelTarget = qor::WheelTarget::wave; p.wheelAmount = 0.734f;
    return p;
}

// Here the roles are turned round: the first oscillator is a plain analog tone and the FM partial
// is on the second. The envelope therefore goes to osc2Level, the one bell that does this, and
// fades the partial in 0.15 s. Its amplitude decay of 1.174 s and release of 0.476 s are the
// shortest of the bells and form the lower bounds of the template.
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

// The one bell on a wavetable, and the one with a negative slot amount. The envelope pulls the
// table position below its stored 0.356 while it is up and lets it return as it decays, because
// the sustain is 0. Losing the sign would turn the sweep round; the template's lower bound for
// mod1Amount and a later test both catch that.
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

// Another ring modulated bell, built like ringBell() but tuned 30.3 semitones up and with key sync
// on. As there, osc2Fine must be cleared by hand, so that the remainder of 0.3 semitones is all
// the fine tune parameter shows.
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

// A delay is switched on by its mix, but no delayTime is given. The default of 0.375 s already
// equals an eighth at 80 beats a minute, which is what the compact sheet states for row 399.
// Changing that default would alter this sound and the other six bells with an eighth note delay.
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

// Pairs a row number with the builder that describes it, nine organs and eight bells. The builders
// are passed by name and not called here. These rows are the ones whose minor fields, such as
// warmth, air, ring modulation, reverb size and wheel settings, are given as exact values rather
// than as a range.
TEST (OrganAndBellsRecipes, TellingRowsGiveTheirWholeSound)
{
    expectWholeSounds ({
        { 327, organFoldSound }, { 328, classicOrgan }, { 329, rotaryDrawbars }, { 330, jazzDrawbars },
        { 335, warmHymn },       { 344, bright },       { 346, soulPipes },      { 353, gospelDrawbars },
        { 372, holy },           { 378, crystalFmBell }, { 379, ringBell },      { 380, distantGlock },
        { 386, crystalSparkles }, { 389, darkSparkles }, { 391, distantBell },   { 392, morningTines },
        { 399, goldenToll },
    });
}

// ---- Every cell of the two sheets ---------------------------------------------------------

TEST (OrganAndBellsRecipes, EveryOrganRowMatchesTheCompactSheet)
{
    // A row reads from left to right as number, first oscillator, second oscillator, filter,
    // amplitude envelope, voices, effects, slots and volume. Row 328 shows the match with
    // classicOrgan(): fm (4, 0.329f).oct (-1).lvl (0.36f) stands for fm2Ratio, fm2Index,
    // osc2Octave and osc2Level. The 0.4f in each envelope is the decay, which the organs leave at
    // its default, so the builders and the organ template do not mention it.
    expectCompactSheet (organ, {
        { 327, wt (organFoldTable, 0), off(), svfLowPass (8000, 0, 0), { 0.006f, 0.4f, 1, 0.08f }, poly(),
              fx().chorus (ChorusMode::oneAndTwo).reverb (0.25f),
              { { { Src::modWheel, Dst::wtPosition, 1 }, { Src::lfo1, Dst::pitch, 0.003f } } }, 0.2515f },
        { 328, fm (1, 0.655f), fm (4, 0.329f).oct (-1).lvl (0.36f), svfLowPass (8000, 0, 0),
              { 0.005f, 0.4f, 1, 0.072f }, poly(), fx().reverb (0.178f),
              { { { Src::filterEnv, Dst::osc2Level, 0.4f } } }, 0.2363f },
        { 329, analog (0).sub (0.467f), analog (0).oct (-1).st (12).lvl (0.499f), svfLowPass (7000, 0, 0),
              { 0.007f, 0.4f, 1, 0.11f }, poly(), fx().chorus (ChorusMode::one).reverb (0.155f), {}, 0.2452f },
        { 330, wt (harmonicSweep, 0.169f), wt (organFoldTable, 0.037f).oct (-1).lvl (0.393f),
              svfLowPass (8672.113f, 0, 0), { 0.009f, 0.4f, 1, 0.147f }, poly(),
              fx().chorus (ChorusMode::oneAndTwo).reverb (0.158f), {}, 0.552f },
        { 331, wt (harmonicSweep, 0.053f), wt (organFoldTable, 0.311f).oct (-1).lvl (0.336f),
              svfLowPass (8994.086f, 0, 0), { 0.008f, 0.4f, 1, 0.087f }, poly(),
              fx().chorus (ChorusMode::oneAndTwo).reverb (0.212f), {}, 0.727f },
        { 332, wt (harmonicSweep, 0.429f), wt (organFoldTable, 0.005f).oct (-1).lvl (0.307f),
              svfLowPass (5843.626f, 0, 0), { 0.009f, 0.4f, 1, 0.08f }, poly(), fx().reverb (0.167f), {}, 0.5613f },
        { 333, fm (1, 0.499f), fm (4, 0.21f).oct (1).lvl (0.424f), svfLowPass (8000, 0, 0),
              { 0.006f, 0.4f, 1, 0.136f }, poly(), fx().reverb (0.15f),
              { { { Src::filterEnv, Dst::osc2Level, 0.4f } } }, 0.236f },
        { 334, wt (organFoldTable, 0.035f), off(), svfLowPass (8215.957f, 0, 0), { 0.005f, 0.4f, 1, 0.106f }, poly(),
              fx().chorus (ChorusMode::one).reverb (0.208f), {}, 0.2762f },
        { 335, fm (2, 0.507f), fm (4, 0.339f).oct (1).lvl (0.368f), svfLowPass (8000, 0, 0),
              { 0.009f, 0.4f, 1, 0.083f }, poly(), fx().chorus (ChorusMode::one).reverb (0.186f),
              { { { Src::lfo1, Dst::pitch, 0.003f }, { Src::filterEnv, Dst::osc2Level, 0.4f } } }, 0.2311f },
        { 336, wt (harmonicSweep, 0.301f), wt (organFoldTable, 0.341f).oct (1).lvl (0.418f),
              svfLowPass (5297.606f, 0, 0), { 0.007f, 0.4f, 1, 0.128f }, poly(),
              fx().chorus (ChorusMode::oneAndTwo).reverb (0.229f), { { { Src::lfo1, Dst::pitch, 0.003f } } },
              0.4677f },
        { 337, fm (1, 0.616f), fm (4, 0.429f).oct (1).lvl (0.446f), svfLowPass (8000, 0, 0),
              { 0.005f, 0.4f, 1, 0.142f }, poly(), fx().chorus (ChorusMode::oneAndTwo).reverb (0.328f),
              { { { Src::lfo1, Dst::pitch, 0.003f }, { Src::filterEnv, Dst::osc2Level, 0.4f } } }, 0.2348f },
        { 338, wt (harmonicSweep, 0.456f), wt (organFoldTable, 0.024f).oct (-1).lvl (0.392f),
              svfLowPass (7539.81f, 0, 0), { 0.009f, 0.4f, 1, 0.08f }, poly(),
              fx().chorus (ChorusMode::oneAndTwo).reverb (0.291f), { { { Src::lfo1, Dst::pitch, 0.003f } } },
              0.6025f },
        { 339, analog (0).sub (0.363f), analog (0).st (12).lvl (0.472f), svfLowPass (7000, 0, 0),
              { 0.004f, 0.4f, 1, 0.094f }, poly(), fx().chorus (ChorusMode::oneAndTwo).reverb (0.156f),
              { { { Src::lfo1, Dst::pitch, 0.003f } } }, 0.2546f },
        { 340, fm (2, 0.526f), fm (3, 0.431f).oct (-1).lvl (0.457f), svfLowPass (8000, 0, 0),
              { 0.008f, 0.4f, 1, 0.105f }, poly(), fx().reverb (0.301f),
              { { { Src::filterEnv, Dst::osc2Level, 0.4f } } }, 0.2314f },
        { 341, wt (harmonicSweep, 0.282f), wt (organFoldTable, 0.031f).oct (-1).lvl (0.38f),
              svfLowPass (7008.389f, 0, 0), { 0.005f, 0.4f, 1, 0.118f }, poly(),
              fx().chorus (ChorusMode::one).reverb (0.265f), { { { Src::lfo1, Dst::pitch, 0.003f } } }, 0.619f },
        { 342, wt (harmonicSweep, 0.24f), wt (organFoldTable, 0.257f).oct (-1).lvl (0.402f),
              svfLowPass (7359.693f, 0, 0), { 0.009f, 0.4f, 1, 0.073f }, poly(),
              fx().chorus (ChorusMode::oneAndTwo).reverb (0.191f), { { { Src::lfo1, Dst::pitch, 0.003f } } },
              0.5642f },
        { 343, wt (harmonicSweep, 0.471f), wt (organFoldTable, 0.328f).oct (-1).lvl (0.382f),
              svfLowPass (8730.611f, 0, 0), { 0.01f, 0.4f, 1, 0.066f }, poly(),
              fx().chorus (ChorusMode::oneAndTwo).reverb (0.163f), {}, 0.5117f },
        { 344, wt (organFoldTable, 0.268f), analog (0).oct (-1).lvl (0.289f), ladder (4, 4447.3f, 0, 0),
              { 0.008f, 0.4f, 1, 0.092f }, poly(), fx().mdrive (0.261f).reverb (0.32f), {}, 0.2651f },
        { 345, wt (organFoldTable, 0.149f), off(), svfLowPass (7993.488f, 0, 0), { 0.007f, 0.4f, 1, 0.11f }, poly(),
              fx().reverb (0.27f), {}, 0.2948f },
        { 346, analog (0.39f).sub (0.206f).noise (0.02f), analog (2.009f).oct (1).lvl (0.588f),
              svfLowPass (1594.1f, 0, 0), { 0.105f, 0.4f, 1, 0.703f }, poly(), fx().reverb (0.473f), {}, 0.2496f },
        { 347, fm (2, 0.318f), fm (3, 0.369f).oct (1).lvl (0.434f), svfLowPass (8000, 0, 0),
              { 0.009f, 0.4f, 1, 0.11f }, poly(), fx().chorus (ChorusMode::oneAndTwo).reverb (0.199f),
              { { { Src::lfo1, Dst::pitch, 0.003f }, { Src::filterEnv, Dst::osc2Level, 0.4f } } }, 0.2013f },
        { 348, analog (0).sub (0.46f), analog (0).st (24).lvl (0.485f), svfLowPass (7000, 0, 0),
              { 0.01f, 0.4f, 1, 0.104f }, poly(), fx().reverb (0.272f), {}, 0.2423f },
        { 349, analog (0.235f).sub (0.244f).noise (0.02f), analog (2.084f).oct (1).lvl (0.556f),
              svfLowPass (6138.7f, 0, 0), { 0.053f, 0.4f, 1, 1.049f }, poly(), fx().reverb (0.591f), {}, 0.1939f },
        { 350, wt (harmonicSweep, 0.463f), wt (organFoldTable, 0.081f).oct (1).lvl (0.381f),
              svfLowPass (8502.143f, 0, 0), { 0.006f, 0.4f, 1, 0.136f }, poly(), fx().reverb (0.341f),
              { { { Src::lfo1, Dst::pitch, 0.003f } } }, 0.5425f },
        { 351, wt (organFoldTable, 0.254f), off(), svfLowPass (8997.875f, 0, 0), { 0.007f, 0.4f, 1, 0.094f }, poly(),
              fx().chorus (ChorusMode::oneAndTwo).reverb (0.314f), { { { Src::lfo1, Dst::pitch, 0.003f } } },
              0.2605f },
        { 352, wt (harmonicSweep, 0.174f), wt (organFoldTable, 0.278f).oct (1).lvl (0.456f),
              svfLowPass (8857.046f, 0, 0), { 0.005f, 0.4f, 1, 0.141f }, poly(), fx().reverb (0.322f),
              { { { Src::lfo1, Dst::pitch, 0.003f } } }, 0.5157f },
        { 353, analog (2.198f), analog (2).oct (1).lvl (0.381f), juno (4, 2206.1f, 0, 0), { 0.009f, 0.4f, 1, 0.074f },
              poly(), fx().chorus (ChorusMode::one).reverb (0.182f), {}, 0.2004f },
        { 354, fm (2, 0.6f), fm (3, 0.436f).oct (1).lvl (0.437f), svfLowPass (8000, 0, 0),
              { 0.006f, 0.4f, 1, 0.149f }, poly(), fx().reverb (0.336f),
              { { { Src::filterEnv, Dst::osc2Level, 0.4f } } }, 0.2325f },
        { 355, fm (2, 0.38f), fm (4, 0.429f).oct (1).lvl (0.44f), svfLowPass (8000, 0, 0),
              { 0.008f, 0.4f, 1, 0.117f }, poly(), fx().reverb (0.195f),
              { { { Src::filterEnv, Dst::osc2Level, 0.4f } } }, 0.214f },
        { 356, analog (0.441f).sub (0.347f).noise (0.02f), analog (2.087f).oct (1).lvl (0.451f),
              svfLowPass (6815, 0, 0), { 0.105f, 0.4f, 1, 0.675f }, poly(),
              fx().chorus (ChorusMode::one).reverb (0.578f), {}, 0.2435f },
        { 357, wt (organFoldTable, 0.248f), analog (0).oct (1).lvl (0.18f), ladder (4, 4880.7f, 0, 0),
              { 0.005f, 0.4f, 1, 0.115f }, poly(),
              fx().chorus (ChorusMode::oneAndTwo).mdrive (0.411f).reverb (0.324f),
              { { { Src::lfo1, Dst::pitch, 0.003f } } }, 0.2392f },
        { 358, analog (2.37f), analog (2).oct (1).lvl (0.323f), juno (4, 7529.1f, 0, 0), { 0.009f, 0.4f, 1, 0.104f },
              poly(), fx().reverb (0.244f), {}, 0.1983f },
        { 359, wt (harmonicSweep, 0.199f), wt (organFoldTable, 0.436f).oct (-1).lvl (0.472f),
              svfLowPass (6606.143f, 0, 0), { 0.007f, 0.4f, 1, 0.089f }, poly(), fx().reverb (0.215f), {}, 0.521f },
        { 360, wt (harmonicSweep, 0.419f), wt (organFoldTable, 0.198f).oct (-1).lvl (0.302f),
              svfLowPass (6577.938f, 0, 0), { 0.007f, 0.4f, 1, 0.08f }, poly(),
              fx().chorus (ChorusMode::oneAndTwo).reverb (0.222f), {}, 0.5859f },
        { 361, wt (organFoldTable, 0.345f), analog (0).oct (1).lvl (0.212f), ladder (4, 3121.4f, 0, 0),
              { 0.005f, 0.4f, 1, 0.073f }, poly(), fx().mdrive (0.348f).reverb (0.18f), {}, 0.2376f },
        { 362, wt (organFoldTable, 0.495f), analog (0).oct (1).lvl (0.152f), ladder (4, 7396.9f, 0, 0),
              { 0.008f, 0.4f, 1, 0.115f }, poly(), fx().chorus (ChorusMode::two).mdrive (0.363f).reverb (0.295f), {},
              0.2655f },
        { 363, fm (1, 0.399f), fm (3, 0.231f).oct (1).lvl (0.36f), svfLowPass (8000, 0, 0),
              { 0.004f, 0.4f, 1, 0.108f }, poly(), fx().chorus (ChorusMode::oneAndTwo).reverb (0.306f),
              { { { Src::lfo1, Dst::pitch, 0.003f }, { Src::filterEnv, Dst::osc2Level, 0.4f } } }, 0.2402f },
        { 364, analog (0.231f).sub (0.304f).noise (0.02f), analog (1.97f).oct (1).lvl (0.586f),
              svfLowPass (3131.949f, 0, 0), { 0.098f, 0.4f, 1, 1.018f }, poly(),
              fx().chorus (ChorusMode::oneAndTwo).reverb (0.594f), {}, 0.1959f },
        { 365, wt (organFoldTable, 0.839f), off(), svfLowPass (9940.936f, 0, 0), { 0.005f, 0.4f, 1, 0.108f }, poly(),
              fx().chorus (ChorusMode::oneAndTwo).reverb (0.296f), { { { Src::lfo1, Dst::pitch, 0.003f } } },
              0.2603f },
        { 366, wt (organFoldTable, 0.492f), analog (0).oct (1).lvl (0.279f), ladder (4, 2002.5f, 0, 0),
              { 0.008f, 0.4f, 1, 0.111f }, poly(), fx().mdrive (0.325f).reverb (0.306f), {}, 0.2702f },
        { 367, fm (1, 0.368f), fm (4, 0.28f).oct (1).lvl (0.353f), svfLowPass (8000, 0, 0),
              { 0.006f, 0.4f, 1, 0.131f }, poly(), fx().chorus (ChorusMode::oneAndTwo).reverb (0.168f),
              { { { Src::lfo1, Dst::pitch, 0.003f }, { Src::filterEnv, Dst::osc2Level, 0.4f } } }, 0.218f },
        { 368, analog (2.359f), analog (2).oct (-1).lvl (0.384f), juno (4, 3369.74f, 0, 0),
              { 0.01f, 0.4f, 1, 0.101f }, poly(), fx().reverb (0.172f), {}, 0.1995f },
        { 369, analog (0.299f).sub (0.22f).noise (0.02f), analog (1.924f).oct (-1).lvl (0.534f),
              svfLowPass (4106.321f, 0, 0), { 0.102f, 0.4f, 1, 0.873f }, poly(), fx().reverb (0.537f), {}, 0.261f },
        { 370, analog (0).sub (0.309f), analog (0).st (12).lvl (0.448f), svfLowPass (7000, 0, 0),
              { 0.008f, 0.4f, 1, 0.076f }, poly(), fx().reverb (0.345f), { { { Src::lfo1, Dst::pitch, 0.003f } } },
              0.2726f },
        { 371, wt (organFoldTable, 0.62f), analog (0).oct (1).lvl (0.229f), ladder (4, 4632.223f, 0, 0),
              { 0.006f, 0.4f, 1, 0.075f }, poly(), fx().mdrive (0.255f).reverb (0.158f), {}, 0.2304f },
        { 372, analog (0).sub (0.41f), analog (0).st (19.02f).lvl (0.388f), svfLowPass (7000, 0, 0),
              { 0.006f, 0.4f, 1, 0.138f }, poly(), fx().reverb (0.279f), {}, 0.2523f },
        { 373, analog (2.275f), analog (2).oct (-1).lvl (0.353f), juno (4, 5361.2f, 0, 0),
              { 0.007f, 0.4f, 1, 0.133f }, poly(), fx().reverb (0.221f), {}, 0.1918f },
        { 374, wt (organFoldTable, 0.444f), analog (0).oct (1).lvl (0.298f), ladder (4, 6345.1f, 0, 0),
              { 0.007f, 0.4f, 1, 0.136f }, poly(),
              fx().chorus (ChorusMode::oneAndTwo).mdrive (0.402f).reverb (0.264f),
              { { { Src::lfo1, Dst::pitch, 0.003f } } }, 0.2204f },
        { 375, analog (2.264f), analog (2).oct (1).lvl (0.46f), juno (4, 5064.2f, 0, 0), { 0.01f, 0.4f, 1, 0.092f },
              poly(), fx().reverb (0.228f), {}, 0.1842f },
        { 376, wt (harmonicSweep, 0.106f), wt (organFoldTable, 0.332f).oct (-1).lvl (0.384f),
              svfLowPass (8784.534f, 0, 0), { 0.009f, 0.4f, 1, 0.062f }, poly(), fx().reverb (0.291f), {}, 0.6889f },
        { 377, analog (2.332f), analog (2).oct (1).lvl (0.324f), juno (4, 1913, 0, 0), { 0.008f, 0.4f, 1, 0.125f },
              poly(), fx().reverb (0.276f), {}, 0.2472f },
    });
}

// Rows are laid out as in the organ sheet, but the parts that vary differ: the sustain is 0
// throughout, the decay carries the length of the note, and delay and motion join the effects.
TEST (OrganAndBellsRecipes, EveryBellsRowMatchesTheCompactSheet)
{
    // The three numbers of svfLowPass are cutoff, resonance and envelope amount: (5200, 0.1f, 1)
    // in row 379 matches ringBell(). Delay takes its mix first and then a note division, so delay
    // (0.179f, eighthDotted) in row 386 matches a delayMix of 0.179 and a delayTime of 0.5625 in
    // crystalSparkles(). The motion call gives the depth alone; its rate is bounded by the
    // template.
    expectCompactSheet (bells, {
        { 378, fm (3.5f, 1.2f), off(), svfLowPass (12000, 0, 0), { 0.001f, 4, 0, 2.5f }, poly(), fx().reverb (0.42f),
              { { { Src::filterEnv, Dst::fmIndex, 0.4f } } }, 0.4654f },
        { 379, analog (0.15f).lvl (0.5f), analog (0.3f).st (19.02f).fine (0).lvl (0.9f), svfLowPass (5200, 0.1f, 1),
              { 0.001f, 1.8f, 0, 1.6f }, poly(), fx().reverb (0.38f), {}, 1 },
        { 380, fm (4, 0.905f).oct (1), analog (0).oct (-1).st (24).lvl (0.254f), svfLowPass (12000, 0.2f, 0),
              { 0.001f, 2.194f, 0, 1.199f }, poly(), fx().reverb (0.24f),
              { { { Src::filterEnv, Dst::fmIndex, 0.4f } } }, 0.5709f },
        { 381, fm (7, 1.162f), off(), svfLowPass (9488.769f, 0.2f, 0), { 0.0013f, 3.785f, 0, 2.284f }, poly(),
              fx().delay (0.251f, eighth).reverb (0.094f), { { { Src::filterEnv, Dst::fmIndex, 0.433f } } },
              0.4692f },
        { 382, fm (7, 1.584f), off(), svfLowPass (12369.814f, 0.2f, 0), { 0.001f, 4.086f, 0, 1.891f }, poly(),
              fx().chorus (ChorusMode::oneAndTwo).delay (0.237f, eighth).reverb (0.48f),
              { { { Src::filterEnv, Dst::fmIndex, 0.532f } } }, 0.6287f },
        { 383, fm (5, 0.723f).oct (1), analog (0).st (24).lvl (0.282f), svfLowPass (12000, 0.2f, 0),
              { 0.001f, 1.534f, 0, 2.063f }, poly(), fx().reverb (0.454f),
              { { { Src::filterEnv, Dst::fmIndex, 0.4f } } }, 0.7795f },
        { 384, fm (5.19f, 1.311f), off(), svfLowPass (9677.92f, 0.2f, 0), { 0.001f, 4.475f, 0, 1.002f }, poly(),
              fx().delay (0.275f, eighthDotted).reverb (0.44f), { { { Src::filterEnv, Dst::fmIndex, 0.543f } } },
              0.4111f },
        { 385, fm (8, 0.847f), analog (0).oct (1).st (24).lvl (0.201f), svfLowPass (12000, 0.2f, 0),
              { 0.001f, 2.99f, 0, 2.285f }, poly(),
              fx().chorus (ChorusMode::two).delay (0.142f, sixteenthDotted).reverb (0.588f).motion (0.424f),
              { { { Src::filterEnv, Dst::fmIndex, 0.4f } } }, 0.8058f },
        { 386, fm (2.4f, 1.82f), fm (1, 0.819f).oct (1).lvl (0.5f), svfLowPass (10000, 0.2f, 0),
              { 0.0019f, 6.308f, 0, 2.331f }, poly(),
              fx().delay (0.179f, eighthDotted).reverb (0.455f).motion (0.564f),
              { { { Src::filterEnv, Dst::fmIndex, 0.56f } } }, 0.4635f },
        { 387, fm (5, 0.512f), analog (0).oct (1).st (24).lvl (0.278f), svfLowPass (12000, 0.2f, 0),
              { 0.001f, 2.708f, 0, 2.206f }, poly(), fx().delay (0.285f, sixteenthDotted).reverb (0.359f),
              { { { Src::filterEnv, Dst::fmIndex, 0.4f } } }, 0.504f },
        { 388, fm (4.2f, 1.494f), off(), svfLowPass (9738.926f, 0.2f, 0), { 0.001f, 4.804f, 0, 1.837f }, poly(),
              fx().chorus (ChorusMode::two).reverb (0.372f), { { { Src::filterEnv, Dst::fmIndex, 0.477f } } },
              0.5043f },
        { 389, analog (0), fm (10, 1.116f).lvl (0.456f), svfLowPass (6615.009f, 0.2f, 0),
              { 0.001f, 1.174f, 0, 0.476f }, poly(), fx().reverb (0.186f),
              { { { Src::filterEnv, Dst::osc2Level, 0.5f } } }, 0.7554f },
        { 390, fm (2.76f, 0.923f), off(), svfLowPass (10084.103f, 0.2f, 0), { 0.001f, 3.893f, 0, 4.41f }, poly(),
              fx().reverb (0.578f), { { { Src::filterEnv, Dst::fmIndex, 0.458f } } }, 0.5368f },
        { 391, wt (glassSpectra, 0.356f), analog (0).st (24).lvl (0.345f), svfLowPass (9809.282f, 0.2f, 0),
              { 0.001f, 2.7f, 0, 1.226f }, poly(), fx().reverb (0.098f),
              { { { Src::filterEnv, Dst::wtPosition, -0.239f } } }, 0.8897f },
        { 392, analog (0.104f).lvl (0.5f), analog (0.312f).st (30.3f).fine (0).lvl (0.9f),
              svfLowPass (5429.832f, 0.1f, 1), { 0.0013f, 4.78f, 0, 2.305f }, poly(),
              fx().chorus (ChorusMode::one).delay (0.22f, quarter).reverb (0.369f), {}, 0.9291f },
        { 393, fm (7, 0.84f), off(), svfLowPass (11779.125f, 0.2f, 0), { 0.001f, 3.923f, 0, 2.145f }, poly(),
              fx().chorus (ChorusMode::two).reverb (0.107f).motion (0.444f),
              { { { Src::filterEnv, Dst::fmIndex, 0.315f } } }, 0.4754f },
        { 394, fm (5, 0.565f), analog (0).oct (-1).st (24).lvl (0.2f), svfLowPass (12000, 0.2f, 0),
              { 0.001f, 1.662f, 0, 2.277f }, poly(), fx().delay (0.247f, eighth).reverb (0.247f).motion (0.529f),
              { { { Src::filterEnv, Dst::fmIndex, 0.4f } } }, 0.6563f },
        { 395, fm (3.14f, 1.839f), fm (0.5f, 0.799f).oct (-1).lvl (0.5f), svfLowPass (10000, 0.2f, 0),
              { 0.001f, 4.103f, 0, 4.023f }, poly(), fx().chorus (ChorusMode::oneAndTwo).reverb (0.272f),
              { { { Src::filterEnv, Dst::fmIndex, 0.504f } } }, 0.4901f },
        { 396, fm (8, 0.709f), analog (0).oct (-1).st (24).lvl (0.154f), svfLowPass (12000, 0.2f, 0),
              { 0.001f, 1.901f, 0, 1.654f }, poly(), fx().delay (0.285f, eighthDotted).reverb (0.088f),
              { { { Src::filterEnv, Dst::fmIndex, 0.4f } } }, 0.5578f },
        { 397, fm (3.5f, 1.79f), off(), svfLowPass (13801.18f, 0.2f, 0), { 0.001f, 2.967f, 0, 1.811f }, poly(),
              fx().delay (0.157f, eighthDotted).reverb (0.406f), { { { Src::filterEnv, Dst::fmIndex, 0.5f } } },
              0.5245f },
        { 398, fm (4, 0.887f).oct (1), analog (0).st (24).lvl (0.269f), svfLowPass (12000, 0.2f, 0),
              { 0.001f, 1.83f, 0, 2.168f }, poly(), fx().reverb (0.549f).motion (0.48f),
              { { { Src::filterEnv, Dst::fmIndex, 0.4f } } }, 0.9075f },
        { 399, fm (1.4f, 2.65f), fm (1, 0.661f).lvl (0.5f), svfLowPass (10000, 0.2f, 0),
              { 0.001f, 4.594f, 0, 4.685f }, poly(),
              fx().chorus (ChorusMode::oneAndTwo).delay (0.199f, eighth).reverb (0.345f).motion (0.316f),
              { { { Src::filterEnv, Dst::fmIndex, 0.451f } } }, 0.4653f },
        { 400, fm (4, 0.547f), analog (0).st (24).lvl (0.175f), svfLowPass (12000, 0.2f, 0),
              { 0.001f, 2.594f, 0, 1.301f }, poly(), fx().delay (0.174f, eighth).reverb (0.346f),
              { { { Src::filterEnv, Dst::fmIndex, 0.4f } } }, 0.5155f },
        { 401, fm (3.14f, 1.505f), fm (0.5f, 0.653f).lvl (0.5f), svfLowPass (10000, 0.2f, 0),
              { 0.0012f, 4.226f, 0, 2.473f }, poly(),
              fx().delay (0.185f, eighthDotted).reverb (0.377f).motion (0.522f),
              { { { Src::filterEnv, Dst::fmIndex, 0.646f } } }, 0.502f },
        { 402, fm (2.4f, 2.325f), fm (0.5f, 0.903f).oct (1).lvl (0.5f), svfLowPass (10000, 0.2f, 0),
              { 0.0011f, 6.798f, 0, 3.525f }, poly(), fx().delay (0.248f, eighthDotted).reverb (0.11f),
              { { { Src::filterEnv, Dst::fmIndex, 0.696f } } }, 0.3622f },
        { 403, fm (4, 0.772f).oct (1), analog (0).oct (1).st (24).lvl (0.248f), svfLowPass (12000, 0.2f, 0),
              { 0.001f, 2.08f, 0, 0.999f }, poly(), fx().reverb (0.449f),
              { { { Src::filterEnv, Dst::fmIndex, 0.4f } } }, 0.6564f },
        { 404, fm (7, 1.095f), off(), svfLowPass (13611.267f, 0.2f, 0), { 0.001f, 3.822f, 0, 1.867f }, poly(),
              fx().delay (0.279f, sixteenthDotted).reverb (0.426f).motion (0.534f),
              { { { Src::filterEnv, Dst::fmIndex, 0.463f } } }, 0.6303f },
        { 405, fm (5.19f, 1.702f), off(), svfLowPass (10324.816f, 0.2f, 0), { 0.001f, 2.828f, 0, 4.984f }, poly(),
              fx().reverb (0.244f).motion (0.321f), { { { Src::filterEnv, Dst::fmIndex, 0.357f } } }, 0.582f },
        { 406, fm (1.4f, 2.013f), fm (0.5f, 0.807f).oct (-1).lvl (0.5f), svfLowPass (10000, 0.2f, 0),
              { 0.001f, 4.837f, 0, 2.896f }, poly(), fx().reverb (0.461f),
              { { { Src::filterEnv, Dst::fmIndex, 0.411f } } }, 0.4879f },
        { 407, analog (0.176f).lvl (0.5f), analog (0.288f).st (26.4f).fine (0).lvl (0.9f),
              svfLowPass (6145.779f, 0.1f, 1), { 0.0019f, 4.975f, 0, 1.93f }, poly(),
              fx().chorus (ChorusMode::oneAndTwo).delay (0.231f, sixteenthDotted).reverb (0.151f).motion (0.53f), {},
              0.8575f },
        { 408, fm (3.14f, 2.915f), fm (1, 0.504f).oct (-1).lvl (0.5f), svfLowPass (10000, 0.2f, 0),
              { 0.001f, 6.156f, 0, 3.996f }, poly(), fx().reverb (0.54f),
              { { { Src::filterEnv, Dst::fmIndex, 0.483f } } }, 0.4771f },
        { 409, fm (1.41f, 1.026f), off(), svfLowPass (9542.935f, 0.2f, 0), { 0.001f, 3.381f, 0, 2.54f }, poly(),
              fx().delay (0.22f, eighth).reverb (0.536f).motion (0.47f),
              { { { Src::filterEnv, Dst::fmIndex, 0.412f } } }, 0.6093f },
        { 410, fm (3.14f, 2.165f), fm (0.5f, 0.984f).lvl (0.5f), svfLowPass (10000, 0.2f, 0),
              { 0.001f, 4.852f, 0, 4.029f }, poly(), fx().reverb (0.277f),
              { { { Src::filterEnv, Dst::fmIndex, 0.643f } } }, 0.4163f },
        { 411, fm (2.4f, 2.159f), fm (0.5f, 0.553f).lvl (0.5f), svfLowPass (10000, 0.2f, 0),
              { 0.001f, 6.942f, 0, 4.928f }, poly(), fx().reverb (0.42f),
              { { { Src::filterEnv, Dst::fmIndex, 0.567f } } }, 0.3939f },
        { 412, fm (3.14f, 1.82f), fm (1, 0.644f).lvl (0.5f), svfLowPass (10000, 0.2f, 0),
              { 0.001f, 5.549f, 0, 3.114f }, poly(),
              fx().chorus (ChorusMode::two).delay (0.102f, eighthDotted).reverb (0.166f),
              { { { Src::filterEnv, Dst::fmIndex, 0.654f } } }, 0.4254f },
        { 413, analog (0.034f).lvl (0.5f), analog (0.182f).st (15.9f).fine (0).lvl (0.9f),
              svfLowPass (6806.673f, 0.1f, 1), { 0.001f, 4.579f, 0, 1.318f }, poly(),
              fx().delay (0.25f, sixteenthDotted).reverb (0.383f), {}, 0.8516f },
        { 414, analog (0.211f).lvl (0.5f), analog (0.159f).st (30.3f).fine (0).lvl (0.9f),
              svfLowPass (5079.791f, 0.1f, 1), { 0.001f, 4.803f, 0, 2.207f }, poly(),
              fx().delay (0.122f, eighth).reverb (0.125f), {}, 0.8432f },
        { 415, fm (5, 0.981f), analog (0).st (24).lvl (0.249f), svfLowPass (12000, 0.2f, 0),
              { 0.001f, 2.759f, 0, 1.083f }, poly(), fx().delay (0.227f, quarter).reverb (0.427f),
              { { { Src::filterEnv, Dst::fmIndex, 0.4f } } }, 0.5434f },
        { 416, fm (1.4f, 2.935f), fm (0.5f, 0.871f).lvl (0.5f), svfLowPass (10000, 0.2f, 0),
              { 0.001f, 5.167f, 0, 3.267f }, poly(),
              fx().chorus (ChorusMode::one).delay (0.165f, sixteenthDotted).reverb (0.338f),
              { { { Src::filterEnv, Dst::fmIndex, 0.485f } } }, 0.4003f },
        { 417, fm (5, 0.881f), analog (0).st (24).lvl (0.202f), svfLowPass (12000, 0.2f, 0),
              { 0.001f, 2.586f, 0, 1.711f }, poly(), fx().delay (0.215f, eighthDotted).reverb (0.136f),
              { { { Src::filterEnv, Dst::fmIndex, 0.4f } } }, 0.4837f },
    });
}

// ---- The templates: how many rows change each field, and within what -----------------------

TEST (OrganAndBellsRecipes, OrganRowsFollowTheirTemplate)
{
    // An entry comes in two forms. With numbers it gives the rows that move the field off its
    // default, then the lowest and highest value among them: ampRelease has 51 rows from 0.062
    // (row 376) to 1.049 (row 349). With ValueCounts it lists each changed value and its number of
    // rows; choices such as modes are compared as numbers, so filterType 2 is juno with 6 rows and
    // 3 is svfLowPass with 38. Rows still at the default are in neither form.
    expectTemplate (organ, {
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

// Counts here tie in with each other, which helps when a row is edited. The first oscillator is FM
// in 33 rows, a wavetable in 1 and analog in 6, making 40. The second is FM in 12, analog in 17
// and silent in 11, again 40. Changing the kind of one oscillator therefore moves several lines at
// once.
TEST (OrganAndBellsRecipes, BellsRowsFollowTheirTemplate)
{
    // A default value still counts as missing even when it is in use. Delay is on in 23 rows, yet
    // delayTime is changed in only 16, because the 7 eighth note rows already hold the default of
    // 0.375 s. A field such as osc2Level lists all 40 rows, since switching the oscillator off
    // with 0.0 is a change too.
    expectTemplate (bells, {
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
    // Collects the row numbers whose patch passes the condition. The condition is a plain function
    // pointer, so the lambdas passed in must not capture anything; a value they need has to be
    // written inside them. Returning the set and not a count lets a test compare with exact rows,
    // and a failure then names the rows that are extra or absent.
    std::set<int> found;
    for (int row = rows.first; row <= rows.last; ++row)
        if (test (factorySound (row)))
            found.insert (row);
    return found;
}

// Does for tempo what rowsWhere() does for patch fields. It is separate because the tempo belongs
// to the table entry around the patch and a condition on Patch cannot see it. The row number is
// used directly as the index into the table. The comparison is exact, which suits whole tempos
// such as 92, 70 and 84.
std::set<int> rowsAtTempo (Rows rows, float tempo)
{
    std::set<int> found;
    for (int row = rows.first; row <= rows.last; ++row)
        if (getFactorySounds()[(size_t) row].tempo == tempo)
            found.insert (row);
    return found;
}

// Looks through every slot, since a route may sit in any of them: filterEnv is in slot 1 of row
// 328 but in slot 2 of row 335. Source values pass as int here, so a caller can hand in
// Src::modWheel without a cast.
bool usesSource (const Patch& p, int source)
{
    for (const auto& slot : p.modSlots)
        if (slot.source == source)
            return true;
    return false;
}

using nvx::test::parameterValue;

// States what the organs share as a rule per row, where the template gives it as a count or leaves
// it out. Fields that no organ changes, such as mono, glide and unisonVoices, have no template
// line, so this loop is where they are named.
TEST (OrganAndBellsRecipes, EveryOrganHoldsAStillFilterAtFullLevelInPolyphony)
{
    for (int row = organ.first; row <= organ.last; ++row)
    {
        // The trace adds the row number to any failure inside the loop; without it a failed check
        // would show values but not which of the 51 sounds they came from.
        SCOPED_TRACE (row);
        const auto p = factorySound (row);
        EXPECT_EQ (p.resonance, 0.0f);
        EXPECT_EQ (p.filterEnvAmount, 0.0f);
        EXPECT_EQ (p.ampSustain, 1.0f);
        EXPECT_EQ (p.analogDrift, 0.01f);
        EXPECT_GT (p.reverbMix, 0.0f);
        EXPECT_FALSE (p.mono);
        EXPECT_EQ (p.glide, 0.0f);
        EXPECT_EQ (p.unisonVoices, 1);
        // No organ has a delay, and its time must still be the default 0.375. This catches a row
        // that carries a leftover delay time while its mix of 0 keeps the delay from being heard.
        EXPECT_EQ (p.delayMix, 0.0f);
        EXPECT_EQ (p.delayTime, 0.375f);
    }
}

TEST (OrganAndBellsRecipes, OrganFoldAloneKeepsKeyTrackingAndTheWheelAndModulatesFromIt)
{
    // The sets must equal { 327 } exactly, so the test fails both when row 327 loses a value and
    // when another organ gains it. For keyTrack and wheelAmount this is the other half of the
    // template's count: 50 of 51 rows change the field, and the one left over is 327.
    EXPECT_EQ (rowsAtTempo (organ, 92.0f), (std::set<int> { 327 }));
    EXPECT_EQ (rowsWhere (organ, [] (const Patch& p) { return p.keyTrack == 0.5f; }), (std::set<int> { 327 }));
    EXPECT_EQ (rowsWhere (organ, [] (const Patch& p) { return p.wheelAmount == 0.8f; }), (std::set<int> { 327 }));
    EXPECT_EQ (rowsWhere (organ, [] (const Patch& p) { return usesSource (p, Src::modWheel); }),
               (std::set<int> { 327 }));
    // Slot 1 of the sheet is index 0 here. rowsWhere() above has only shown that the wheel is used
    // in some slot of the row; these checks fix which slot it is, where it goes and how strongly.
    const auto slot = factorySound (327).modSlots[0];
    EXPECT_EQ (slot.source, Src::modWheel);
    EXPECT_EQ (slot.destination, Dst::wtPosition);
    EXPECT_EQ (slot.amount, 1.0f);
}

// An unused second oscillator is expressed by its level alone. The other fields of that oscillator
// must equal a fresh Patch, so a row cannot carry settings that would surface as soon as someone
// turned the level up.
TEST (OrganAndBellsRecipes, OrgansWithoutOscillatorTwoTurnOnlyItsLevelDown)
{
    const std::set<int> silent = { 327, 334, 345, 351, 365 };
    // These five rows are the ones marked off() in the compact sheet. They also complete the
    // octave counts of the template: 17 rows down and 25 up leave 9, which are these five and the
    // four rows 339, 348, 370 and 372, tuned by semitones alone.
    EXPECT_EQ (rowsWhere (organ, [] (const Patch& p) { return p.osc2Level == 0.0f; }), silent);

    // Comparing with a default Patch instead of literals keeps the test valid when a default
    // changes, because both sides move together.
    const Patch defaults;
    for (int row : silent)
    {
        SCOPED_TRACE (row);
        const auto p = factorySound (row);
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
        // A stored level of 0 is not enough for silence, since a slot aimed at osc2Level could
        // raise the oscillator again while a note sounds. Every slot is therefore checked, not
        // just the first.
        for (const auto& slot : p.modSlots)
            EXPECT_NE (slot.destination, Dst::osc2Level);
    }
}

// With a sustain of 0 a held bell fades to nothing over its decay, unlike the organs, which stay
// at full level until the key is lifted.
TEST (OrganAndBellsRecipes, EveryBellIsStruckAndDiesAwayInPolyphony)
{
    for (int row = bells.first; row <= bells.last; ++row)
    {
        SCOPED_TRACE (row);
        const auto p = factorySound (row);
        EXPECT_EQ (p.ampSustain, 0.0f);
        EXPECT_EQ (p.filterAttack, 0.001f);
        EXPECT_EQ (p.filterType, FT::svfLowPass);
        // The bound is the shortest release among the bells, 0.476 s in row 389, so that row
        // passes with nothing to spare. A shorter bell needs this limit, the template's lower
        // bound and its sheet row changed together.
        EXPECT_GE (p.ampRelease, 0.476f) << "a lifted key still rings";
        EXPECT_FALSE (p.mono);
        EXPECT_EQ (p.glide, 0.0f);
        EXPECT_EQ (p.unisonVoices, 1);
    }
    // The other six rows, 381, 386, 392, 401, 402 and 407, have slightly longer attacks, up to
    // 0.0019 s. The count is written as 34u because size() is unsigned, which avoids a comparison
    // between signed and unsigned values.
    EXPECT_EQ (rowsWhere (bells, [] (const Patch& p) { return p.ampAttack == 0.001f; }).size(), 34u);
}

// Shows which habits of the bells do not hold for rows 378 and 379, and checks that the remaining
// rows do follow them.
TEST (OrganAndBellsRecipes, TheFirstTwoBellsStandApart)
{
    // The five ring modulated bells, the same rows that write osc2Fine as 0.0 and use no
    // modulation slot. Their resonance of 0.1 sets them apart from the rest.
    const std::set<int> ringFamily = { 379, 392, 407, 413, 414 };
    EXPECT_EQ (rowsWhere (bells, [] (const Patch& p) { return ! p.keySync; }), (std::set<int> { 378, 379 }));
    EXPECT_EQ (rowsAtTempo (bells, 70.0f), (std::set<int> { 378 }));
    EXPECT_EQ (rowsAtTempo (bells, 84.0f), (std::set<int> { 379 }));
    EXPECT_EQ (rowsWhere (bells, [] (const Patch& p) { return p.velocityToVolume == 0.5f; }), (std::set<int> { 378 }));
    EXPECT_EQ (rowsWhere (bells, [] (const Patch& p) { return p.resonance == 0.0f; }), (std::set<int> { 378 }));
    EXPECT_EQ (rowsWhere (bells, [] (const Patch& p) { return p.filterDrive == 0.0f; }), (std::set<int> { 378 }));
    // Together with the line before it, this accounts for the whole range: 1 row without drive and
    // 39 at the default of 0.3 make 40. Resonance is covered in the same way, with 1 row at 0, 5
    // at 0.1 and 34 at 0.2, so no bell can hold a value outside those named.
    EXPECT_EQ (rowsWhere (bells, [] (const Patch& p) { return p.filterDrive == 0.3f; }).size(), 39u);
    EXPECT_EQ (rowsWhere (bells, [] (const Patch& p) { return p.resonance == 0.1f; }), ringFamily);
    EXPECT_EQ (rowsWhere (bells, [] (const Patch& p) { return p.resonance == 0.2f; }).size(), 34u);
    EXPECT_EQ (rowsWhere (bells, [] (const Patch& p) { return p.analogDrift != 0.0f; }), (std::set<int> { 379 }));
    EXPECT_EQ (factorySound (379).analogDrift, 0.01f);
    EXPECT_EQ (rowsWhere (bells, [] (const Patch& p) { return p.volume == 1.0f; }), (std::set<int> { 379 }));
    // Only the first slot is examined, which is where the bells keep their envelope route. The
    // negative amount belongs to distantBell(), so this check concerns a row other than the first
    // two.
    EXPECT_EQ (rowsWhere (bells, [] (const Patch& p) { return p.modSlots[0].amount < 0.0f; }),
               (std::set<int> { 391 }));
}

TEST (OrganAndBellsRecipes, FractionalSemitonesReadAsWholeStepsPlusTheRemainderInFine)
{
    // What the parameters show is the nearest whole semitone, and the rest on top of the fine tune.
    struct Case { int row; float stored, shown, fine; };
    // These are all the rows of both ranges with a fractional osc2Semitones: one organ and the
    // five ring modulated bells. Row 372 has 0.08 in the last column because it keeps the default
    // fine tune, while the bells clear it. Row 413 is the case that rounds up: 15.9 shows as 16,
    // which leaves -0.1 for the fine tune.
    const Case cases[] = {
        { 372, 19.02f, 19.0f, 0.08f }, { 379, 19.02f, 19.0f, 0.0f }, { 392, 30.3f, 30.0f, 0.0f },
        { 407, 26.4f, 26.0f, 0.0f },   { 413, 15.9f, 16.0f, 0.0f },  { 414, 30.3f, 30.0f, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.row);
        const auto p = factorySound (c.row);
        // The patch itself keeps the fraction, 30.3 for row 392. The split into a whole step and a
        // remainder appears only in the parameter values checked after this, so both views of the
        // same tuning are covered.
        EXPECT_EQ (p.osc2Semitones, c.stored);
        EXPECT_EQ (p.osc2Fine, c.fine);
        EXPECT_EQ (parameterValue (p, "o2semi"), c.shown);
        // The comparison is exact, so the order of the arithmetic matters: the shown step is
        // subtracted first and the fine tune added afterwards. Written in another order, the sum
        // could round differently in float and fail although the tuning is right.
        EXPECT_EQ (parameterValue (p, "o2fine"), (c.stored - c.shown) + c.fine);
    }
    // States the sign separately for row 413. If the semitones were cut off instead of rounded,
    // 15.9 would show as 15 and the fine tune would be +0.9.
    EXPECT_LT (parameterValue (factorySound (413), "o2fine"), 0.0f);
}

// One beat at 80 beats a minute lasts 60 / 80 = 0.75 s. An eighth is half of that, 0.375, and a
// dotted eighth 0.375 * 1.5 = 0.5625; a sixteenth is 0.1875 and dotted 0.28125. The times are
// stored as seconds, so a row with a tempo of its own would not shift them.
TEST (OrganAndBellsRecipes, BellDelaysAreNoteDivisionsAtEightyBeats)
{
    // Seconds of "1/16D", "1/8", "1/8D" and "1/4" at 80 BPM, with the rows of each.
    std::map<float, int> rowsByTime;
    // Rows with no delay mix are skipped, because they still hold the default 0.375 s and would
    // swell the count for eighths. The map starts a new key at zero before adding one. Float keys
    // work here since all four times are exact binary fractions, so equal divisions always land on
    // the same key.
    for (int row = bells.first; row <= bells.last; ++row)
        if (factorySound (row).delayMix > 0.0f)
            ++rowsByTime[factorySound (row).delayTime];
    // The counts add up to 6 + 7 + 8 + 2 = 23, the number of rows that the bells template gives
    // for delayMix. Comparing whole maps also rejects a fifth delay time, not just a wrong count
    // for one of these four.
    EXPECT_EQ (rowsByTime, (std::map<float, int> { { 0.28125f, 6 }, { 0.375f, 7 }, { 0.5625f, 8 }, { 0.75f, 2 } }));
}

} // namespace
