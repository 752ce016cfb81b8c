#include "EngineSleep.h"

#include "EchoDelay.h"
#include "Lanes.h"
#include "Oscillators.h"
#include "ReverseEcho.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace nvx
{

namespace
{

uint32_t bitsOf (float x)
{
    uint32_t bits;
    std::memcpy (&bits, &x, sizeof bits);
    return bits;
}

// Far below anything audible: 240 dB under full scale, 100 dB under the last bit of 24-bit
// audio. Tails are ended there rather than where flush-to-zero would end them: there a
// one-pole low-pass hangs for good (a step below the smallest normal number is flushed, so
// the memory never moves again), and a long reverse echo or reverb would take minutes.
constexpr float inaudible = 1.0e-12f;

// 0: every value +0 (not -0: a stage fed -0 may pass on -0 where fresh zeros give +0);
// 1: every value below inaudible; 2: some value at or above it.
int32_t quietness (const float* data, size_t count)
{
    constexpr size_t piece = 1024;
    int32_t worst = 0;
    for (size_t start = 0; start < count; start += piece)
    {
        uint32_t bits = 0;
        float peak = 0.0f;
        const size_t end = std::min (count, start + piece);
        for (size_t i = start; i < end; ++i)
        {
            bits |= bitsOf (data[i]);
            peak = std::max (peak, std::fabs (data[i]));
        }
        if (! (peak < inaudible))
            return 2;
        if (bits != 0u)
            worst = 1;
    }
    return worst;
}

struct Span
{
    float* data;
    size_t count;
};

constexpr int32_t spanCount = 23;

// Every memory rendering would read or feed back: with all of them +0 and no voice, the chain
// renders +0 and writes +0 back.
void memorySpans (SynthEngine& e, Span (&spans)[spanCount])
{
    int32_t k = 0;
    const auto line = [&] (DelayLine& d) { spans[k++] = { d.buffer.data(), d.buffer.size() }; };
    spans[k++] = { &e.firHistory[0][0], sizeof e.firHistory / sizeof (float) };
    spans[k++] = { e.dcState, 4 };
    spans[k++] = { e.chorusLowpass, 2 };
    spans[k++] = { e.delayLowpass, 2 };
    spans[k++] = { e.reverb.lowpass, 8 };
    spans[k++] = { e.shelfMemories, 8 };
    for (auto& d : e.chorusLines)
        line (d);
    for (auto& d : e.motionLines)
        line (d);
    for (auto& d : e.delayLines)
        line (d);
    line (e.reverb.preDelay);
    for (auto& d : e.reverb.lines)
        line (d);
    for (auto& buffer : e.reverseBuffers)
        spans[k++] = { buffer.data(), buffer.size() };
}

// When every memory is below inaudible, the tail is over: what is left is set to +0, which
// the chain then keeps. True when the chain holds only +0. The span that held a value last
// time is looked at first: it most likely still does.
bool endTailWhenInaudible (SynthEngine& e)
{
    // Shelves switched off start from rest when switched on again: what they hold is not heard.
    for (int c = 0; c < 4; ++c)
    {
        e.shelfMemories[2 * c] = e.shelvesActive ? e.shelves[c].s1 : 0.0f;
        e.shelfMemories[2 * c + 1] = e.shelvesActive ? e.shelves[c].s2 : 0.0f;
    }
    Span spans[spanCount];
    memorySpans (e, spans);
    int32_t worst = 0;
    for (int32_t i = 0; i < spanCount; ++i)
    {
        const int32_t k = (e.zeroCheckStart + i) % spanCount;
        const int32_t q = quietness (spans[k].data, spans[k].count);
        if (q == 2)
        {
            e.zeroCheckStart = k;
            return false;
        }
        worst = std::max (worst, q);
    }
    if (worst > 0)
    {
        for (const Span& span : spans)
            std::fill (span.data, span.data + span.count, 0.0f);
        if (e.shelvesActive)
            for (auto& shelf : e.shelves)
                shelf.s1 = shelf.s2 = 0.0f;
    }
    return true;
}

bool atRest (const LevelRamp& r, float target)
{
    return r.primed && r.chunksLeft == 0 && target == r.target;
}

bool levelsAtRest (const SynthEngine& e)
{
    const HeardLevels& h = e.heard;
    const qor::Patch& p = e.patch;
    return atRest (h.volume, p.volume) && atRest (h.multidrive, p.multidrive)
           && atRest (h.driveBlend, p.multidrive > 0.0f ? 1.0f : 0.0f) && atRest (h.delayMix, p.delayMix)
           && atRest (h.delayFeedback, p.delayFeedback) && atRest (h.reverseMix, p.reverseMix)
           && atRest (h.reverseFeedback, p.reverseFeedback) && atRest (h.reverbMix, p.reverbMix)
           && atRest (h.windLevel, p.windLevel) && atRest (h.warmth, p.warmth) && atRest (h.air, p.air)
           && atRest (h.osc1Level, p.osc1Level) && atRest (h.osc2Level, p.osc2Level)
           && atRest (h.subLevel, p.subLevel) && atRest (h.noiseLevel, p.noiseLevel)
           && atRest (h.supersawMix, p.supersawMix) && atRest (h.ringMod, p.ringMod)
           && atRest (h.feedback, p.feedback) && atRest (h.filterDrive, p.filterDrive);
}

// The shelves at rest: no switch, no new coefficients, and zeros in give +0 out and +0 kept
// (a negative coefficient times +0 is -0, which could survive a step).
bool shelvesAtRest (const SynthEngine& e)
{
    const float warmth = e.heard.warmth.value;
    const float air = e.heard.air.value;
    const bool on = ! (warmth == 0.0f && air == 0.0f);
    if (on != e.shelvesActive)
        return false;
    if (! on)
        return true;
    for (int c = 0; c < 4; ++c)
    {
        ShelfFilter s = e.shelves[c];
        if (! (s.lastGain == (c < 2 ? warmth : air)))
            return false;
        const float y = shelfStep (s, 0.0f);
        if ((bitsOf (y) | bitsOf (s.s1) | bitsOf (s.s2)) != 0u)
            return false;
    }
    return true;
}

void advanceLine (DelayLine& line, int32_t samples)
{
    line.writeIndex = (int32_t) (((uint32_t) line.writeIndex + (uint32_t) samples) & (uint32_t) line.mask);
}

// The reverb's eight modulation oscillators, sample by sample as reverbProcess turns them.
void turnReverbRotations (ReverbState& r, int32_t samples)
{
    Lanes c[2], s[2], stepC[2], stepS[2];
    for (int b = 0; b < 2; ++b)
    {
        c[b] = lanesLoad (r.rotCos + 4 * b);
        s[b] = lanesLoad (r.rotSin + 4 * b);
        stepC[b] = lanesLoad (r.stepCos + 4 * b);
        stepS[b] = lanesLoad (r.stepSin + 4 * b);
    }
    for (int32_t i = 0; i < samples; ++i)
        for (int b = 0; b < 2; ++b)
        {
            const Lanes oldC = c[b];
            c[b] = stepC[b] * oldC - stepS[b] * s[b];
            s[b] = oldC * stepS[b] + stepC[b] * s[b];
        }
    for (int b = 0; b < 2; ++b)
    {
        lanesStore (r.rotCos + 4 * b, c[b]);
        lanesStore (r.rotSin + 4 * b, s[b]);
    }
}

// The wind's gate falling towards 0 as windStep moves it. Below a share of one rising step
// that the sum of that step and the gate rounds away, the gate's exact value can no longer
// be heard (it is only heard from 1e-4 up, and the next rise lands on the same float from
// anywhere below): it is set to 0, which holds without a step.
void lowerWindGate (WindState& w, int32_t samples)
{
    const float unheard = 4.0f / w.sampleRate * 1.4901161e-8f;   // 2^-26 of the first rising step
    float gate = w.gate;
    for (int32_t i = 0; i < samples && gate > unheard; ++i)
        gate += (0.0f - gate) * 1.2f / w.sampleRate;
    w.gate = gate > unheard ? gate : 0.0f;
}

} // namespace

void noteAwakeBlock (SynthEngine& e, const float* left, const float* right, int32_t numSamples, bool voicesSounded)
{
    if (voicesSounded || numSamples <= 0 || quietness (left, (size_t) numSamples) == 2
        || quietness (right, (size_t) numSamples) == 2)
    {
        e.silentSamples = 0;
        return;
    }
    e.silentSamples += numSamples;
    if ((float) e.silentSamples < sleepCheckSeconds * e.sampleRate)
        return;
    e.silentSamples = 0;
    e.chainSilent = endTailWhenInaudible (e);
}

bool sleepThroughBlock (SynthEngine& e, float* left, float* right, int32_t numSamples)
{
    for (const auto& v : e.voices)
        if (v.ampEnv.stage != EnvStage::idle)
            return false;
    if (! levelsAtRest (e) || ! shelvesAtRest (e))
        return false;

    const qor::Patch& p = e.patch;
    const HeardLevels& h = e.heard;
    if (! std::isfinite (e.chorusPhase + e.motionPhase + e.motionDepthSmoothed + e.vibratoPhase)
        || ! std::isfinite (e.reversePhase[0] + e.reversePhase[1]) || ! std::isfinite (e.wind.gate))
        return false;

    // The wind is heard from a gate of 1e-4 up, and the gate only falls while no voice sounds.
    if (h.windLevel.value > 0.0f && ! (e.wind.gate < 1.0e-4f))
        return false;

    const float motionNext = e.motionDepthSmoothed + (p.motionDepth - e.motionDepthSmoothed) * 0.0005f;
    if (bitsOf (motionNext) != bitsOf (e.motionDepthSmoothed))
        return false;

    const float delaySamples = std::fmin (std::fmax (p.delayTime, 0.01f), 2.0f) * e.delaySampleRate;
    const bool delayOn = h.delayMix.value > 0.0f;
    if (delayOn && ! (glideDelayRead (e.delayReadSamples, delaySamples, e.delayGlide) == e.delayReadSamples))
        return false;

    // Everything below moves exactly as rendering moves it.
    const int32_t n = std::max (numSamples, 0);
    e.voicePatch = p;
    e.voicePatch.osc1Level = h.osc1Level.value;
    e.voicePatch.osc2Level = h.osc2Level.value;
    e.voicePatch.subLevel = h.subLevel.value;
    e.voicePatch.noiseLevel = h.noiseLevel.value;
    e.voicePatch.supersawMix = h.supersawMix.value;
    e.voicePatch.ringMod = h.ringMod.value;
    e.voicePatch.feedback = h.feedback.value;
    e.voicePatch.filterDrive = h.filterDrive.value;

    // Chunk by chunk as rendering turns them; the steps of the whole chunks are one value each,
    // worked out once by the same expression.
    const auto vibratoStep = [&e, &p] (int32_t chunk) { return (float) (2 * chunk) / e.voiceRate * p.vibratoRate; };
    const auto beatStep = [&e] (int32_t chunk) { return (double) e.controls.beatsPerSecond * chunk / e.sampleRate; };
    const auto turnChunk = [&e] (float vibrato, double beats)
    {
        const float advanced = e.vibratoPhase + vibrato;
        // A float from 0 to 2^23 has the floor its truncation has.
        if (advanced >= 0.0f && advanced < 8388608.0f)
            e.vibratoPhase = advanced - (float) (int32_t) advanced;
        else
        {
            e.vibratoPhase = advanced - std::floor (advanced);
            if (! std::isfinite (e.vibratoPhase))
                e.vibratoPhase = 0.0f;
        }
        e.controls.songPositionBeats += beats;
    };
    const int32_t wholeChunks = n / SynthEngine::chunkSamples;
    const int32_t lastChunk = n - wholeChunks * SynthEngine::chunkSamples;
    if (wholeChunks > 0)
    {
        const float vibrato = vibratoStep (SynthEngine::chunkSamples);
        const double beats = beatStep (SynthEngine::chunkSamples);
        for (int32_t k = 0; k < wholeChunks; ++k)
            turnChunk (vibrato, beats);
    }
    if (lastChunk > 0)
        turnChunk (vibratoStep (lastChunk), beatStep (lastChunk));
    e.sampleClock += (uint64_t) n;

    e.firIndex = (int32_t) (((int64_t) e.firIndex + 2 * (int64_t) n) % SynthEngine::firTapCount);

    float chorusRate = 0.0f;
    switch (p.chorusMode)
    {
        case 1: chorusRate = 0.513f; break;
        case 2: chorusRate = 0.863f; break;
        case 3: chorusRate = 9.75f; break;
        default: break;
    }
    if (chorusRate > 0.0f)
    {
        const float step = chorusRate / e.chorusSampleRate;
        float phase = e.chorusPhase;
        for (int32_t i = 0; i < n; ++i)
        {
            phase += step;
            if (phase >= 1.0f)
                phase -= 1.0f;
        }
        e.chorusPhase = phase;
        for (auto& line : e.chorusLines)
            advanceLine (line, n);
    }

    for (auto& line : e.motionLines)
        advanceLine (line, n);
    if (! (e.motionDepthSmoothed < 0.00001f && p.motionDepth <= 0.0f))
    {
        const float step = p.motionRate / e.motionSampleRate;
        float phase = e.motionPhase;
        for (int32_t i = 0; i < n; ++i)
        {
            phase += step;
            phase -= floorOf (phase);
        }
        e.motionPhase = phase;
    }

    lowerWindGate (e.wind, n);

    if (delayOn)
        for (auto& line : e.delayLines)
            advanceLine (line, n);
    else
        e.delayReadSamples = delaySamples;

    const auto reverseSamples = (int32_t) std::min ({ (size_t) std::max (e.reverseLength, 0),
                                                      e.reverseBuffers[0].size(), e.reverseBuffers[1].size() });
    if (reverseSamples > 0 && n > 0)
    {
        int32_t w = e.reverseWrite;
        if (h.reverseMix.value > 0.0f)
        {
            const float segment = reverseSegmentSamples (p.reverseTime, e.controls.beatsPerSecond,
                                                         e.reverseSampleRate, reverseSamples);
            for (int32_t i = 0; i < n; ++i)
            {
                for (int head = 0; head < 2; ++head)
                {
                    e.reversePhase[head] += 1.0 / (double) segment;
                    if (e.reversePhase[head] >= 1.0)
                    {
                        e.reversePhase[head] -= 1.0;
                        e.reverseStart[head] = w;
                    }
                }
                w = w + 1 < reverseSamples ? w + 1 : 0;
            }
        }
        else
        {
            w = (int32_t) (((int64_t) w + n) % reverseSamples);
        }
        e.reverseWrite = w;
    }

    if (h.reverbMix.value > 0.0f)
    {
        advanceLine (e.reverb.preDelay, n);
        for (auto& line : e.reverb.lines)
            advanceLine (line, n);
        turnReverbRotations (e.reverb, n);
    }

    std::fill (left, left + n, 0.0f);
    std::fill (right, right + n, 0.0f);
    e.samplesSlept += (uint64_t) n;
    return true;
}

} // namespace nvx
