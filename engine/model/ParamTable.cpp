/*
 * Builds one ordered list of parameter rows, joining an id, a range and a default with, where a
 * Patch member backs the row, function objects that read and write it as a float. buildParamSpecs
 * appends the rows through two layers of helpers: the short ones take the default from a fresh
 * Patch and wrap a member pointer, the ones ending in Param fill in the ParamSpec. getParamSpecs
 * runs this once and shares the result, which findParamIndex searches. A row's position is its
 * parameter index, so the order of the calls is part of the data.
 */
#include "ParamTable.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace qor
{
namespace
{

// Halves round away from zero (2.5 -> 3, -2.5 -> -3), as std::round does.
float roundHalfAway (float v) { return std::round (v); }

// Readers and writers are small function objects (a member pointer or a slot
// index), so std::function keeps them inline without a heap allocation.
struct FloatField
{
    float Patch::*field;
    // The two overloads let one object type serve both ends of a row: ParamReader calls the
    // one-argument form, ParamWriter the two-argument form. Neither clamps, so a value outside the
    // row's range is stored as it comes.
    float operator() (const Patch& p) const { return p.*field; }
    void operator() (Patch& p, float v) const { p.*field = v; }
};

// Whole numbers travel as floats. The cast alone would cut 2.9999 down to 2, so the writer rounds
// first and stores 3.
struct IntField
{
    int32_t Patch::*field;
    float operator() (const Patch& p) const { return (float) (p.*field); }
    void operator() (Patch& p, float v) const { p.*field = (int32_t) roundHalfAway (v); }
};

// Reads as exactly 0 or 1. Writing needs more than 0.5 for true, so 0.5 itself gives false.
struct BoolField
{
    bool Patch::*field;
    float operator() (const Patch& p) const { return p.*field ? 1.0f : 0.0f; }
    void operator() (Patch& p, float v) const { p.*field = v > 0.5f; }
};

// Octaves and bend range: stored whole, read back as stored.
struct WholeFloatField
{
    float Patch::*field;
    float operator() (const Patch& p) const { return p.*field; }
    void operator() (Patch& p, float v) const { p.*field = roundHalfAway (v); }
};

// Reading gives SUPERSAW while the legacy switch is set; writing always clears it.
struct Osc1ModeField
{
    // The switch outranks osc1Mode, whatever that holds.
    float operator() (const Patch& p) const { return p.osc1Supersaw ? (float) OscMode::supersaw : (float) p.osc1Mode; }
    void operator() (Patch& p, float v) const
    {
        // The choice index is stored unchanged, so the order of the oscModes names must match the
        // OscMode values. The switch has to be cleared even when SUPERSAW is chosen, or a later
        // read would go on reporting SUPERSAW over any other mode.
        p.osc1Mode = (int32_t) roundHalfAway (v);
        p.osc1Supersaw = false;
    }
};

// Oscillator 2 offers ANALOG, FM, WAVETABLE as choices 0, 1, 2 for the stored modes 0, 2, 3.
struct Osc2ModeField
{
    float operator() (const Patch& p) const
    {
        // A stored mode that oscillator 2 does not offer reads as 0, ANALOG; writing that reading
        // back replaces the stored mode with analog.
        if (p.osc2Mode == OscMode::fm) return 1.0f;
        if (p.osc2Mode == OscMode::wavetable) return 2.0f;
        return 0.0f;
    }
    void operator() (Patch& p, float v) const
    {
        const int choice = (int) roundHalfAway (v);
        // Anything that does not round to 1 or 2 becomes analog, so 1.4 gives FM and 3 gives
        // ANALOG.
        p.osc2Mode = choice == 1 ? OscMode::fm : choice == 2 ? OscMode::wavetable : OscMode::analog;
    }
};

// A recipe may store a fractional semitone; its fraction is reported through the fine row,
// so reading both rows and writing them back keeps the total pitch.
struct Osc2SemitoneField
{
    float operator() (const Patch& p) const { return roundHalfAway (p.osc2Semitones); }
    // Writing drops the stored fraction, so read the fine row before writing this one when the
    // total pitch has to survive.
    void operator() (Patch& p, float v) const { p.osc2Semitones = roundHalfAway (v); }
};

struct Osc2FineField
{
    float operator() (const Patch& p) const
    {
        return (p.osc2Semitones - roundHalfAway (p.osc2Semitones)) + p.osc2Fine;
    }
    void operator() (Patch& p, float v) const { p.osc2Fine = v; }
};

// Maps the two choices to octaves: 0 is -1 and 1 is -2. A stored value below -2 reads as choice 1
// and is written back as -2.
struct SubOctaveField
{
    float operator() (const Patch& p) const { return p.subOctave <= -2 ? 1.0f : 0.0f; }
    void operator() (Patch& p, float v) const { p.subOctave = v > 0.5f ? -2 : -1; }
};

// The slot index counts from 0 and is not checked here; it must lie within modSlots. The row ids
// count from 1, so "m3src" works on slot 2.
struct SlotSource
{
    int slot;
    float operator() (const Patch& p) const { return (float) p.modSlots[slot].source; }
    void operator() (Patch& p, float v) const { p.modSlots[slot].source = (int32_t) roundHalfAway (v); }
};

// The stored number is the choice index, so the order of modDestinationNames gives each stored
// destination its meaning.
struct SlotDestination
{
    int slot;
    float operator() (const Patch& p) const { return (float) p.modSlots[slot].destination; }
    void operator() (Patch& p, float v) const { p.modSlots[slot].destination = (int32_t) roundHalfAway (v); }
};

// The amount is kept as a plain float, without rounding.
struct SlotAmount
{
    int slot;
    float operator() (const Patch& p) const { return p.modSlots[slot].amount; }
    void operator() (Patch& p, float v) const { p.modSlots[slot].amount = v; }
};

// The number after the range is the skew centre, not the default, and addFloatParam takes these
// two in the opposite order. In the cutoff row 800 is the value at mid travel, where a linear 20
// to 20000 would have 10010. The default comes from a freshly built Patch, so changing it there
// changes the row too.
void addFloat (std::vector<ParamSpec>& s, const char* id, const char* name, float lo, float hi, float skew,
               float Patch::*field)
{
    const Patch defaults;
    addFloatParam (s, id, name, lo, hi, defaults.*field, skew, FloatField { field }, FloatField { field });
}

// For int32_t members. There is no skew argument, since addIntParam makes the row linear.
void addInt (std::vector<ParamSpec>& s, const char* id, const char* name, int lo, int hi, int32_t Patch::*field)
{
    const Patch defaults;
    addIntParam (s, id, name, lo, hi, defaults.*field, IntField { field }, IntField { field });
}

// For float members that hold whole numbers. The cast cuts off any fraction, so the member's
// default in Patch must be whole for the row to show the same default.
void addWhole (std::vector<ParamSpec>& s, const char* id, const char* name, int lo, int hi, float Patch::*field)
{
    const Patch defaults;
    addIntParam (s, id, name, lo, hi, (int) (defaults.*field), WholeFloatField { field }, WholeFloatField { field });
}

// The default is read from Patch as a bool and turned into 0 or 1 by addBoolParam.
void addBool (std::vector<ParamSpec>& s, const char* id, const char* name, bool Patch::*field)
{
    const Patch defaults;
    addBoolParam (s, id, name, defaults.*field, BoolField { field }, BoolField { field });
}

// Usable only where the member stores the choice index itself. Modes with another numbering, such
// as oscillator 2, need their own field object and go to addChoiceParam directly.
void addChoice (std::vector<ParamSpec>& s, const char* id, const char* name, juce::StringArray choices,
                int32_t Patch::*field)
{
    const Patch defaults;
    addChoiceParam (s, id, name, std::move (choices), defaults.*field, IntField { field }, IntField { field });
}

} // namespace

// The row keeps the id and name pointers without copying the text, so both must outlive the list;
// literals and static buffers do. The initialiser follows the member order of ParamSpec, so moving
// a member there means changing all four of these functions.
void addFloatParam (std::vector<ParamSpec>& specs, const char* id, const char* name, float minValue,
                    float maxValue, float defaultValue, float skewCentre, ParamReader get, ParamWriter set)
{
    specs.push_back ({ id, name, ParamKind::floatKind, minValue, maxValue, defaultValue, skewCentre, {},
                       std::move (get), std::move (set) });
}

// Bounds and default are held as floats like in every other row; the skew of 0 makes the travel
// linear.
void addIntParam (std::vector<ParamSpec>& specs, const char* id, const char* name, int minValue, int maxValue,
                  int defaultValue, ParamReader get, ParamWriter set)
{
    specs.push_back ({ id, name, ParamKind::intKind, (float) minValue, (float) maxValue, (float) defaultValue, 0.0f,
                       {}, std::move (get), std::move (set) });
}

// A bool is a row from 0 to 1 with its own kind, so code that handles raw values needs no special
// range for it.
void addBoolParam (std::vector<ParamSpec>& specs, const char* id, const char* name, bool defaultValue,
                   ParamReader get, ParamWriter set)
{
    specs.push_back ({ id, name, ParamKind::boolKind, 0.0f, 1.0f, defaultValue ? 1.0f : 0.0f, 0.0f, {},
                       std::move (get), std::move (set) });
}

// The range follows from the list: four chorus names give 0 to 3. The list needs at least one
// name, as an empty one would put the maximum at -1.
void addChoiceParam (std::vector<ParamSpec>& specs, const char* id, const char* name, juce::StringArray choices,
                     int defaultIndex, ParamReader get, ParamWriter set)
{
    // Taken before the list is moved into the row, after which its size could no longer be relied
    // on.
    const float maxIndex = (float) (choices.size() - 1);
    specs.push_back ({ id, name, ParamKind::choiceKind, 0.0f, maxIndex, (float) defaultIndex, 0.0f,
                       std::move (choices), std::move (get), std::move (set) });
}

// Appends to s without clearing it, so pass an empty vector to get matching indices. A row
// inserted in the middle shifts the index of each later row, and with it the controller targets
// derived from the index. numParams must be changed along with the number of rows.
void buildParamSpecs (std::vector<ParamSpec>& s)
{
    const juce::StringArray oscModes { "ANALOG", "SUPERSAW", "FM", "WAVETABLE" };
    const juce::StringArray osc2Modes { "ANALOG", "FM", "WAVETABLE" };
    const juce::StringArray filterTypes { "LADDER", "JUPITER", "JUNO", "SVF LP", "SVF HP", "SVF BP" };
    const juce::StringArray lfoShapes { "SINE", "TRI", "SAW", "SQUARE", "S&H" };
    const juce::StringArray chorusModes { "OFF", "I", "II", "I+II" };
    const juce::StringArray wheelTargets { "VIBRATO", "FILTER", "WOBBLE", "WAVE", "GROWL", "TREMOLO" };
    const juce::StringArray arpModes { "UP", "DOWN", "UP/DOWN", "DOWN/UP", "RANDOM", "AS PLAYED",
                                       "CHORD", "BASS+CHORD", "BROKEN" };

    // One allocation up front, so the rows and their strings are not moved while the list grows.
    s.reserve (numParams);

    // Rows with their own field object state the default by hand, because there is no single
    // member pointer to read it from.
    addChoiceParam (s, "o1mode", "Osc 1 Mode", oscModes, 0, Osc1ModeField {}, Osc1ModeField {});
    addFloat (s, "o1shape", "Osc 1 Wave", 0.0f, 3.0f, 0.0f, &Patch::osc1Shape);
    addWhole (s, "o1oct", "Osc 1 Octave", -2, 2, &Patch::osc1Octave);
    addFloat (s, "o1lvl", "Osc 1 Level", 0.0f, 1.0f, 0.0f, &Patch::osc1Level);
    addFloat (s, "ssdet", "Supersaw Detune", 0.0f, 1.0f, 0.0f, &Patch::supersawDetune);
    addFloat (s, "ssmix", "Supersaw Mix", 0.0f, 1.0f, 0.0f, &Patch::supersawMix);
    addFloat (s, "fm1ratio", "FM 1 Ratio", 0.5f, 16.0f, 3.0f, &Patch::fm1Ratio);
    addFloat (s, "fm1index", "FM 1 Index", 0.0f, 10.0f, 2.0f, &Patch::fm1Index);
    addFloat (s, "fm1fb", "FM 1 Feedback", 0.0f, 1.0f, 0.0f, &Patch::fm1Feedback);
    addInt (s, "wt1table", "Wavetable 1", 0, 7, &Patch::wt1Table);
    addFloat (s, "wt1pos", "Wavetable 1 Position", 0.0f, 1.0f, 0.0f, &Patch::wt1Position);
    addFloat (s, "pwm", "PWM Depth", 0.0f, 1.0f, 0.0f, &Patch::pwmDepth);
    addFloat (s, "pwmrate", "PWM Rate", 0.05f, 10.0f, 1.0f, &Patch::pwmRate);
    addChoiceParam (s, "o2mode", "Osc 2 Mode", osc2Modes, 0, Osc2ModeField {}, Osc2ModeField {});
    addFloat (s, "o2shape", "Osc 2 Wave", 0.0f, 3.0f, 0.0f, &Patch::osc2Shape);
    addWhole (s, "o2oct", "Osc 2 Octave", -2, 2, &Patch::osc2Octave);
    // Must keep its whole-number range apart from the fine row below, which carries the half
    // semitone either way that rounding leaves over.
    addIntParam (s, "o2semi", "Osc 2 Semitone", -24, 36, 0, Osc2SemitoneField {}, Osc2SemitoneField {});
    addFloatParam (s, "o2fine", "Osc 2 Fine", -0.5f, 0.5f, Patch().osc2Fine, 0.0f, Osc2FineField {}, Osc2FineField {});
    addFloat (s, "o2lvl", "Osc 2 Level", 0.0f, 1.0f, 0.0f, &Patch::osc2Level);
    addFloat (s, "fm2ratio", "FM 2 Ratio", 0.5f, 16.0f, 3.0f, &Patch::fm2Ratio);
    addFloat (s, "fm2index", "FM 2 Index", 0.0f, 10.0f, 2.0f, &Patch::fm2Index);
    addFloat (s, "fm2fb", "FM 2 Feedback", 0.0f, 1.0f, 0.0f, &Patch::fm2Feedback);
    addInt (s, "wt2table", "Wavetable 2", 0, 7, &Patch::wt2Table);
    addFloat (s, "wt2pos", "Wavetable 2 Position", 0.0f, 1.0f, 0.0f, &Patch::wt2Position);
    addBool (s, "sync", "Osc 2 Sync", &Patch::osc2Sync);
    addFloat (s, "o2env", "Osc 2 Env Pitch", -24.0f, 48.0f, 0.0f, &Patch::osc2EnvPitch);
    addFloat (s, "sub", "Sub Level", 0.0f, 1.0f, 0.0f, &Patch::subLevel);
    addChoiceParam (s, "suboct", "Sub Octave", { "-1", "-2" }, 0, SubOctaveField {}, SubOctaveField {});
    addFloat (s, "noise", "Noise", 0.0f, 1.0f, 0.0f, &Patch::noiseLevel);
    addFloat (s, "feedback", "Feedback", 0.0f, 1.0f, 0.0f, &Patch::feedback);
    addFloat (s, "ring", "Ring Mod", 0.0f, 1.0f, 0.0f, &Patch::ringMod);
    addFloat (s, "xmod", "Cross Mod", 0.0f, 1.0f, 0.0f, &Patch::crossMod);
    addChoice (s, "ftype", "Filter Type", filterTypes, &Patch::filterType);
    addInt (s, "poles", "Filter Poles", 1, 4, &Patch::filterPoles);
    addFloat (s, "cutoff", "Cutoff", 20.0f, 20000.0f, 800.0f, &Patch::cutoff);
    addFloat (s, "res", "Resonance", 0.0f, 1.0f, 0.0f, &Patch::resonance);
    addFloat (s, "drive", "Filter Drive", 0.0f, 1.0f, 0.0f, &Patch::filterDrive);
    addFloat (s, "envamt", "Filter Env Amount", -4.0f, 8.0f, 0.0f, &Patch::filterEnvAmount);
    addFloat (s, "keytrack", "Key Track", 0.0f, 1.0f, 0.0f, &Patch::keyTrack);
    addFloat (s, "hpf", "High Pass", 0.0f, 1000.0f, 150.0f, &Patch::highPass);
    addFloat (s, "veltof", "Velocity > Filter", 0.0f, 1.5f, 0.0f, &Patch::velocityToFilter);
    addFloat (s, "fa", "Filter Attack", 0.001f, 10.0f, 0.3f, &Patch::filterAttack);
    addFloat (s, "fd", "Filter Decay", 0.005f, 10.0f, 0.6f, &Patch::filterDecay);
    addFloat (s, "fs", "Filter Sustain", 0.0f, 1.0f, 0.0f, &Patch::filterSustain);
    addFloat (s, "fr", "Filter Release", 0.005f, 10.0f, 0.6f, &Patch::filterRelease);
    addBool (s, "floop", "Filter Env Loop", &Patch::filterEnvLoop);
    addFloat (s, "aa", "Amp Attack", 0.001f, 10.0f, 0.3f, &Patch::ampAttack);
    addFloat (s, "ad", "Amp Decay", 0.005f, 10.0f, 0.6f, &Patch::ampDecay);
    addFloat (s, "as", "Amp Sustain", 0.0f, 1.0f, 0.0f, &Patch::ampSustain);
    addFloat (s, "ar", "Amp Release", 0.005f, 10.0f, 0.6f, &Patch::ampRelease);
    addFloat (s, "veltoa", "Velocity > Volume", 0.0f, 1.0f, 0.0f, &Patch::velocityToVolume);
    addFloat (s, "lfo1rate", "LFO 1 Rate", 0.02f, 30.0f, 2.0f, &Patch::lfo1Rate);
    addChoice (s, "lfo1wave", "LFO 1 Wave", lfoShapes, &Patch::lfo1Wave);
    addFloat (s, "lfo1filt", "LFO 1 > Cutoff", 0.0f, 4.0f, 0.0f, &Patch::lfo1ToCutoff);
    addFloat (s, "lfo2rate", "LFO 2 Rate", 0.02f, 30.0f, 2.0f, &Patch::lfo2Rate);
    // The stored index is used as a SyncDivision, with 0 as FREE, so the names must stand in the
    // same order as the lengths in syncDivisionBeats.
    addChoice (s, "lfo1sync", "LFO 1 Sync", syncDivisionNames(), &Patch::lfo1Sync);
    addChoice (s, "lfo2sync", "LFO 2 Sync", syncDivisionNames(), &Patch::lfo2Sync);
    addChoice (s, "lfo2wave", "LFO 2 Wave", lfoShapes, &Patch::lfo2Wave);
    addFloat (s, "vibrate", "Vibrato Rate", 0.5f, 10.0f, 0.0f, &Patch::vibratoRate);
    addFloat (s, "vibdepth", "Vibrato Depth", 0.0f, 1.0f, 0.0f, &Patch::vibratoDepth);
    addFloat (s, "vibdelay", "Vibrato Delay", 0.0f, 2.0f, 0.0f, &Patch::vibratoDelay);
    addBool (s, "mono", "Mono", &Patch::mono);
    addBool (s, "legato", "Legato", &Patch::legato);
    addFloat (s, "glide", "Glide", 0.0f, 1.0f, 0.15f, &Patch::glide);
    addInt (s, "unison", "Unison Voices", 1, 4, &Patch::unisonVoices);
    addFloat (s, "unidet", "Unison Detune", 0.0f, 0.5f, 0.0f, &Patch::unisonDetune);
    addFloat (s, "unispread", "Unison Width", 0.0f, 1.0f, 0.0f, &Patch::unisonWidth);
    addFloat (s, "drift", "Analog Drift", 0.0f, 0.2f, 0.0f, &Patch::analogDrift);
    addWhole (s, "bend", "Bend Range", 1, 12, &Patch::bendRange);
    addBool (s, "keysync", "Key Sync", &Patch::keySync);
    addFloat (s, "penv", "Pitch Env", -24.0f, 24.0f, 0.0f, &Patch::pitchEnvAmount);
    addFloat (s, "penvt", "Pitch Env Time", 0.002f, 1.0f, 0.1f, &Patch::pitchEnvTime);
    addFloat (s, "mdrive", "Multidrive", 0.0f, 1.0f, 0.0f, &Patch::multidrive);
    addChoice (s, "chorus", "Chorus", chorusModes, &Patch::chorusMode);
    addFloat (s, "dlymix", "Delay Mix", 0.0f, 1.0f, 0.0f, &Patch::delayMix);
    // This row has no Patch member, so get and set are empty. Calling an empty std::function
    // throws, so code that walks the list has to test them first, here in the midst of Patch rows
    // too.
    addChoiceParam (s, "dlytime", "Delay Time", noteDivisionNames(), NoteDivision::d1_8D, {}, {});
    addFloat (s, "dlyfb", "Delay Feedback", 0.0f, 0.9f, 0.0f, &Patch::delayFeedback);
    addFloat (s, "revmix", "Reverb Mix", 0.0f, 1.0f, 0.0f, &Patch::reverbMix);
    addFloat (s, "revsize", "Reverb Size", 0.0f, 1.0f, 0.0f, &Patch::reverbSize);
    addFloat (s, "motrate", "Motion Rate", 0.02f, 8.0f, 0.5f, &Patch::motionRate);
    addFloat (s, "motdepth", "Motion Depth", 0.0f, 1.0f, 0.0f, &Patch::motionDepth);
    addFloat (s, "warmth", "Warmth", -12.0f, 12.0f, 0.0f, &Patch::warmth);
    addFloat (s, "air", "Air", -12.0f, 12.0f, 0.0f, &Patch::air);
    addFloat (s, "volume", "Volume", 0.0f, 1.0f, 0.0f, &Patch::volume);
    addFloat (s, "wind", "Wind Level", 0.0f, 1.0f, 0.0f, &Patch::windLevel);
    addFloat (s, "windtone", "Wind Tone", 200.0f, 12000.0f, 2000.0f, &Patch::windTone);
    addFloat (s, "windmove", "Wind Movement", 0.0f, 1.0f, 0.0f, &Patch::windMovement);
    addChoice (s, "windsync", "Wind Sync", syncDivisionNames(), &Patch::windSync);
    addFloat (s, "rvsmix", "Reverse Echo", 0.0f, 1.0f, 0.0f, &Patch::reverseMix);
    // FREE does not switch the effect off: reverseSegmentSamples plays a quarter note for it,
    // which at 2 beats per second and 48 kHz is 24000 samples.
    addChoice (s, "rvstime", "Reverse Time", syncDivisionNames(), &Patch::reverseTime);
    // The upper bound equals the clamp in reverseEchoFeedback; raising it here alone would leave
    // the top of the travel without effect.
    addFloat (s, "rvsfb", "Reverse Feedback", 0.0f, 0.85f, 0.0f, &Patch::reverseFeedback);
    addChoice (s, "wheeldst", "Mod Wheel Target", wheelTargets, &Patch::wheelTarget);
    addFloat (s, "wheelamt", "Mod Wheel Amount", 0.0f, 1.0f, 0.0f, &Patch::wheelAmount);

    // Matrix ids and names are made from the slot number; their text lives for the whole program.
    static char slotIds[8][3][12];
    // Static because the rows keep only pointers to this text. The longest name, "Mod 8
    // Destination", takes 18 bytes with its terminator.
    static char slotNames[8][3][24];
    for (int k = 1; k <= 8; ++k)
    {
        // References to the arrays rather than pointers, so that sizeof below gives the 12 and 24
        // bytes of one text.
        char (&ids)[3][12] = slotIds[k - 1];
        char (&names)[3][24] = slotNames[k - 1];
        std::snprintf (ids[0], sizeof (ids[0]), "m%dsrc", k);
        std::snprintf (ids[1], sizeof (ids[1]), "m%ddst", k);
        std::snprintf (ids[2], sizeof (ids[2]), "m%damt", k);
        std::snprintf (names[0], sizeof (names[0]), "Mod %d Source", k);
        std::snprintf (names[1], sizeof (names[1]), "Mod %d Destination", k);
        std::snprintf (names[2], sizeof (names[2]), "Mod %d Amount", k);

        // The field objects copy this number, so they do not depend on the loop variable
        // afterwards.
        const int slot = k - 1;
        // Each slot adds source, destination and amount in that order, so a slot's rows lie three
        // apart from the next slot's. Default 0 is OFF in both name lists.
        addChoiceParam (s, ids[0], names[0], modSourceNames(), 0, SlotSource { slot }, SlotSource { slot });
        addChoiceParam (s, ids[1], names[1], modDestinationNames(), 0, SlotDestination { slot },
                        SlotDestination { slot });
        addFloatParam (s, ids[2], names[2], -1.0f, 1.0f, 0.0f, 0.0f, SlotAmount { slot }, SlotAmount { slot });
    }

    // Performance rows: read by the processor's performance settings, not stored in the Patch.
    addBoolParam (s, "arpon", "Arp On", false, {}, {});
    addChoiceParam (s, "arpmode", "Arp Mode", arpModes, 0, {}, {});
    addIntParam (s, "arpoct", "Arp Octaves", 1, 4, 1, {}, {});
    // Indexes NoteDivision, which has no FREE entry; the same note length has a different index in
    // the SyncDivision rows.
    addChoiceParam (s, "arprate", "Arp Rate", noteDivisionNames(), NoteDivision::d1_16, {}, {});
    addFloatParam (s, "arpgate", "Arp Gate", 0.05f, 1.0f, 0.6f, 0.0f, {}, {});
    addFloatParam (s, "arpswing", "Arp Swing", 0.0f, 1.0f, 0.0f, 0.0f, {}, {});
    addBoolParam (s, "arplatch", "Arp Latch", false, {}, {});
    addFloatParam (s, "arpaccent", "Arp Accent", 0.0f, 1.0f, 0.0f, 0.0f, {}, {});
    addBoolParam (s, "seqon", "Seq On", false, {}, {});
    addIntParam (s, "seqlen", "Seq Length", 1, 64, 16, {}, {});
    addChoiceParam (s, "seqrate", "Seq Rate", noteDivisionNames(), NoteDivision::d1_16, {}, {});
    addFloatParam (s, "seqswing", "Seq Swing", 0.0f, 1.0f, 0.0f, 0.0f, {}, {});
    addBoolParam (s, "chordon", "Chord Memory", false, {}, {});

    static const char* const macroNames[8] = { "Macro Bright", "Macro Warmth", "Macro Motion", "Macro Space",
                                               "Macro Attack", "Macro Width",  "Macro Grit",   "Macro Depth" };
    // Static for the same reason as the slot texts; "mac8" needs 5 of the 8 bytes.
    static char macroIds[8][8];
    for (int k = 1; k <= 8; ++k)
    {
        std::snprintf (macroIds[k - 1], sizeof (macroIds[k - 1]), "mac%d", k);
        // Macros rest at 0.5, the middle of their travel, and have no Patch member to read or
        // write.
        addFloatParam (s, macroIds[k - 1], macroNames[k - 1], 0.0f, 1.0f, 0.5f, 0.0f, {}, {});
    }

    // A Patch row standing after the rows without a member, so the Patch rows are not one unbroken
    // block. It holds the last index, 138.
    addBool (s, "pglide", "Poly Glide", &Patch::polyGlide);
}

// The function-local static is initialised once even when several threads arrive together, and
// later calls return the same vector. The first call allocates and builds all the rows, so make it
// before time-critical work starts.
const std::vector<ParamSpec>& getParamSpecs()
{
    static const std::vector<ParamSpec> specs = []
    {
        std::vector<ParamSpec> built;
        buildParamSpecs (built);
        // Catches a row added or removed without changing numParams, in builds where assertions
        // are on.
        jassert ((int) built.size() == numParams);
        return built;
    }();
    return specs;
}

// Compares ids one by one from the start, with case counting, and returns the first match;
// "cutoff" is found at 34. id must not be null, as strcmp requires a string.
int findParamIndex (const char* id)
{
    const auto& specs = getParamSpecs();
    for (int i = 0; i < (int) specs.size(); ++i)
        if (std::strcmp (specs[(size_t) i].id, id) == 0)
            return i;
    return -1;
}

} // namespace qor
