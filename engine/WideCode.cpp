/*
 * Reads the processor's AVX2 support once, during static initialisation; allow() can then switch
 * the builds off and on again, but never on without AVX2.
 */
#include "WideCode.h"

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
    }

    namespace Detail
    {
        std::atomic<bool> active { hasAvx2 };
    }

    void allow (bool a) noexcept { Detail::active.store (hasAvx2 && a, std::memory_order_relaxed); }
}
