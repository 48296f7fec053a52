#pragma once

// Counts the heap allocations of the thread that asks for it, so that the audio-thread paths can
// be checked for allocating. The global operator new of the presets' test executable is replaced
// for this (AllocationCounter.cpp). Sanitizer builds bring allocators of their own and are left
// alone: there nothing is counted.
#if defined (__SANITIZE_ADDRESS__) || defined (__SANITIZE_THREAD__)
 #define DRELLOW_COUNTS_ALLOCATIONS 0
#else
 #define DRELLOW_COUNTS_ALLOCATIONS 1
#endif

namespace AllocationCounter
{
    void start();   // counts the calling thread's allocations from now on
    int stop();     // stops counting on the calling thread; returns how many it counted
}
