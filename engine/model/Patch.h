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

// Field order is part of the model (the factory recipes and the parameter
// table name fields, not offsets), but keep it as listed: it fixes the size.
struct Patch
{
    float osc1Shape = 1.0f;         // 0..3: triangle, saw, square, pulse corners
    float osc2Shape = 1.0f;
    float osc1Octave = 0.0f;        // whole when written through its parameter
    float osc2Octave = 0.0f;
    float osc2Semitones = 0.0f;     // a recipe may store a fraction; it is played as is
    float osc2Fine = 0.08f;         // semitones
    float osc1Level = 0.8f;
    float osc2Level = 0.8f;
    float subLevel = 0.0f;
    float noiseLevel = 0.0f;
    int32_t subOctave = -1;         // -1 or -2
    bool osc2Sync = false;
    float crossMod = 0.0f;
    float ringMod = 0.0f;
    bool osc1Supersaw = false;      // legacy switch: oscillator 1 plays SUPERSAW whatever osc1Mode holds
    float supersawDetune = 0.5f;
    float supersawMix = 0.7f;
    int32_t osc1Mode = OscMode::analog;
    int32_t osc2Mode = OscMode::analog;   // 0, 2 or 3; a stored 1 plays as ANALOG
    float fm1Ratio = 2.0f;
    float fm1Index = 2.0f;
    float fm1Feedback = 0.0f;
    float fm2Ratio = 1.0f;
    float fm2Index = 1.0f;
    float fm2Feedback = 0.0f;
    int32_t wt1Table = 0;           // 0..7 into the wavetable bank
    int32_t wt2Table = 0;
    float wt1Position = 0.0f;
    float wt2Position = 0.0f;
    float pwmDepth = 0.0f;
    float pwmRate = 0.6f;           // Hz
    float osc2EnvPitch = 0.0f;      // semitones at full filter envelope
    bool keySync = false;
    float pitchEnvAmount = 0.0f;    // semitones
    float pitchEnvTime = 0.05f;     // seconds
    float feedback = 0.0f;
    int32_t filterType = FilterType::ladder;
    int32_t filterPoles = 4;
    float cutoff = 1200.0f;         // Hz
    float resonance = 0.2f;
    float filterDrive = 0.3f;
    float keyTrack = 0.5f;
    float filterEnvAmount = 2.5f;   // octaves of cutoff
    float highPass = 0.0f;          // Hz
    float velocityToFilter = 0.4f;
    float filterAttack = 0.005f;    // seconds
    float filterDecay = 0.35f;
    float filterSustain = 0.3f;
    float filterRelease = 0.3f;
    bool filterEnvLoop = false;
    float ampAttack = 0.003f;
    float ampDecay = 0.4f;
    float ampSustain = 0.8f;
    float ampRelease = 0.25f;
    float velocityToVolume = 0.5f;
    float vibratoRate = 5.2f;       // Hz
    float vibratoDepth = 0.0f;
    float vibratoDelay = 0.4f;      // seconds
    float lfo1ToCutoff = 0.0f;
    float lfo1Rate = 0.5f;          // Hz, when free-running
    int32_t lfo1Wave = LfoShape::triangle;
    float lfo2Rate = 3.0f;
    int32_t lfo2Wave = LfoShape::sine;
    ModSlot modSlots[8] {};
    float bendRange = 2.0f;         // semitones, whole
    float glide = 0.0f;
    bool mono = false;
    bool legato = true;
    bool polyGlide = false;
    int32_t unisonVoices = 1;
    float unisonDetune = 0.1f;
    float analogDrift = 0.04f;
    float multidrive = 0.0f;
    int32_t chorusMode = ChorusMode::off;
    float delayMix = 0.0f;
    float delayTime = 0.375f;       // seconds; derived from the delay division and the tempo
    float delayFeedback = 0.35f;
    float reverbMix = 0.0f;
    float reverbSize = 0.8f;
    float motionRate = 0.25f;       // Hz
    float motionDepth = 0.0f;
    float warmth = 0.0f;            // dB, low shelf
    float air = 0.0f;               // dB, high shelf
    float unisonWidth = 0.8f;
    float volume = 0.5f;
    int32_t wheelTarget = WheelTarget::vibrato;
    float wheelAmount = 0.8f;
    int32_t lfo1Sync = SyncDivision::free;
    int32_t lfo2Sync = SyncDivision::free;
    float windLevel = 0.0f;
    float windTone = 2500.0f;       // Hz
    float windMovement = 0.6f;
    int32_t windSync = SyncDivision::bar1;
    float reverseMix = 0.0f;
    float reverseFeedback = 0.25f;
    int32_t reverseTime = SyncDivision::d1_2;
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
