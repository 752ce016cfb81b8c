#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace nvx
{

// Power-of-two circular buffer shared by the chorus, delay, motion and reverb.
// A default line is empty; only sizeDelayLine allocates, so size before audio runs.
struct DelayLine
{
    std::vector<float> buffer;
    int32_t writeIndex = 0;
    int32_t mask = 0;
};

inline void sizeDelayLine (DelayLine& line, int32_t minimumLength)
{
    int32_t length = 1;
    while (length < minimumLength)
        length <<= 1;

    line.buffer.assign ((size_t) length, 0.0f);
    line.writeIndex = 0;
    line.mask = length - 1;
}

inline void delayWrite (DelayLine& line, float x)
{
    line.buffer[(size_t) line.writeIndex] = x;
    line.writeIndex = (line.writeIndex + 1) & line.mask;
}

// The integer part of a read position, limited so that it always converts to int32_t: a NaN
// that reached an effect or a huge value would make the conversion undefined. Inside the
// limits the result is the plain floor. The limits are std::fmin (std::fmax (position, -1e9), 1e9)
// written as comparisons, which give the same value (NaN lands on -1e9 too) without two library
// calls per read.
inline float wholeReadPosition (float position)
{
    return std::floor (position > -1.0e9f ? (position < 1.0e9f ? position : 1.0e9f) : -1.0e9f);
}

// Linear interpolation at a fractional position, which may be negative: the mask
// acts on the two's complement of the integer part.
inline float delayRead (const DelayLine& line, float position)
{
    const float whole = wholeReadPosition (position);
    const auto i = (int32_t) whole;
    const float f = position - whole;
    return (1.0f - f) * line.buffer[(size_t) (i & line.mask)] + f * line.buffer[(size_t) ((i + 1) & line.mask)];
}

// A read position behind the write head, split once into whole samples and a fraction, for
// reads of several lines (or of every sample of a chunk) at the same distance.
struct DelayTap
{
    int32_t whole = 0;
    float fraction = 0.0f;
};

inline DelayTap delayTapBehind (float delaySamples)
{
    const float whole = wholeReadPosition (delaySamples);
    return { (int32_t) whole, delaySamples - whole };
}

inline float delayReadTap (const DelayLine& line, DelayTap tap)
{
    const int32_t i = line.writeIndex - tap.whole;
    return (1.0f - tap.fraction) * line.buffer[(size_t) (i & line.mask)]
           + tap.fraction * line.buffer[(size_t) ((i - 1) & line.mask)];
}

// The same read at writeIndex - delaySamples, with the integer part taken exactly:
// a float position near 2^18 would keep only a few bits of the fraction.
inline float delayReadBehind (const DelayLine& line, float delaySamples)
{
    return delayReadTap (line, delayTapBehind (delaySamples));
}

} // namespace nvx
