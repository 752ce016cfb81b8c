/*
 * Compares built factory sounds cell by cell with a table of expected values. Small value types
 * describe an oscillator, filter, envelope, voice or effects cell, and chained calls spell out the
 * notes of a cell. SheetRow gathers these into one row; the test builds the Patch for that row,
 * two helpers compare its oscillators and the test body compares the rest. Floats are compared
 * with EXPECT_EQ, so a literal here must be the same float as the recipe's, not just a close one.
 * Rows must stand in table order without gaps, since the test counts along with them.
 */
#include "FactoryTable.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// Every cell of the BRASS and KEYS sound sheets, rows 223 to 326, against the
// built recipes. A note that a cell leaves out is the Patch default: an osc 2
// cell without lvl is level 0.8, one without fine keeps 0.08, a delay the
// sheet doesn't list keeps 0.375 s at mix 0.
namespace
{

using qor::ChorusMode;
using qor::OscMode;
using qor::Patch;
using Src = qor::ModSource;
using Dst = qor::ModDestination;

// Which members matter depends on mode: shape for analog, ratio and index for fm, table and
// position for an osc 1 wavetable. The helpers skip the members of the other kinds, so their
// initial values make no claim about the Patch. Octave and level are compared for both
// oscillators, semitones and fineTune for osc 2.
struct Osc
{
    int mode = OscMode::analog;     // SUPERSAW stands for the legacy switch
    float shape = 1.0f;             // ANALOG
    float ratio = 0.0f, index = 0.0f;   // FM
    int table = 0;                  // WAVETABLE
    float position = 0.0f;
    bool off = false;
    float octave = 0.0f, semitones = 0.0f, fineTune = 0.08f, level = 0.8f;

    // Each call returns a changed copy, so a cell can be written as a chain and the shared
    // constant off can't be altered through one. The calls set different members, so their order
    // doesn't matter. In row 225, analog (1).st (12).fine (0.1f).lvl (0.7f) gives shape 1,
    // semitones 12, fineTune 0.1 and level 0.7, with octave still 0.
    Osc oct (float v) const { auto o = *this; o.octave = v; return o; }
    Osc st (float v) const { auto o = *this; o.semitones = v; return o; }
    Osc fine (float v) const { auto o = *this; o.fineTune = v; return o; }
    Osc lvl (float v) const { auto o = *this; o.level = v; return o; }
};

Osc analog (float shape) { Osc o; o.shape = shape; return o; }
Osc fm (float ratio, float index) { Osc o; o.mode = OscMode::fm; o.ratio = ratio; o.index = index; return o; }
// Takes no shape, and expectOsc1 compares none for this mode; the shape of 1 left in the object is
// unused. Level stays at 0.8 and is compared.
Osc supersaw() { Osc o; o.mode = OscMode::supersaw; return o; }
Osc wavetable (int table, float position)
{
    Osc o;
    o.mode = OscMode::wavetable;
    o.table = table;
    o.position = position;
    return o;
}
// Built by a lambda so that it can be const although a member is set after construction. It must
// be defined before sheet: variables at namespace scope in one source file are initialized in
// order of definition, and sheet copies this one. Only the flag differs from a plain Osc, so level
// still holds 0.8 here.
const Osc off = [] { Osc o; o.off = true; return o; }();

// No member has an initial value, so a filter cell has to supply all five. The helpers below fill
// it by position, which ties their brace lists to this member order; cutoff, resonance and
// envelope are all floats, and swapping two of them would still compile.
struct Filter
{
    int type;
    int poles;
    float cutoff, resonance, envelope;
};

using FT = qor::FilterType;
// Row 231 has ladder (2, 313.6f, 0.05f, 2.153f): filterPoles 2, cutoff 313.6, resonance 0.05 and
// filterEnvAmount 2.153. The jupiter and juno helpers differ from this one in the type alone, so a
// cell with the right numbers under the wrong one of these filters fails on filterType only.
Filter ladder (int poles, float hz, float res, float env) { return { FT::ladder, poles, hz, res, env }; }
Filter jupiter (int poles, float hz, float res, float env) { return { FT::jupiter, poles, hz, res, env }; }
Filter juno (int poles, float hz, float res, float env) { return { FT::juno, poles, hz, res, env }; }
// Takes no pole count, yet the test compares filterPoles for these cells too. The 4 supplied here
// is the value RecipeFormTest.cpp expects of a default Patch; if that default changes, this number
// has to follow.
Filter svfLp (float hz, float res, float env) { return { FT::svfLowPass, 4, hz, res, env }; }   // poles as default

// Filled by position from the braces in each row, as in { 0.001f, 3, 0, 0.45f } of row 275: attack
// 0.001, decay 3, sustain 0, release 0.45. Whole numbers may stand there without a suffix, because
// an int constant that a float holds exactly isn't a narrowing conversion.
struct Amp { float attack, decay, sustain, release; };

// The initial values describe a plain polyphonic cell: not mono, no glide, one voice. There is no
// member for legato, because the test expects it on for poly and mono cells alike.
struct Voice
{
    bool isMono = false;
    float glideTime = 0.0f;
    int voices = 1;

    // Row 234 writes monoLegato().glide (0.048f).unison (3), which expects mono on, glide 0.048
    // and unisonVoices 3. Row 223 writes poly().unison (3), which leaves mono off and expects a
    // glide of 0.
    Voice glide (float v) const { auto o = *this; o.glideTime = v; return o; }
    Voice unison (int v) const { auto o = *this; o.voices = v; return o; }
};

Voice poly() { return {}; }
Voice monoLegato() { Voice v; v.isMono = true; return v; }

// Beats of the delay divisions the sheets name.
constexpr float d16D = 0.375f, d8 = 0.5f, d8D = 0.75f, d4 = 1.0f;

// The initial values stand for effects not in use, so a cell names just those it has, and the test
// still checks that the others are off. delayBeats counts only together with a delayMix above 0;
// without a mix the test expects the default time and ignores the beats.
struct Fx
{
    int chorusMode = ChorusMode::off;
    float multidrive = 0.0f, delayMix = 0.0f, delayBeats = 0.0f, reverbMix = 0.0f;

    Fx chorus (int v) const { auto o = *this; o.chorusMode = v; return o; }
    Fx mdrive (float v) const { auto o = *this; o.multidrive = v; return o; }
    // Sets mix and length together because a length is of no use without a mix. Lengths are in
    // beats, with d4 as one beat: d8D is 0.5 * 1.5 = 0.75 and d16D is 0.25 * 1.5 = 0.375. That
    // 0.375 is in beats and is unrelated to the 0.375 s of a delay left at its default.
    Fx delay (float mix, float beats) const { auto o = *this; o.delayMix = mix; o.delayBeats = beats; return o; }
    Fx reverb (float v) const { auto o = *this; o.reverbMix = v; return o; }
};

Fx fx() { return {}; }

// An aggregate whose member order is the order of the cells in a row, so moving a member means
// moving that cell in all rows of the sheet.
struct SheetRow
{
    // Used directly as the index into the factory table, with no offset, and checked against the
    // test's own counter.
    int row;
    Osc osc1, osc2;
    Filter filter;
    Amp amp;
    Voice voice;
    Fx effects;
    // The position in the list is the slot: the first entry is expected in modSlots[0]. An empty
    // list doesn't skip the check; it states that all the compared slots hold the default ModSlot.
    std::vector<qor::ModSlot> mod;
    float volume;
};

// Row 223 reads: osc 1 analog with shape 1; osc 2 analog with shape 1.2, an octave down, fine 0.1,
// level 0.6; a 4-pole ladder at 520 with resonance 0.12 and envelope 2.8; the four amp values;
// poly with 3 unison voices; reverb 0.25; no modulation; volume 0.2848. Rounding a literal, such
// as 583.303f in row 233 to 583.3f, makes its row fail. The rows run from 223 to 326, 104 in all,
// and one added, dropped or moved breaks the count in the test.
const SheetRow sheet[] = {
    { 223, analog (1), analog (1.2f).oct (-1).fine (0.1f).lvl (0.6f),
      ladder (4, 520, 0.12f, 2.8f), { 0.12f, 0.4f, 1, 0.5f },
      poly().unison (3), fx().reverb (0.25f), {}, 0.2848f },
    { 224, analog (1), analog (1).fine (0.11f), jupiter (4, 380, 0.12f, 3.2f), { 0.02f, 0.3f, 0.95f, 0.3f },
      poly(), fx().reverb (0.22f), {}, 0.4377f },
    { 225, analog (1), analog (1).st (12).fine (0.1f).lvl (0.7f),
      jupiter (4, 299.9f, 0.12f, 3.558f), { 0.003f, 0.4f, 0.992f, 0.191f },
      poly().unison (2), fx().chorus (ChorusMode::oneAndTwo).reverb (0.194f), {}, 0.3306f },
    { 226, analog (2.13f), analog (1).fine (0.095f),
      jupiter (4, 200.4f, 0.18f, 3.066f), { 0.059f, 0.4f, 0.985f, 0.32f },
      poly(), fx().reverb (0.26f), {}, 0.2906f },
    { 227, analog (1), analog (1.143f).oct (1).fine (0.077f).lvl (0.6f),
      ladder (4, 988.5f, 0.12f, 4.375f), { 0.293f, 0.4f, 0.931f, 0.237f },
      poly(), fx().chorus (ChorusMode::oneAndTwo).reverb (0.212f), {}, 0.4623f },
    { 228, analog (1), analog (1.257f).fine (0.06f).lvl (0.6f),
      ladder (4, 638.3f, 0.12f, 4.268f), { 0.196f, 0.4f, 0.879f, 0.416f },
      poly(), fx().reverb (0.234f), {}, 0.5788f },
    { 229, analog (0.01f), analog (1).oct (-1).fine (0.09f).lvl (0.55f),
      ladder (4, 387.2f, 0.1f, 2.758f), { 0.075f, 0.4f, 0.865f, 0.363f },
      poly().unison (3), fx().chorus (ChorusMode::oneAndTwo).reverb (0.25f), {}, 0.2924f },
    { 230, analog (0.718f), analog (0.892f).oct (-1).fine (0.06f).lvl (0.6f),
      juno (2, 347.2f, 0.05f, 1.841f), { 0.097f, 0.4f, 0.906f, 0.424f },
      poly(), fx().chorus (ChorusMode::one).reverb (0.32f), {}, 0.6267f },
    { 231, analog (0.557f), analog (0.643f).oct (1).fine (0.06f).lvl (0.6f),
      ladder (2, 313.6f, 0.05f, 2.153f), { 0.108f, 0.4f, 0.892f, 0.417f },
      poly(), fx().reverb (0.256f), {}, 0.6895f },
    { 232, analog (1), analog (1.285f).oct (1).fine (0.089f).lvl (0.6f),
      ladder (4, 873.7f, 0.12f, 2.695f), { 0.252f, 0.4f, 0.905f, 0.426f },
      poly(), fx().delay (0.256f, d16D).reverb (0.223f), {}, 0.5742f },
    { 233, analog (1), analog (1.078f).fine (0.072f).lvl (0.6f),
      ladder (4, 583.303f, 0.12f, 3.034f), { 0.257f, 0.4f, 0.908f, 0.408f },
      poly(), fx().chorus (ChorusMode::one).delay (0.265f, d8).reverb (0.271f), {}, 0.5331f },
    { 234, analog (2.39f), analog (1.2f).fine (0.05f).lvl (0.5f),
      ladder (4, 754.505f, 0.1f, 2.649f), { 0.029f, 0.4f, 0.957f, 0.209f },
      monoLegato().glide (0.048f).unison (3), fx().delay (0.12f, d8D).reverb (0.172f), {}, 0.3778f },
    { 235, analog (1), analog (1).oct (1).fine (0.114f),
      jupiter (4, 422.745f, 0.16f, 4.5f), { 0.078f, 0.4f, 0.927f, 0.424f },
      poly(), fx().chorus (ChorusMode::oneAndTwo).reverb (0.231f), {}, 0.371f },
    { 236, analog (1), analog (1).oct (-1).fine (0.09f).lvl (0.55f),
      ladder (4, 307.6f, 0.1f, 2.615f), { 0.04f, 0.4f, 0.945f, 0.428f },
      poly().unison (3), fx().reverb (0.25f), {}, 0.2622f },
    { 237, analog (1), analog (1.046f).oct (-1).fine (0.062f).lvl (0.6f),
      ladder (4, 303.5f, 0.12f, 2.741f), { 0.191f, 0.4f, 0.914f, 0.344f },
      poly(), fx().chorus (ChorusMode::one).reverb (0.296f), {}, 0.6925f },
    { 238, analog (1.57f), analog (1.043f).oct (-1).fine (0.072f).lvl (0.6f),
      ladder (4, 532.3f, 0.12f, 3.021f), { 0.243f, 0.4f, 0.858f, 0.259f },
      poly(), fx().chorus (ChorusMode::oneAndTwo).delay (0.144f, d8).reverb (0.214f), {}, 0.67f },
    { 239, analog (1.25f), analog (1).fine (0.093f),
      juno (4, 749.5f, 0.158f, 3.523f), { 0.064f, 0.4f, 0.948f, 0.204f },
      poly(), fx().chorus (ChorusMode::two).delay (0.21f, d4).reverb (0.173f), {}, 0.4603f },
    { 240, analog (0.58f), analog (2.37f).fine (0.065f).lvl (0.55f),
      juno (4, 342.9f, 0.08f, 2.085f), { 0.014f, 0.4f, 0.994f, 0.385f },
      poly().unison (3), fx().chorus (ChorusMode::one).reverb (0.189f), {}, 0.2199f },
    { 241, analog (1), analog (1).oct (-1).st (12).fine (0.119f).lvl (0.7f),
      jupiter (4, 611, 0.12f, 3.427f), { 0.003f, 0.4f, 0.875f, 0.232f },
      poly().unison (2), fx().reverb (0.226f), {}, 0.2961f },
    { 242, analog (1), analog (1).st (12).fine (0.087f).lvl (0.7f),
      jupiter (4, 836.1f, 0.12f, 3.778f), { 0.003f, 0.4f, 0.859f, 0.133f },
      poly(), fx().reverb (0.256f), {}, 0.4345f },
    { 243, analog (1), analog (1).fine (0.086f),
      jupiter (4, 381.34f, 0.119f, 3.535f), { 0.05f, 0.4f, 0.943f, 0.435f },
      poly(), fx().reverb (0.189f), {}, 0.3525f },
    { 244, analog (0.12f), analog (2.501f).fine (0.086f).lvl (0.55f),
      juno (4, 519.142f, 0.08f, 2.238f), { 0.024f, 0.4f, 0.87f, 0.428f },
      poly().unison (2), fx().chorus (ChorusMode::one).reverb (0.175f), {}, 0.3387f },
    { 245, analog (2.01f), analog (0.832f).oct (-1).fine (0.06f).lvl (0.6f),
      ladder (2, 967.9f, 0.05f, 2.26f), { 0.087f, 0.4f, 0.87f, 0.213f },
      poly(), fx().reverb (0.296f), {}, 0.2922f },
    { 246, fm (1, 1.412f), analog (1).fine (0.1f).lvl (0.5f),
      jupiter (4, 1169.3f, 0.1f, 2.136f), { 0.073f, 0.4f, 0.868f, 0.32f },
      poly(), fx().reverb (0.203f), { { Src::filterEnv, Dst::fmIndex, 0.373f } }, 0.3569f },
    { 247, analog (1), analog (1).oct (-1).fine (0.09f).lvl (0.55f),
      jupiter (4, 1018.7f, 0.1f, 2.872f), { 0.012f, 0.4f, 0.865f, 0.217f },
      poly().unison (3), fx().chorus (ChorusMode::one).reverb (0.25f), {}, 0.2722f },
    { 248, analog (0.712f), analog (0.761f).fine (0.06f).lvl (0.6f),
      ladder (2, 860.5f, 0.05f, 1.993f), { 0.08f, 0.4f, 0.874f, 0.431f },
      poly(), fx().reverb (0.283f), {}, 0.6f },
    { 249, analog (1), analog (1).fine (0.108f).lvl (0.7f),
      ladder (4, 480.069f, 0.12f, 2.433f), { 0.003f, 0.4f, 0.976f, 0.239f },
      poly(), fx().reverb (0.165f), {}, 0.5889f },
    { 250, analog (1), analog (1).st (12).fine (0.095f).lvl (0.7f),
      jupiter (4, 419.437f, 0.12f, 3.044f), { 0.003f, 0.4f, 0.981f, 0.162f },
      poly(), fx().chorus (ChorusMode::oneAndTwo).reverb (0.298f), {}, 0.458f },
    { 251, fm (1, 0.958f), analog (1).fine (0.1f).lvl (0.5f),
      jupiter (4, 1153, 0.1f, 1.724f), { 0.038f, 0.4f, 0.882f, 0.297f },
      poly(), fx().chorus (ChorusMode::oneAndTwo).reverb (0.256f),
      { { Src::filterEnv, Dst::fmIndex, 0.333f } }, 0.4388f },
    { 252, analog (2.56f), analog (1).oct (-1).fine (0.09f).lvl (0.55f),
      ladder (4, 398, 0.1f, 3.154f), { 0.013f, 0.4f, 0.924f, 0.392f },
      poly().unison (3), fx().reverb (0.25f), {}, 0.2102f },
    { 253, analog (0.741f), analog (0.795f).oct (-1).fine (0.06f).lvl (0.6f),
      ladder (2, 539, 0.05f, 2.808f), { 0.134f, 0.4f, 0.884f, 0.212f },
      poly(), fx().reverb (0.344f), {}, 0.7243f },
    { 254, analog (1), analog (1.004f).fine (0.072f).lvl (0.6f),
      jupiter (4, 235.5f, 0.12f, 3.147f), { 0.299f, 0.4f, 0.907f, 0.234f },
      poly().unison (3), fx().delay (0.3f, d8D).reverb (0.279f), {}, 0.36f },
    { 255, analog (1), analog (2.308f).oct (-1).fine (0.067f).lvl (0.55f),
      jupiter (4, 694.6f, 0.08f, 2.123f), { 0.073f, 0.4f, 0.883f, 0.262f },
      poly().unison (2), fx().chorus (ChorusMode::one).delay (0.187f, d4).reverb (0.251f), {}, 0.3128f },
    { 256, fm (1, 1.365f), analog (1).oct (-1).fine (0.1f).lvl (0.5f),
      juno (4, 818.5f, 0.1f, 2.387f), { 0.05f, 0.4f, 0.877f, 0.201f },
      poly(), fx().reverb (0.294f), { { Src::filterEnv, Dst::fmIndex, 0.317f } }, 0.3576f },
    { 257, fm (1, 1.314f), analog (1).fine (0.1f).lvl (0.5f),
      jupiter (4, 1504.6f, 0.1f, 2.106f), { 0.028f, 0.4f, 0.902f, 0.248f },
      poly(), fx().chorus (ChorusMode::oneAndTwo).delay (0.111f, d8).reverb (0.271f),
      { { Src::filterEnv, Dst::fmIndex, 0.322f } }, 0.4479f },
    { 258, analog (1), analog (2.429f).fine (0.081f).lvl (0.55f),
      juno (4, 501.891f, 0.08f, 2.549f), { 0.06f, 0.4f, 0.921f, 0.298f },
      poly(), fx().chorus (ChorusMode::one).reverb (0.203f), {}, 0.3327f },
    { 259, analog (1), analog (2.233f).fine (0.067f).lvl (0.55f),
      juno (4, 789.7f, 0.08f, 3.486f), { 0.031f, 0.4f, 0.881f, 0.339f },
      poly().unison (3), fx().chorus (ChorusMode::one).reverb (0.199f), {}, 0.2036f },
    { 260, analog (1), analog (1.069f).oct (-1).fine (0.1f).lvl (0.6f),
      ladder (4, 1046.2f, 0.12f, 2.994f), { 0.226f, 0.4f, 0.871f, 0.292f },
      poly(), fx().chorus (ChorusMode::oneAndTwo).reverb (0.272f), {}, 0.5734f },
    { 261, analog (1), analog (1).oct (-1).fine (0.09f).lvl (0.55f),
      ladder (4, 635.75f, 0.1f, 3.028f), { 0.078f, 0.4f, 0.886f, 0.258f },
      poly().unison (3), fx().reverb (0.25f), {}, 0.2564f },
    { 262, analog (1), analog (1).fine (0.115f),
      jupiter (4, 516.796f, 0.135f, 4.5f), { 0.034f, 0.4f, 0.855f, 0.274f },
      poly(), fx().delay (0.217f, d4).reverb (0.214f), {}, 0.4313f },
    { 263, analog (1), analog (1).fine (0.084f).lvl (0.7f),
      jupiter (4, 820, 0.12f, 4.5f), { 0.003f, 0.4f, 0.891f, 0.154f },
      poly(), fx().delay (0.196f, d4).reverb (0.295f), {}, 0.496f },
    { 264, analog (0.743f), analog (0.92f).oct (-1).fine (0.06f).lvl (0.6f),
      ladder (2, 474.2f, 0.05f, 2.014f), { 0.086f, 0.4f, 0.932f, 0.407f },
      poly(), fx().chorus (ChorusMode::two).delay (0.206f, d8D).reverb (0.283f), {}, 0.6156f },
    { 265, analog (1), analog (1.018f).oct (-1).fine (0.095f).lvl (0.6f),
      ladder (4, 332.4f, 0.12f, 3.774f), { 0.247f, 0.4f, 0.897f, 0.286f },
      poly().unison (2), fx().reverb (0.247f), {}, 0.4028f },
    { 266, fm (1, 0.942f), analog (1).fine (0.1f).lvl (0.5f),
      jupiter (4, 1858.3f, 0.1f, 2.356f), { 0.015f, 0.4f, 0.953f, 0.344f },
      poly(), fx().delay (0.285f, d4).reverb (0.158f), { { Src::filterEnv, Dst::fmIndex, 0.373f } }, 0.3178f },
    { 267, analog (1), analog (2.275f).fine (0.076f).lvl (0.55f),
      juno (4, 446.8f, 0.08f, 2.674f), { 0.058f, 0.4f, 0.875f, 0.431f },
      poly(), fx().chorus (ChorusMode::one).reverb (0.177f), {}, 0.3539f },
    { 268, analog (0.16f), analog (1).st (12).fine (0.092f).lvl (0.7f),
      jupiter (4, 549.7f, 0.12f, 3.356f), { 0.003f, 0.4f, 0.958f, 0.122f },
      poly().unison (3), fx().reverb (0.2f), {}, 0.2252f },
    { 269, analog (1), analog (1.2f).fine (0.05f).lvl (0.5f),
      ladder (4, 695.763f, 0.1f, 2.972f), { 0.027f, 0.4f, 0.955f, 0.436f },
      monoLegato().glide (0.022f).unison (2),
      fx().chorus (ChorusMode::oneAndTwo).delay (0.12f, d8D).reverb (0.243f),
      {}, 0.7014f },
    { 270, analog (0.685f), analog (0.651f).oct (-1).fine (0.06f).lvl (0.6f),
      ladder (2, 534.143f, 0.05f, 1.849f), { 0.136f, 0.4f, 0.966f, 0.231f },
      poly(), fx().reverb (0.269f), {}, 0.5547f },
    { 271, analog (1), analog (1).oct (-1).fine (0.09f).lvl (0.55f),
      ladder (4, 606.6f, 0.1f, 2.914f), { 0.014f, 0.4f, 0.888f, 0.208f },
      poly().unison (2), fx().reverb (0.25f), {}, 0.3812f },
    { 272, analog (1.2f), analog (1).oct (1).fine (0.081f).lvl (0.7f),
      jupiter (4, 524.6f, 0.12f, 3.773f), { 0.003f, 0.4f, 0.957f, 0.232f },
      poly(), fx().reverb (0.25f), {}, 0.4727f },
    { 273, analog (1.44f), analog (0.643f).fine (0.06f).lvl (0.6f),
      juno (2, 500.1f, 0.05f, 2.256f), { 0.103f, 0.4f, 0.916f, 0.265f },
      poly(), fx().reverb (0.339f), {}, 0.685f },
    { 274, analog (1), analog (2.446f).fine (0.063f).lvl (0.55f),
      juno (4, 1565.7f, 0.08f, 2.355f), { 0.053f, 0.4f, 0.888f, 0.327f },
      poly(), fx().chorus (ChorusMode::one).delay (0.256f, d4).reverb (0.288f), {}, 0.3446f },
    { 275, fm (1, 0.6f).lvl (0.9f), fm (14, 0.3f).fine (0).lvl (0), svfLp (9000, 0, 0), { 0.001f, 3, 0, 0.45f },
      poly(), fx().chorus (ChorusMode::one).reverb (0.2f),
      { { Src::filterEnv, Dst::fmIndex, 0.25f }, { Src::velocity, Dst::fmIndex, 0.12f },
        { Src::filterEnv, Dst::osc2Level, 0.35f } }, 0.5195f },
    { 276, analog (1), analog (2.2f).fine (0.07f).lvl (0.6f),
      ladder (4, 650, 0.22f, 2.3f), { 0.003f, 0.8f, 0.7f, 0.35f },
      poly(), fx().reverb (0.2f), {}, 0.554f },
    { 277, fm (5, 0.721f), off, svfLp (9000, 0.2f, 0), { 0.002f, 1.098f, 0, 0.5f },
      poly(), fx().delay (0.15f, d8D).reverb (0.126f), { { Src::filterEnv, Dst::fmIndex, 0.3f } }, 0.6327f },
    { 278, fm (2, 1.397f), fm (2, 0.583f).fine (0.03f).lvl (0.415f),
      svfLp (7605.131f, 0.2f, 0), { 0.002f, 4.034f, 0, 0.4f },
      poly(), fx().chorus (ChorusMode::one).delay (0.275f, d8).reverb (0.269f),
      { { Src::filterEnv, Dst::fmIndex, 0.466f } }, 0.4773f },
    { 279, analog (0), analog (0).st (19).lvl (0.175f), svfLp (6000, 0.2f, 0), { 0.002f, 1.607f, 0, 0.6f },
      poly(), fx().chorus (ChorusMode::oneAndTwo).reverb (0.167f),
      { { Src::lfo2, Dst::volume, -0.15f } }, 0.8567f },
    { 280, fm (1, 0.792f).lvl (0.9f), fm (11, 0.224f).lvl (0), svfLp (7459.769f, 0, 0), { 0.002f, 3.6f, 0, 0.527f },
      poly(), fx().reverb (0.244f),
      { { Src::filterEnv, Dst::fmIndex, 0.328f }, { Src::velocity, Dst::fmIndex, 0.213f },
        { Src::filterEnv, Dst::osc2Level, 0.384f } }, 0.4559f },
    { 281, fm (1, 0.872f).lvl (0.9f), fm (9, 0.44f).lvl (0), svfLp (8728.69f, 0, 0), { 0.002f, 3.541f, 0, 0.594f },
      poly(), fx().chorus (ChorusMode::oneAndTwo).reverb (0.27f),
      { { Src::filterEnv, Dst::fmIndex, 0.271f }, { Src::velocity, Dst::fmIndex, 0.181f },
        { Src::filterEnv, Dst::osc2Level, 0.371f } }, 0.4698f },
    { 282, fm (1, 0.815f).lvl (0.9f), fm (14, 0.215f).lvl (0),
      svfLp (8773.564f, 0, 0), { 0.002f, 3.498f, 0, 0.449f },
      poly(), fx().chorus (ChorusMode::one).reverb (0.57f),
      { { Src::filterEnv, Dst::fmIndex, 0.274f }, { Src::velocity, Dst::fmIndex, 0.227f },
        { Src::filterEnv, Dst::osc2Level, 0.414f } }, 0.4941f },
    { 283, fm (3, 0.663f), off, svfLp (9000, 0.2f, 0), { 0.002f, 1.244f, 0, 0.5f },
      poly(), fx().delay (0.15f, d8D).reverb (0.139f), { { Src::filterEnv, Dst::fmIndex, 0.3f } }, 0.6753f },
    { 284, analog (0), analog (0).st (19).lvl (0.223f), svfLp (6000, 0.2f, 0), { 0.002f, 1.701f, 0, 0.6f },
      poly(), fx().reverb (0.236f), { { Src::lfo2, Dst::volume, -0.15f } }, 0.9406f },
    { 285, analog (0), analog (0).oct (1).st (12).lvl (0.153f), svfLp (6000, 0.2f, 0), { 0.002f, 2.336f, 0, 0.6f },
      poly(), fx().chorus (ChorusMode::oneAndTwo).reverb (0.517f),
      { { Src::lfo2, Dst::volume, -0.15f } }, 0.7951f },
    { 286, fm (4, 0.696f), off, svfLp (9000, 0.2f, 0), { 0.002f, 1.079f, 0, 0.5f },
      poly(), fx().delay (0.15f, d8D).reverb (0.128f), { { Src::filterEnv, Dst::fmIndex, 0.3f } }, 0.6732f },
    { 287, fm (2, 0.877f), fm (4, 0.483f).oct (1).fine (0.026f).lvl (0.464f),
      svfLp (5137.475f, 0.2f, 0), { 0.002f, 3.354f, 0, 0.4f },
      poly(), fx().reverb (0.143f), { { Src::filterEnv, Dst::fmIndex, 0.423f } }, 0.4507f },
    { 288, fm (2, 0.853f), fm (3, 0.576f).fine (0.047f).lvl (0.437f),
      svfLp (7368.87f, 0.2f, 0), { 0.002f, 4.796f, 0, 0.4f },
      poly(), fx().reverb (0.533f), { { Src::filterEnv, Dst::fmIndex, 0.434f } }, 0.4461f },
    { 289, analog (0), analog (0).oct (1).st (12).lvl (0.237f), svfLp (6000, 0.2f, 0), { 0.002f, 2.246f, 0, 0.6f },
      poly(), fx().reverb (0.141f), { { Src::lfo2, Dst::volume, -0.15f } }, 0.7839f },
    { 290, fm (2, 0.949f), fm (2, 0.626f).fine (0.037f).lvl (0.437f),
      svfLp (7295.736f, 0.2f, 0), { 0.002f, 3.395f, 0, 0.4f },
      poly(), fx().reverb (0.199f), { { Src::filterEnv, Dst::fmIndex, 0.351f } }, 0.5136f },
    { 291, fm (1, 1.235f), fm (2, 0.651f).fine (0.021f).lvl (0.34f),
      svfLp (6744.937f, 0.2f, 0), { 0.002f, 3.108f, 0, 0.4f },
      poly(), fx().delay (0.159f, d8D).reverb (0.167f), { { Src::filterEnv, Dst::fmIndex, 0.366f } }, 0.6093f },
    { 292, analog (0), analog (0).oct (1).st (24).lvl (0.123f), svfLp (6000, 0.2f, 0), { 0.002f, 2.558f, 0, 0.6f },
      poly(), fx().reverb (0.22f), { { Src::lfo2, Dst::volume, -0.15f } }, 0.7676f },
    { 293, analog (0.24f), analog (0).st (12).lvl (0.226f),
      ladder (2, 1278.805f, 0.1f, 1.15f), { 0.002f, 1.523f, 0.2f, 0.3f },
      poly(), fx().chorus (ChorusMode::oneAndTwo).mdrive (0.217f).delay (0.234f, d8).reverb (0.127f), {}, 0.6275f },
    { 294, fm (2, 0.887f), fm (2, 0.416f).fine (0.025f).lvl (0.49f),
      svfLp (6831.043f, 0.2f, 0), { 0.002f, 4.818f, 0, 0.4f },
      poly(), fx().chorus (ChorusMode::oneAndTwo).delay (0.236f, d4).reverb (0.493f),
      { { Src::filterEnv, Dst::fmIndex, 0.355f } }, 0.4465f },
    { 295, fm (1, 0.652f).lvl (0.9f), fm (9, 0.319f).lvl (0),
      svfLp (10752.884f, 0, 0), { 0.002f, 3.653f, 0, 0.506f },
      poly(), fx().reverb (0.157f),
      { { Src::filterEnv, Dst::fmIndex, 0.201f }, { Src::velocity, Dst::fmIndex, 0.11f },
        { Src::filterEnv, Dst::osc2Level, 0.442f } }, 0.5071f },
    { 296, fm (1, 1.38f), fm (4, 0.509f).fine (0.042f).lvl (0.335f),
      svfLp (7371.935f, 0.2f, 0), { 0.002f, 3.438f, 0, 0.4f },
      poly(), fx().chorus (ChorusMode::one).reverb (0.159f),
      { { Src::filterEnv, Dst::fmIndex, 0.482f } }, 0.5149f },
    { 297, analog (0.434f), analog (0).st (12).lvl (0.197f),
      ladder (2, 1692.3f, 0.1f, 1.546f), { 0.002f, 1.9f, 0.2f, 0.3f },
      poly(), fx().mdrive (0.32f).reverb (0.093f), {}, 0.6298f },
    { 298, fm (1, 0.539f).lvl (0.9f), fm (14, 0.443f).lvl (0),
      svfLp (10693.272f, 0, 0), { 0.002f, 2.759f, 0, 0.581f },
      poly(), fx().chorus (ChorusMode::oneAndTwo).reverb (0.369f),
      { { Src::filterEnv, Dst::fmIndex, 0.29f }, { Src::velocity, Dst::fmIndex, 0.195f },
        { Src::filterEnv, Dst::osc2Level, 0.399f } }, 0.5601f },
    { 299, supersaw(), off, svfLp (1067, 0.15f, 1.454f), { 0.002f, 1, 0.5f, 0.4f },
      poly(), fx().chorus (ChorusMode::oneAndTwo).reverb (0.25f), {}, 0.6582f },
    { 300, fm (1, 0.43f).lvl (0.9f), fm (11, 0.287f).lvl (0),
      svfLp (11019.007f, 0, 0), { 0.002f, 3.705f, 0, 0.575f },
      poly(), fx().delay (0.191f, d4).reverb (0.332f),
      { { Src::filterEnv, Dst::fmIndex, 0.317f }, { Src::velocity, Dst::fmIndex, 0.108f },
        { Src::filterEnv, Dst::osc2Level, 0.426f } }, 0.5372f },
    { 301, fm (1, 0.997f), fm (3, 0.518f).fine (0.048f).lvl (0.413f),
      svfLp (5770.52f, 0.2f, 0), { 0.002f, 3.411f, 0, 0.4f },
      poly(), fx().delay (0.208f, d8).reverb (0.16f), { { Src::filterEnv, Dst::fmIndex, 0.382f } }, 0.5409f },
    { 302, analog (0.394f), analog (0).st (12).lvl (0.283f),
      ladder (2, 775.6f, 0.1f, 1.181f), { 0.002f, 1.73f, 0.2f, 0.3f },
      poly(), fx().mdrive (0.305f).reverb (0.159f), {}, 0.6231f },
    { 303, analog (0.58f), analog (0).st (12).lvl (0.21f),
      ladder (2, 1272.679f, 0.1f, 1.051f), { 0.002f, 2.211f, 0.2f, 0.3f },
      poly(), fx().chorus (ChorusMode::two).mdrive (0.278f).reverb (0.162f), {}, 0.655f },
    { 304, wavetable (1, 0.391f), analog (0).lvl (0.35f),
      svfLp (2014.1f, 0.15f, 1.335f), { 0.002f, 1.5f, 0.5f, 0.4f },
      poly(), fx().chorus (ChorusMode::oneAndTwo).reverb (0.103f),
      { { Src::filterEnv, Dst::wtPosition, 0.549f } }, 0.8453f },
    { 305, fm (1, 1.165f), fm (4, 0.495f).oct (1).fine (0.045f).lvl (0.403f),
      svfLp (6570.274f, 0.2f, 0), { 0.002f, 3.547f, 0, 0.4f },
      poly(), fx().reverb (0.247f), { { Src::filterEnv, Dst::fmIndex, 0.43f } }, 0.5733f },
    { 306, analog (0.448f), analog (0).st (12).lvl (0.249f),
      ladder (2, 1320.4f, 0.1f, 1.156f), { 0.002f, 1.996f, 0.2f, 0.3f },
      poly(), fx().chorus (ChorusMode::two).mdrive (0.203f).delay (0.259f, d8D).reverb (0.229f), {}, 0.6745f },
    { 307, fm (1, 1.131f), fm (2, 0.771f).fine (0.027f).lvl (0.445f),
      svfLp (8025.115f, 0.2f, 0), { 0.002f, 4.789f, 0, 0.4f },
      poly(), fx().reverb (0.586f), { { Src::filterEnv, Dst::fmIndex, 0.387f } }, 0.5276f },
    { 308, analog (1), analog (1.974f).fine (0.061f).lvl (0.6f),
      ladder (4, 599.261f, 0.254f, 2.625f), { 0.002f, 0.8f, 0.757f, 0.35f },
      poly(), fx().chorus (ChorusMode::oneAndTwo).reverb (0.502f), {}, 0.6121f },
    { 309, supersaw(), off, svfLp (3835.5f, 0.15f, 1.964f), { 0.002f, 1, 0.5f, 0.4f },
      poly(), fx().delay (0.256f, d8).reverb (0.25f), {}, 0.7035f },
    { 310, fm (1, 0.881f).lvl (0.9f), fm (9, 0.306f).lvl (0),
      svfLp (10671.905f, 0, 0), { 0.002f, 3.54f, 0, 0.394f },
      poly(), fx().reverb (0.16f),
      { { Src::filterEnv, Dst::fmIndex, 0.343f }, { Src::velocity, Dst::fmIndex, 0.189f },
        { Src::filterEnv, Dst::osc2Level, 0.408f } }, 0.4349f },
    { 311, analog (1), analog (2.3f).fine (0.069f).lvl (0.6f),
      ladder (4, 465, 0.26f, 2.563f), { 0.002f, 0.8f, 0.75f, 0.35f },
      poly(), fx().chorus (ChorusMode::one).reverb (0.257f), {}, 0.6852f },
    { 312, fm (1, 0.923f), fm (2, 0.473f).fine (0.023f).lvl (0.326f),
      svfLp (7720.516f, 0.2f, 0), { 0.002f, 4.85f, 0, 0.4f },
      poly(), fx().chorus (ChorusMode::one).reverb (0.173f), { { Src::filterEnv, Dst::fmIndex, 0.362f } }, 0.521f },
    { 313, analog (1), analog (2.271f).oct (-1).fine (0.074f).lvl (0.6f),
      ladder (4, 663.478f, 0.27f, 3.681f), { 0.002f, 0.8f, 0.725f, 0.35f },
      poly(), fx().chorus (ChorusMode::two).delay (0.153f, d8D).reverb (0.171f), {}, 0.6521f },
    { 314, analog (0.283f), analog (0).st (12).lvl (0.29f),
      ladder (2, 3696.7f, 0.1f, 1.485f), { 0.002f, 2.448f, 0.2f, 0.3f },
      poly(), fx().mdrive (0.319f).delay (0.266f, d8D).reverb (0.229f), {}, 0.4898f },
    { 315, supersaw(), off, svfLp (1643.3f, 0.15f, 1.4f), { 0.002f, 1, 0.5f, 0.4f },
      poly(), fx().delay (0.178f, d16D).reverb (0.198f), {}, 0.7354f },
    { 316, analog (0.85f), analog (1.995f).fine (0.051f).lvl (0.6f),
      ladder (4, 587, 0.231f, 2.669f), { 0.002f, 0.8f, 0.73f, 0.35f },
      poly(), fx().reverb (0.207f), {}, 0.563f },
    { 317, fm (4, 0.748f), off, svfLp (9000, 0.2f, 0), { 0.002f, 1.972f, 0, 0.5f },
      poly(), fx().chorus (ChorusMode::oneAndTwo).delay (0.15f, d8D).reverb (0.167f),
      { { Src::filterEnv, Dst::fmIndex, 0.3f } }, 0.6056f },
    { 318, fm (4, 0.676f), off, svfLp (9000, 0.2f, 0), { 0.002f, 1.888f, 0, 0.5f },
      poly(), fx().delay (0.15f, d8D).reverb (0.138f), { { Src::filterEnv, Dst::fmIndex, 0.3f } }, 0.5989f },
    { 319, fm (1, 0.882f).lvl (0.9f), fm (9, 0.498f).lvl (0),
      svfLp (10667.935f, 0, 0), { 0.002f, 2.844f, 0, 0.562f },
      poly(), fx().chorus (ChorusMode::one).delay (0.158f, d8).reverb (0.238f),
      { { Src::filterEnv, Dst::fmIndex, 0.281f }, { Src::velocity, Dst::fmIndex, 0.233f },
        { Src::filterEnv, Dst::osc2Level, 0.377f } }, 0.496f },
    { 320, analog (2.47f), analog (0).st (12).lvl (0.239f),
      juno (2, 2445.3f, 0.1f, 1.143f), { 0.002f, 1.864f, 0.2f, 0.3f },
      poly(), fx().mdrive (0.261f).reverb (0.229f), {}, 0.3416f },
    { 321, analog (1), analog (2.314f).fine (0.082f).lvl (0.6f),
      ladder (4, 507.3f, 0.258f, 2.087f), { 0.002f, 0.8f, 0.656f, 0.35f },
      poly(), fx().delay (0.14f, d4).reverb (0.324f), {}, 0.7924f },
    { 322, analog (0), analog (0).st (12).lvl (0.201f), svfLp (6000, 0.2f, 0), { 0.002f, 2.612f, 0, 0.6f },
      poly(), fx().chorus (ChorusMode::oneAndTwo).reverb (0.256f),
      { { Src::lfo2, Dst::volume, -0.15f } }, 0.7111f },
    { 323, analog (1), analog (1.953f).fine (0.064f).lvl (0.6f),
      ladder (4, 713, 0.244f, 1.718f), { 0.002f, 0.8f, 0.638f, 0.35f },
      poly(), fx().reverb (0.205f), {}, 0.6533f },
    { 324, analog (1.67f), analog (0).oct (-1).st (12).lvl (0.154f),
      ladder (2, 2685.8f, 0.1f, 1.233f), { 0.002f, 1.769f, 0.2f, 0.3f },
      poly(), fx().mdrive (0.331f).reverb (0.42f), {}, 0.5285f },
    { 325, fm (1, 0.858f).lvl (0.9f), fm (14, 0.305f).lvl (0),
      svfLp (11979.928f, 0, 0), { 0.002f, 2.772f, 0, 0.577f },
      poly(), fx().chorus (ChorusMode::one).delay (0.278f, d8D).reverb (0.537f),
      { { Src::filterEnv, Dst::fmIndex, 0.349f }, { Src::velocity, Dst::fmIndex, 0.179f },
        { Src::filterEnv, Dst::osc2Level, 0.362f } }, 0.5664f },
    { 326, analog (2.32f), analog (2.173f).oct (1).fine (0.076f).lvl (0.6f),
      ladder (4, 513, 0.275f, 3.557f), { 0.002f, 0.8f, 0.787f, 0.35f },
      poly(), fx().reverb (0.262f), {}, 0.5593f },
};

// Checks the kind of oscillator with the values of that kind, then octave, level and the two extra
// sources. Values that belong to another kind are passed over, as the cell has no note on them.
// EXPECT rather than ASSERT lets one run report all the wrong cells of a row, and the caller's
// SCOPED_TRACE adds the row to each message.
void expectOsc1 (const Osc& o, const Patch& p)
{
    EXPECT_EQ (p.osc1Supersaw, o.mode == OscMode::supersaw);
    // A supersaw on osc 1 is stored as the switch plus analog mode, not as OscMode::supersaw. Rows
    // 299, 309 and 315 therefore expect osc1Supersaw true and osc1Mode analog; for other cells the
    // mode is compared as it stands.
    EXPECT_EQ (p.osc1Mode, o.mode == OscMode::supersaw ? OscMode::analog : o.mode);
    if (o.mode == OscMode::analog)
    {
        EXPECT_EQ (p.osc1Shape, o.shape);
    }
    if (o.mode == OscMode::fm)
    {
        EXPECT_EQ (p.fm1Ratio, o.ratio);
        EXPECT_EQ (p.fm1Index, o.index);
    }
    if (o.mode == OscMode::wavetable)
    {
        EXPECT_EQ (p.wt1Table, o.table);
        EXPECT_EQ (p.wt1Position, o.position);
    }
    // No osc 1 cell in the sheet calls oct, so the octave expected here is 0 in each row. Level is
    // 0.8 unless the cell says otherwise, as the fm cells with lvl (0.9f) do.
    EXPECT_EQ (p.osc1Octave, o.octave);
    EXPECT_EQ (p.osc1Level, o.level);
    // The sheet has no column for sub and noise, so a recipe in these rows that raises either one
    // fails here.
    EXPECT_EQ (p.subLevel, 0.0f);
    EXPECT_EQ (p.noiseLevel, 0.0f);
}

// Has a case for an oscillator that is off, and none for supersaw, which the sheet uses on osc 1
// only. For a cell in use it also compares semitones and fine tuning, the notes that set osc 2
// apart in pitch from osc 1.
void expectOsc2 (const Osc& o, const Patch& p)
{
    // A cell that is off says nothing about mode, shape or pitch, so only silence is checked:
    // level 0 and no slot that could raise it.
    if (o.off)
    {
        EXPECT_EQ (p.osc2Level, 0.0f);
        // This sets off apart from lvl (0). In row 275 osc 2 is written with lvl (0), and the
        // third slot routes filterEnv to osc2Level by 0.35, so its level moves while a note plays;
        // under off the same slot would fail.
        for (const auto& slot : p.modSlots)
            EXPECT_NE (slot.destination, Dst::osc2Level) << "an osc 2 that is off has no slot raising it";
        // Needed because off still carries the initial values of Osc: going on would compare
        // osc2Level, just expected to be 0, with 0.8.
        return;
    }

    EXPECT_EQ (p.osc2Mode, o.mode);
    if (o.mode == OscMode::analog)
    {
        EXPECT_EQ (p.osc2Shape, o.shape);
    }
    if (o.mode == OscMode::fm)
    {
        EXPECT_EQ (p.fm2Ratio, o.ratio);
        EXPECT_EQ (p.fm2Index, o.index);
    }
    // Octave and semitones are compared apart, even where they cancel. Row 241 has oct (-1).st
    // (12), which adds up to -12 + 12 = 0 semitones, yet a Patch with 0 in both fields would fail
    // twice.
    EXPECT_EQ (p.osc2Octave, o.octave);
    EXPECT_EQ (p.osc2Semitones, o.semitones);
    EXPECT_EQ (p.osc2Fine, o.fineTune);
    EXPECT_EQ (p.osc2Level, o.level);
    EXPECT_FALSE (p.osc2Sync);
}

// Walks the sheet, not the factory table, so it compares no sounds outside rows 223 to 326. For
// each row it checks the number, builds the Patch once and compares it in the order of the cells.
// A wrong cell is reported and the loop goes on; a wrong row number ends the test.
TEST (BrassAndKeysSheets, EveryCellOfEveryRow)
{
    const auto& table = nvx::getFactorySounds();
    int row = 223;
    for (const auto& s : sheet)
    {
        // Fatal, because s.row is the index used next, and a sheet out of step would no longer
        // cover the table row by row. The counter moves on in the same expression: the first row
        // is compared with 223 and leaves row at 224, so a second row numbered 225 stops the test.
        ASSERT_EQ (s.row, row++) << "the sheet lists every row once, in order";
        const auto& sound = table[(size_t) s.row];
        const auto p = sound.make();
        // Stays active to the end of the loop body, so failures inside the helpers carry the row
        // and name too; it has to come before those calls.
        SCOPED_TRACE (std::to_string (s.row) + " " + sound.name);

        expectOsc1 (s.osc1, p);
        expectOsc2 (s.osc2, p);

        EXPECT_EQ (p.filterType, s.filter.type);
        EXPECT_EQ (p.filterPoles, s.filter.poles);
        EXPECT_EQ (p.cutoff, s.filter.cutoff);
        EXPECT_EQ (p.resonance, s.filter.resonance);
        EXPECT_EQ (p.filterEnvAmount, s.filter.envelope);

        EXPECT_EQ (p.ampAttack, s.amp.attack);
        EXPECT_EQ (p.ampDecay, s.amp.decay);
        EXPECT_EQ (p.ampSustain, s.amp.sustain);
        EXPECT_EQ (p.ampRelease, s.amp.release);

        EXPECT_EQ (p.mono, s.voice.isMono);
        EXPECT_TRUE (p.legato) << "POLY and MONO LEGATO both keep legato on";
        // Compared for poly cells as well: a glide time in a poly recipe fails unless its cell
        // lists one.
        EXPECT_EQ (p.glide, s.voice.glideTime);
        EXPECT_EQ (p.unisonVoices, s.voice.voices);

        EXPECT_EQ (p.chorusMode, s.effects.chorusMode);
        EXPECT_EQ (p.multidrive, s.effects.multidrive);
        EXPECT_EQ (p.delayMix, s.effects.delayMix);
        // Beats become seconds through the tempo of the sound: at 120 beats a minute d8D gives 60
        // / 120 * 0.75 = 0.375 s and d4 gives 0.5 s. With no mix the expected time is the default,
        // whatever the tempo. The product runs from left to right, quotient first; another
        // grouping may round to a neighbouring float, which the exact comparison wouldn't accept.
        EXPECT_EQ (p.delayTime, s.effects.delayMix > 0.0f ? 60.0f / sound.tempo * s.effects.delayBeats : 0.375f);
        EXPECT_EQ (p.reverbMix, s.effects.reverbMix);
        // These three have no column in the sheet, so a recipe in these rows that turns one on
        // fails.
        EXPECT_EQ (p.motionDepth, 0.0f);
        EXPECT_EQ (p.windLevel, 0.0f);
        EXPECT_EQ (p.reverseMix, 0.0f);

        // Goes over eight slots whatever the length of the list, so a slot the sheet doesn't
        // mention is caught as well. Row 246 lists one entry: slot 1 must be filterEnv to fmIndex
        // with 0.373, and slots 2 to 8 must equal a default ModSlot.
        for (size_t k = 0; k < 8; ++k)
        {
            // The length is tested first so that mod isn't read past its end; shorter lists fall
            // through to the default slot.
            const auto expected = k < s.mod.size() ? s.mod[k] : qor::ModSlot {};
            EXPECT_EQ (p.modSlots[k].source, expected.source) << "slot " << k + 1;
            EXPECT_EQ (p.modSlots[k].destination, expected.destination) << "slot " << k + 1;
            EXPECT_EQ (p.modSlots[k].amount, expected.amount) << "slot " << k + 1;
        }

        // Has no initial value in SheetRow, so a row that left it out would expect 0.
        EXPECT_EQ (p.volume, s.volume);
    }
    // The loop can only judge rows that are listed, so this catches a sheet cut short. Row 326
    // leaves the counter at 327; a sheet ending at row 325 would leave it at 326.
    EXPECT_EQ (row, 327);
}

} // namespace
