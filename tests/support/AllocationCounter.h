#pragma once

#include <cstdint>

namespace nvx::test
{

// Counts heap allocations (every form of operator new and, on Linux, malloc, calloc and realloc
// reached from statically linked code) made by the constructing thread while the counter lives.
// The support library replaces the global operator new once for every test program; the
// replacement forwards to malloc and only counts while some counter is armed.
class AllocationCounter
{
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter (const AllocationCounter&) = delete;
    AllocationCounter& operator= (const AllocationCounter&) = delete;

    int64_t allocations() const;

private:
    int64_t startCount;
};

} // namespace nvx::test
