#pragma once

#include "DspRegisters.h"

#include <atomic>
#include <cstdint>
#include <cstring>

// The Age wobble: a new random target every period, approached along a straight line.
namespace RandomRamp
{
    // One generator for the whole process, shared by every instance and both tapes.
    // It starts at 2 when the module is loaded and is never seeded again.
    extern std::atomic<uint64_t> seed;

    constexpr uint64_t initialSeed = 2;
    constexpr double periodMs = 500.0;

    // Draws the next target in [-1, 1) from the shared generator.
    inline double drawTarget() noexcept
    {
        const uint64_t next = seed.load (std::memory_order_relaxed) * 1664525ull + 1013904223ull;
        seed.store (next, std::memory_order_relaxed);

        const uint32_t bits = 0x3f800000u | static_cast<uint32_t> (next & 0x7fffffu);
        float f;
        std::memcpy (&f, &bits, sizeof f);
        const float target = f + f - 3.0f;
        return static_cast<double> (target);
    }

    // The ramp's step along its current segment towards the target, once the count has moved
    // on (and a new target been drawn, when one was due).
    inline double followTarget (DspRegisters::Ramp& r, double depth) noexcept
    {
        if (r.output == r.target)
            return r.target * depth;

        if (r.target != r.prevTarget)
        {
            r.phase = 0.0;
            r.start = r.output;
            r.end = r.target;
        }
        else
        {
            r.phase = r.phase + r.phaseStep;
        }
        r.prevTarget = r.target;

        const double u = r.phase <= 0.0 ? 0.0 : (r.phase > 1.0 ? 1.0 : r.phase);
        r.output = u * (r.end - r.start) + r.start;
        return r.output * depth;
    }

    inline double next (DspRegisters::Ramp& r, double depth) noexcept
    {
        using namespace DspNumerics;

        const double d = periodMs - r.periodMsPrev;
        r.periodMsPrev = periodMs;
        if (d != 0.0)
        {
            r.period = r.rate * 0.001 * periodMs;
            r.phaseStep = r.period == 0.0 ? 0.0 : 1.0 / r.period;
        }

        if (depth <= 0.0)
            return 0.0;

        r.counter = flush (r.counter + 1.0);

        if (r.period > 0.0 && r.counter >= r.period)
        {
            const int32_t k = truncToInt32 (r.counter / r.period);
            r.counter = r.counter - static_cast<double> (k) * r.period;
            r.target = drawTarget();
        }

        return followTarget (r, depth);
    }
}
