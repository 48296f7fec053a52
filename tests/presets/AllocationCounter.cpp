// The replaced allocation functions live alone in this file (which is never batched with the
// tests): where a test's own new and delete could be inlined into them, the compiler would see
// operator new's memory handed to free().
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace
{
    thread_local bool countAllocations = false;
    thread_local int allocationCount = 0;

   #if DRELLOW_COUNTS_ALLOCATIONS
    void* countedAllocation (std::size_t size)
    {
        if (countAllocations)
            ++allocationCount;

        return std::malloc (size != 0 ? size : 1);
    }
   #endif
}

namespace AllocationCounter
{
    void start()
    {
        allocationCount = 0;
        countAllocations = true;
    }

    int stop()
    {
        countAllocations = false;
        return allocationCount;
    }
}

#if DRELLOW_COUNTS_ALLOCATIONS
void* operator new (std::size_t size)
{
    if (void* p = countedAllocation (size))
        return p;
    throw std::bad_alloc();
}

void* operator new[] (std::size_t size)
{
    if (void* p = countedAllocation (size))
        return p;
    throw std::bad_alloc();
}

void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return countedAllocation (size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return countedAllocation (size); }
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { std::free (p); }
#endif
