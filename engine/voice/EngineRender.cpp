// SynthEngine::renderEngine: the voices at twice the output rate, decimation and the output chain.
#include "EngineRender.h"

#include "Chorus.h"
#include "Decimator.h"
#include "EchoDelay.h"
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
    const float vibrato = std::sin (6.283185307179586f * e.vibratoPhase);

    const int32_t unison = std::max (1, e.patch.unisonVoices);
    bool rendered = false;
    VoiceJob jobs[SynthEngine::numVoices];
    int32_t indices[SynthEngine::numVoices];
    int32_t count = 0;

    // The sounding voices go through one renderVoiceGroup call, which overlaps their filters.
    auto flush = [&]
    {
        renderVoiceGroup (jobs, count, e.patch, e.controls, e.voiceRate, voiceSamples, vibrato, e.scratch[0],
                          e.scratch[1]);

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
}

void SynthEngine::renderEngine (float* left, float* right, int32_t numSamples)
{
    const bool anySounding = anyVoiceHeld (*this);
    const qor::Patch& p = patch;

    const bool driveOn = p.multidrive > 0.0f;
    const float driveGain = 1.0f + 6.0f * p.multidrive;
    const float driveLevel = driveOn ? 1.2f / std::sqrt (driveGain) : 1.0f;

    const bool shelvesOn = ! (p.warmth == 0.0f && p.air == 0.0f);
    if (shelvesOn)
    {
        for (int c = 0; c < 2; ++c)
        {
            if (shelves[c].lastGain != p.warmth)
                setShelfGain (shelves[c], p.warmth, warmthCornerHz, sampleRate, false);
            if (shelves[2 + c].lastGain != p.air)
                setShelfGain (shelves[2 + c], p.air, airCornerHz, sampleRate, true);
        }
    }

    const auto reverseSamples = (int32_t) std::min ({ (size_t) std::max (reverseLength, 0), reverseBuffers[0].size(),
                                                      reverseBuffers[1].size() });
    const ReverseEchoView reverse { reverseBuffers[0].data(), reverseBuffers[1].data(), reverseWrite, reverseSamples,
                                    reverseSampleRate, reversePhase, reverseStart };

    float taps[2 * firTapCount];
    doubleDecimatorTaps (firTaps, taps);

    for (int32_t done = 0; done < numSamples;)
    {
        const int32_t n = std::min (16, numSamples - done);
        // Nothing sounding into a silent history: the filter gives exact zeros, so skip it.
        const bool silentInput = ! renderVoices (*this, 2 * n) && decimatorHistoryIsSilent (firHistory);

        for (int32_t h = 0; h < n; ++h)
        {
            const double beat = controls.songPositionBeats + (double) controls.beatsPerSecond * h / sampleRate;

            firHistory[0][firIndex] = scratch[0][2 * h];
            firHistory[1][firIndex] = scratch[1][2 * h];
            firIndex = firIndex + 1 < firTapCount ? firIndex + 1 : 0;
            firHistory[0][firIndex] = scratch[0][2 * h + 1];
            firHistory[1][firIndex] = scratch[1][2 * h + 1];
            firIndex = firIndex + 1 < firTapCount ? firIndex + 1 : 0;
            float l = silentInput ? 0.0f : decimatorOutput (taps, firHistory[0], firIndex);
            float r = silentInput ? 0.0f : decimatorOutput (taps, firHistory[1], firIndex);

            l = dcBlockerStep (l, dcState[0], dcState[1], dcPole);
            r = dcBlockerStep (r, dcState[2], dcState[3], dcPole);

            // Checked here as well as at the end: the multidrive turns NaN into a full-scale
            // value, which would hide it from the guard while the DC blocker stayed NaN for good.
            // The effects go on with silence, so their tails play on.
            const bool dryNonFinite = ! std::isfinite (l + r);
            if (dryNonFinite)
            {
                l = r = 0.0f;
                clearNonFiniteState (*this);
            }

            if (driveOn)
            {
                l = saturate (l * driveGain) * driveLevel;
                r = saturate (r * driveGain) * driveLevel;
            }

            if (shelvesOn)
            {
                l = shelfStep (shelves[2], shelfStep (shelves[0], l));
                r = shelfStep (shelves[3], shelfStep (shelves[1], r));
            }

            chorusStep (chorusLines, chorusPhase, chorusLowpass, chorusDamping, chorusSampleRate, p.chorusMode, l, r);
            motionStep (motionLines, motionPhase, motionDepthSmoothed, motionSampleRate, p.motionDepth, p.motionRate, l, r);
            windStep (wind, l, r, p.windLevel, p.windTone, p.windMovement, p.windSync, anySounding, beat);
            echoDelayStep (delayLines, delayLowpass, delayDamping, delaySampleRate, p.delayTime, p.delayFeedback,
                           p.delayMix, l, r);
            reverseEchoStep (reverse, p.reverseTime, p.reverseFeedback, p.reverseMix, controls.beatsPerSecond, l, r);
            reverbProcess (reverb, l, r, p.reverbMix, p.reverbSize);

            l *= p.volume;
            r *= p.volume;
            if (! std::isfinite (l + r))
            {
                ++nonFiniteCount;
                l = r = 0.0f;
                clearNonFiniteState (*this);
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

    if (++renderCount % 512 == 0)
        reverbRenormalise (reverb);
    refreshMonitor (*this);
}

} // namespace nvx
