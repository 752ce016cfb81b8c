/*
 * Plays short note sequences through the synth engine and checks the rendered samples, the
 * engine's counters and its monitor values; the filters and the WAV writer are tested directly. A
 * test either hands a patch to renderOffline and measures the finished stereo buffer, or keeps an
 * engine from makeEngine alive over several renders, so that its state can be read, changed or
 * broken between them. The measuring helpers take sample ranges, which at() derives from seconds
 * at the one fixed rate. Checks for silence or equality are mostly paired with a check that
 * something was audible, so a mute engine does not pass.
 */
#include "AllocationCounter.h"
#include "EngineRender.h"
#include "OfflineRender.h"
#include "ReverseEcho.h"
#include "ShelfFilter.h"
#include "Measure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

using namespace nvx;
using namespace nvx::test;

namespace
{

// Has to equal the rate renderOffline uses when no settings are passed, because at() and the
// frequency estimates interpret those buffers with it.
constexpr double rate = 48000.0;
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();

// Every effect of the chain in use, each with its own state.
qor::Patch everyEffect()
{
    // The fault injection test repeats the 0.2 s delay time as a literal to find the echo's read
    // position, so a change of delayTime here must be made there too.
    qor::Patch p;
    p.multidrive = 0.3f;
    p.warmth = 3.0f;
    p.air = 2.0f;
    p.chorusMode = qor::ChorusMode::one;
    p.motionDepth = 0.5f;
    p.windLevel = 0.3f;
    p.delayMix = 0.3f;
    p.delayTime = 0.2f;
    p.reverseMix = 0.2f;
    p.reverbMix = 0.3f;
    return p;
}

// Largest absolute sample in the half-open range [from, to), 0 for an empty one. std::fmax drops a
// NaN operand, so a NaN sample goes unnoticed here; where that matters, allFinite has to be asked
// first.
double peak (const std::vector<float>& x, std::size_t from, std::size_t to)
{
    double m = 0.0;
    for (std::size_t i = from; i < to; ++i)
        m = std::fmax (m, std::fabs ((double) x[i]));
    return m;
}

bool allFinite (const StereoBuffer& b)
{
    for (std::size_t i = 0; i < b.size(); ++i)
        if (! std::isfinite (b.left[i]) || ! std::isfinite (b.right[i]))
            return false;
    return true;
}

// Rounds to the nearest sample, so a product that lands just under a whole number does not lose
// one: at (0.5) is 24000. The index is only right for buffers rendered at `rate`.
std::size_t at (double seconds) { return (std::size_t) std::llround (seconds * rate); }

// Needs to > from, since an empty range would divide zero by zero. The sum is kept in double so
// that many small squares are not lost against a large total.
double rmsBetween (const std::vector<float>& x, std::size_t from, std::size_t to)
{
    double e = 0.0;
    for (std::size_t i = from; i < to; ++i)
        e += (double) x[i] * x[i];
    return std::sqrt (e / (double) (to - from));
}

} // namespace

TEST (EngineRender, FreshEngineRendersExactZeros)
{
    for (const auto& patch : { qor::Patch {}, everyEffect() })
    {
        const auto audio = renderOffline (patch, {}, 1.0);
        for (std::size_t i = 0; i < audio.size(); ++i)
        {
            // ASSERT rather than EXPECT: the test stops at the first non-zero sample instead of
            // reporting up to 48000 of them.
            ASSERT_EQ (audio.left[i], 0.0f) << i;
            ASSERT_EQ (audio.right[i], 0.0f) << i;
        }
    }
}

TEST (EngineRender, LongTailDecaysToSilence)
{
    // A loud chord through every effect, released after half a second.
    const auto audio = renderOffline (everyEffect(), { { 0.0, 0.5, 48, 1.0f }, { 0.0, 0.5, 55, 1.0f },
                                                       { 0.0, 0.5, 60, 1.0f } }, 45.0);
    writeWavWhenAsked (audio, "long-tail");

    // Shows that the chord was heard at all; without it the silence checks would also pass for an
    // engine that plays nothing.
    EXPECT_GT (peak (audio.left, 0, at (0.5)), 0.05);
    // -200 dBFS is 1e-10.
    EXPECT_LT (peak (audio.left, at (44.0), audio.size()), 1.0e-10);
    // The range is the last second of 45, which begins 43.5 s after the keys were released.
    EXPECT_LT (peak (audio.right, at (44.0), audio.size()), 1.0e-10);
}

TEST (EngineRender, ChunkBoundariesDoNotShowInTheOutput)
{
    // 37 samples are rendered as 16 + 16 + 5, so three calls of that size give the same
    // bits, until the 512th call renormalises the reverb's oscillators in one engine only.
    auto whole = makeEngine (everyEffect());
    // The two engines must get the same patch and the same notes in the same order, as any
    // difference in their state would show up in the bitwise comparison.
    auto pieces = makeEngine (everyEffect());
    for (auto* e : { whole.get(), pieces.get() })
    {
        e->noteOn (60, 0.9f);
        e->noteOn (67, 0.7f);
    }
    // 170 blocks make 510 calls on the engine rendered in pieces, just short of the 512th. One
    // block more would reach it and break the bit equality.
    for (int block = 0; block < 170; ++block)
    {
        float l1[37], r1[37], l2[37], r2[37];
        whole->renderEngine (l1, r1, 37);
        pieces->renderEngine (l2, r2, 16);
        pieces->renderEngine (l2 + 16, r2 + 16, 16);
        pieces->renderEngine (l2 + 32, r2 + 32, 5);
        // memcmp compares bit patterns, so it is stricter than ==: even 0.0 against -0.0 would
        // fail.
        ASSERT_EQ (std::memcmp (l1, l2, sizeof l1), 0) << block;
        ASSERT_EQ (std::memcmp (r1, r2, sizeof r1), 0) << block;
        // The key is released between two blocks, which puts the release at the same sample, 101 *
        // 37 = 3737, in both engines.
        if (block == 100)
            for (auto* e : { whole.get(), pieces.get() })
                e->noteOff (60);
    }
    EXPECT_GT (whole->sampleClock, 0u);
    EXPECT_EQ (whole->sampleClock, pieces->sampleClock);
}

TEST (EngineRender, EmptyCallCountsAndRefreshesTheMonitor)
{
    auto patch = qor::Patch {};
    patch.modSlots[0] = { qor::ModSource::velocity, qor::ModDestination::volume, 0.25f };
    auto engine = makeEngine (patch);
    engine->noteOn (60, 0.5f);
    renderOffline (*engine, {}, 0.05);
    EXPECT_NE (engine->monitor[qor::ModDestination::volume], 0.0f);

    // Entries 18 and 19 hold the LFO values. Unlike the 18 modulation amounts before them they
    // belong to no voice, so they have to survive the release of all voices while the others
    // return to 0.
    const float lfo1 = engine->monitor[18], lfo2 = engine->monitor[19];
    const auto clock = engine->sampleClock;
    const auto calls = engine->renderCount;
    engine->releaseAllVoices();
    // A call for zero samples must manage without buffers. It still counts as a call and refreshes
    // the monitor, but leaves the sample clock where it was.
    engine->renderEngine (nullptr, nullptr, 0);

    EXPECT_EQ (engine->sampleClock, clock);
    EXPECT_EQ (engine->renderCount, calls + 1);
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ (engine->monitor[i], 0.0f) << i;
    EXPECT_EQ (engine->monitor[18], lfo1);
    EXPECT_EQ (engine->monitor[19], lfo2);
}

TEST (EngineRender, MonitorShowsTheNewestHeldVoice)
{
    auto patch = qor::Patch {};
    patch.modSlots[0] = { qor::ModSource::velocity, qor::ModDestination::volume, 0.25f };
    patch.modSlots[1] = { qor::ModSource::lfo1, qor::ModDestination::cutoff, 0.5f };
    auto engine = makeEngine (patch);
    engine->noteOn (60, 0.2f);
    renderOffline (*engine, {}, 0.02);
    engine->noteOn (64, 0.9f);
    renderOffline (*engine, {}, 0.3);

    // Slot amount times velocity: 0.25 * 0.9 = 0.225 for the newer key, where the older one would
    // give 0.05.
    EXPECT_FLOAT_EQ (engine->monitor[qor::ModDestination::volume], 0.25f * 0.9f);
    // The cutoff entry is the slot amount times a range of 6 times the LFO value, which is read
    // from entry 18 of the same refresh; an LFO at 1 would give 3.
    EXPECT_FLOAT_EQ (engine->monitor[qor::ModDestination::cutoff], 0.5f * 6.0f * engine->monitor[18]);

    // Releasing the newer key shows the older one again.
    engine->noteOff (64);
    // The monitor is refreshed by rendering, so a short render has to follow the noteOff before it
    // is read.
    renderOffline (*engine, {}, 0.01);
    EXPECT_FLOAT_EQ (engine->monitor[qor::ModDestination::volume], 0.25f * 0.2f);
}

TEST (EngineRender, SongPositionAndClockAdvanceWithTheSamples)
{
    auto engine = makeEngine (qor::Patch {});
    engine->controls.songPositionBeats = 3.0;
    engine->controls.beatsPerSecond = 2.5f;
    // Blocks of 77 do not divide 1000: twelve full calls make 924 samples and a thirteenth renders
    // the remaining 76, so the last, shorter block is covered as well.
    renderOffline (*engine, {}, 1000.0 / rate, 77);
    EXPECT_EQ (engine->sampleClock, 1000u);
    // The tolerance can only be met if the position is accumulated in double: near 3 a float moves
    // in steps of about 2.4e-7.
    EXPECT_NEAR (engine->controls.songPositionBeats, 3.0 + 2.5 * 1000.0 / rate, 1e-12);
    EXPECT_EQ (engine->renderCount, 13u);   // ceil (1000 / 77) calls
}

TEST (EngineRender, UnisonSpreadsDetuneAndPanAcrossTheGroup)
{
    // Two voices: the first at spread -0.5 (one semitone down, hard left), the second
    // at +0.5 (one up, hard right).
    auto patch = qor::Patch {};
    patch.unisonVoices = 2;
    patch.unisonDetune = 1.0f;
    patch.unisonWidth = 1.0f;
    // With drift and the second oscillator off, unison detune is the only thing left that shifts
    // the pitch, so each channel holds a single clear frequency.
    patch.analogDrift = 0.0f;
    patch.osc2Level = 0.0f;
    const auto spread = renderOffline (patch, { { 0.0, -1.0, 57 } }, 1.0);
    const auto hz = [] (double note) { return 440.0 * std::pow (2.0, (note - 69.0) / 12.0); };
    // Skips the first 0.2 s so that the onset does not disturb the frequency estimate. Note 57 is
    // 220 Hz; the left channel should show about 207.65 Hz and the right about 233.08 Hz.
    std::vector<float> left (spread.left.begin() + (long) at (0.2), spread.left.end());
    std::vector<float> right (spread.right.begin() + (long) at (0.2), spread.right.end());
    EXPECT_NEAR (centsBetween (estimateFrequency (left, rate), hz (56.0)), 0.0, 5.0);
    EXPECT_NEAR (centsBetween (estimateFrequency (right, rate), hz (58.0)), 0.0, 5.0);

    // Width 0 puts both in the middle: the channels are identical.
    patch.unisonWidth = 0.0f;
    const auto centred = renderOffline (patch, { { 0.0, -1.0, 57 } }, 0.3);
    // Two silent channels would be equal too, so the sound is checked first. The comparison after
    // it is exact, sample by sample.
    EXPECT_GT (rms (centred.left), 0.01);
    EXPECT_EQ (centred.left, centred.right);
}

TEST (EngineRender, OutputNeverPassesTheSoftClipCeiling)
{
    auto patch = everyEffect();
    patch.volume = 1.0f;
    patch.multidrive = 1.0f;
    patch.osc1Level = patch.osc2Level = 1.0f;
    patch.unisonVoices = 4;
    const auto audio = renderOffline (patch, { { 0.0, 1.0, 36, 1.0f }, { 0.0, 1.0, 48, 1.0f }, { 0.0, 1.0, 55, 1.0f },
                                               { 0.0, 1.0, 60, 1.0f } }, 1.5);
    const double loudest = std::fmax (peak (audio.left, 0, audio.size()), peak (audio.right, 0, audio.size()));
    // The lower bound proves that the patch really drives the output towards the clip; a quiet
    // render would meet the ceiling without testing it.
    EXPECT_GT (loudest, 0.7);
    EXPECT_LT (loudest, 0.977);
}

TEST (EngineRender, WindIsSilentUntilAVoiceIsHeld)
{
    // Velocity 0 with full velocity-to-volume silences the voice itself: only the wind is heard.
    auto patch = qor::Patch {};
    patch.windLevel = 1.0f;
    patch.velocityToVolume = 1.0f;
    const auto audio = renderOffline (patch, { { 1.0, 3.0, 60, 0.0f } }, 4.0);
    writeWavWhenAsked (audio, "wind");

    EXPECT_EQ (peak (audio.left, 0, at (1.0)), 0.0);
    EXPECT_EQ (peak (audio.right, 0, at (1.0)), 0.0);
    const auto level = [&] (double from, double to)
    {
        // Adds the RMS of both channels, so wind counts wherever it lies in the stereo image.
        return rmsBetween (audio.left, at (from), at (to)) + rmsBetween (audio.right, at (from), at (to));
    };
    // The second from 2.0 to 3.0, with the key held since 1.0, is the settled level against which
    // the rise is compared.
    EXPECT_GT (level (2.0, 3.0), 0.01);
    EXPECT_LT (level (1.0, 1.02), 0.3 * level (2.0, 3.0));   // rises over about a quarter second
    EXPECT_LT (level (3.8, 4.0), 0.5 * level (2.8, 3.0));    // and fades after the release
}

TEST (EngineRender, RendersWithoutAllocating)
{
    auto engine = makeEngine (everyEffect());
    engine->noteOn (48, 0.8f);
    engine->noteOn (52, 0.8f);
    float left[512], right[512];
    // One block is rendered before counting starts, so anything set up on the first call stays out
    // of the count.
    engine->renderEngine (left, right, 512);

    const AllocationCounter counter;
    for (int i = 0; i < 200; ++i)
        engine->renderEngine (left, right, 512);
    engine->noteOff (48);
    engine->renderEngine (left, right, 512);
    // Covers 200 blocks with two keys held, the noteOff itself and the first block of the release.
    EXPECT_EQ (counter.allocations(), 0);
}

namespace
{

// Recent entry of a line that the engine reads within the next few samples.
float& aheadOfTheRead (DelayLine& line, float delaySamples, int samplesAhead)
{
    // writeIndex minus the whole delay is the entry being read now, and samplesAhead moves on to
    // one read that much later. samplesAhead must stay below the delay, or the entry has not been
    // written yet. The mask wraps negative indices as well: 100 - 9600 + 30 = -9470 becomes 6914
    // with a mask of 16383.
    const auto i = line.writeIndex - (int32_t) std::floor (delaySamples) + samplesAhead;
    return line.buffer[(size_t) (i & line.mask)];
}

} // namespace

TEST (EngineRender, ANonFiniteValueDoesNotSilenceTheEngine)
{
    // A voice's broken state ends its note, without necessarily reaching the output.
    const struct { const char* what; std::function<void (SynthEngine&)> inject; bool reachesOutput = true; } cases[] = {
        { "decimation history", [] (SynthEngine& e) { e.firHistory[0][40] = notANumber; } },
        { "DC blocker", [] (SynthEngine& e) { e.dcState[1] = std::numeric_limits<float>::infinity(); } },
        { "shelf", [] (SynthEngine& e) { e.shelves[3].s2 = notANumber; } },
        { "chorus line", [] (SynthEngine& e)
          {
              // Recomputes the chorus delay from the phase: a triangle that is -1 at phase 0 and
              // +1 at 0.5, scaled to 1.9 ms around 3.5 ms. The delay thus runs from 1.6 to 5.4 ms,
              // 77 to 259 samples at 48 kHz, so an entry 20 samples ahead is already written.
              const float sweep = (1.0f - 4.0f * std::fabs (e.chorusPhase - 0.5f)) * 0.0019f;
              aheadOfTheRead (e.chorusLines[0], (0.0035f + sweep) * e.chorusSampleRate, 20) = notANumber;
          } },
        { "delay line", [] (SynthEngine& e) { aheadOfTheRead (e.delayLines[0], 0.2f * 48000.0f, 30) = notANumber; } },
        { "reverb line", [] (SynthEngine& e) { aheadOfTheRead (e.reverb.lines[5], e.reverb.lengths[5], 100) = notANumber; } },
        { "reverb damping", [] (SynthEngine& e) { e.reverb.lowpass[2] = notANumber; } },
        { "reverse recording", [] (SynthEngine& e)
          {
              // Head B counts back one sample per sample from its start: 20 samples ahead of it.
              const float segment = reverseSegmentSamples (e.patch.reverseTime, e.controls.beatsPerSecond,
                                                           e.reverseSampleRate, e.reverseLength);
              // Phase times segment is how far the head has already counted back. With a start of
              // 1000, phase 0.5 and a segment of 24000 this gives 1000 - 12000 - 20 = -11020.
              int32_t i = e.reverseStart[1] - (int32_t) ((float) e.reversePhase[1] * segment) - 20;
              // % keeps the sign of a negative operand in C++, so the length is added first; this
              // is enough while the index is no further than one length below zero.
              e.reverseBuffers[0][(size_t) ((i + e.reverseLength) % e.reverseLength)] = notANumber;
          } },
        { "vibrato phase", [] (SynthEngine& e) { e.vibratoPhase = notANumber; }, false },
        { "motion depth", [] (SynthEngine& e) { e.motionDepthSmoothed = notANumber; } },
        { "motion phase", [] (SynthEngine& e) { e.motionPhase = notANumber; } },
        { "echo read position", [] (SynthEngine& e) { e.delayReadSamples = (double) notANumber; }, false },
        { "volume glide", [] (SynthEngine& e) { e.heard.volume.value = notANumber; } },
        { "wind amplitude", [] (SynthEngine& e) { e.wind.amplitude = notANumber; } },
        { "voice filter", [] (SynthEngine& e) { e.voices[0].ladder.stage[2] = notANumber; }, false },
        { "voice envelope", [] (SynthEngine& e) { e.voices[0].ampEnv.level = notANumber; }, false },
    };

    const auto patch = everyEffect();
    // Runs one engine through three renders: a note up to the injection, a stretch in which to
    // recover, and a new note whose level is returned. The engine keeps its state between them,
    // while the note times start again at 0 in each.
    const auto play = [&] (SynthEngine& e, const std::function<void (SynthEngine&)>& inject)
    {
        // The render stops at 0.3 s, before the note's end at 0.5 s, so the state is broken while
        // the key is still down.
        renderOffline (e, { { 0.0, 0.5, 60 } }, 0.3);
        // The reference run passes an empty function, which tests false and leaves the engine
        // untouched.
        if (inject)
            inject (e);
        const auto during = renderOffline (e, {}, 1.2);
        const auto after = renderOffline (e, { { 0.0, -1.0, 67 } }, 0.4);
        EXPECT_TRUE (allFinite (during));
        EXPECT_TRUE (allFinite (after));
        return rmsBetween (after.left, at (0.1), at (0.3));
    };

    auto clean = makeEngine (patch);
    const double expected = play (*clean, {});
    // Every later level is divided by this one, so the test cannot go on with a silent reference.
    ASSERT_GT (expected, 0.01);
    EXPECT_EQ (clean->nonFiniteCount, 0u);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto engine = makeEngine (patch);
        const double level = play (*engine, c.inject);
        if (c.reachesOutput)
        {
            EXPECT_GE (engine->nonFiniteCount, 1u);
        }
        // A value caught in the reverb's damping comes back once per line length: a
        // dropout of tens of milliseconds at most, not a silenced engine.
        EXPECT_LT (engine->nonFiniteCount, 4800u);
        // Not bit-equal: cleared tails, and a replaced voice starts from other random phases.
        EXPECT_NEAR (20.0 * std::log10 (level / expected), 0.0, 3.0);
    }
}

TEST (ShelfFilter, BoostsItsOwnEndOfTheSpectrumAndIsTransparentAtZero)
{
    // Takes the filter by value, so each measurement starts from the caller's untouched state,
    // while the inner lambda holds that copy by reference so its state carries on from sample to
    // sample.
    const auto gainDb = [] (ShelfFilter f, double hz)
    {
        return sineGainDb ([&f] (float x) { return shelfStep (f, x); }, hz, rate);
    };

    const struct { bool high; float corner; double inside, outside; } cases[] = {
        { false, 140.0f, 20.0, 5000.0 }, { true, 6000.0f, 21000.0, 300.0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.high ? "air" : "warmth");
        // One gain cuts and the other boosts, so an error that affects only one sign is caught.
        for (float g : { -6.0f, 6.0f })
        {
            ShelfFilter f;
            setShelfGain (f, g, c.corner, (float) rate, c.high);
            EXPECT_NEAR (gainDb (f, c.inside), g, 0.6);
            EXPECT_NEAR (gainDb (f, c.outside), 0.0, 0.3);
            EXPECT_NEAR (gainDb (f, c.corner), g / 2.0, 0.3);   // half the boost at the corner
        }

        ShelfFilter flat;
        setShelfGain (flat, 0.0f, c.corner, (float) rate, c.high);
        for (int i = 0; i < 1000; ++i)
        {
            const float x = (float) std::sin (0.1 * i) * 0.8f;
            ASSERT_NEAR (shelfStep (flat, x), x, 1e-6f);
        }
    }
}

// At the lowest rates the air shelf's 6 kHz corner lies at or above Nyquist, where the biquad's
// poles leave the unit circle; there it is held below Nyquist and stays a high shelf.
TEST (ShelfFilter, StaysStableAndAShelfAtEveryRateAHostMayChoose)
{
    for (double hostRate : { 8000.0, 11025.0, 16000.0, 22050.0, 44100.0, 96000.0, 192000.0, 384000.0 })
        for (const bool high : { false, true })
            for (const float g : { -12.0f, 12.0f })
            {
                SCOPED_TRACE (std::to_string ((int) hostRate) + (high ? " Hz, air " : " Hz, warmth ") + std::to_string (g));
                ShelfFilter f;
                setShelfGain (f, g, high ? 6000.0f : 140.0f, (float) hostRate, high);
                // Both poles inside the unit circle (the stability triangle of a1, a2).
                EXPECT_LT (std::fabs (f.a2), 1.0f);
                // The first condition alone lets real poles outside the circle through. Poles at
                // 1.1 and 0.5 give a1 = -1.6 and a2 = 0.55: a2 passes, but 1.6 is not below 1.55.
                EXPECT_LT (std::fabs (f.a1), 1.0f + f.a2);

                // The impulse runs through a copy, which leaves f with clear state for the gain
                // measurements below.
                ShelfFilter impulse = f;
                double late = 0.0;
                for (int i = 0; i < (int) hostRate; ++i)
                {
                    const float y = shelfStep (impulse, i == 0 ? 1.0f : 0.0f);
                    ASSERT_TRUE (std::isfinite (y)) << "sample " << i;
                    if (i >= (int) hostRate / 2)
                        late = std::fmax (late, std::fabs ((double) y));
                }
                EXPECT_LT (late, 1.0e-6);

                // Its own end of the spectrum gets the gain, the other end is left alone.
                const double nearNyquist = 0.45 * hostRate, lowHz = 20.0;
                const auto gainAt = [&f, hostRate] (double hz)
                {
                    ShelfFilter copy = f;
                    return sineGainDb ([&copy] (float x) { return shelfStep (copy, x); }, hz, hostRate);
                };
                // The tolerance is wide because the high shelf may be measured close to its
                // corner: at 16 kHz that is 7200 Hz against 6000 Hz, where the full gain need not
                // be reached.
                EXPECT_NEAR (gainAt (high ? nearNyquist : lowHz), g, 2.0);
                if (high)
                {
                    EXPECT_NEAR (gainAt (lowHz), 0.0, 0.5);
                }
                else if (hostRate >= 16000.0)
                {
                    EXPECT_NEAR (gainAt (nearNyquist), 0.0, 0.5);
                }
            }
}

// The whole chain at the edges of the rates a host may pick: every effect with a fixed corner
// or time (shelves, chorus, echo, motion, wind, reverse echo, reverb) at full settings is heard
// at about the level it has at 48 kHz, short of the soft clip's ceiling (0.977) that an unstable
// stage drives it to.
TEST (EngineRender, EveryEffectKeepsItsLevelAtTheLowestAndHighestRates)
{
    qor::Patch p = everyEffect();
    p.warmth = 12.0f;
    p.air = 12.0f;
    p.windLevel = 1.0f;
    p.windTone = 12000.0f;
    p.reverbMix = 1.0f;
    p.reverbSize = 1.0f;
    p.delayFeedback = 0.9f;
    const std::vector<TimedNote> chord = { { 0.0, 0.5, 48, 1.0f }, { 0.0, 0.5, 60, 1.0f }, { 0.0, 0.5, 67, 1.0f } };
    const double expectedDb = levelDb (renderOffline (p, chord, 1.0), 0.1, 1.0);
    for (double hostRate : { 8000.0, 11025.0, 384000.0 })
    {
        SCOPED_TRACE (std::to_string ((int) hostRate) + " Hz");
        OfflineSettings settings;
        settings.sampleRate = hostRate;
        const auto audio = renderOffline (p, chord, 1.0, settings);
        // Comes before the peak check, because peak passes over NaN samples.
        ASSERT_TRUE (allFinite (audio));
        EXPECT_NEAR (levelDb (audio, 0.1, 1.0), expectedDb, 3.0);
        EXPECT_LT (std::fmax (peak (audio.left, 0, audio.size()), peak (audio.right, 0, audio.size())), 0.95);
    }
}

TEST (DcBlocker, RemovesAnOffsetAndPassesTheAudioBand)
{
    // About 0.99895 at 48 kHz. The closer the pole is to 1, the lower the corner and the slower an
    // offset fades.
    const float pole = std::exp (-2.0f * 3.14159265f * 8.0f / (float) rate);
    float lastOut = 0.0f, lastIn = 0.0f;
    float y = 0.0f;
    for (int i = 0; i < (int) rate / 2; ++i)
        y = dcBlockerStep (1.0f, lastOut, lastIn, pole);
    // Time constant 1 / (2 pi 8 Hz), about 20 ms: half a second is 25 of them.
    EXPECT_LT (std::fabs (y), 1.0e-9f);

    for (double hz : { 100.0, 1000.0, 15000.0 })
    {
        float out = 0.0f, in = 0.0f;
        // A first-order high-pass at 8 Hz loses about 0.028 dB at 100 Hz, which still fits the
        // tolerance; at 50 Hz it would be about 0.11 dB.
        EXPECT_NEAR (sineGainDb ([&] (float x) { return dcBlockerStep (x, out, in, pole); }, hz, rate), 0.0, 0.05) << hz;
    }
    float out = 0.0f, in = 0.0f;
    // At the corner frequency itself a first-order filter is 3 dB down, which pins the pole to 8
    // Hz.
    EXPECT_NEAR (sineGainDb ([&] (float x) { return dcBlockerStep (x, out, in, pole); }, 8.0, rate, 0.01, 4.0), -3.0, 0.3);
}

TEST (OfflineRender, WavFileHoldsTheSamples)
{
    StereoBuffer audio;
    // These values are exact in binary floating point, so the samples read back can be compared
    // for equality.
    audio.left = { 0.5f, -0.25f, 0.0f };
    audio.right = { 1.0f, 0.125f, -1.0f };
    const auto path = ::testing::TempDir() + "nvx-offline-render.wav";
    ASSERT_TRUE (writeWav (audio, path));

    std::FILE* f = std::fopen (path.c_str(), "rb");
    ASSERT_NE (f, nullptr);
    unsigned char header[44];
    float samples[6];
    ASSERT_EQ (std::fread (header, 1, 44, f), 44u);
    ASSERT_EQ (std::fread (samples, 4, 6, f), 6u);
    std::fclose (f);
    std::remove (path.c_str());

    EXPECT_EQ (std::memcmp (header, "RIFF", 4), 0);
    EXPECT_EQ (std::memcmp (header + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ (header[20], 3);                                  // float samples
    EXPECT_EQ (header[22], 2);                                  // stereo
    // The rate is stored low byte first: 0x80 and 0xBB give 128 + 187 * 256 = 48000.
    EXPECT_EQ (header[24] | header[25] << 8 | header[26] << 16, 48000);
    EXPECT_EQ (std::memcmp (header + 36, "data", 4), 0);
    // The file interleaves the channels, left before right in each frame.
    const float expected[6] = { 0.5f, 1.0f, -0.25f, 0.125f, 0.0f, -1.0f };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (samples[i], expected[i]);
}
