/*
 * Checks the synthesizer's parameter table against a hand-typed copy, then checks how its rows
 * store values in a Patch. The expected rows are compared with getParamSpecs by index, and the
 * same pass counts the kinds and the stored rows. Later tests go through the rows' get and set
 * functions: small helpers find a row by id and move one float into or out of a Patch, so
 * rounding, thresholds and mode mapping show up on the Patch fields. The last tests sweep the
 * table to show that writers stay on their own field and that the Patch's field list is covered.
 */
#include "ParamTable.h"
#include "PatchFields.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace qor;

namespace
{

// The published table, typed from the product's parameter list (not read back from the code).
struct ExpectedRow
{
    // Position in getParamSpecs, used directly as a subscript by the table test. The rows below
    // run from 0 to 138 without gaps, and the matrix test reaches its rows by position too, so a
    // parameter inserted in the middle shifts the indices after it.
    int index;
    // Text key that row() looks up. The table test requires it to be unique, since a lookup by id
    // could not tell two rows apart.
    const char* id;
    const char* name;
    ParamKind kind;
    // These are compared with exact float equality, so the literals must be the same floats as in
    // the table, not rounded versions of them.
    float minValue, maxValue, defaultValue, skewCentre;
    bool stored;    // has a reader and a writer
};

// For a choiceKind row the range counts list entries, so maxValue is the last index: o1mode has 3
// and therefore four texts. Non-zero skewCentre values appear on floatKind rows alone and lie
// strictly inside the row's range, such as cutoff's 800 between 20 and 20000. The 22 rows marked
// false are dlytime (75) and the run from arpon (117) to mac8 (137).
const ExpectedRow expectedRows[] = {
    { 0, "o1mode", "Osc 1 Mode", ParamKind::choiceKind, 0.0f, 3.0f, 0.0f, 0.0f, true },
    { 1, "o1shape", "Osc 1 Wave", ParamKind::floatKind, 0.0f, 3.0f, 1.0f, 0.0f, true },
    { 2, "o1oct", "Osc 1 Octave", ParamKind::intKind, -2.0f, 2.0f, 0.0f, 0.0f, true },
    { 3, "o1lvl", "Osc 1 Level", ParamKind::floatKind, 0.0f, 1.0f, 0.8f, 0.0f, true },
    { 4, "ssdet", "Supersaw Detune", ParamKind::floatKind, 0.0f, 1.0f, 0.5f, 0.0f, true },
    { 5, "ssmix", "Supersaw Mix", ParamKind::floatKind, 0.0f, 1.0f, 0.7f, 0.0f, true },
    { 6, "fm1ratio", "FM 1 Ratio", ParamKind::floatKind, 0.5f, 16.0f, 2.0f, 3.0f, true },
    { 7, "fm1index", "FM 1 Index", ParamKind::floatKind, 0.0f, 10.0f, 2.0f, 2.0f, true },
    { 8, "fm1fb", "FM 1 Feedback", ParamKind::floatKind, 0.0f, 1.0f, 0.0f, 0.0f, true },
    { 9, "wt1table", "Wavetable 1", ParamKind::intKind, 0.0f, 7.0f, 0.0f, 0.0f, true },
    { 10, "wt1pos", "Wavetable 1 Position", ParamKind::floatKind, 0.0f, 1.0f, 0.0f, 0.0f, true },
    { 11, "pwm", "PWM Depth", ParamKind::floatKind, 0.0f, 1.0f, 0.0f, 0.0f, true },
    { 12, "pwmrate", "PWM Rate", ParamKind::floatKind, 0.05f, 10.0f, 0.6f, 1.0f, true },
    { 13, "o2mode", "Osc 2 Mode", ParamKind::choiceKind, 0.0f, 2.0f, 0.0f, 0.0f, true },
    { 14, "o2shape", "Osc 2 Wave", ParamKind::floatKind, 0.0f, 3.0f, 1.0f, 0.0f, true },
    { 15, "o2oct", "Osc 2 Octave", ParamKind::intKind, -2.0f, 2.0f, 0.0f, 0.0f, true },
    { 16, "o2semi", "Osc 2 Semitone", ParamKind::intKind, -24.0f, 36.0f, 0.0f, 0.0f, true },
    { 17, "o2fine", "Osc 2 Fine", ParamKind::floatKind, -0.5f, 0.5f, 0.08f, 0.0f, true },
    { 18, "o2lvl", "Osc 2 Level", ParamKind::floatKind, 0.0f, 1.0f, 0.8f, 0.0f, true },
    { 19, "fm2ratio", "FM 2 Ratio", ParamKind::floatKind, 0.5f, 16.0f, 1.0f, 3.0f, true },
    { 20, "fm2index", "FM 2 Index", ParamKind::floatKind, 0.0f, 10.0f, 1.0f, 2.0f, true },
    { 21, "fm2fb", "FM 2 Feedback", ParamKind::floatKind, 0.0f, 1.0f, 0.0f, 0.0f, true },
    { 22, "wt2table", "Wavetable 2", ParamKind::intKind, 0.0f, 7.0f, 0.0f, 0.0f, true },
    { 23, "wt2pos", "Wavetable 2 Position", ParamKind::floatKind, 0.0f, 1.0f, 0.0f, 0.0f, true },
    { 24, "sync", "Osc 2 Sync", ParamKind::boolKind, 0.0f, 1.0f, 0.0f, 0.0f, true },
    { 25, "o2env", "Osc 2 Env Pitch", ParamKind::floatKind, -24.0f, 48.0f, 0.0f, 0.0f, true },
    { 26, "sub", "Sub Level", ParamKind::floatKind, 0.0f, 1.0f, 0.0f, 0.0f, true },
    { 27, "suboct", "Sub Octave", ParamKind::choiceKind, 0.0f, 1.0f, 0.0f, 0.0f, true },
    { 28, "noise", "Noise", ParamKind::floatKind, 0.0f, 1.0f, 0.0f, 0.0f, true },
    { 29, "feedback", "Feedback", ParamKind::floatKind, 0.0f, 1.0f, 0.0f, 0.0f, true },
    { 30, "ring", "Ring Mod", ParamKind::floatKind, 0.0f, 1.0f, 0.0f, 0.0f, true },
    { 31, "xmod", "Cross Mod", ParamKind::floatKind, 0.0f, 1.0f, 0.0f, 0.0f, true },
    { 32, "ftype", "Filter Type", ParamKind::choiceKind, 0.0f, 5.0f, 0.0f, 0.0f, true },
    { 33, "poles", "Filter Poles", ParamKind::intKind, 1.0f, 4.0f, 4.0f, 0.0f, true },
    { 34, "cutoff", "Cutoff", ParamKind::floatKind, 20.0f, 20000.0f, 1200.0f, 800.0f, true },
    { 35, "res", "Resonance", ParamKind::floatKind, 0.0f, 1.0f, 0.2f, 0.0f, true },
    { 36, "drive", "Filter Drive", ParamKind::floatKind, 0.0f, 1.0f, 0.3f, 0.0f, true },
    { 37, "envamt", "Filter Env Amount", ParamKind::floatKind, -4.0f, 8.0f, 2.5f, 0.0f, true },
    { 38, "keytrack", "Key Track", ParamKind::floatKind, 0.0f, 1.0f, 0.5f, 0.0f, true },
    { 39, "hpf", "High Pass", ParamKind::floatKind, 0.0f, 1000.0f, 0.0f, 150.0f, true },
    { 40, "veltof", "Velocity > Filter", ParamKind::floatKind, 0.0f, 1.5f, 0.4f, 0.0f, true },
    { 41, "fa", "Filter Attack", ParamKind::floatKind, 0.001f, 10.0f, 0.005f, 0.3f, true },
    { 42, "fd", "Filter Decay", ParamKind::floatKind, 0.005f, 10.0f, 0.35f, 0.6f, true },
    { 43, "fs", "Filter Sustain", ParamKind::floatKind, 0.0f, 1.0f, 0.3f, 0.0f, true },
    { 44, "fr", "Filter Release", ParamKind::floatKind, 0.005f, 10.0f, 0.3f, 0.6f, true },
    { 45, "floop", "Filter Env Loop", ParamKind::boolKind, 0.0f, 1.0f, 0.0f, 0.0f, true },
    { 46, "aa", "Amp Attack", ParamKind::floatKind, 0.001f, 10.0f, 0.003f, 0.3f, true },
    { 47, "ad", "Amp Decay", ParamKind::floatKind, 0.005f, 10.0f, 0.4f, 0.6f, true },
    { 48, "as", "Amp Sustain", ParamKind::floatKind, 0.0f, 1.0f, 0.8f, 0.0f, true },
    { 49, "ar", "Amp Release", ParamKind::floatKind, 0.005f, 10.0f, 0.25f, 0.6f, true },
    { 50, "veltoa", "Velocity > Volume", ParamKind::floatKind, 0.0f, 1.0f, 0.5f, 0.0f, true },
    { 51, "lfo1rate", "LFO 1 Rate", ParamKind::floatKind, 0.02f, 30.0f, 0.5f, 2.0f, true },
    { 52, "lfo1wave", "LFO 1 Wave", ParamKind::choiceKind, 0.0f, 4.0f, 1.0f, 0.0f, true },
    { 53, "lfo1filt", "LFO 1 > Cutoff", ParamKind::floatKind, 0.0f, 4.0f, 0.0f, 0.0f, true },
    { 54, "lfo2rate", "LFO 2 Rate", ParamKind::floatKind, 0.02f, 30.0f, 3.0f, 2.0f, true },
    { 55, "lfo1sync", "LFO 1 Sync", ParamKind::choiceKind, 0.0f, 14.0f, 0.0f, 0.0f, true },
    { 56, "lfo2sync", "LFO 2 Sync", ParamKind::choiceKind, 0.0f, 14.0f, 0.0f, 0.0f, true },
    { 57, "lfo2wave", "LFO 2 Wave", ParamKind::choiceKind, 0.0f, 4.0f, 0.0f, 0.0f, true },
    { 58, "vibrate", "Vibrato Rate", ParamKind::floatKind, 0.5f, 10.0f, 5.2f, 0.0f, true },
    { 59, "vibdepth", "Vibrato Depth", ParamKind::floatKind, 0.0f, 1.0f, 0.0f, 0.0f, true },
    { 60, "vibdelay", "Vibrato Delay", ParamKind::floatKind, 0.0f, 2.0f, 0.4f, 0.0f, true },
    { 61, "mono", "Mono", ParamKind::boolKind, 0.0f, 1.0f, 0.0f, 0.0f, true },
    { 62, "legato", "Legato", ParamKind::boolKind, 0.0f, 1.0f, 1.0f, 0.0f, true },
    { 63, "glide", "Glide", ParamKind::floatKind, 0.0f, 1.0f, 0.0f, 0.15f, true },
    { 64, "unison", "Unison Voices", ParamKind::intKind, 1.0f, 4.0f, 1.0f, 0.0f, true },
    { 65, "unidet", "Unison Detune", ParamKind::floatKind, 0.0f, 0.5f, 0.1f, 0.0f, true },
    { 66, "unispread", "Unison Width", ParamKind::floatKind, 0.0f, 1.0f, 0.8f, 0.0f, true },
    { 67, "drift", "Analog Drift", ParamKind::floatKind, 0.0f, 0.2f, 0.04f, 0.0f, true },
    { 68, "bend", "Bend Range", ParamKind::intKind, 1.0f, 12.0f, 2.0f, 0.0f, true },
    { 69, "keysync", "Key Sync", ParamKind::boolKind, 0.0f, 1.0f, 0.0f, 0.0f, true },
    { 70, "penv", "Pitch Env", ParamKind::floatKind, -24.0f, 24.0f, 0.0f, 0.0f, true },
    { 71, "penvt", "Pitch Env Time", ParamKind::floatKind, 0.002f, 1.0f, 0.05f, 0.1f, true },
    { 72, "mdrive", "Multidrive", ParamKind::floatKind, 0.0f, 1.0f, 0.0f, 0.0f, true },
    { 73, "chorus", "Chorus", ParamKind::choiceKind, 0.0f, 3.0f, 0.0f, 0.0f, true },
    { 74, "dlymix", "Delay Mix", ParamKind::floatKind, 0.0f, 1.0f, 0.0f, 0.0f, true },
    { 75, "dlytime", "Delay Time", ParamKind::choiceKind, 0.0f, 11.0f, 6.0f, 0.0f, false },
    { 76, "dlyfb", "Delay Feedback", ParamKind::floatKind, 0.0f, 0.9f, 0.35f, 0.0f, true },
    { 77, "revmix", "Reverb Mix", ParamKind::floatKind, 0.0f, 1.0f, 0.0f, 0.0f, true },
    { 78, "revsize", "Reverb Size", ParamKind::floatKind, 0.0f, 1.0f, 0.8f, 0.0f, true },
    { 79, "motrate", "Motion Rate", ParamKind::floatKind, 0.02f, 8.0f, 0.25f, 0.5f, true },
    { 80, "motdepth", "Motion Depth", ParamKind::floatKind, 0.0f, 1.0f, 0.0f, 0.0f, true },
    { 81, "warmth", "Warmth", ParamKind::floatKind, -12.0f, 12.0f, 0.0f, 0.0f, true },
    { 82, "air", "Air", ParamKind::floatKind, -12.0f, 12.0f, 0.0f, 0.0f, true },
    { 83, "volume", "Volume", ParamKind::floatKind, 0.0f, 1.0f, 0.5f, 0.0f, true },
    { 84, "wind", "Wind Level", ParamKind::floatKind, 0.0f, 1.0f, 0.0f, 0.0f, true },
    { 85, "windtone", "Wind Tone", ParamKind::floatKind, 200.0f, 12000.0f, 2500.0f, 2000.0f, true },
    { 86, "windmove", "Wind Movement", ParamKind::floatKind, 0.0f, 1.0f, 0.6f, 0.0f, true },
    { 87, "windsync", "Wind Sync", ParamKind::choiceKind, 0.0f, 14.0f, 12.0f, 0.0f, true },
    { 88, "rvsmix", "Reverse Echo", ParamKind::floatKind, 0.0f, 1.0f, 0.0f, 0.0f, true },
    { 89, "rvstime", "Reverse Time", ParamKind::choiceKind, 0.0f, 14.0f, 11.0f, 0.0f, true },
    { 90, "rvsfb", "Reverse Feedback", ParamKind::floatKind, 0.0f, 0.85f, 0.25f, 0.0f, true },
    { 91, "wheeldst", "Mod Wheel Target", ParamKind::choiceKind, 0.0f, 5.0f, 0.0f, 0.0f, true },
    { 92, "wheelamt", "Mod Wheel Amount", ParamKind::floatKind, 0.0f, 1.0f, 0.8f, 0.0f, true },
    { 93, "m1src", "Mod 1 Source", ParamKind::choiceKind, 0.0f, 10.0f, 0.0f, 0.0f, true },
    { 94, "m1dst", "Mod 1 Destination", ParamKind::choiceKind, 0.0f, 17.0f, 0.0f, 0.0f, true },
    { 95, "m1amt", "Mod 1 Amount", ParamKind::floatKind, -1.0f, 1.0f, 0.0f, 0.0f, true },
    { 96, "m2src", "Mod 2 Source", ParamKind::choiceKind, 0.0f, 10.0f, 0.0f, 0.0f, true },
    { 97, "m2dst", "Mod 2 Destination", ParamKind::choiceKind, 0.0f, 17.0f, 0.0f, 0.0f, true },
    { 98, "m2amt", "Mod 2 Amount", ParamKind::floatKind, -1.0f, 1.0f, 0.0f, 0.0f, true },
    { 99, "m3src", "Mod 3 Source", ParamKind::choiceKind, 0.0f, 10.0f, 0.0f, 0.0f, true },
    { 100, "m3dst", "Mod 3 Destination", ParamKind::choiceKind, 0.0f, 17.0f, 0.0f, 0.0f, true },
    { 101, "m3amt", "Mod 3 Amount", ParamKind::floatKind, -1.0f, 1.0f, 0.0f, 0.0f, true },
    { 102, "m4src", "Mod 4 Source", ParamKind::choiceKind, 0.0f, 10.0f, 0.0f, 0.0f, true },
    { 103, "m4dst", "Mod 4 Destination", ParamKind::choiceKind, 0.0f, 17.0f, 0.0f, 0.0f, true },
    { 104, "m4amt", "Mod 4 Amount", ParamKind::floatKind, -1.0f, 1.0f, 0.0f, 0.0f, true },
    { 105, "m5src", "Mod 5 Source", ParamKind::choiceKind, 0.0f, 10.0f, 0.0f, 0.0f, true },
    { 106, "m5dst", "Mod 5 Destination", ParamKind::choiceKind, 0.0f, 17.0f, 0.0f, 0.0f, true },
    { 107, "m5amt", "Mod 5 Amount", ParamKind::floatKind, -1.0f, 1.0f, 0.0f, 0.0f, true },
    { 108, "m6src", "Mod 6 Source", ParamKind::choiceKind, 0.0f, 10.0f, 0.0f, 0.0f, true },
    { 109, "m6dst", "Mod 6 Destination", ParamKind::choiceKind, 0.0f, 17.0f, 0.0f, 0.0f, true },
    { 110, "m6amt", "Mod 6 Amount", ParamKind::floatKind, -1.0f, 1.0f, 0.0f, 0.0f, true },
    { 111, "m7src", "Mod 7 Source", ParamKind::choiceKind, 0.0f, 10.0f, 0.0f, 0.0f, true },
    { 112, "m7dst", "Mod 7 Destination", ParamKind::choiceKind, 0.0f, 17.0f, 0.0f, 0.0f, true },
    { 113, "m7amt", "Mod 7 Amount", ParamKind::floatKind, -1.0f, 1.0f, 0.0f, 0.0f, true },
    { 114, "m8src", "Mod 8 Source", ParamKind::choiceKind, 0.0f, 10.0f, 0.0f, 0.0f, true },
    { 115, "m8dst", "Mod 8 Destination", ParamKind::choiceKind, 0.0f, 17.0f, 0.0f, 0.0f, true },
    { 116, "m8amt", "Mod 8 Amount", ParamKind::floatKind, -1.0f, 1.0f, 0.0f, 0.0f, true },
    { 117, "arpon", "Arp On", ParamKind::boolKind, 0.0f, 1.0f, 0.0f, 0.0f, false },
    { 118, "arpmode", "Arp Mode", ParamKind::choiceKind, 0.0f, 8.0f, 0.0f, 0.0f, false },
    { 119, "arpoct", "Arp Octaves", ParamKind::intKind, 1.0f, 4.0f, 1.0f, 0.0f, false },
    { 120, "arprate", "Arp Rate", ParamKind::choiceKind, 0.0f, 11.0f, 2.0f, 0.0f, false },
    { 121, "arpgate", "Arp Gate", ParamKind::floatKind, 0.05f, 1.0f, 0.6f, 0.0f, false },
    { 122, "arpswing", "Arp Swing", ParamKind::floatKind, 0.0f, 1.0f, 0.0f, 0.0f, false },
    { 123, "arplatch", "Arp Latch", ParamKind::boolKind, 0.0f, 1.0f, 0.0f, 0.0f, false },
    { 124, "arpaccent", "Arp Accent", ParamKind::floatKind, 0.0f, 1.0f, 0.0f, 0.0f, false },
    { 125, "seqon", "Seq On", ParamKind::boolKind, 0.0f, 1.0f, 0.0f, 0.0f, false },
    { 126, "seqlen", "Seq Length", ParamKind::intKind, 1.0f, 64.0f, 16.0f, 0.0f, false },
    { 127, "seqrate", "Seq Rate", ParamKind::choiceKind, 0.0f, 11.0f, 2.0f, 0.0f, false },
    { 128, "seqswing", "Seq Swing", ParamKind::floatKind, 0.0f, 1.0f, 0.0f, 0.0f, false },
    { 129, "chordon", "Chord Memory", ParamKind::boolKind, 0.0f, 1.0f, 0.0f, 0.0f, false },
    { 130, "mac1", "Macro Bright", ParamKind::floatKind, 0.0f, 1.0f, 0.5f, 0.0f, false },
    { 131, "mac2", "Macro Warmth", ParamKind::floatKind, 0.0f, 1.0f, 0.5f, 0.0f, false },
    { 132, "mac3", "Macro Motion", ParamKind::floatKind, 0.0f, 1.0f, 0.5f, 0.0f, false },
    { 133, "mac4", "Macro Space", ParamKind::floatKind, 0.0f, 1.0f, 0.5f, 0.0f, false },
    { 134, "mac5", "Macro Attack", ParamKind::floatKind, 0.0f, 1.0f, 0.5f, 0.0f, false },
    { 135, "mac6", "Macro Width", ParamKind::floatKind, 0.0f, 1.0f, 0.5f, 0.0f, false },
    { 136, "mac7", "Macro Grit", ParamKind::floatKind, 0.0f, 1.0f, 0.5f, 0.0f, false },
    { 137, "mac8", "Macro Depth", ParamKind::floatKind, 0.0f, 1.0f, 0.5f, 0.0f, false },
    { 138, "pglide", "Poly Glide", ParamKind::boolKind, 0.0f, 1.0f, 0.0f, 0.0f, true },
};

// Finds a row by id for the tests below. It returns a reference into what getParamSpecs hands out,
// so that table has to outlive the call.
const ParamSpec& row (const char* id)
{
    // A negative index means the id was not found. The check is an EXPECT, which records the
    // failure and carries on, because the ASSERT macros cannot be used in a function that returns
    // a value.
    const int index = findParamIndex (id);
    EXPECT_GE (index, 0) << id;
    // After a failed lookup the index is raised to 0, so the subscript stays in range and the test
    // goes on with the first row instead of reading before the start of the table.
    return getParamSpecs()[(size_t) std::max (index, 0)];
}

// Needs a row that has a reader. Ids such as dlytime or arpon have an empty get, so they can be
// passed to row() but not to this helper.
float read (const char* id, const Patch& p) { return row (id).get (p); }
// Passes the value to the row's writer unchanged, so whatever rounding or thresholding a test sees
// was done by the row itself. As with read, the row must be a stored one.
void write (const char* id, Patch& p, float v) { row (id).set (p, v); }

} // namespace

// Walks the expected rows once and compares them field by field with the real table, while
// tallying kinds and stored rows for the totals at the end.
TEST (ParameterTable, EveryRowMatchesThePublishedTable)
{
    const auto& specs = getParamSpecs();
    // ASSERT rather than EXPECT, because the loop subscripts the table with the expected indices:
    // a shorter table would be read past its end. The table, the typed copy and numParams must
    // agree on 139.
    ASSERT_EQ (specs.size(), std::size (expectedRows));
    ASSERT_EQ ((int) specs.size(), numParams);

    // A fresh Patch that the readers are run on, which ties the defaults written in the table to
    // the defaults written in the Patch.
    const Patch defaults;
    std::set<std::string> ids;
    // Indexed by the numeric value of ParamKind, so the kinds must have the values 0 to 3. A
    // further kind needs a larger array here.
    int kinds[4] {};
    int stored = 0, unstored = 0;

    for (const auto& e : expectedRows)
    {
        const auto& s = specs[(size_t) e.index];
        // Adds the id to failure messages from this pass, since the comparisons below look alike
        // for 139 rows.
        SCOPED_TRACE (e.id);
        EXPECT_STREQ (s.id, e.id);
        EXPECT_STREQ (s.name, e.name);
        EXPECT_EQ (s.kind, e.kind);
        EXPECT_EQ (s.minValue, e.minValue);
        EXPECT_EQ (s.maxValue, e.maxValue);
        EXPECT_EQ (s.defaultValue, e.defaultValue);
        EXPECT_EQ (s.skewCentre, e.skewCentre);
        // insert returns false in second when the id is already in the set, so the second of two
        // equal ids is the one reported.
        EXPECT_TRUE (ids.insert (s.id).second) << "duplicate id";

        // Other tests look at just one of the two functions before calling it, so a row with a
        // reader but no writer, or the reverse, would slip past them.
        EXPECT_EQ ((bool) s.get, (bool) s.set) << "reader and writer come in pairs";
        EXPECT_EQ ((bool) s.get, e.stored);
        if (s.get)
        {
            ++stored;
            // Exact equality works because the reader must give back the same float. For o2fine
            // this also shows that with 0 semitones nothing is added to 0.08.
            EXPECT_EQ (s.get (defaults), s.defaultValue) << "reader of a default Patch gives the default";
        }
        else
        {
            ++unstored;
        }

        // For a choice, the value is an index into the texts, so the count less one must equal the
        // maximum: ftype has 5 and needs six texts. A text missing from the list would leave the
        // top value without a name. The other kinds must carry no texts.
        if (s.kind == ParamKind::choiceKind)
            EXPECT_EQ ((float) (s.choices.size() - 1), s.maxValue);
        else
            EXPECT_TRUE (s.choices.isEmpty());

        // Tallies the table's own kind, not the expected one, so the totals below describe the
        // real table.
        ++kinds[(int) s.kind];
    }

    // The four kinds add up to 87 + 10 + 10 + 32 = 139, and so do the stored and unstored rows,
    // 117 + 22. Adding a parameter means changing a typed row, one of the kind totals and one of
    // the storage totals.
    EXPECT_EQ (kinds[(int) ParamKind::floatKind], 87);
    EXPECT_EQ (kinds[(int) ParamKind::intKind], 10);
    EXPECT_EQ (kinds[(int) ParamKind::boolKind], 10);
    EXPECT_EQ (kinds[(int) ParamKind::choiceKind], 32);
    EXPECT_EQ (stored, 117);
    EXPECT_EQ (unstored, 22);
}

// The table test checks just the number of texts; this one checks their wording and order, which
// matter because a choice is stored as a position.
TEST (ParameterTable, ChoiceTexts)
{
    // The two oscillator lists differ: the second has no SUPERSAW, so FM is entry 2 here and entry
    // 1 there. The storage test below covers the mapping that this calls for.
    EXPECT_EQ (row ("o1mode").choices, juce::StringArray ({ "ANALOG", "SUPERSAW", "FM", "WAVETABLE" }));
    EXPECT_EQ (row ("o2mode").choices, juce::StringArray ({ "ANALOG", "FM", "WAVETABLE" }));
    EXPECT_EQ (row ("suboct").choices, juce::StringArray ({ "-1", "-2" }));
    // Single entries at or near the end of a list are enough to notice a text inserted or dropped
    // before them, because that would move them to another index.
    EXPECT_EQ (row ("ftype").choices[5], "SVF BP");
    EXPECT_EQ (row ("lfo2wave").choices[4], "S&H");
    EXPECT_EQ (row ("chorus").choices[3], "I+II");
    EXPECT_EQ (row ("wheeldst").choices[4], "GROWL");
    EXPECT_EQ (row ("arpmode").choices[7], "BASS+CHORD");
    // Rows that offer note lengths or modulation choices are compared with the shared lists, so a
    // row with its own diverging copy fails. Note that dlytime and arprate use the 12 note
    // divisions, while rvstime uses the 15 sync divisions.
    EXPECT_EQ (row ("dlytime").choices, noteDivisionNames());
    EXPECT_EQ (row ("arprate").choices, noteDivisionNames());
    EXPECT_EQ (row ("rvstime").choices, syncDivisionNames());
    EXPECT_EQ (row ("m8src").choices, modSourceNames());
    EXPECT_EQ (row ("m8dst").choices, modDestinationNames());
    // Follows the default through to its text: the default is 6, and entry 6 must be the dotted
    // eighth.
    EXPECT_EQ (row ("dlytime").choices[(int) row ("dlytime").defaultValue], "1/8D");
}

// Pins down how a float becomes a Patch value and comes back. Each block builds its own Patch, so
// a value written in one cannot affect the next.
TEST (ParameterTable, StorageRules)
{
    {
        SCOPED_TRACE ("whole numbers round half away from zero");
        Patch p;
        // The halves are chosen to tell rounding rules apart. Rounding half to even would turn 2.5
        // into 2 and 6.5 into 6, while adding 0.5 and taking the floor would turn -1.5 into -1 and
        // -2.5 into -2. The expected 3, 7, -2 and -3 fit neither.
        write ("unison", p, 2.5f);
        EXPECT_EQ (p.unisonVoices, 3);
        write ("o1oct", p, -1.5f);
        EXPECT_EQ (p.osc1Octave, -2.0f);
        write ("bend", p, 6.5f);
        EXPECT_EQ (p.bendRange, 7.0f);
        write ("o2semi", p, -2.5f);
        EXPECT_EQ (p.osc2Semitones, -3.0f);
        // A value that is already whole must arrive as the same entry, here index 4 of the filter
        // types.
        write ("ftype", p, 4.0f);
        EXPECT_EQ (p.filterType, (int) FilterType::svfHighPass);
    }
    {
        SCOPED_TRACE ("switches");
        Patch p;
        // A switch turns on strictly above one half, so 0.51 is on and exactly 0.5 is off. The
        // second case uses legato because it is on by default, which proves that the write really
        // cleared it.
        write ("mono", p, 0.51f);
        EXPECT_TRUE (p.mono);
        write ("legato", p, 0.5f);
        EXPECT_FALSE (p.legato);
        EXPECT_EQ (read ("legato", p), 0.0f);
    }
    {
        SCOPED_TRACE ("sub octave thresholds");
        Patch p;
        // The same strict threshold picks between the two octaves: 0.5 stays with the first
        // choice, -1, and 0.51 takes the second, -2.
        write ("suboct", p, 0.5f);
        EXPECT_EQ (p.subOctave, -1);
        write ("suboct", p, 0.51f);
        EXPECT_EQ (p.subOctave, -2);
        EXPECT_EQ (read ("suboct", p), 1.0f);
        // A value that the writer cannot produce, set directly. The reader still has to answer
        // with one of the two choices, and anything this low counts as the second.
        p.subOctave = -5;
        EXPECT_EQ (read ("suboct", p), 1.0f);
    }
    {
        SCOPED_TRACE ("oscillator 2 mode skips SUPERSAW");
        Patch p;
        // Choice 1 is FM here but SUPERSAW on oscillator 1, so the choice number cannot simply be
        // stored as the mode. Writer and reader must translate in opposite directions, which the
        // read after wavetable confirms with 2.
        write ("o2mode", p, 1.0f);
        EXPECT_EQ (p.osc2Mode, (int) OscMode::fm);
        write ("o2mode", p, 2.0f);
        EXPECT_EQ (p.osc2Mode, (int) OscMode::wavetable);
        EXPECT_EQ (read ("o2mode", p), 2.0f);
        write ("o2mode", p, 0.0f);
        EXPECT_EQ (p.osc2Mode, (int) OscMode::analog);
        // The list has no entry for this mode, so the reader falls back to 0, ANALOG.
        p.osc2Mode = OscMode::supersaw;
        EXPECT_EQ (read ("o2mode", p), 0.0f);
    }
    {
        SCOPED_TRACE ("supersaw switch");
        Patch p;
        // While this switch is on, the mode reads as entry 1, SUPERSAW, even though the mode field
        // still holds its default.
        p.osc1Supersaw = true;
        EXPECT_EQ (read ("o1mode", p), 1.0f);
        // Choosing a mode has to clear the switch as well. If it stayed on, the next read would
        // give 1 again and the choice would seem to be ignored.
        write ("o1mode", p, 0.0f);
        EXPECT_FALSE (p.osc1Supersaw);
        EXPECT_EQ (p.osc1Mode, (int) OscMode::analog);
        EXPECT_EQ (read ("o1mode", p), 0.0f);

        // Reading and writing back keeps SUPERSAW, now in the mode itself.
        Patch q;
        q.osc1Supersaw = true;
        // The switch and the mode disagree on purpose, and the switch wins: the read gives 1, and
        // writing 1 back replaces fm with supersaw.
        q.osc1Mode = OscMode::fm;
        write ("o1mode", q, read ("o1mode", q));
        EXPECT_EQ (q.osc1Mode, (int) OscMode::supersaw);
        EXPECT_FALSE (q.osc1Supersaw);
    }
    {
        SCOPED_TRACE ("fractional semitones move into the fine value");
        Patch p;
        // The semitone reader gives the whole part, 7, and the fine reader adds the remaining 0.25
        // to the default fine value: 0.08 + 0.25 = 0.33.
        p.osc2Semitones = 7.25f;
        EXPECT_EQ (read ("o2semi", p), 7.0f);
        EXPECT_NEAR (read ("o2fine", p), 0.33f, 1e-6f);
        // Both values must be read before either is written. Writing 7 first would remove the
        // fraction from the Patch, the fine reader would then give 0.08, and a quarter of a
        // semitone would be lost.
        const float semi = read ("o2semi", p), fine = read ("o2fine", p);
        write ("o2semi", p, semi);
        write ("o2fine", p, fine);
        EXPECT_EQ (p.osc2Semitones, 7.0f);
        EXPECT_NEAR (p.osc2Fine, 0.33f, 1e-6f);
        // The total pitch offset is 7.33 before and after, so splitting the value differently does
        // not change the tuning. The tolerance covers float rounding in the sums.
        EXPECT_NEAR (p.osc2Semitones + p.osc2Fine, 7.25f + 0.08f, 1e-5f);
    }
    {
        SCOPED_TRACE ("octave readers do not round");
        Patch p;
        // The octave writer rounds but its reader returns the stored float, so 0.5 comes back as
        // 0.5. The semitone reader above behaves differently because its fraction has another row
        // to go to.
        p.osc1Octave = -1.0f;
        EXPECT_EQ (read ("o1oct", p), -1.0f);
        p.osc1Octave = 0.5f;
        EXPECT_EQ (read ("o1oct", p), 0.5f);
    }
}

// Each of the eight modulation slots owns three neighbouring rows: source, destination and amount.
// The test writes one slot and looks at all eight.
TEST (ParameterTable, MatrixRowsReachOnlyTheirSlot)
{
    for (int k = 1; k <= 8; ++k)
    {
        SCOPED_TRACE (k);
        // Slot 1 starts at row 93 and each slot takes three rows, so slot 8 starts at 93 + 3 x 7 =
        // 114, which is m8src.
        const auto base = (size_t) (93 + 3 * (k - 1));
        const auto& specs = getParamSpecs();
        // Checking an id and a name first confirms that the computed position is right, so a
        // shifted table is reported as such and not as a storage failure.
        EXPECT_EQ (juce::String (specs[base].id), "m" + juce::String (k) + "src");
        EXPECT_EQ (juce::String (specs[base + 2].name), "Mod " + juce::String (k) + " Amount");

        Patch p;
        // The sources and destinations are written as list positions: 9 must arrive as random and
        // 13 as pan. Neither is 0, so a write into the wrong slot cannot be mistaken for a
        // default.
        specs[base].set (p, 9.0f);
        specs[base + 1].set (p, 13.0f);
        specs[base + 2].set (p, -0.25f);
        for (int s = 0; s < 8; ++s)
        {
            // k counts from 1 as in the ids, while modSlots counts from 0.
            const bool mine = s == k - 1;
            EXPECT_EQ (p.modSlots[s].source, mine ? (int) ModSource::random : 0);
            EXPECT_EQ (p.modSlots[s].destination, mine ? (int) ModDestination::pan : 0);
            EXPECT_EQ (p.modSlots[s].amount, mine ? -0.25f : 0.0f);
        }
        // -0.25 has an exact float representation, so the round trip can be compared without a
        // tolerance.
        EXPECT_EQ (specs[base + 2].get (p), -0.25f);
    }
}

// Compares every stored row with every other one, so two rows sharing a Patch field by mistake are
// caught.
TEST (ParameterTable, WritersTouchOnlyTheirField)
{
    // Writing one row's maximum into a default Patch must leave every other row's reading unchanged.
    const auto& specs = getParamSpecs();
    // The Patch is rebuilt for each writer. With a shared one, earlier writes would show up as
    // changes made by later rows.
    for (size_t i = 0; i < specs.size(); ++i)
    {
        if (! specs[i].set)
            continue;
        SCOPED_TRACE (specs[i].id);
        Patch p;
        specs[i].set (p, specs[i].maxValue);
        for (size_t j = 0; j < specs.size(); ++j)
            if (j != i && specs[j].get)
            {
                // The default is the expected reading for the fine value too: o2semi writes a
                // whole 36, which leaves no fraction for the o2fine reader to add.
                EXPECT_EQ (specs[j].get (p), specs[j].defaultValue) << specs[j].id;
            }
    }
}

// Works from the Patch's side: it collects the names of fields that some writer managed to change,
// then lists the ones left over.
TEST (ParameterTable, EveryPatchFieldHasARowThatWritesIt)
{
    // A field added to the Patch's field list shows up here until a row writes it. The delay
    // time is derived from the delay division and the tempo; the legacy supersaw switch is only
    // ever cleared (by the oscillator 1 mode row).
    std::set<std::string> written;
    for (const auto& spec : getParamSpecs())
    {
        if (! spec.set)
            continue;
        // Both ends are tried because a default may sit on one of them and then shows no
        // difference. The poles default is 4, equal to its maximum, so the write of 1 reveals the
        // field; mono defaults to 0, so there it is the write of 1 at the maximum.
        for (const float value : { spec.minValue, spec.maxValue })
        {
            Patch p;
            spec.set (p, value);
            // A difference starts with the field's name, followed by a colon. The text before the
            // colon is kept, so it can be matched with the names from patchFieldNames.
            for (const auto& difference : nvx::test::patchDifferences (Patch(), p))
                written.insert (difference.substr (0, difference.find (':')));
        }
    }

    std::set<std::string> unwritten;
    for (const auto& name : nvx::test::patchFieldNames())
        if (written.count (name) == 0)
            unwritten.insert (name);
    // The sets must be equal, so this also fails when one of the two exceptions gains a writer
    // that changes it. The supersaw switch counts as unwritten because it is off in a fresh Patch,
    // and clearing it makes no difference.
    EXPECT_EQ (unwritten, (std::set<std::string> { "delayTime", "osc1Supersaw" }));
}
