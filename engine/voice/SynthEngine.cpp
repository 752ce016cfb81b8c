#include "SynthEngine.h"

#include "Decimator.h"

#include <algorithm>
#include <cmath>

namespace nvx
{

namespace
{

bool isSounding (const Voice& v) { return v.ampEnv.stage != EnvStage::idle; }
bool isHeld (const Voice& v) { return ! v.released && isSounding (v); }

// Samples in a span of seconds at the output rate, truncated as the glide gesture counts them.
uint64_t samplesIn (double seconds, float sampleRate) { return (uint64_t) (seconds * (double) sampleRate); }

bool contains (const std::vector<int32_t>& list, int32_t value)
{
    return std::find (list.begin(), list.end(), value) != list.end();
}

// A host may announce a rate of 0 or garbage: the buffers are sized from it, so it is held to
// what an audio interface can run at.
float usableSampleRate (float sr)
{
    if (! std::isfinite (sr))
        return 44100.0f;
    return std::min (std::max (sr, 8000.0f), 768000.0f);
}

} // namespace

SynthEngine::SynthEngine (float requestedSampleRate)
{
    const float sr = usableSampleRate (requestedSampleRate);
    voiceRate = 2.0f * sr;
    sampleRate = sr;

    voices.reserve (numVoices);
    for (int32_t i = 0; i < numVoices; ++i)
        voices.push_back (makeVoice (i));

    // The note lists get their whole capacity now: note handling runs on the audio thread.
    heldNotes.reserve (heldNoteCapacity);
    gestureVoices.reserve (gestureCapacity);
    glideSources.reserve (gestureCapacity);
    glideSourceNotes.reserve (gestureCapacity);
    previousChord.reserve (gestureCapacity);

    constexpr float pi = 3.14159265358979f;
    const auto lengthFor = [sr] (double seconds) { return 4 + (int32_t) std::floor (seconds * (double) sr); };
    const auto onePole = [sr] (float cornerHz) { return 1.0f - std::exp (-2.0f * pi * cornerHz / sr); };

    for (DelayLine& line : chorusLines)
        sizeDelayLine (line, lengthFor (0.05));
    chorusDamping = onePole (7500.0f);
    chorusSampleRate = sr;

    for (DelayLine& line : delayLines)
        sizeDelayLine (line, lengthFor (2.1));
    delayDamping = onePole (3800.0f);
    delaySampleRate = sr;
    delayGlide = 1.0f - std::exp (-1.0f / (0.05f * sr));
    heard.rampChunks = levelRampChunks (sr, chunkSamples);

    prepareReverb (reverb, sr);

    for (DelayLine& line : motionLines)
        sizeDelayLine (line, lengthFor (0.01));
    motionSampleRate = sr;

    prepareWind (wind, sr);

    reverseLength = (int32_t) std::floor (4.2 * (double) sr);
    for (std::vector<float>& buffer : reverseBuffers)
        buffer.assign ((size_t) reverseLength, 0.0f);
    reverseSampleRate = sr;

    makeDecimatorTaps (firTaps);
    dcPole = std::exp (-2.0f * pi * 8.0f / sr);
}

void SynthEngine::startGlidesAfresh()
{
    heard.forEachRamp ([] (LevelRamp& r) { r.primed = false; });
    delayReadSamples = -1.0;
}

void SynthEngine::noteOn (int32_t note, float velocity)
{
    // A full list means keys stuck far beyond any keyboard; the oldest is forgotten so that
    // nothing allocates and the newest key keeps priority.
    if ((int32_t) heldNotes.size() >= heldNoteCapacity)
        heldNotes.erase (heldNotes.begin());
    heldNotes.push_back (note);

    const uint32_t stamp = ++noteCounter;
    const int32_t unison = std::max (1, std::min (patch.unisonVoices, (int32_t) voices.size()));

    if (patch.mono)
    {
        for (int32_t i = 0; i < unison; ++i)
        {
            Voice& v = voices[(size_t) i];
            const bool legato = patch.legato && heldNotes.size() > 1 && isSounding (v);
            startVoice (v, note, velocity, patch, ! legato, stamp);
        }
        return;
    }

    const bool gliding = patch.polyGlide && patch.glide > 0.0f;
    if (gliding)
        startGlideGesture();

    for (int32_t u = 0; u < unison; ++u)
    {
        int32_t chosen = -1;
        for (int32_t i = 0; i < (int32_t) voices.size() && chosen < 0; ++i)
            if (! isSounding (voices[(size_t) i]))
                chosen = i;

        if (chosen < 0)
            for (int32_t i = 0; i < (int32_t) voices.size(); ++i)
                if (voices[(size_t) i].released
                    && (chosen < 0 || voices[(size_t) i].ampEnv.level < voices[(size_t) chosen].ampEnv.level))
                    chosen = i;

        if (chosen < 0)
        {
            chosen = 0;
            for (int32_t i = 1; i < (int32_t) voices.size(); ++i)
                if (voices[(size_t) i].startStamp < voices[(size_t) chosen].startStamp)
                    chosen = i;
        }

        startVoice (voices[(size_t) chosen], note, velocity, patch, true, stamp);
        unisonIndex[chosen] = u;
        if (gliding && (int32_t) gestureVoices.size() < gestureCapacity)
            gestureVoices.push_back (chosen);
    }

    if (gliding)
        assignGlideSources();
}

void SynthEngine::noteOff (int32_t note)
{
    const auto entry = std::find (heldNotes.begin(), heldNotes.end(), note);
    if (entry == heldNotes.end())
        return;

    heldNotes.erase (entry);
    if (heldNotes.empty())
        allKeysUpAt = sampleClock;

    const int32_t unison = std::max (1, std::min (patch.unisonVoices, (int32_t) voices.size()));

    if (patch.mono)
    {
        // Back to the newest key still held, without retrigger, whichever key was released.
        if (! heldNotes.empty())
            for (int32_t i = 0; i < unison; ++i)
            {
                Voice& v = voices[(size_t) i];
                startVoice (v, heldNotes.back(), v.velocity, patch, false, noteCounter);
            }
    }
    else
    {
        // Only the oldest strike of the key ends (with all its unison voices); a later strike sounds on.
        bool found = false;
        uint32_t oldest = 0;
        for (const Voice& v : voices)
            if (v.note == note && isHeld (v) && (! found || v.startStamp < oldest))
            {
                oldest = v.startStamp;
                found = true;
            }

        if (found)
            for (Voice& v : voices)
                if (v.note == note && ! v.released && v.startStamp == oldest)
                    releaseVoice (v);
    }

    for (int32_t i = 0; i < (int32_t) voices.size(); ++i)
    {
        Voice& v = voices[(size_t) i];
        if (! isHeld (v))
            continue;
        if (heldNotes.empty() || (patch.mono ? i >= unison : ! contains (heldNotes, v.note)))
            releaseVoice (v);
    }
}

void SynthEngine::releaseAllVoices()
{
    heldNotes.clear();
    for (Voice& v : voices)
        releaseVoice (v);
    gestureActive = false;
    previousChord.clear();
}

void SynthEngine::startGlideGesture()
{
    if (gestureActive && sampleClock - gestureStart <= samplesIn (0.045, sampleRate))
        return;

    gestureStart = sampleClock;
    gestureActive = true;
    gestureVoices.clear();
    glideSources.clear();
    glideSourceNotes.clear();

    // After two seconds of silence the last chord is forgotten.
    const bool anyHeld = std::any_of (voices.begin(), voices.end(), isHeld);
    if (! anyHeld && sampleClock - allKeysUpAt >= samplesIn (2.0, sampleRate))
    {
        previousChord.clear();
        return;
    }

    for (const ChordVoice& c : previousChord)
    {
        const Voice& v = voices[(size_t) c.voiceIndex];
        const bool stillThatNote = v.startStamp == c.startStamp && isSounding (v);
        glideSources.push_back (stillThatNote ? v.currentPitch : c.targetPitch);
        glideSourceNotes.push_back (c.note);
    }

    // Kept in ascending pitch from here on: the assignment walks the sources in that order.
    for (size_t i = 1; i < glideSources.size(); ++i)
        for (size_t j = i; j > 0 && glideSources[j] < glideSources[j - 1]; --j)
        {
            std::swap (glideSources[j], glideSources[j - 1]);
            std::swap (glideSourceNotes[j], glideSourceNotes[j - 1]);
        }
}

void SynthEngine::assignGlideSources()
{
    // The gesture's chord, one entry per note-on, lowest note first; it becomes the previous chord.
    previousChord.clear();
    for (int32_t index : gestureVoices)
        if (unisonIndex[index] == 0)
        {
            const Voice& v = voices[(size_t) index];
            previousChord.push_back ({ index, v.startStamp, v.note, v.targetPitch });
        }
    std::sort (previousChord.begin(), previousChord.end(),
               [] (const ChordVoice& a, const ChordVoice& b) { return a.note < b.note; });

    const size_t sourceCount = glideSources.size();
    if (sourceCount == 0)
        return;

    const size_t chordSize = previousChord.size();
    for (size_t i = 0; i < chordSize; ++i)
    {
        const ChordVoice& chordVoice = previousChord[i];
        const float target = chordVoice.targetPitch;
        float from = target;

        if (chordSize == 1)
        {
            // The nearest source, skipping other keys still held; ties keep the lower pitch.
            float best = 1.0e9f;
            for (size_t k = 0; k < sourceCount; ++k)
            {
                if (glideSourceNotes[k] != chordVoice.note && contains (heldNotes, glideSourceNotes[k]))
                    continue;
                const float distance = std::fabs (glideSources[k] - target);
                if (distance < best)
                {
                    best = distance;
                    from = glideSources[k];
                }
            }
        }
        else
        {
            // Lowest new note from the lowest source, highest from the highest, the rest spread between.
            const double j = std::round ((double) (sourceCount - 1) * (double) i / (double) (chordSize - 1));
            from = glideSources[(size_t) j];
        }

        if (std::fabs (from - target) > 24.0f)
            from = target;

        for (int32_t index : gestureVoices)
        {
            Voice& v = voices[(size_t) index];
            if (v.startStamp == chordVoice.startStamp)
                v.currentPitch = from;
        }
    }
}

} // namespace nvx
