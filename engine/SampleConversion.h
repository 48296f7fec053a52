#pragma once

// The conversions between the host's float samples and the patch's doubles, and the output peak,
// for blocks of n samples. Each has an AVX2 build, used where WideCode::inUse(); both builds
// give the same values. Audio thread; no allocation.
namespace SampleConversion
{
    // destination[i] = source[i] as double; returns whether any source sample is not 0.
    bool toDouble (const float* source, double* destination, int n) noexcept;

    // destination[i] = source[i] rounded to float.
    void toFloat (const double* source, float* destination, int n) noexcept;

    // The largest magnitude in samples[0 .. n), NaNs passed over, 0 for none.
    float peakOf (const float* samples, int n) noexcept;
}
