#pragma once

#include "CategoryChecks.h"
#include "Patch.h"

#include <array>
#include <string>
#include <vector>

// One row of a category's compact sheet, column by column as the sound designer's
// table shows it: oscillator 1, oscillator 2, filter, amplitude envelope, voice,
// effects, modulation and volume. A note that a cell leaves out is the Patch default.
namespace nvx::test
{

struct OscCell
{
    enum Kind { off, analog, supersaw, fm, wavetable };

    Kind kind = analog;
    float shape = 1.0f;
    float ratio = 2.0f, index = 2.0f;
    int table = 0;
    float position = 0.0f;
    float octave = 0.0f, level = 0.8f;
    float subLevel = 0.0f, noiseLevel = 0.0f;               // oscillator 1's cell only
    float semitones = 0.0f, fineTune = 0.08f;               // oscillator 2's cell only
    bool synced = false;

    constexpr OscCell oct (float o) const { auto c = *this; c.octave = o; return c; }
    constexpr OscCell lvl (float l) const { auto c = *this; c.level = l; return c; }
    constexpr OscCell sub (float s) const { auto c = *this; c.subLevel = s; return c; }
    constexpr OscCell noise (float n) const { auto c = *this; c.noiseLevel = n; return c; }
    constexpr OscCell st (float s) const { auto c = *this; c.semitones = s; return c; }
    constexpr OscCell fine (float f) const { auto c = *this; c.fineTune = f; return c; }
    constexpr OscCell sync() const { auto c = *this; c.synced = true; return c; }
};

constexpr OscCell analog (float shape) { OscCell c; c.shape = shape; return c; }
constexpr OscCell supersaw() { OscCell c; c.kind = OscCell::supersaw; return c; }
constexpr OscCell fm (float ratio, float index) { OscCell c; c.kind = OscCell::fm; c.ratio = ratio; c.index = index; return c; }
constexpr OscCell wt (int table, float position) { OscCell c; c.kind = OscCell::wavetable; c.table = table; c.position = position; return c; }
constexpr OscCell off() { OscCell c; c.kind = OscCell::off; c.level = 0.0f; return c; }

struct FilterCell
{
    int type;
    int poles;          // shown for LADDER, JUPITER and JUNO only; 0 for SVF
    float cutoff, resonance, envAmount;
};

constexpr FilterCell ladder (int poles, float cutoff, float res, float env) { return { qor::FilterType::ladder, poles, cutoff, res, env }; }
constexpr FilterCell jupiter (int poles, float cutoff, float res, float env) { return { qor::FilterType::jupiter, poles, cutoff, res, env }; }
constexpr FilterCell juno (int poles, float cutoff, float res, float env) { return { qor::FilterType::juno, poles, cutoff, res, env }; }
constexpr FilterCell svfLowPass (float cutoff, float res, float env) { return { qor::FilterType::svfLowPass, 0, cutoff, res, env }; }

struct AmpCell
{
    float attack, decay, sustain, release;
};

struct VoiceCell
{
    bool monophonic, legato;
    float glide;
    int unisonVoices = 1;

    constexpr VoiceCell unison (int voices) const { auto c = *this; c.unisonVoices = voices; return c; }
};

constexpr VoiceCell poly (float glide = 0.0f) { return { false, true, glide }; }
constexpr VoiceCell mono (float glide = 0.0f) { return { true, false, glide }; }
constexpr VoiceCell monoLegato (float glide = 0.0f) { return { true, true, glide }; }

// Beats of the delay divisions the sheets name.
constexpr float sixteenthDotted = 0.375f, eighth = 0.5f, eighthDotted = 0.75f, quarter = 1.0f;

// Length in seconds of a note division at a tempo, in single precision as the sound
// designer computed it.
constexpr float divisionSeconds (float tempo, float beats) { return 60.0f / tempo * beats; }

struct EffectsCell
{
    int chorusMode = qor::ChorusMode::off;
    float multidrive = 0.0f, delayMix = 0.0f, delayBeats = 0.0f, reverbMix = 0.0f, motionDepth = 0.0f;

    constexpr EffectsCell chorus (int mode) const { auto c = *this; c.chorusMode = mode; return c; }
    constexpr EffectsCell mdrive (float m) const { auto c = *this; c.multidrive = m; return c; }
    constexpr EffectsCell delay (float mix, float beats) const { auto c = *this; c.delayMix = mix; c.delayBeats = beats; return c; }
    constexpr EffectsCell reverb (float mix) const { auto c = *this; c.reverbMix = mix; return c; }
    constexpr EffectsCell motion (float depth) const { auto c = *this; c.motionDepth = depth; return c; }
};

constexpr EffectsCell fx() { return {}; }

struct SlotCell
{
    int source = 0, destination = 0;
    float amount = 0.0f;
};

struct CompactRow
{
    int row;
    OscCell osc1, osc2;
    FilterCell filter;
    AmpCell amp;
    VoiceCell voice;
    EffectsCell effects;
    std::array<SlotCell, 3> mod;    // the slots after these stay empty
    float volume;
};

// One line per field of the sound that disagrees with the row ("osc2Fine: sheet 0.08, sound 0"),
// the delay time taken as the division's length at the row's tempo in single precision.
std::vector<std::string> compactDifferences (const CompactRow& sheet, const qor::Patch& sound, float tempo);

// The whole sheet of a category, one line per row in row order, against the table's sounds.
void expectCompactSheet (Rows rows, const std::vector<CompactRow>& sheet);

} // namespace nvx::test
