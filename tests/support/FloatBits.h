#pragma once

#include <cstdint>
#include <cstring>

namespace nvx::test
{

// A float's bits, for checks that two paths give the same result bit for bit.
inline uint32_t bitsOf (float x)
{
    uint32_t bits;
    std::memcpy (&bits, &x, sizeof bits);
    return bits;
}

} // namespace nvx::test
