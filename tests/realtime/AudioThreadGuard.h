#pragma once

#include <atomic>

// Counts heap allocations and blocking mutex locks made by one thread while the guard is armed.
// The counting hooks replace malloc and pthread_mutex_lock for the whole test executable.
namespace AudioThreadGuard
{
    void arm();     // starts counting on the calling thread
    void disarm();
    long allocations();
    long locks();
}
