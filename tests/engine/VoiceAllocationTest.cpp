/*
 * Feeds scripted note events to a SynthEngine and checks the voices they leave behind. A case's
 * Modes become patch settings in makeEngine, play carries out its events in order, and waits go
 * through advanceSamples, which renders the sounding voices and moves sampleClock together, so
 * envelopes, glides and the engine's time windows stay in step. Expectations are read straight
 * after the last event, before more audio is rendered, so a new note's pitch is still its glide
 * start. The later tests call the engine directly to pin down window edges, the glide curve, heap
 * use and construction.
 */
#include "AllocationCounter.h"
#include "SharedTables.h"
#include "SynthEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <memory>
#include <vector>

using namespace nvx;

namespace
{

// Tied to two other numbers: advanceMs turns milliseconds into samples with a fixed 48, and the
// gesture test counts its 45 ms window as 2160 samples. Changing the rate means changing both.
constexpr float sampleRate = 48000.0f;
constexpr float noPitch = std::numeric_limits<float>::quiet_NaN();

// Lets time pass the way the engine's render does for its voices: chunks of at most 16 output
// samples, every sounding voice rendered at the doubled rate, then the sample clock advanced.
void advanceSamples (SynthEngine& engine, int64_t samples)
{
    float left[32], right[32];
    while (samples > 0)
    {
        // A short last chunk lets the clock land on the exact sample: 40 becomes 16, 16 and 8. The
        // one-sample difference between 2160 and 2161 further down depends on that.
        const int32_t n = (int32_t) std::min<int64_t> (16, samples);
        for (Voice& v : engine.voices)
            if (v.ampEnv.stage != EnvStage::idle)
                renderVoiceSample (v, engine.patch, engine.controls, engine.voiceRate, 2 * n, 0.0f, 0.0f, 0.5f,
                                   left, right);
        engine.sampleClock += (uint64_t) n;
        samples -= n;
    }
}

void advanceMs (SynthEngine& engine, double ms) { advanceSamples (engine, (int64_t) std::llround (ms * 48.0)); }

struct Event
{
    enum Kind { on, off, waitMs, setUnison, allOff } kind;
    double value;
};

Event on (int note) { return { Event::on, (double) note }; }
Event off (int note) { return { Event::off, (double) note }; }
Event waitMs (double ms) { return { Event::waitMs, ms }; }
Event unison (int u) { return { Event::setUnison, (double) u }; }
Event allOff() { return { Event::allOff, 0.0 }; }

// Describes one voice of interest; voices without an entry are not checked. For an idle voice the
// stage is the whole check, so the -1 given as its note in the tables is not compared.
struct ExpectedVoice
{
    int index;
    int note;
    int32_t stage;                  // amplitude envelope stage; RELEASE also means the released flag
    float pitch = noPitch;          // current pitch right after the events, when given
    int unisonPosition = -1;        // when given
};

// The named setups below fill these fields by position, so { false, true, 1, true, 0.2f } means
// poly, legato, one voice per key, gliding, 0.2. Inserting or reordering a field silently changes
// those setups.
struct Modes
{
    bool mono = false;
    bool legato = true;
    int unison = 1;
    bool polyGlide = false;
    float glide = 0.0f;
};

struct Case
{
    const char* what;
    Modes setup;
    std::vector<Event> events;
    std::vector<ExpectedVoice> expected;
};

std::unique_ptr<SynthEngine> makeEngine (const Modes& s)
{
    auto engine = std::make_unique<SynthEngine> (sampleRate);
    qor::Patch& p = engine->patch;
    p.ampAttack = 0.001f;     // held voices reach their sustain within a few tens of milliseconds
    p.ampDecay = 0.01f;
    p.ampSustain = 0.8f;
    // Long enough that a note let go 100 ms ago still occupies its voice, which is why new chords
    // in the glide cases land on voices 3 to 5. After 1500 ms voice 0 is free again and takes the
    // next note.
    p.ampRelease = 0.25f;
    p.analogDrift = 0.0f;
    p.mono = s.mono;
    p.legato = s.legato;
    p.unisonVoices = s.unison;
    p.polyGlide = s.polyGlide;
    p.glide = s.glide;
    return engine;
}

// Time stands still between events unless a waitMs comes in between, so keys listed side by side
// are struck on the same sampleClock value and count as a chord. A unison event changes just the
// patch; the voices follow, if at all, at a later note event.
void play (SynthEngine& engine, const std::vector<Event>& events)
{
    for (const Event& e : events)
        switch (e.kind)
        {
            case Event::on: engine.noteOn ((int32_t) e.value, 0.9f); break;
            case Event::off: engine.noteOff ((int32_t) e.value); break;
            case Event::waitMs: advanceMs (engine, e.value); break;
            case Event::setUnison: engine.patch.unisonVoices = (int32_t) e.value; break;
            case Event::allOff: engine.releaseAllVoices(); break;
        }
}

// Fills the sixteen voices in order, so voice i plays 60 + i. The stealing cases rely on this: off
// (61) releases voice 1.
std::vector<Event> sixteenHeldKeys()
{
    std::vector<Event> events;
    for (int note = 60; note < 76; ++note)
        events.push_back (on (note));
    return events;
}

std::vector<Event> operator+ (std::vector<Event> a, std::initializer_list<Event> b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

constexpr int32_t A = EnvStage::attack, S = EnvStage::sustain, R = EnvStage::release, I = EnvStage::idle;

const Modes poly {};
// Four voices per key let sixteen voices hold four keys, with key k of a fresh engine on voices 4k
// to 4k + 3; the fifth key is the first that must steal.
const Modes polyUnison4 { false, true, 4 };
const Modes monoLegato { true, true };
const Modes monoRetrigger { true, false };
// The 0.2 here is also written out in the time constant of
// GlideMovesTowardsTheTargetWithTheGlideTime, 0.35 * 0.2 = 0.07 s; keep the two equal.
const Modes polyGlide { false, true, 1, true, 0.2f };

} // namespace

TEST (VoiceAllocation, NoteSequencesLeaveTheExpectedVoices)
{
    // Worked stealing example: keys 61 and 60 go up 100 ms apart, so 50 ms later voice 1 has faded
    // for 150 ms and voice 0 for 50 ms. Voice 1 is quieter and takes note 90, although voice 0 has
    // the lower index. With nothing released, the first voices started give way: 90 goes to voice
    // 0 and 91 to voice 1, since voice 0 has by then the newest start.
    const std::vector<Case> cases = {
        { "idle voices are taken lowest first", poly, { on (60), on (64), on (67) },
          { { 0, 60, A }, { 1, 64, A }, { 2, 67, A }, { 3, -1, I } } },
        { "a key struck twice takes two voices and the first note-off ends the older", poly,
          { on (60), waitMs (50), on (60), off (60) }, { { 0, 60, R }, { 1, 60, A } } },
        { "the second note-off of a doubled key ends the newer", poly,
          { on (60), on (60), off (60), off (60) }, { { 0, 60, R }, { 1, 60, R } } },
        { "with every voice busy the quietest released voice is stolen", poly,
          sixteenHeldKeys() + std::initializer_list<Event> { waitMs (100), off (61), waitMs (100), off (60),
                                                             waitMs (50), on (90) },
          { { 0, 60, R }, { 1, 90, A }, { 2, 62, S } } },
        { "with nothing released the oldest start is stolen", poly,
          sixteenHeldKeys() + std::initializer_list<Event> { waitMs (50), on (90), on (91) },
          { { 0, 90, A }, { 1, 91, A }, { 2, 62, S } } },
        { "unison stacks four voices per key with positions 0..3", polyUnison4, { on (60), on (64) },
          { { 0, 60, A, noPitch, 0 }, { 1, 60, A, noPitch, 1 }, { 2, 60, A, noPitch, 2 }, { 3, 60, A, noPitch, 3 },
            { 4, 64, A, noPitch, 0 }, { 7, 64, A, noPitch, 3 }, { 8, -1, I } } },
        { "a fifth unison key steals the oldest key group voice by voice", polyUnison4,
          { on (60), on (62), on (64), on (65), waitMs (50), on (67) },
          { { 0, 67, A, noPitch, 0 }, { 3, 67, A, noPitch, 3 }, { 4, 62, S } } },
        { "a fifth unison key takes the released group before any held one", polyUnison4,
          { on (60), on (62), on (64), on (65), waitMs (50), off (62), waitMs (20), on (67) },
          { { 0, 60, S }, { 4, 67, A, noPitch, 0 }, { 7, 67, A, noPitch, 3 } } },
        { "mono with legato moves to the new key without retrigger", monoLegato,
          { on (60), waitMs (100), on (64) }, { { 0, 64, S, 64.0f }, { 1, -1, I } } },
        { "mono with legato returns to the held key without retrigger", monoLegato,
          { on (60), waitMs (100), on (64), waitMs (50), off (64) }, { { 0, 60, S, 60.0f } } },
        { "mono releasing the last key releases the voice", monoLegato,
          { on (60), on (64), off (64), off (60) }, { { 0, 60, R } } },
        { "mono without legato retriggers on a new key", monoRetrigger,
          { on (60), waitMs (100), on (64) }, { { 0, 64, A } } },
        { "mono without legato still returns to the held key without retrigger", monoRetrigger,
          { on (60), waitMs (100), on (64), waitMs (100), off (64) }, { { 0, 60, S } } },
        { "mono releasing a key that is not sounding moves to the newest held key", monoLegato,
          { on (60), on (62), on (64), waitMs (50), off (62) }, { { 0, 64, S } } },
        { "mono unison grown to three plays voices 0..2 and the surplus is released later", monoLegato,
          { on (60), unison (3), on (64), waitMs (50), unison (1), on (67), off (67) },
          { { 0, 64, S }, { 1, 64, R }, { 2, 64, R }, { 3, -1, I } } },
        { "a note-off for a key not held changes nothing, not even the sweep", monoLegato,
          { on (60), unison (2), on (64), unison (1), off (99) }, { { 0, 64, A }, { 1, 64, A } } },
        { "polyphonic glide: each note of the next chord glides from its rank in the last", polyGlide,
          { on (60), on (64), on (67), waitMs (80), off (60), off (64), off (67), waitMs (20),
            on (62), on (65), on (69) },
          { { 3, 62, A, 60.0f }, { 4, 65, A, 64.0f }, { 5, 69, A, 67.0f } } },
        { "a chord glides upwards by rank even when struck from the top", polyGlide,
          { on (60), on (64), on (67), waitMs (100), off (60), off (64), off (67),
            on (69), on (65), on (62) },
          { { 3, 69, A, 67.0f }, { 4, 65, A, 64.0f }, { 5, 62, A, 60.0f } } },
        { "a single note within two seconds glides from the nearest pitch of the last chord", polyGlide,
          { on (60), on (64), on (67), waitMs (100), off (60), off (64), off (67), waitMs (1500), on (66) },
          { { 0, 66, A, 67.0f } } },
        { "after two seconds of silence the last chord is forgotten", polyGlide,
          { on (60), on (64), on (67), waitMs (100), off (60), off (64), off (67), waitMs (2001), on (66) },
          { { 0, 66, A, 66.0f } } },
        { "a source 24 semitones away still glides", polyGlide,
          { on (60), on (64), on (67), waitMs (100), off (60), off (64), off (67), waitMs (100), on (91) },
          { { 3, 91, A, 67.0f } } },
        { "no glide from a source more than 24 semitones away", polyGlide,
          { on (60), on (64), on (67), waitMs (100), off (60), off (64), off (67), waitMs (100), on (92) },
          { { 3, 92, A, 92.0f } } },
        { "sources that are other keys still held are skipped", polyGlide,
          { on (60), on (64), on (67), waitMs (100), off (60), off (67), waitMs (100), on (65) },
          { { 1, 64, S, 64.0f }, { 3, 65, A, 67.0f } } },
        { "releasing everything forgets the last chord", polyGlide,
          { on (60), on (64), on (67), waitMs (100), allOff(), waitMs (100), on (62), on (65), on (69) },
          { { 3, 62, A, 62.0f }, { 4, 65, A, 65.0f }, { 5, 69, A, 69.0f } } },
    };

    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto engine = makeEngine (c.setup);
        play (*engine, c.events);

        for (const ExpectedVoice& e : c.expected)
        {
            SCOPED_TRACE (testing::Message() << "voice " << e.index);
            const Voice& v = engine->voices[(size_t) e.index];
            EXPECT_EQ (v.ampEnv.stage, e.stage);
            if (e.stage == I)
                continue;
            EXPECT_EQ (v.note, e.note);
            EXPECT_EQ (v.released, e.stage == R);
            // In the glide cases the pitch read here is where the glide begins. After 60, 64, 67
            // the chord 62, 65, 69 pairs by rank and starts at 60, 64 and 67. Note 91 lies 24
            // semitones above the nearest source, 67, and starts there; note 92 lies 25 above it
            // and starts at its own pitch.
            if (! std::isnan (e.pitch))
            {
                EXPECT_FLOAT_EQ (v.currentPitch, e.pitch);
            }
            if (e.unisonPosition >= 0)
            {
                EXPECT_EQ (engine->unisonIndex[e.index], e.unisonPosition);
            }
        }
    }
}

TEST (VoiceAllocation, GlideGestureCollectsNoteOnsWithin45Milliseconds)
{
    // At 48 kHz the window is 2160 samples: a note at that distance joins the chord, one sample
    // later it starts a gesture of its own.
    struct WindowCase { const char* what; int64_t gap; bool joins; };
    const WindowCase cases[] = { { "at the edge", 2160, true }, { "one sample later", 2161, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto engine = makeEngine (polyGlide);
        // Notes 48 and 52 are released but still sounding when 60 arrives, so 60 takes voice 2 and
        // the later 64 takes voice 3.
        play (*engine, { on (48), on (52), waitMs (100), off (48), off (52), waitMs (100), on (60) });
        advanceSamples (*engine, c.gap);
        const float pitchOfFirstBefore = engine->voices[2].currentPitch;
        engine->noteOn (64, 0.9f);

        const Voice& first = engine->voices[2];
        const Voice& second = engine->voices[3];
        ASSERT_EQ (first.note, 60);
        ASSERT_EQ (second.note, 64);
        if (c.joins)
        {
            // One two-note gesture from the two-note chord: both restart from their ranks.
            EXPECT_FLOAT_EQ (first.currentPitch, 48.0f);
            EXPECT_FLOAT_EQ (second.currentPitch, 52.0f);
        }
        else
        {
            // A gesture of its own: the first note glides on untouched, and its key, still held,
            // is no source for the second, which therefore does not glide.
            EXPECT_GT (pitchOfFirstBefore, 52.5f);
            EXPECT_FLOAT_EQ (first.currentPitch, pitchOfFirstBefore);
            EXPECT_FLOAT_EQ (second.currentPitch, 64.0f);
        }
    }
}

TEST (VoiceAllocation, GlideSourceIsTheSoundingPitchOfTheLastChord)
{
    // A note of the last chord that is itself still gliding lends the pitch it has reached.
    auto engine = makeEngine (polyGlide);
    play (*engine, { on (48), waitMs (100), off (48), waitMs (100), on (60), waitMs (100), off (60) });
    // Voice 1 set out from 48 towards 60 and has had 100 ms: 60 - 12 * e^(-0.1 / 0.07) is about
    // 57.1. The two bounds make sure it is still between its ends, so that starting the next note
    // at 48 or 60 would fail the test.
    const float reached = engine->voices[1].currentPitch;
    ASSERT_GT (reached, 48.5f);
    ASSERT_LT (reached, 59.5f);

    engine->noteOn (62, 0.9f);
    EXPECT_FLOAT_EQ (engine->voices[2].currentPitch, reached);
}

TEST (VoiceAllocation, GlideMovesTowardsTheTargetWithTheGlideTime)
{
    // One-pole approach with time constant 0.35 x glide: after t the remaining distance is e^(-t / tau).
    auto engine = makeEngine (polyGlide);
    play (*engine, { on (48), waitMs (100), off (48), waitMs (100), on (60) });
    ASSERT_FLOAT_EQ (engine->voices[1].currentPitch, 48.0f);

    advanceMs (*engine, 70.0);
    // After exactly one time constant 12 * e^-1 = 4.41 semitones remain, which puts the pitch near
    // 55.59.
    const double expected = 60.0 - 12.0 * std::exp (-0.070 / (0.35 * 0.2));
    EXPECT_NEAR (engine->voices[1].currentPitch, expected, 0.01);
}

TEST (VoiceAllocation, NoteHandlingDoesNotAllocate)
{
    {
        // The counter itself must see allocations, or the checks below would pass vacuously.
        test::AllocationCounter counter;
        auto* probe = new std::vector<int> (100);
        delete probe;
        ASSERT_GE (counter.allocations(), 2);
    }

    prepareSharedTables();   // the process-wide tables are built once, before audio starts

    const Modes setups[] = { poly, polyUnison4, monoLegato, polyGlide };
    for (const Modes& setup : setups)
    {
        auto engine = makeEngine (setup);
        // Counting starts after makeEngine, so building the engine is not charged to note
        // handling. The loops call noteOn and noteOff directly because the event vectors used by
        // play would allocate and be counted.
        test::AllocationCounter counter;

        // Chords that glide into each other while the voices render, some keys left held.
        for (int chord = 0; chord < 12; ++chord)
        {
            for (int k = 0; k < 6; ++k)
                engine->noteOn (48 + chord + 3 * k, 0.8f);
            advanceMs (*engine, 30.0);
            for (int k = 0; k < 5; ++k)
                engine->noteOff (48 + chord + 3 * k);
            advanceMs (*engine, 30.0);
        }

        // Far more keys than the lists hold, struck twice and within one gesture, then released.
        for (int round = 0; round < 3; ++round)
        {
            // Without a wait these 400 strikes share one clock value: notes 0 to 127 three times
            // and 0 to 15 a fourth time. The 300 note-offs leave some keys down for
            // releaseAllVoices to clear.
            for (int i = 0; i < 400; ++i)
                engine->noteOn (i % 128, 0.8f);
            for (int i = 0; i < 300; ++i)
                engine->noteOff (i % 128);
            engine->releaseAllVoices();
        }
        for (int i = 0; i < 40; ++i)
            engine->noteOn (40 + i, 0.8f);

        EXPECT_EQ (counter.allocations(), 0);
        EXPECT_LE ((int32_t) engine->heldNotes.size(), SynthEngine::heldNoteCapacity);
    }
}

TEST (VoiceAllocation, OverfullHeldListForgetsTheOldestKeys)
{
    // 300 strikes of 60, then 64: the oldest strikes drop out, the newest key stays on top.
    auto engine = makeEngine (monoLegato);
    // The 301 strikes in total have to fill heldNoteCapacity; raise this count if the capacity
    // ever grows past it.
    for (int i = 0; i < 300; ++i)
        engine->noteOn (60, 0.8f);
    engine->noteOn (64, 0.8f);

    ASSERT_EQ ((int32_t) engine->heldNotes.size(), SynthEngine::heldNoteCapacity);
    EXPECT_EQ (engine->heldNotes.back(), 64);
    engine->noteOff (64);
    EXPECT_EQ (engine->voices[0].note, 60);
    EXPECT_FALSE (engine->voices[0].released);
}

TEST (SynthEngine, ConstructionSizesEverythingForTheSampleRate)
{
    struct RateCase { float requested, built; };
    // Requests outside 8000 to 768000 Hz are pulled to the nearer end. NaN has no nearer end and
    // is built as 44100.
    const RateCase cases[] = { { 44100.0f, 44100.0f }, { 48000.0f, 48000.0f }, { 96000.0f, 96000.0f },
                               { 0.0f, 8000.0f }, { -5.0f, 8000.0f }, { 1.0e9f, 768000.0f },
                               { std::numeric_limits<float>::quiet_NaN(), 44100.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.requested);
        SynthEngine engine (c.requested);
        const float sr = c.built;
        const double twoPi = 6.283185307179586;

        EXPECT_EQ (engine.sampleRate, sr);
        EXPECT_EQ (engine.voiceRate, 2.0f * sr);
        ASSERT_EQ (engine.voices.size(), 16u);
        for (const Voice& v : engine.voices)
        {
            EXPECT_EQ (v.ampEnv.stage, EnvStage::idle);
            EXPECT_EQ (v.note, -1);
        }

        // Lines are the smallest power of two that holds the span the effect reads back.
        auto expectLine = [] (const DelayLine& line, int32_t minimum)
        {
            const auto length = (int32_t) line.buffer.size();
            EXPECT_GE (length, minimum);
            // Half the length would be too short, so no smaller power of two fits. At 48 kHz the
            // chorus line needs 4 + 2400 = 2404 samples and gets 4096, as 2048 < 2404.
            EXPECT_LT (length / 2, minimum);
            EXPECT_EQ (length & (length - 1), 0);
            EXPECT_EQ (line.mask, length - 1);
        };
        for (int k = 0; k < 2; ++k)
        {
            expectLine (engine.chorusLines[k], 4 + (int32_t) std::floor (0.05 * sr));
            expectLine (engine.delayLines[k], 4 + (int32_t) std::floor (2.1 * sr));
            expectLine (engine.motionLines[k], 4 + (int32_t) std::floor (0.01 * sr));
            EXPECT_EQ ((int32_t) engine.reverseBuffers[k].size(), (int32_t) std::floor (4.2 * sr));
        }
        EXPECT_EQ (engine.reverseLength, (int32_t) std::floor (4.2 * sr));
        EXPECT_EQ (engine.reversePhase[1], 0.5);
        // The damping values are one-pole coefficients, 1 - e^(-2 pi f / rate): about 0.625 for
        // 7500 Hz at 48 kHz. dcPole further down is the bare exponential, close to 0.999 for 8 Hz,
        // so the two kinds can't be swapped.
        EXPECT_NEAR (engine.chorusDamping, 1.0 - std::exp (-twoPi * 7500.0 / sr), 1e-6);
        EXPECT_NEAR (engine.delayDamping, 1.0 - std::exp (-twoPi * 3800.0 / sr), 1e-6);
        EXPECT_NEAR (engine.dcPole, std::exp (-twoPi * 8.0 / sr), 1e-6);
        EXPECT_EQ (engine.controls.beatsPerSecond, 2.0f);
        EXPECT_EQ (engine.reverb.sampleRate, sr);
        EXPECT_EQ (engine.wind.sampleRate, sr);

        double tapSum = 0.0;
        for (float tap : engine.firTaps)
            tapSum += tap;
        EXPECT_NEAR (tapSum, 1.0, 1e-5);    // the decimation filter is built, with unit gain at DC
    }
}
