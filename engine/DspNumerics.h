#pragma once

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <emmintrin.h>

// Numeric building blocks of the DSP patch. Conversions to integers behave exactly as the
// x86-64 truncating conversions do (out-of-range and NaN give the "integer indefinite" value),
// so every input has a defined result.
namespace DspNumerics
{
    // 2^-1021: anything smaller in magnitude (denormals included) is flushed to zero.
    constexpr double flushThreshold = 4.450147717014403e-308;
    // 2^1023: magnitudes at or above this count as not finite.
    constexpr double finiteLimit = 8.98846567431158e307;

    inline double flush (double x) noexcept
    {
        return std::fabs (x) < flushThreshold ? 0.0 : x;
    }

    inline bool isFiniteValue (double x) noexcept
    {
        return std::fabs (x) < finiteLimit; // false for NaN and infinities too
    }

    inline bool sameBits (double a, double b) noexcept
    {
        return std::memcmp (&a, &b, sizeof a) == 0;
    }

    inline double sign (double x) noexcept
    {
        return x > 0.0 ? 1.0 : (x < 0.0 ? -1.0 : 0.0);
    }

    inline int32_t truncToInt32 (double x) noexcept
    {
        return _mm_cvttsd_si32 (_mm_set_sd (x));
    }

    inline int64_t truncToInt64 (double x) noexcept
    {
        return _mm_cvttsd_si64 (_mm_set_sd (x));
    }

    inline double clampToRange (double value, double minimum, double maximum) noexcept
    {
        if (value < minimum) return minimum;
        if (value > maximum) return maximum;
        return value;
    }
}

// A double that one thread writes while another reads it. Loads and stores are whole and
// relaxed: on x86-64 they compile to plain moves, so the audio thread pays nothing for them.
class RelaxedDouble
{
public:
    RelaxedDouble (double initial = 0.0) noexcept : value (initial) {}
    RelaxedDouble (const RelaxedDouble&) = delete;
    RelaxedDouble& operator= (const RelaxedDouble&) = delete;

    RelaxedDouble& operator= (double v) noexcept { value.store (v, std::memory_order_relaxed); return *this; }
    operator double() const noexcept { return value.load (std::memory_order_relaxed); }
    double load() const noexcept { return value.load (std::memory_order_relaxed); }

private:
    std::atomic<double> value;
};
