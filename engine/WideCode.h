#pragma once

#include <atomic>

// Some of the audio thread's hottest code has a second build for processors with AVX2 (the steady
// run, the sample conversions around the patch). It is chosen once, when the module is loaded,
// on processors that have AVX2, unless it is not allowed. Both builds give the same output to the
// bit; tests switch the second one off to hold the baseline build to that too.
namespace WideCode
{
    namespace Detail
    {
        // Whether the processor has AVX2 and the builds are allowed; set at load and by allow().
        extern std::atomic<bool> active;
    }

    // Whether the AVX2 builds are in use. Any thread; inline, as the audio thread asks for every
    // conversion and every steady run.
    inline bool inUse() noexcept { return Detail::active.load (std::memory_order_relaxed); }

    // Allows (the default) or forbids the AVX2 builds. Any thread; takes effect from the next call.
    void allow (bool allowed) noexcept;
}
