// SynthEngine::renderEngine: the voices at twice the output rate, decimation and the output chain.
#include "EngineRender.h"

#include "Chorus.h"
#include "Decimator.h"
#include "EchoDelay.h"
#include "EngineSleep.h"
#include "Filters.h"
#include "Motion.h"
#include "Reverb.h"
#include "ReverseEcho.h"
#include "SoftClip.h"
#include "Wind.h"

#include <algorithm>
#include <cstring>

namespace nvx
{

namespace
{

constexpr float warmthCornerHz = 140.0f;
constexpr float airCornerHz = 6000.0f;

void clearNewestIfNonFinite (DelayLine& line)
{
    if (line.buffer.empty())
        return;
    float& newest = line.buffer[(size_t) ((line.writeIndex - 1) & line.mask)];
    if (! std::isfinite (newest))
        newest = 0.0f;
}

bool anyVoiceHeld (const SynthEngine& e)
{
    for (const auto& v : e.voices)
        if (! v.released && v.ampEnv.stage != EnvStage::idle)
            return true;
    return false;
}

void refreshMonitor (SynthEngine& e)
{
    const Voice* newest = nullptr;
    for (const auto& v : e.voices)
        if (! v.released && v.ampEnv.stage != EnvStage::idle && (newest == nullptr || v.startStamp > newest->startStamp))
            newest = &v;

    if (newest == nullptr)
    {
        std::fill (e.monitor, e.monitor + qor::ModDestination::count, 0.0f);
        return;
    }
    std::copy (newest->modTotals, newest->modTotals + qor::ModDestination::count, e.monitor);
    e.monitor[18] = newest->lfo1Out;
    e.monitor[19] = newest->lfo2Out;
}

// Voice-rate samples of one chunk into the engine's scratch; false when no voice sounded.
bool renderVoices (SynthEngine& e, int32_t voiceSamples)
{
    std::fill (e.scratch[0], e.scratch[0] + voiceSamples, 0.0f);
    std::fill (e.scratch[1], e.scratch[1] + voiceSamples, 0.0f);

    const float advanced = e.vibratoPhase + (float) voiceSamples / e.voiceRate * e.patch.vibratoRate;
    e.vibratoPhase = advanced - std::floor (advanced);
    if (! std::isfinite (e.vibratoPhase))
        e.vibratoPhase = 0.0f;   // else every voice would go NaN, and be replaced, chunk after chunk
    const float vibrato = std::sin (6.283185307179586f * e.vibratoPhase);

    const int32_t unison = std::max (1, e.patch.unisonVoices);
    bool rendered = false;
    VoiceJob jobs[SynthEngine::numVoices];
    int32_t indices[SynthEngine::numVoices];
    int32_t count = 0;

    // The sounding voices go through one renderVoiceGroup call, which overlaps their filters.
    auto flush = [&]
    {
        renderVoiceGroup (jobs, count, e.voicePatch, e.controls, e.voiceRate, voiceSamples, vibrato, e.scratch[0],
                          e.scratch[1], e.referenceFormulas);

        // A voice whose filter or envelope went non-finite would sound nothing but NaN
        // (a NaN level never decays to idle, so the slot would never free): give the
        // slot a fresh voice.
        for (int32_t k = 0; k < count; ++k)
        {
            Voice& v = *jobs[k].voice;
            if (! std::isfinite (v.lastFilterOut + v.ampEnv.level + v.filterEnv.level))
                v = makeVoice (indices[k]);
        }
        count = 0;
    };

    for (int32_t i = 0; i < (int32_t) e.voices.size(); ++i)
    {
        Voice& v = e.voices[(size_t) i];
        if (v.ampEnv.stage == EnvStage::idle)
            continue;

        rendered = true;
        const int32_t position = e.patch.mono ? i : e.unisonIndex[i];
        const float spread = unison > 1 ? (float) (position % unison) / (float) (unison - 1) - 0.5f : 0.0f;
        jobs[count] = { &v, 2.0f * spread * e.patch.unisonDetune, 0.5f + spread * e.patch.unisonWidth };
        indices[count++] = i;
        if (count == SynthEngine::numVoices)
            flush();
    }
    if (count > 0)
        flush();
    return rendered;
}

} // namespace

void clearNonFiniteState (SynthEngine& e)
{
    std::memset (e.firHistory, 0, sizeof e.firHistory);
    std::memset (e.dcState, 0, sizeof e.dcState);
    for (auto& s : e.shelves)
        s.s1 = s.s2 = 0.0f;
    e.chorusLowpass[0] = e.chorusLowpass[1] = 0.0f;
    e.delayLowpass[0] = e.delayLowpass[1] = 0.0f;
    std::fill (std::begin (e.reverb.lowpass), std::end (e.reverb.lowpass), 0.0f);
    e.wind.lowLeft = e.wind.bandLeft = e.wind.lowRight = e.wind.bandRight = 0.0f;

    // Every stage passes a non-finite input on to its output, so the guard fires in the
    // sample a line first stores one: only the newest entry can hold it. A value born
    // inside the reverb's loop returns one line length later and is caught then.
    for (auto* line : { &e.chorusLines[0], &e.chorusLines[1], &e.delayLines[0], &e.delayLines[1],
                        &e.motionLines[0], &e.motionLines[1], &e.reverb.preDelay })
        clearNewestIfNonFinite (*line);
    for (auto& line : e.reverb.lines)
        clearNewestIfNonFinite (line);

    const auto length = (int32_t) std::min ({ (size_t) std::max (e.reverseLength, 0), e.reverseBuffers[0].size(),
                                              e.reverseBuffers[1].size() });
    if (length > 0)
    {
        const int32_t newest = (e.reverseWrite + length - 1) % length;
        for (auto& buffer : e.reverseBuffers)
            if (! std::isfinite (buffer[(size_t) newest]))
                buffer[(size_t) newest] = 0.0f;
    }

    // What carries a value from one sample or chunk to the next: a NaN that got in (from a
    // non-finite rate, depth or level) would stay there and silence the engine until the next
    // prepare, so each starts again where it starts in a fresh engine.
    const auto restart = [] (auto& x, auto fresh)
    {
        if (! std::isfinite (x))
            x = fresh;
    };
    restart (e.vibratoPhase, 0.0f);
    restart (e.chorusPhase, 0.0f);
    restart (e.motionPhase, 0.0f);
    restart (e.motionDepthSmoothed, 0.0f);
    restart (e.delayReadSamples, -1.0);
    restart (e.wind.phase, 0.0f);
    restart (e.wind.gate, 0.0f);
    restart (e.wind.amplitude, 0.0f);
    restart (e.wind.pan, 0.5f);
    restart (e.wind.coefficient, 0.1f);
    restart (e.reversePhase[0], 0.0);
    restart (e.reversePhase[1], 0.5);
    for (int k = 0; k < 8; ++k)
        if (! std::isfinite (e.reverb.rotCos[k] + e.reverb.rotSin[k]))
        {
            e.reverb.rotCos[k] = std::cos ((float) k);
            e.reverb.rotSin[k] = std::sin ((float) k);
        }
    for (auto& s : e.shelves)
        if (! std::isfinite (s.b0 + s.b1 + s.b2 + s.a1 + s.a2))
            s.lastGain = 1.0e9f;   // recomputed at the next chunk
    e.heard.forEachRamp (resetLevelRampIfNonFinite);
}

namespace
{

// The voices hear the Patch with its levels and drives where their glides stand.
void glideVoiceLevels (SynthEngine& e, int32_t n)
{
    HeardLevels& h = e.heard;
    const qor::Patch& p = e.patch;
    qor::Patch& v = e.voicePatch;
    const auto glide = [&] (LevelRamp& r, float target) { advanceLevelRamp (r, target, h.rampChunks, n); return r.value; };
    v.osc1Level = glide (h.osc1Level, p.osc1Level);
    v.osc2Level = glide (h.osc2Level, p.osc2Level);
    v.subLevel = glide (h.subLevel, p.subLevel);
    v.noiseLevel = glide (h.noiseLevel, p.noiseLevel);
    v.supersawMix = glide (h.supersawMix, p.supersawMix);
    v.ringMod = glide (h.ringMod, p.ringMod);
    v.feedback = glide (h.feedback, p.feedback);
    v.filterDrive = glide (h.filterDrive, p.filterDrive);
}

// Shelf coefficients follow the glided gains chunk by chunk. Shelves switched back on start
// from rest rather than from what they held when they went off.
void glideShelves (SynthEngine& e, int32_t n)
{
    HeardLevels& h = e.heard;
    advanceLevelRamp (h.warmth, e.patch.warmth, h.rampChunks, n);
    advanceLevelRamp (h.air, e.patch.air, h.rampChunks, n);
    const float warmth = h.warmth.value;
    const float air = h.air.value;

    const bool on = ! (warmth == 0.0f && air == 0.0f);
    if (on && ! e.shelvesActive)
        for (auto& s : e.shelves)
            s.s1 = s.s2 = 0.0f;
    e.shelvesActive = on;
    if (! on)
        return;

    for (int c = 0; c < 2; ++c)
    {
        if (e.shelves[c].lastGain != warmth)
            setShelfGain (e.shelves[c], warmth, warmthCornerHz, e.sampleRate, false);
        if (e.shelves[2 + c].lastGain != air)
            setShelfGain (e.shelves[2 + c], air, airCornerHz, e.sampleRate, true);
    }
}

} // namespace

void SynthEngine::renderEngine (float* left, float* right, int32_t numSamples)
{
    if (sleepEnabled && chainSilent && sleepThroughBlock (*this, left, right, numSamples))
    {
        if (++renderCount % 512 == 0)
            reverbRenormalise (reverb);
        // What refreshMonitor gives with every voice idle, as a sleeping engine has them.
        std::fill (monitor, monitor + qor::ModDestination::count, 0.0f);
        return;
    }
    chainSilent = false;
    bool voicesSounded = false;

    const bool anySounding = anyVoiceHeld (*this);
    const qor::Patch& p = patch;
    voicePatch = patch;

    const auto reverseSamples = (int32_t) std::min ({ (size_t) std::max (reverseLength, 0), reverseBuffers[0].size(),
                                                      reverseBuffers[1].size() });
    const ReverseEchoView reverse { reverseBuffers[0].data(), reverseBuffers[1].data(), reverseWrite, reverseSamples,
                                    reverseSampleRate, reversePhase, reverseStart };

    float taps[2 * firTapCount];
    doubleDecimatorTaps (firTaps, taps);

    for (int32_t done = 0; done < numSamples;)
    {
        const int32_t n = std::min (chunkSamples, numSamples - done);
        const int32_t rampChunks = heard.rampChunks;
        const ChunkRamp volume = advanceLevelRamp (heard.volume, p.volume, rampChunks, n);
        const ChunkRamp drive = advanceLevelRamp (heard.multidrive, p.multidrive, rampChunks, n);
        const ChunkRamp driveBlend = advanceLevelRamp (heard.driveBlend, p.multidrive > 0.0f ? 1.0f : 0.0f, rampChunks, n);
        const ChunkRamp delayMix = advanceLevelRamp (heard.delayMix, p.delayMix, rampChunks, n);
        const ChunkRamp delayFeedback = advanceLevelRamp (heard.delayFeedback, p.delayFeedback, rampChunks, n);
        const ChunkRamp reverseMix = advanceLevelRamp (heard.reverseMix, p.reverseMix, rampChunks, n);
        const ChunkRamp reverseFeedback = advanceLevelRamp (heard.reverseFeedback, p.reverseFeedback, rampChunks, n);
        const ChunkRamp reverbMix = advanceLevelRamp (heard.reverbMix, p.reverbMix, rampChunks, n);
        const ChunkRamp windLevel = advanceLevelRamp (heard.windLevel, p.windLevel, rampChunks, n);
        glideVoiceLevels (*this, n);
        glideShelves (*this, n);

        // The drive's own switch (off at 0) is faded by its blend; at rest the blend is exactly 0 or 1.
        const bool driveOn = driveBlend.start > 0.0f || driveBlend.moving();
        const bool driveMoving = drive.moving() || driveBlend.moving();
        float driveGain = 1.0f + 6.0f * drive.start;
        float driveLevel = 1.2f / std::sqrt (driveGain);

        // Nothing sounding into a silent history: the filter gives exact zeros, so skip it.
        const bool voicesRendered = renderVoices (*this, 2 * n);
        voicesSounded = voicesSounded || voicesRendered;
        const bool silentInput = ! voicesRendered && decimatorHistoryIsSilent (firHistory);

        // What stays the same through the chunk, worked out once: the same expressions the
        // effects would evaluate each sample, so the same values. A ramp at rest is the same at
        // every sample of the chunk.
        const ChorusSweep chorus = chorusSweep (p.chorusMode, chorusSampleRate);
        const float motionPhaseStep = p.motionRate / motionSampleRate;
        const float delaySamples = echoDelaySamples (p.delayTime, delaySampleRate);
        const float heldDelayFeedback = echoFeedback (delayFeedback.at (0));
        const float reverseSegment = reverse.length > 0 ? reverseSegmentSamples (p.reverseTime, controls.beatsPerSecond,
                                                                                   reverseSampleRate, reverse.length)
                                                        : 0.0f;
        const double reverseStep = 1.0 / (double) reverseSegment;
        const float heldReverseFeedback = reverseEchoFeedback (reverseFeedback.at (0));
        const ReverbChunk reverbSettings = reverbChunk (reverb, p.reverbSize);

        // The chunk's decimated samples first: the filter's history holds nothing but voice
        // samples. Should the guard below clear it (a non-finite sample), the rest of the chunk
        // is decimated again sample by sample from the cleared history, as it is then heard.
        const int32_t firStart = firIndex;
        float dryLeft[chunkSamples], dryRight[chunkSamples];
        decimateChunk (taps, firHistory, firIndex, scratch[0], scratch[1], n, silentInput, dryLeft, dryRight);
        bool historyCleared = false;
        const auto clearState = [&] (int32_t h)
        {
            clearNonFiniteState (*this);
            if (! historyCleared)
                firIndex = (firStart + 2 * (h + 1)) % firTapCount;
            historyCleared = true;
        };

        for (int32_t h = 0; h < n; ++h)
        {
            float l = dryLeft[h], r = dryRight[h];
            if (historyCleared)
            {
                decimatorPush (firHistory, firIndex, scratch[0], scratch[1], h);
                l = r = 0.0f;
                if (! silentInput)
                    decimatorOutputs (taps, firHistory, firIndex, l, r);
            }

            l = dcBlockerStep (l, dcState[0], dcState[1], dcPole);
            r = dcBlockerStep (r, dcState[2], dcState[3], dcPole);

            // Checked here as well as at the end: the multidrive turns NaN into a full-scale
            // value, which would hide it from the guard while the DC blocker stayed NaN for good.
            // The effects go on with silence, so their tails play on.
            const bool dryNonFinite = ! std::isfinite (l + r);
            if (dryNonFinite)
            {
                l = r = 0.0f;
                clearState (h);
            }

            if (driveOn)
            {
                if (driveMoving)
                {
                    driveGain = 1.0f + 6.0f * drive.at (h);
                    driveLevel = 1.2f / std::sqrt (driveGain);
                }
                const float drivenL = saturate (l * driveGain) * driveLevel;
                const float drivenR = saturate (r * driveGain) * driveLevel;
                const float blend = driveBlend.at (h);
                l = blend == 1.0f ? drivenL : l + (drivenL - l) * blend;
                r = blend == 1.0f ? drivenR : r + (drivenR - r) * blend;
            }

            if (shelvesActive)
            {
                l = shelfStep (shelves[2], shelfStep (shelves[0], l));
                r = shelfStep (shelves[3], shelfStep (shelves[1], r));
            }

            chorusStep (chorusLines, chorusPhase, chorusLowpass, chorusDamping, chorusSampleRate, chorus, l, r);
            motionStepBy (motionLines, motionPhase, motionDepthSmoothed, motionSampleRate, p.motionDepth, motionPhaseStep,
                          l, r);
            windStepWith (wind, l, r, windLevel.at (h), p.windTone, p.windMovement, p.windSync, anySounding,
                          [&] { return controls.songPositionBeats + (double) controls.beatsPerSecond * h / sampleRate; });
            echoDelayTick (delayLines, delayLowpass, delayReadSamples, delayGlide, delayDamping, delaySamples,
                           delayFeedback.moving() ? echoFeedback (delayFeedback.at (h)) : heldDelayFeedback,
                           delayMix.at (h), l, r);
            reverseEchoTick (reverse, reverseSegment, reverseStep,
                             reverseFeedback.moving() ? reverseEchoFeedback (reverseFeedback.at (h)) : heldReverseFeedback,
                             reverseMix.at (h), l, r);
            reverbStep (reverb, reverbSettings, l, r, reverbMix.at (h));

            const float gain = volume.at (h);
            l *= gain;
            r *= gain;
            if (! std::isfinite (l + r))
            {
                ++nonFiniteCount;
                l = r = 0.0f;
                clearState (h);
            }
            else if (dryNonFinite)
            {
                ++nonFiniteCount;
            }

            left[done + h] = softClip (l);
            right[done + h] = softClip (r);
        }

        sampleClock += (uint64_t) n;
        controls.songPositionBeats += (double) controls.beatsPerSecond * n / sampleRate;
        done += n;
    }

    noteAwakeBlock (*this, left, right, numSamples, voicesSounded);
    if (++renderCount % 512 == 0)
        reverbRenormalise (reverb);
    refreshMonitor (*this);
}

} // namespace nvx
