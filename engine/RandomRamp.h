#pragma once

#include "DspState.h"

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

    inline double next (DspState& s, double depth) noexcept
    {
        using namespace DspNumerics;

        const double d = periodMs - s.rampPeriodMsPrev;
        s.rampPeriodMsPrev = periodMs;
        if (d != 0.0)
            s.rampPeriod = s.rate * 0.001 * periodMs;

        if (depth <= 0.0)
            return 0.0;

        s.rampCounter = flush (s.rampCounter + 1.0);

        if (s.rampPeriod > 0.0 && s.rampCounter >= s.rampPeriod)
        {
            const int32_t k = truncToInt32 (s.rampCounter / s.rampPeriod);
            s.rampCounter = s.rampCounter - static_cast<double> (k) * s.rampPeriod;
            s.rampTarget = drawTarget();
        }

        if (s.rampOutput == s.rampTarget)
            return s.rampTarget * depth;

        if (s.rampTarget != s.rampPrevTarget)
        {
            s.rampPhase = 0.0;
            s.rampStart = s.rampOutput;
            s.rampEnd = s.rampTarget;
        }
        else
        {
            s.rampPhase = s.rampPhase + (s.rampPeriod == 0.0 ? 0.0 : 1.0 / s.rampPeriod);
        }
        s.rampPrevTarget = s.rampTarget;

        const double u = s.rampPhase <= 0.0 ? 0.0 : (s.rampPhase > 1.0 ? 1.0 : s.rampPhase);
        s.rampOutput = u * (s.rampEnd - s.rampStart) + s.rampStart;
        return s.rampOutput * depth;
    }
}
