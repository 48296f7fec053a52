#include "WideCode.h"

#include <atomic>

namespace WideCode
{
    namespace
    {
        bool processorHasAvx2() noexcept
        {
            __builtin_cpu_init(); // (it may run before the library's own initialisation)
            return __builtin_cpu_supports ("avx2") != 0;
        }

        const bool hasAvx2 = processorHasAvx2();
        std::atomic<bool> allowed { true };
    }

    bool inUse() noexcept { return hasAvx2 && allowed.load (std::memory_order_relaxed); }

    void allow (bool a) noexcept { allowed.store (a, std::memory_order_relaxed); }
}
