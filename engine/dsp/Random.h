#pragma once

#include <cstdint>

namespace nvx
{

// 32-bit xorshift (13 left, 17 right, 5 left); every random source in the
// engine uses it so that seeded voices are reproducible bit for bit.
inline uint32_t xorshift32 (uint32_t& state)
{
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

// The new state read as a signed 32-bit integer, scaled into [-1, 1).
inline float randomBipolar (uint32_t& state)
{
    return (float) (int32_t) xorshift32 (state) * (1.0f / 2147483648.0f);
}

} // namespace nvx
