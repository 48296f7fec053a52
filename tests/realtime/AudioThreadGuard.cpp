/*
 * Counts heap allocations and mutex locks made by one armed thread by defining the C allocation
 * functions and pthread_mutex_lock in the test executable, so that calls from anywhere in the
 * process reach these definitions first. Each allocation hook counts the call when it comes from
 * the guarded thread, then forwards to glibc's internal allocator. The lock hook forwards to the
 * next pthread_mutex_lock the dynamic linker finds. arm, disarm and the readers share these atomic
 * counters.
 */
#include "AudioThreadGuard.h"

#include <dlfcn.h>
#include <pthread.h>
#include <stddef.h>

extern "C"
{
    // glibc's internal entry points; forwarding through malloc and the rest would re-enter these
    // hooks.
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void* __libc_memalign (size_t, size_t);
    void __libc_free (void*);
}

namespace
{
    std::atomic<bool> armed { false };
    std::atomic<pthread_t> guardedThread {};
    std::atomic<long> allocationCount { 0 };
    std::atomic<long> lockCount { 0 };

    bool onGuardedThread()
    {
        return armed.load (std::memory_order_relaxed)
            && pthread_equal (guardedThread.load (std::memory_order_relaxed), pthread_self());
    }

    void noteAllocation()
    {
        if (onGuardedThread())
            allocationCount.fetch_add (1);
    }

    using LockFunction = int (*) (pthread_mutex_t*);
    LockFunction realLock = nullptr;
}

namespace AudioThreadGuard
{
    void arm()
    {
        guardedThread.store (pthread_self());
        // Both counters restart from zero on each arm, before counting is switched on.
        allocationCount = 0;
        lockCount = 0;
        armed = true;
    }

    void disarm() { armed = false; }
    long allocations() { return allocationCount.load(); }
    long locks() { return lockCount.load(); }
}

extern "C"
{
    void* malloc (size_t size)             { noteAllocation(); return __libc_malloc (size); }
    void* calloc (size_t n, size_t size)   { noteAllocation(); return __libc_calloc (n, size); }
    void* realloc (void* p, size_t size)   { noteAllocation(); return __libc_realloc (p, size); }
    void* memalign (size_t a, size_t size) { noteAllocation(); return __libc_memalign (a, size); }
    // Frees pass straight through; only calls that may take memory are counted.
    void free (void* p)                    { __libc_free (p); }

    int posix_memalign (void** out, size_t alignment, size_t size)
    {
        noteAllocation();
        *out = __libc_memalign (alignment, size);
        return *out != nullptr ? 0 : 12;
    }

    void* aligned_alloc (size_t alignment, size_t size) { noteAllocation(); return __libc_memalign (alignment, size); }

    int pthread_mutex_lock (pthread_mutex_t* mutex)
    {
        // Looked up on first use; RTLD_NEXT skips this definition and yields the library's own
        // function.
        if (realLock == nullptr)
            realLock = reinterpret_cast<LockFunction> (dlsym (RTLD_NEXT, "pthread_mutex_lock"));
        if (onGuardedThread())
            lockCount.fetch_add (1);
        return realLock (mutex);
    }
}
