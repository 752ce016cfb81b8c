#pragma once

#include "Patch.h"

#include <cmath>
#include <cstdint>

namespace nvx
{

// Segment length in samples: one division at the current tempo, FREE and
// anything below it playing a quarter note; kept within 50 ms and 0.45 of the recording.
inline float reverseSegmentSamples (int32_t division, float beatsPerSecond, float sampleRate, int32_t bufferLength)
{
    const int32_t k = division < 1 ? qor::SyncDivision::d1_4 : (division > 14 ? 14 : division);
    const float bps = beatsPerSecond > 0.3f ? beatsPerSecond : 0.3f;
    float segment = qor::syncDivisionBeats (k) / bps * sampleRate;
    if (segment <= 0.05f * sampleRate)
        segment = 0.05f * sampleRate;
    if (segment > 0.45f * (float) bufferLength)
        segment = 0.45f * (float) bufferLength;
    return segment;
}

// The reverse-echo state as the engine holds it, gathered for the step function.
struct ReverseEchoView
{
    float* left;                // recordings, `length` samples each
    float* right;
    int32_t& write;
    int32_t length;
    float sampleRate;
    double (&phase)[2];         // read heads A and B, 0..1
    int32_t (&start)[2];        // where each head counts back from
};

// Two heads, half a segment apart, each playing the last segment before its
// start point backwards under a sine-squared window; the windows sum to 1.
// The recording continues while the mix is 0, so switching on plays recent audio.
// segment from reverseSegmentSamples, phaseStep 1 / segment, fb within 0..0.85
// (reverseEchoFeedback), all three the same through a chunk.
inline void reverseEchoTick (ReverseEchoView v, float segment, double phaseStep, float fb, float mix, float& left,
                             float& right)
{
    const int32_t n = v.length;
    if (n <= 0)
        return;
    const int32_t w = v.write;

    if (! (mix > 0.0f))
    {
        v.left[w] = left;
        v.right[w] = right;
    }
    else
    {
        float revLeft = 0.0f, revRight = 0.0f;
        for (int head = 0; head < 2; ++head)
        {
            const auto phase = (float) v.phase[head];
            int32_t index = v.start[head] - (int32_t) (phase * segment);
            while (index < 0)
                index += n;
            const float window = std::sin (3.14159265f * phase);
            const float gain = window * window;
            revLeft += v.left[index] * gain;
            revRight += v.right[index] * gain;

            v.phase[head] += phaseStep;
            if (v.phase[head] >= 1.0)
            {
                v.phase[head] -= 1.0;
                v.start[head] = w;
            }
        }

        v.left[w] = fb * revLeft + left;
        v.right[w] = fb * revRight + right;
        left += revLeft * mix;
        right += revRight * mix;
    }

    v.write = w + 1 < n ? w + 1 : 0;
}

inline float reverseEchoFeedback (float feedback) { return std::fmin (std::fmax (feedback, 0.0f), 0.85f); }

inline void reverseEchoStep (ReverseEchoView v, int32_t division, float feedback, float mix, float beatsPerSecond,
                             float& left, float& right)
{
    if (v.length <= 0)
        return;
    const float segment = reverseSegmentSamples (division, beatsPerSecond, v.sampleRate, v.length);
    reverseEchoTick (v, segment, 1.0 / (double) segment, reverseEchoFeedback (feedback), mix, left, right);
}

} // namespace nvx
