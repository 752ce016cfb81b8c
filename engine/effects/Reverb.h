#pragma once

#include "DelayLine.h"
#include "Lanes.h"

#include <cmath>

namespace nvx
{

// Eight-line feedback delay network with slowly modulated lengths, a 25 ms
// pre-delay and damping in the loop.
struct ReverbState
{
    DelayLine lines[8];
    float lengths[8] {};        // base delay of each line, samples
    float lowpass[8] {};
    float rotCos[8] {}, rotSin[8] {};   // per-line modulation oscillator as a unit vector
    float stepCos[8] {}, stepSin[8] {}; // its rotation per sample
    DelayLine preDelay;
    float sampleRate = 48000.0f;
    float damping = 0.0f;
    float modDepth = 0.0f;      // samples
};

// Allocates the lines: call off the audio thread.
void prepareReverb (ReverbState& r, float sampleRate);

// Rotation by repeated multiplication drifts off the unit circle; called every
// 512 engine renders.
void reverbRenormalise (ReverbState& r);

// What stays the same through a chunk: the loop gain of the size and the pre-delay's tap.
struct ReverbChunk
{
    float loopGain = 0.8f;
    DelayTap preDelay;
};

inline ReverbChunk reverbChunk (const ReverbState& r, float size)
{
    return { 0.8f + 0.17f * std::fmin (std::fmax (size, 0.0f), 1.0f), delayTapBehind (0.025f * r.sampleRate) };
}

// One output sample on the running L and R. A mix not above 0 touches nothing,
// so the tail waits in the lines until the mix comes back.
//
// The eight lines run side by side, four lanes at a time: each lane does the operations
// a line did alone, in the same order (the read position's floor as in wholeReadPosition,
// truncated and stepped down where that rounded up), so every line gives the same bits. The
// sums across lines stay scalar, in their order.
inline void reverbStep (ReverbState& r, const ReverbChunk& chunk, float& left, float& right, float mix)
{
    if (! (mix > 0.0f))
        return;

    delayWrite (r.preDelay, (left + right) * 0.5f);
    const float x = delayReadTap (r.preDelay, chunk.preDelay);

    float whole[8], fraction[8];
    for (int b = 0; b < 8; b += 4)
    {
        const Lanes c = lanesLoad (r.rotCos + b), s = lanesLoad (r.rotSin + b);
        const Lanes stepC = lanesLoad (r.stepCos + b), stepS = lanesLoad (r.stepSin + b);
        const Lanes turnedC = stepC * c - stepS * s;
        const Lanes turnedS = c * stepS + stepC * s;
        lanesStore (r.rotCos + b, turnedC);
        lanesStore (r.rotSin + b, turnedS);

        const Lanes position = lanesLoad (r.lengths + b) + turnedS * lanesSplat (r.modDepth);
        const Lanes limited = lanesMin (lanesMax (position, lanesSplat (-1.0e9f)), lanesSplat (1.0e9f));
        const Lanes truncated = lanesTruncate (limited);
        const Lanes floor = truncated - lanesAnd (lanesGreater (truncated, limited), lanesSplat (1.0f));
        lanesStore (whole + b, floor);
        // + 0 turns the -0 of a position of -0 (whose floor the truncation gives as +0) into the +0 it gives alone.
        lanesStore (fraction + b, (position - floor) + lanesSplat (0.0f));
    }

    float newer[8], older[8];
    for (int k = 0; k < 8; ++k)
    {
        const DelayLine& line = r.lines[k];
        const int32_t i = line.writeIndex - (int32_t) whole[k];
        newer[k] = line.buffer[(size_t) (i & line.mask)];
        older[k] = line.buffer[(size_t) ((i - 1) & line.mask)];
    }
    float tap[8];
    for (int b = 0; b < 8; b += 4)
    {
        const Lanes f = lanesLoad (fraction + b);
        lanesStore (tap + b, (lanesSplat (1.0f) - f) * lanesLoad (newer + b) + f * lanesLoad (older + b));
    }

    const float c = (tap[0] + tap[1] + tap[2] + tap[3] + tap[4] + tap[5] + tap[6] + tap[7]) * 0.25f;
    const float in = 0.35f * x;

    // tap - c is the 8 x 8 Householder reflection. Alternating the input's sign keeps
    // it off the reflection's all-ones mode, which would ring as a single comb
    // (a - in is a + (-in), bit for bit).
    float written[8];
    const float signedIn[4] = { -in, in, -in, in };
    for (int b = 0; b < 8; b += 4)
    {
        const Lanes lowpass = lanesLoad (r.lowpass + b);
        const Lanes next = lowpass + ((lanesLoad (tap + b) - lanesSplat (c)) * lanesSplat (chunk.loopGain) - lowpass)
                                         * lanesSplat (r.damping);
        lanesStore (r.lowpass + b, next);
        lanesStore (written + b, next + lanesLoad (signedIn));
    }
    for (int k = 0; k < 8; ++k)
        delayWrite (r.lines[k], written[k]);

    const float dry = 1.0f - 0.5f * mix;
    left = (tap[0] + tap[2] + tap[4] + tap[6]) * mix * 0.6f + dry * left;
    right = (tap[1] + tap[3] + tap[5] + tap[7]) * mix * 0.6f + dry * right;
}

inline void reverbProcess (ReverbState& r, float& left, float& right, float mix, float size)
{
    reverbStep (r, reverbChunk (r, size), left, right, mix);
}

} // namespace nvx
