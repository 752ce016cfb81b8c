/*
 * Replaces the global operator new and delete and, where NVX_WRAP_MALLOC is set, stands in front
 * of the C allocation functions, so that heap allocations bump a per-thread count. The count moves
 * only while a counter is armed on that thread. A counter notes the running count when it is built
 * and reports the difference, so counters can be nested without resetting each other.
 */
#include "AllocationCounter.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace
{

// Per thread, so that a test's background threads (JUCE timers, gtest) do not count.
thread_local int armedDepth = 0;
// Not reset anywhere; a counter subtracts the value it saw at its start.
thread_local int64_t allocationCount = 0;

void countAllocation()
{
    // A depth rather than a flag: when an inner counter dies, the outer one goes on counting.
    if (armedDepth > 0)
        ++allocationCount;
}

} // namespace

#if NVX_WRAP_MALLOC
// The test programs are linked with --wrap for the C allocation functions, so that code
// reaching malloc directly (JUCE's HeapBlock, for one) is counted as well as operator new.
extern "C"
{
// The linker's --wrap sends calls of malloc to __wrap_malloc and binds __real_malloc to the C
// library's own function.
void* __real_malloc (std::size_t);
void* __real_calloc (std::size_t, std::size_t);
void* __real_realloc (void*, std::size_t);

void* __wrap_malloc (std::size_t size) { countAllocation(); return __real_malloc (size); }
void* __wrap_calloc (std::size_t n, std::size_t size) { countAllocation(); return __real_calloc (n, size); }
void* __wrap_realloc (void* p, std::size_t size) { countAllocation(); return __real_realloc (p, size); }
}
// allocate() has already counted, so it must go past the wrapper, or each operator new would count
// twice.
#define NVX_MALLOC __real_malloc
#else
#define NVX_MALLOC std::malloc
#endif

namespace
{

void* allocate (std::size_t size)
{
    countAllocation();
    // malloc (0) may return null, which allocateOrThrow would take for a failure.
    return NVX_MALLOC (size == 0 ? 1 : size);
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    countAllocation();
    // posix_memalign refuses alignments below the size of a pointer: with 8-byte pointers, 4 is
    // raised to 8.
    const std::size_t align = std::max (static_cast<std::size_t> (alignment), sizeof (void*));
    void* p = nullptr;
    return posix_memalign (&p, align, size == 0 ? 1 : size) == 0 ? p : nullptr;
}

void* allocateOrThrow (std::size_t size)
{
    if (void* p = allocate (size))
        return p;
    throw std::bad_alloc();
}

void* allocateAlignedOrThrow (std::size_t size, std::align_val_t alignment)
{
    if (void* p = allocateAligned (size, alignment))
        return p;
    throw std::bad_alloc();
}

} // namespace

void* operator new (std::size_t size) { return allocateOrThrow (size); }
void* operator new[] (std::size_t size) { return allocateOrThrow (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size); }
void* operator new (std::size_t size, std::align_val_t a) { return allocateAlignedOrThrow (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocateAlignedOrThrow (size, a); }
void* operator new (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept { return allocateAligned (size, a); }

// Every form of new above gets its memory from malloc or posix_memalign, and free takes both, so
// all forms of delete can share it.
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free (p); }

namespace nvx::test
{

// Arming and counting are thread-local, so a counter must be built, read and destroyed on the same
// thread.
AllocationCounter::AllocationCounter() : startCount (allocationCount) { ++armedDepth; }
AllocationCounter::~AllocationCounter() { --armedDepth; }
int64_t AllocationCounter::allocations() const { return allocationCount - startCount; }

} // namespace nvx::test
