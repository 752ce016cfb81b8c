#pragma once

#include <cstdint>
#include <juce_core/juce_core.h>

// The sound model: one complete sound as a plain record, the modulation slot,
// the choice enumerations and the note-length tables.
namespace qor
{

// Enumerations are stored in the Patch as int32 (each value is its index in
// the choice list of its parameter), so they convert implicitly.
struct OscMode          { enum : int32_t { analog, supersaw, fm, wavetable }; };
struct FilterType       { enum : int32_t { ladder, jupiter, juno, svfLowPass, svfHighPass, svfBandPass }; };
struct LfoShape         { enum : int32_t { sine, triangle, saw, square, sampleAndHold }; };
struct ChorusMode       { enum : int32_t { off, one, two, oneAndTwo }; };
struct WheelTarget      { enum : int32_t { vibrato, filter, wobble, wave, growl, tremolo }; };
struct ArpMode          { enum : int32_t { up, down, upDown, downUp, random, asPlayed, chord, bassChord, broken }; };

struct ModSource
{
    enum : int32_t { off, lfo1, lfo2, filterEnv, ampEnv, velocity, modWheel, aftertouch, key, random, pitchBend };
    static constexpr int count = 11;
};

struct ModDestination
{
    enum : int32_t { off, pitch, osc1Pitch, osc2Pitch, osc1Wave, osc2Wave, pwm, fmIndex, wtPosition, cutoff,
                     resonance, drive, volume, pan, lfo1Rate, lfo2Rate, noise, osc2Level };
    static constexpr int count = 18;
};

struct NoteDivision
{
    enum : int32_t { d1_32, d1_16T, d1_16, d1_16D, d1_8T, d1_8, d1_8D, d1_4T, d1_4, d1_4D, d1_2, d1_1 };
    static constexpr int count = 12;
};

struct SyncDivision
{
    enum : int32_t { free, d1_32, d1_16T, d1_16, d1_16D, d1_8T, d1_8, d1_8D, d1_4T, d1_4, d1_4D, d1_2,
                     bar1, bars2, bars4 };
    static constexpr int count = 15;
};

struct ModSlot
{
    int32_t source = ModSource::off;
    int32_t destination = ModDestination::off;
    float amount = 0.0f;    // -1..1
};

// The field order is part of the model (the factory recipes and the parameter table name
// fields, not offsets), but keep it as listed: it fixes the size.
struct Patch
{
#define QOR_PATCH_FIELD(type, name, defaultValue) type name = defaultValue;
#define QOR_PATCH_SLOTS(name, count) ModSlot name[count] {};
#include "PatchFieldList.inc"
};

static_assert (sizeof (Patch) == 468, "Patch layout changed");

// Length in beats (quarter notes) of each NoteDivision; callers clamp the index.
extern const float noteDivisionBeats[NoteDivision::count];

// Beats of a SyncDivision: 0 for FREE and below, 16 above "4 BARS".
float syncDivisionBeats (int division);

const juce::StringArray& noteDivisionNames();
const juce::StringArray& syncDivisionNames();
const juce::StringArray& modSourceNames();
const juce::StringArray& modDestinationNames();

} // namespace qor
