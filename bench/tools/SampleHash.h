#pragma once

#include <cstdint>
#include <cstring>

// FNV-1a over the bytes of every sample's bits: two renders hash alike only when every sample
// is the same to the bit, so a change meant to keep the output can be checked by its hashes.
struct SampleHash
{
    uint64_t value = 1469598103934665603ull;

    void add (const float* samples, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            uint32_t bits;
            std::memcpy (&bits, &samples[i], sizeof bits);
            for (int b = 0; b < 4; ++b)
                value = (value ^ ((bits >> (8 * b)) & 0xffu)) * 1099511628211ull;
        }
    }
};
