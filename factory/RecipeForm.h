#pragma once

#include "Patch.h"
#include <cstdint>
#include <initializer_list>

// A factory recipe as data: the row's fields that differ from the Patch
// defaults, each with the constant it stores. One generic builder turns any
// recipe into its Patch, so a category file holds nothing but rows.
namespace nvx
{

// Every Patch field a recipe can set, in Patch order; each modulation slot
// is three fields.
enum class Field : std::uint8_t
{
    osc1Shape, osc2Shape, osc1Octave, osc2Octave, osc2Semitones, osc2Fine, osc1Level, osc2Level,
    subLevel, noiseLevel, subOctave, osc2Sync, crossMod, ringMod, osc1Supersaw, supersawDetune,
    supersawMix, osc1Mode, osc2Mode, fm1Ratio, fm1Index, fm1Feedback, fm2Ratio, fm2Index, fm2Feedback,
    wt1Table, wt2Table, wt1Position, wt2Position, pwmDepth, pwmRate, osc2EnvPitch, keySync,
    pitchEnvAmount, pitchEnvTime, feedback, filterType, filterPoles, cutoff, resonance, filterDrive,
    keyTrack, filterEnvAmount, highPass, velocityToFilter, filterAttack, filterDecay, filterSustain,
    filterRelease, filterEnvLoop, ampAttack, ampDecay, ampSustain, ampRelease, velocityToVolume,
    vibratoRate, vibratoDepth, vibratoDelay, lfo1ToCutoff, lfo1Rate, lfo1Wave, lfo2Rate, lfo2Wave,
    mod1Source, mod1Destination, mod1Amount, mod2Source, mod2Destination, mod2Amount,
    mod3Source, mod3Destination, mod3Amount, mod4Source, mod4Destination, mod4Amount,
    mod5Source, mod5Destination, mod5Amount, mod6Source, mod6Destination, mod6Amount,
    mod7Source, mod7Destination, mod7Amount, mod8Source, mod8Destination, mod8Amount,
    bendRange, glide, mono, legato, polyGlide, unisonVoices, unisonDetune, analogDrift, multidrive,
    chorusMode, delayMix, delayTime, delayFeedback, reverbMix, reverbSize, motionRate, motionDepth,
    warmth, air, unisonWidth, volume, wheelTarget, wheelAmount, lfo1Sync, lfo2Sync, windLevel,
    windTone, windMovement, windSync, reverseMix, reverseFeedback, reverseTime
};

// One stored constant. Integer fields (enumerations, counts, switches) are
// small whole numbers, exact in a float; switches store on or off.
struct FieldValue
{
    Field field;
    float value;
};

constexpr float on = 1.0f;
constexpr float off = 0.0f;

// One factory row's recipe. The row number travels with the data so that a
// block of rows can be checked for gaps and order.
struct Recipe
{
    int row;
    std::initializer_list<FieldValue> values;
};

// The recipes of consecutive rows, as one category file defines them.
struct RecipeBlock
{
    const Recipe* begin;
    const Recipe* end;
};

// Stores one value into its field exactly as given: no clamping, so a value
// outside its parameter's range (or a negative zero) survives until the sound
// is applied.
void assignField (qor::Patch& patch, Field field, float value);

// The Patch defaults with the recipe's values assigned in order.
qor::Patch buildPatch (const Recipe& recipe);

} // namespace nvx
