/*
 * Checks single synthesiser voices by rendering them offline and comparing pitch, level, stereo
 * balance, modulation totals or raw samples with expected values. Most cases take a plain patch,
 * change a few fields, start a voice, render it in chunks and then measure the left and right
 * buffers or read the voice's state. The voice keeps its state between chunks, so a voice must be
 * made and started before it is rendered, and a second render continues the same note. Comparisons
 * between two voices rely on the voice index, which seeds all randomness: equal indices give equal
 * noise and phases.
 */
#include "Measure.h"
#include "OfflineRender.h"
#include "Voice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

using namespace nvx;
using D = qor::ModDestination;
using nvx::test::plainPatch;

namespace
{

// At this rate 96 samples last one millisecond, so 4800 samples are 0.05 s, 9600 are 0.1 s, and
// one chunk of 32 is a third of a millisecond.
constexpr float voiceRate = 96000.0f;

// Both channels have the same length, the sample count asked of render(), so one index serves
// both.
struct Rendered
{
    std::vector<float> left, right;
};

// Renders a voice the way the engine does: chunks of 32 voice samples, added into zeroed buffers.
Rendered render (Voice& v, const qor::Patch& patch, int samples, float pan = 0.5f,
                 const LiveControls& controls = {}, float vibrato = 0.0f)
{
    Rendered out { std::vector<float> ((size_t) samples, 0.0f), std::vector<float> ((size_t) samples, 0.0f) };
    for (int start = 0; start < samples; start += 32)
    {
        // The last chunk is cut to what is left, so the buffers are never overrun: 100 samples
        // render as 32, 32, 32 and 4. A count of 0 skips the loop and returns empty buffers.
        const int n = std::min (32, samples - start);
        renderVoiceSample (v, patch, controls, voiceRate, n, 0.0f, vibrato, pan, out.left.data() + start,
                           out.right.data() + start);
    }
    return out;
}

// Starts with the retrigger flag set and start stamp 1. Velocity defaults to 1, so a matrix slot
// with velocity as its source passes its full amount unless a test asks otherwise. Voices with the
// default index 0 share one random seed.
Voice startedVoice (const qor::Patch& patch, int note, float velocity = 1.0f, int index = 0)
{
    Voice v = makeVoice (index);
    startVoice (v, note, velocity, patch, true, 1);
    return v;
}

// Renders one second and estimates the frequency from the left channel alone. The centre pan only
// scales that channel, so it does not affect the result.
double measuredPitch (const qor::Patch& patch, int note, const LiveControls& controls = {})
{
    Voice v = startedVoice (patch, note);
    const Rendered r = render (v, patch, (int) voiceRate, 0.5f, controls);
    // 0.05 x 96000 skips 4800 samples and leaves 91200 for the estimate.
    const size_t settle = (size_t) (0.05 * voiceRate);   // past the attack and the oscillator latency
    return test::estimateFrequency (r.left.data() + settle, r.left.size() - settle, voiceRate);
}

// Equal temperament with note 69 at 440 Hz, and fractions allowed: 57 gives 220 Hz and 81 gives
// 880 Hz.
double noteHz (double semitones) { return 440.0 * std::pow (2.0, (semitones - 69.0) / 12.0); }

// Totals after one chunk with the given patch and controls.
std::vector<float> totalsAfterOneChunk (const qor::Patch& patch, int note, const LiveControls& controls,
                                        float vibrato = 0.0f)
{
    // One chunk is enough because the totals are worked out per chunk, even for a chunk without
    // samples. They are copied into a vector since the voice ends with this function.
    Voice v = startedVoice (patch, note);
    render (v, patch, 32, 0.5f, controls, vibrato);
    return std::vector<float> (v.modTotals, v.modTotals + D::count);
}

} // namespace

// Each case isolates one sound source by setting the other levels, then compares the measured
// frequency with a note number worked out by hand.
TEST (Voice, OscillatorsPlayTheNoteTheirSettingsAsk)
{
    struct Case
    {
        const char* what;
        int note;
        // The sum of everything that shifts the pitch, as a note number. For oscillator 2 a fifth
        // and an octave up from note 60 that is 60 + 7 + 12 = 79.
        double expectedSemitones;
        std::function<void (qor::Patch&)> setup;
        // Cases that leave this out play without bend. The shift is bend times range: -0.5 with a
        // range of 2 lowers note 60 to 59.
        float pitchBend = 0.0f;
    };
    // The sub sits below oscillator 1's final pitch, not below the played note. With oscillator 1
    // an octave up, note 57 gives 57 + 12 - 12 = 57, and with +12 semitones of modulation note 69
    // gives 69 + 12 - 12 = 69.
    const Case cases[] = {
        { "A4", 69, 69.0, [] (qor::Patch&) {} },
        { "middle C", 60, 60.0, [] (qor::Patch&) {} },
        { "A2", 45, 45.0, [] (qor::Patch&) {} },
        { "octave down", 69, 57.0, [] (qor::Patch& p) { p.osc1Octave = -1.0f; } },
        { "two octaves up", 57, 81.0, [] (qor::Patch& p) { p.osc1Octave = 2.0f; } },
        { "oscillator 2 a fifth and an octave up", 60, 79.0,
          [] (qor::Patch& p) { p.osc1Level = 0.0f; p.osc2Level = 1.0f; p.osc2Semitones = 7.0f; p.osc2Octave = 1.0f; } },
        { "sub an octave below", 69, 57.0, [] (qor::Patch& p) { p.osc1Level = 0.0f; p.subLevel = 1.0f; } },
        { "sub two octaves below", 69, 45.0,
          [] (qor::Patch& p) { p.osc1Level = 0.0f; p.subLevel = 1.0f; p.subOctave = -2; } },
        { "sub follows oscillator 1's octave", 57, 57.0,
          [] (qor::Patch& p) { p.osc1Level = 0.0f; p.subLevel = 1.0f; p.osc1Octave = 1.0f; } },
        { "sub follows oscillator 1 pitch modulation", 69, 69.0,
          [] (qor::Patch& p)
          {
              p.osc1Level = 0.0f;
              p.subLevel = 1.0f;
              p.modSlots[0] = { qor::ModSource::velocity, D::osc1Pitch, 0.5f };   // +12 semitones
          } },
        { "PITCH modulation moves the voice", 60, 72.0,
          [] (qor::Patch& p) { p.modSlots[0] = { qor::ModSource::velocity, D::pitch, 0.5f }; } },
        { "pitch bend up by its range", 60, 63.0, [] (qor::Patch& p) { p.bendRange = 3.0f; }, 1.0f },
        { "pitch bend halfway down", 60, 59.0, [] (qor::Patch& p) { p.bendRange = 2.0f; }, -0.5f },
        { "FM with index 0 is a sine at the note", 64, 64.0,
          [] (qor::Patch& p) { p.osc1Mode = qor::OscMode::fm; p.fm1Index = 0.0f; } },
        { "wavetable sine frame", 64, 64.0, [] (qor::Patch& p) { p.osc1Mode = qor::OscMode::wavetable; } },
        { "supersaw centre saw", 52, 52.0,
          [] (qor::Patch& p) { p.osc1Supersaw = true; p.supersawMix = 0.0f; p.supersawDetune = 0.0f; } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        qor::Patch patch = plainPatch();
        c.setup (patch);
        LiveControls controls;
        controls.pitchBend = c.pitchBend;
        const double hz = measuredPitch (patch, c.note, controls);
        // The tolerance is one cent, a hundredth of a semitone, or about 0.25 Hz at 440 Hz.
        EXPECT_NEAR (test::centsBetween (hz, noteHz (c.expectedSemitones)), 0.0, 1.0);
    }
}

// The expected gains follow 1 - amount x (1 - velocity). Amount 0.5 at velocity 0 gives 0.5, and
// amount 0 ignores velocity altogether.
TEST (Voice, VelocityScalesTheLevelAndVelocityZeroCanSilence)
{
    struct Case { float velocityToVolume, velocity, expectedGain; };
    const Case cases[] = { { 1.0f, 0.0f, 0.0f }, { 0.5f, 0.0f, 0.5f }, { 1.0f, 0.5f, 0.5f }, { 0.0f, 0.0f, 1.0f },
                           { 0.5f, 1.0f, 1.0f } };

    qor::Patch patch = plainPatch();
    // Noise can be compared this tightly because the reference and every case use voice index 0
    // and so draw the same random sequence.
    patch.noiseLevel = 0.2f;
    Voice reference = startedVoice (patch, 60, 1.0f);
    const Rendered full = render (reference, patch, 9600);
    const double fullLevel = test::rms (full.left);
    // A silent reference would make the level ratios below meaningless, so the test stops here.
    ASSERT_GT (fullLevel, 0.05);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "velocity to volume " << c.velocityToVolume << ", velocity " << c.velocity);
        patch.velocityToVolume = c.velocityToVolume;
        Voice v = startedVoice (patch, 60, c.velocity);
        const Rendered r = render (v, patch, 9600);
        // Silence is checked sample by sample for exact zeros, since a level ratio near 0 would
        // let a faint leak through.
        if (c.expectedGain == 0.0f)
        {
            for (size_t i = 0; i < r.left.size(); ++i)
                ASSERT_EQ (r.left[i], 0.0f) << "sample " << i;
        }
        else
        {
            EXPECT_NEAR (test::rms (r.left) / fullLevel, c.expectedGain, 1e-4);
        }
    }
}

TEST (Voice, SameSeedsGiveBitIdenticalOutput)
{
    // Everything random at once: noise, drift, random oscillator phases, sample-and-hold, note random.
    qor::Patch patch = plainPatch();
    patch.noiseLevel = 0.3f;
    patch.analogDrift = 0.5f;
    patch.osc2Level = 0.7f;
    patch.osc1Supersaw = true;
    patch.lfo1Wave = qor::LfoShape::sampleAndHold;
    patch.lfo1Rate = 20.0f;
    patch.modSlots[0] = { qor::ModSource::lfo1, D::cutoff, 0.3f };
    patch.modSlots[1] = { qor::ModSource::random, D::pitch, 0.1f };

    // Makes a new voice on every call, so no state carries over and the index alone decides
    // whether two runs match.
    auto play = [&patch] (int index)
    {
        Voice v = startedVoice (patch, 57, 0.8f, index);
        return render (v, patch, 19200);
    };

    const Rendered a = play (5), b = play (5), other = play (6);
    // The comparison below reads a's byte count from both buffers, so the sizes have to agree
    // first.
    ASSERT_EQ (a.left.size(), b.left.size());
    // Comparing bytes is stricter than comparing floats: even 0 and -0 would count as different.
    EXPECT_EQ (std::memcmp (a.left.data(), b.left.data(), a.left.size() * sizeof (float)), 0);
    EXPECT_EQ (std::memcmp (a.right.data(), b.right.data(), a.right.size() * sizeof (float)), 0);
    // Guards against the opposite mistake: if the index did not reach the random generator, all
    // voices would sound the same and the checks above would still pass.
    EXPECT_NE (std::memcmp (a.left.data(), other.left.data(), a.left.size() * sizeof (float)), 0);
}

TEST (Voice, VoicesAreSeededByIndex)
{
    // Seed 145972073 + 906844735 i, then seven supersaw phases and LFO 1's phase, each 0.5 + 0.5 r.
    for (int index : { 0, 1, 15 })
    {
        SCOPED_TRACE (index);
        // Unsigned arithmetic wraps at 2^32, which is part of the expected seed. Index 1 gives
        // 1052816808, while index 15 exceeds the range and wraps to 863741210.
        uint32_t x = 145972073u + 906844735u * (uint32_t) index;
        auto next = [&x]
        {
            // A 32-bit xorshift step. The result is read as a signed number and divided by 2^31,
            // giving -1 to 1, which the return line maps to a phase from 0 to 1.
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            return 0.5f + 0.5f * (float) ((double) (int32_t) x / 2147483648.0);
        };

        const Voice v = makeVoice (index);
        // Every call to next() advances x, so the checks must run in the order in which the voice
        // draws: first the supersaw phases in array order, then LFO 1.
        for (float phase : v.supersaw.phases)
            EXPECT_FLOAT_EQ (phase, next());
        EXPECT_FLOAT_EQ (v.lfo1.phase, next());
        // Equal states show that makeVoice() drew exactly as many numbers as were checked above.
        // One draw more or less would shift all later noise and random phases.
        EXPECT_EQ (v.rngState, x);
        EXPECT_EQ (v.lfo2.phase, 0.0f);
        EXPECT_EQ (v.ampEnv.stage, EnvStage::idle);
        EXPECT_EQ (v.note, -1);
    }
}

TEST (Voice, ChunkOfZeroSamplesWritesNothingButUpdatesControl)
{
    qor::Patch patch = plainPatch();
    patch.modSlots[0] = { qor::ModSource::velocity, D::cutoff, 0.5f };
    Voice v = startedVoice (patch, 60, 1.0f);

    // Filled with 7 rather than 0, so that clearing the buffers would be noticed as well as adding
    // to them.
    float left[4] = { 7.0f, 7.0f, 7.0f, 7.0f }, right[4] = { 7.0f, 7.0f, 7.0f, 7.0f };
    const float pitchBefore = v.currentPitch;
    renderVoiceSample (v, patch, LiveControls {}, voiceRate, 0, 0.0f, 0.0f, 0.5f, left, right);

    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (left[i], 7.0f);
        EXPECT_EQ (right[i], 7.0f);
    }
    EXPECT_FLOAT_EQ (v.modTotals[D::cutoff], 3.0f);   // velocity 1 x 0.5 x 6 octaves
    // Age, pitch and envelope level move with rendered samples, so with none they stay put
    // although the modulation totals are refreshed.
    EXPECT_EQ (v.noteAge, 0.0f);
    EXPECT_EQ (v.currentPitch, pitchBefore);
    EXPECT_EQ (v.ampEnv.level, 0.0f);
}

TEST (Voice, PanIsConstantPower)
{
    struct Case { const char* what; float pan; float panMod; float expectedLeft, expectedRight; };
    const Case cases[] = {
        { "hard left", 0.0f, 0.0f, 1.0f, 0.0f },
        { "hard right", 1.0f, 0.0f, 0.0f, 1.0f },
        { "centre", 0.5f, 0.0f, 0.70710678f, 0.70710678f },
        { "quarter", 0.25f, 0.0f, 0.8660254f, 0.5f },
        { "PAN modulation moves the centre hard right", 0.5f, 1.0f, 0.0f, 1.0f },
        { "PAN modulation is clamped", 0.0f, -1.0f, 1.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        qor::Patch patch = plainPatch();
        patch.noiseLevel = 0.5f;
        // Velocity is 1 here, so the slot delivers panMod in full. A panMod of 0 leaves the slot
        // without effect.
        patch.modSlots[0] = { qor::ModSource::velocity, D::pan, c.panMod };

        // The same voice rendered into one side only gives the unpanned signal.
        qor::Patch unpanned = plainPatch();
        unpanned.noiseLevel = 0.5f;
        Voice reference = startedVoice (unpanned, 60);
        // At pan 0 the left gain is exactly 1, so mono.left is the bare signal. Both voices use
        // index 0, which keeps their noise identical.
        const Rendered mono = render (reference, unpanned, 4800, 0.0f);

        Voice v = startedVoice (patch, 60);
        const Rendered r = render (v, patch, 4800, c.pan);
        // A step of 37 shares no factor with the chunk length of 32, so the samples checked fall
        // on every position within a chunk, not just on its edges.
        for (size_t i = 0; i < r.left.size(); i += 37)
        {
            EXPECT_NEAR (r.left[i], mono.left[i] * c.expectedLeft, 1e-6);
            EXPECT_NEAR (r.right[i], mono.left[i] * c.expectedRight, 1e-6);
            // A side that should be silent must be exactly 0, which the tolerance above would not
            // ensure.
            if (c.expectedLeft == 0.0f)
            {
                EXPECT_EQ (r.left[i], 0.0f);
            }
            if (c.expectedRight == 0.0f)
            {
                EXPECT_EQ (r.right[i], 0.0f);
            }
        }
    }
}

// Checks the per-destination sums after one chunk. A slot adds source x amount x the destination's
// scale, and the wheel adds wheel x wheel amount x a fixed depth for each destination of its
// target.
TEST (Voice, MatrixAndWheelTotals)
{
    struct Case
    {
        const char* what;
        int note;
        float modWheel;
        float vibrato;
        std::function<void (qor::Patch&)> setup;
        // Pairs of destination index and total, so that a case lists just what it changes.
        std::vector<std::pair<int, float>> expected;   // every other total is 0
    };
    const float w = 0.8f;   // the default wheel amount at full wheel
    // Worked examples: KEY at note 0 is -1 x 1 x 24 = -24 semitones, the wheel's FILTER adds 4.5 x
    // 0.8 = 3.6 octaves, and GROWL at half wheel adds 1.2 x 0.5 x 0.8 = 0.48 to the cutoff.
    // TREMOLO only ever lowers the volume, by 0.72 at the trough and by nothing at the crest.
    const Case cases[] = {
        { "all slots off and the wheel at 0", 60, 0.0f, 0.0f, [] (qor::Patch&) {}, {} },
        { "a slot with amount 0 is skipped", 60, 0.0f, 0.0f,
          [] (qor::Patch& p) { p.modSlots[2] = { qor::ModSource::velocity, D::cutoff, 0.0f }; }, {} },
        { "KEY at note 0 is -1", 0, 0.0f, 0.0f,
          [] (qor::Patch& p) { p.modSlots[0] = { qor::ModSource::key, D::pitch, 1.0f }; }, { { D::pitch, -24.0f } } },
        { "KEY at note 120 is +1", 120, 0.0f, 0.0f,
          [] (qor::Patch& p) { p.modSlots[0] = { qor::ModSource::key, D::pitch, 1.0f }; }, { { D::pitch, 24.0f } } },
        { "slots to one destination add, each with its scale", 60, 0.0f, 0.0f,
          [] (qor::Patch& p)
          {
              // Slots 0 and 7 share a destination: (0.5 + 0.25) x 0.45 = 0.3375. The LFO 2 rate
              // has a scale of 4, so -0.5 becomes -2, and the oscillator 2 level has a scale of 1.
              p.modSlots[0] = { qor::ModSource::velocity, D::pwm, 0.5f };
              p.modSlots[7] = { qor::ModSource::velocity, D::pwm, 0.25f };
              p.modSlots[3] = { qor::ModSource::velocity, D::lfo2Rate, -0.5f };
              p.modSlots[4] = { qor::ModSource::velocity, D::osc2Level, 0.3f };
          },
          { { D::pwm, 0.75f * 0.45f }, { D::lfo2Rate, -2.0f }, { D::osc2Level, 0.3f } } },
        { "sources and destinations outside their lists do nothing", 60, 1.0f, 0.0f,
          [] (qor::Patch& p)
          {
              // The wheel is fully up in this case, so an unknown target has every chance to show.
              // Indices below and above the lists, as well as the off destination, must leave all
              // totals at 0.
              p.wheelTarget = 9;
              p.modSlots[0] = { 11, D::cutoff, 1.0f };
              p.modSlots[1] = { -1, D::cutoff, 1.0f };
              p.modSlots[2] = { qor::ModSource::velocity, 18, 1.0f };
              p.modSlots[3] = { qor::ModSource::velocity, -3, 1.0f };
              p.modSlots[4] = { qor::ModSource::velocity, D::off, 1.0f };
          },
          {} },
        { "wheel VIBRATO", 60, 1.0f, -0.5f, [] (qor::Patch& p) { p.wheelTarget = qor::WheelTarget::vibrato; },
          { { D::pitch, -0.5f * w } } },
        { "wheel FILTER", 60, 1.0f, 0.0f, [] (qor::Patch& p) { p.wheelTarget = qor::WheelTarget::filter; },
          { { D::cutoff, 4.5f * w } } },
        { "wheel WAVE", 60, 1.0f, 0.0f, [] (qor::Patch& p) { p.wheelTarget = qor::WheelTarget::wave; },
          { { D::osc1Wave, 1.6f * w }, { D::osc2Wave, 1.6f * w }, { D::wtPosition, 0.8f * w },
            { D::fmIndex, 4.0f * w }, { D::pwm, 0.25f * w } } },
        { "wheel GROWL at half wheel", 60, 0.5f, 0.0f, [] (qor::Patch& p) { p.wheelTarget = qor::WheelTarget::growl; },
          { { D::cutoff, 1.2f * 0.5f * w }, { D::resonance, 0.35f * 0.5f * w }, { D::drive, 0.7f * 0.5f * w } } },
        { "wheel TREMOLO at the vibrato's trough", 60, 1.0f, -1.0f,
          [] (qor::Patch& p) { p.wheelTarget = qor::WheelTarget::tremolo; }, { { D::volume, -0.72f } } },
        { "wheel TREMOLO at the vibrato's crest", 60, 1.0f, 1.0f,
          [] (qor::Patch& p) { p.wheelTarget = qor::WheelTarget::tremolo; }, {} },
        { "wheel amount 0 does nothing", 60, 1.0f, 1.0f,
          [] (qor::Patch& p) { p.wheelTarget = qor::WheelTarget::filter; p.wheelAmount = 0.0f; }, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        qor::Patch patch = plainPatch();
        c.setup (patch);
        LiveControls controls;
        controls.modWheel = c.modWheel;
        const std::vector<float> totals = totalsAfterOneChunk (patch, c.note, controls, c.vibrato);

        // Starts at 0 throughout, so a contribution that lands on an unlisted destination fails
        // the case too.
        std::vector<float> expected (D::count, 0.0f);
        for (const auto& [destination, value] : c.expected)
            expected[(size_t) destination] = value;
        for (int k = 0; k < D::count; ++k)
            EXPECT_NEAR (totals[(size_t) k], expected[(size_t) k], 1e-5) << "destination " << k;
    }
}

TEST (Voice, TremoloSwingsTheVolumeBetween028And1)
{
    // Volume gain 1 + total: 0.28 at the vibrato's trough, 1 at its crest. Compared at steady state
    // against a plain voice, so only the gain differs.
    qor::Patch plain = plainPatch();
    // Both voices get the same controls with the wheel fully up. An amount of 0 keeps the wheel
    // from affecting the plain one.
    plain.wheelAmount = 0.0f;
    qor::Patch tremolo = plainPatch();
    tremolo.wheelTarget = qor::WheelTarget::tremolo;
    LiveControls controls;
    controls.modWheel = 1.0f;

    // The vibrato value is held constant for the whole render, which freezes the tremolo at one
    // end of its swing and makes the gain a single measurable number.
    for (float vibrato : { -1.0f, 1.0f })
    {
        SCOPED_TRACE (vibrato);
        Voice a = startedVoice (plain, 60), b = startedVoice (tremolo, 60);
        const Rendered reference = render (a, plain, 9600, 0.5f, controls, vibrato);
        const Rendered r = render (b, tremolo, 9600, 0.5f, controls, vibrato);
        const double ratio = test::rms (r.left, 4800) / test::rms (reference.left, 4800);
        EXPECT_NEAR (ratio, vibrato < 0.0f ? 0.28 : 1.0, 1e-4);
    }
}

// The wheel would add 1.6 x 0.8 = 1.28 to the shape. From 3 that would reach 4.28, so equal output
// shows that the shape is held at 3.
TEST (Voice, WaveTargetKeepsTheShapeWithinItsRange)
{
    // Shape 3 plus the wheel's WAVE stays at 3: the output equals the same voice without the wheel.
    qor::Patch patch = plainPatch();
    patch.osc1Shape = 3.0f;
    patch.wheelTarget = qor::WheelTarget::wave;
    patch.pwmDepth = 0.0f;
    qor::Patch pulse = patch;
    pulse.wheelTarget = qor::WheelTarget::filter;
    pulse.wheelAmount = 0.0f;

    LiveControls controls;
    controls.modWheel = 1.0f;
    // Starting b before its slot is filled in works because render() hands the patch to the voice
    // again with every chunk. The slot then yields 1 x (0.2 / 0.45) x 0.45 = 0.2, equal to the
    // wheel's 0.25 x 0.8.
    Voice a = startedVoice (patch, 60), b = startedVoice (pulse, 60);
    // The wheel's WAVE also adds 0.2 to the pulse width: compensate it exactly in the reference.
    pulse.modSlots[0] = { qor::ModSource::velocity, D::pwm, 0.2f / 0.45f };
    const Rendered withWheel = render (a, patch, 4800, 0.5f, controls);
    const Rendered reference = render (b, pulse, 4800, 0.5f, controls);
    for (size_t i = 0; i < withWheel.left.size(); ++i)
        ASSERT_NEAR (withWheel.left[i], reference.left[i], 1e-5) << "sample " << i;
}

TEST (Voice, HardSyncFollowsOscillatorOneOnlyWhereItCan)
{
    // Sync changes the sound exactly when oscillator 2 is analog and oscillator 1 is not a supersaw.
    struct Case { const char* what; int32_t mode1; bool supersawFlag; int32_t mode2; bool changes; };
    const Case cases[] = {
        { "analog into analog", qor::OscMode::analog, false, qor::OscMode::analog, true },
        { "FM oscillator 1 wraps sync", qor::OscMode::fm, false, qor::OscMode::analog, true },
        { "wavetable oscillator 1 wraps sync", qor::OscMode::wavetable, false, qor::OscMode::analog, true },
        { "supersaw never syncs", qor::OscMode::supersaw, false, qor::OscMode::analog, false },
        { "the legacy supersaw flag never syncs", qor::OscMode::analog, true, qor::OscMode::analog, false },
        { "FM oscillator 2 ignores sync", qor::OscMode::analog, false, qor::OscMode::fm, false },
        { "wavetable oscillator 2 ignores sync", qor::OscMode::analog, false, qor::OscMode::wavetable, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        qor::Patch patch = plainPatch();
        patch.osc1Mode = c.mode1;
        patch.osc1Supersaw = c.supersawFlag;
        patch.osc2Mode = c.mode2;
        // Oscillator 1 is muted so that any difference must come from oscillator 2. It still has
        // to run, because its wraps drive the sync even at level 0.
        patch.osc1Level = 0.0f;
        patch.osc2Level = 1.0f;
        patch.osc2Shape = 1.0f;
        // About 1.52 times oscillator 1's frequency. A ratio that is not a whole number keeps the
        // two out of step, so a reset at each wrap changes the waveform.
        patch.osc2Semitones = 7.3f;
        qor::Patch synced = patch;
        synced.osc2Sync = true;

        Voice a = startedVoice (patch, 48), b = startedVoice (synced, 48);
        const Rendered free = render (a, patch, 4800), locked = render (b, synced, 4800);
        // Where sync does not apply, setting the flag must not alter a single bit. Both voices use
        // index 0, so no random difference can blur the result.
        const bool same = std::memcmp (free.left.data(), locked.left.data(), free.left.size() * sizeof (float)) == 0;
        EXPECT_EQ (! same, c.changes);
    }
}

// Follows one voice through a fresh start, two legato notes and a retrigger. The steps build on
// each other: the age, pitch and envelope state left by one are what the next is checked against.
TEST (Voice, StartRetriggerAndLegato)
{
    qor::Patch patch = plainPatch();
    Voice v = startedVoice (patch, 60, 0.9f);
    EXPECT_EQ (v.ampEnv.stage, EnvStage::attack);
    EXPECT_EQ (v.filterEnv.stage, EnvStage::attack);
    EXPECT_EQ (v.currentPitch, 60.0f);
    render (v, patch, 9600);
    // The legato checks below are only meaningful once the attack is over, as a restarted envelope
    // would otherwise look the same as one left alone.
    ASSERT_EQ (v.ampEnv.stage, EnvStage::sustain);
    const float age = v.noteAge;

    // Legato with glide 0: the pitch jumps, nothing else restarts.
    startVoice (v, 64, 0.5f, patch, false, 2);
    EXPECT_EQ (v.currentPitch, 64.0f);
    EXPECT_EQ (v.targetPitch, 64.0f);
    EXPECT_EQ (v.ampEnv.stage, EnvStage::sustain);
    EXPECT_EQ (v.noteAge, age);
    EXPECT_EQ (v.velocity, 0.5f);
    EXPECT_EQ (v.startStamp, 2u);

    // Legato with glide: the pitch glides from where it sounds.
    patch.glide = 0.1f;
    startVoice (v, 72, 0.5f, patch, false, 3);
    EXPECT_EQ (v.currentPitch, 64.0f);
    // A single chunk is short enough that the glide has begun but not arrived, so the pitch lies
    // strictly between 64 and 72.
    render (v, patch, 32);
    EXPECT_GT (v.currentPitch, 64.0f);
    EXPECT_LT (v.currentPitch, 72.0f);

    // Retrigger of a sounding voice: envelopes attack from their level, age restarts, filter kept.
    v.released = true;
    // Taken just before the retrigger, because the attack has to continue from this level.
    // Dropping to 0 would put a jump into the sound.
    const float level = v.ampEnv.level;
    startVoice (v, 67, 1.0f, patch, true, 4);
    EXPECT_EQ (v.ampEnv.stage, EnvStage::attack);
    EXPECT_EQ (v.ampEnv.level, level);
    EXPECT_EQ (v.noteAge, 0.0f);
    EXPECT_FALSE (v.released);
    // A sounding voice keeps its smoothed values, so it must not be treated as being on its first
    // chunk, and its smoothed cutoff must not go back to -1.
    EXPECT_FALSE (v.firstChunk);
    EXPECT_NE (v.smoothedCutoff, -1.0f);
}

TEST (Voice, KeySyncStartsEveryNoteAtTheSamePhase)
{
    qor::Patch patch = plainPatch();
    patch.keySync = true;
    patch.osc1Shape = 0.2f;     // triangle-like: starts at its zero crossing
    patch.osc2Shape = 1.0f;

    // Two differently seeded voices must reach the same exact phases, so none of them may depend
    // on the random generator.
    for (int index : { 0, 7 })
    {
        SCOPED_TRACE (index);
        Voice v = startedVoice (patch, 60, 1.0f, index);
        EXPECT_EQ (v.osc1.phase, 0.25f);
        EXPECT_EQ (v.osc2.phase, 0.5f);
        EXPECT_EQ (v.sub.phase, 0.5f);
        EXPECT_EQ (v.wt1Phase, 0.0f);
    }
}

TEST (Voice, FirstChunkAfterAStartFromIdleDoesNotRampFromStaleValues)
{
    // Velocity drives volume and cutoff. A voice reused after a quiet, dark note must start its next
    // note exactly like a fresh voice: key sync and a plain oscillator make the two comparable.
    qor::Patch patch = plainPatch();
    patch.keySync = true;
    patch.ampRelease = 0.01f;
    patch.cutoff = 800.0f;
    patch.modSlots[0] = { qor::ModSource::velocity, D::volume, 1.0f };
    patch.modSlots[1] = { qor::ModSource::velocity, D::cutoff, 0.5f };

    // At velocity 0.1 the cutoff total is 0.1 x 0.5 x 6 = 0.3 octaves, against 3 octaves for the
    // next note. Values left over from this note would therefore be plainly audible in the next.
    Voice reused = startedVoice (patch, 60, 0.1f, 0);
    render (reused, patch, 4800);
    // The release is set by hand on the flag and on both envelopes. The 9600 samples that follow
    // let the amplitude envelope run out, and the assertion makes sure the next start really is
    // from idle.
    reused.released = true;
    reused.ampEnv.stage = EnvStage::release;
    reused.filterEnv.stage = EnvStage::release;
    render (reused, patch, 9600);
    ASSERT_EQ (reused.ampEnv.stage, EnvStage::idle);

    startVoice (reused, 64, 1.0f, patch, true, 2);
    // Has another index, and so another seed, than the reused voice. Key sync makes that
    // irrelevant here, leaving stale state as the thing that could tell the two apart.
    Voice fresh = startedVoice (patch, 64, 1.0f, 3);
    // 256 samples are the first eight chunks, where a ramp from old volume or cutoff values would
    // show.
    const Rendered a = render (reused, patch, 256), b = render (fresh, patch, 256);
    for (size_t i = 0; i < a.left.size(); ++i)
        ASSERT_NEAR (a.left[i], b.left[i], 1e-6) << "sample " << i;
}
