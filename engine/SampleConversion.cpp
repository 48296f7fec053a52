#include "SampleConversion.h"

#include "WideCode.h"

#include <cmath>
#include <immintrin.h>

namespace SampleConversion
{
    namespace
    {
        // The loops are written plainly for the compiler to vectorise, once for each build.
        bool toDoubleBaseline (const float* source, double* destination, int n) noexcept
        {
            int nonZero = 0; // or-ed over the block, so that the loop vectorises
            for (int i = 0; i < n; ++i)
            {
                destination[i] = (double) source[i];
                nonZero |= source[i] != 0.0f ? 1 : 0;
            }
            return nonZero != 0;
        }

        void toFloatBaseline (const double* source, float* destination, int n) noexcept
        {
            for (int i = 0; i < n; ++i)
                destination[i] = (float) source[i];
        }

        // The largest of the lanes' and the remaining samples' magnitudes, as the running maxima
        // keep them: a NaN never gets into a lane (max gives the lane back), so merging gives
        // the same peak in any order.
        float mergePeak (const float* lane, int lanes, const float* samples, int i, int n) noexcept
        {
            // Starting from 0 means an empty block, or one holding only NaNs, gives 0.
            float peak = 0.0f;
            for (int l = 0; l < lanes; ++l)
                peak = lane[l] > peak ? lane[l] : peak;
            for (; i < n; ++i)
            {
                const float magnitude = std::fabs (samples[i]);
                // Written as peak < magnitude, so a NaN magnitude compares false and is passed
                // over.
                peak = peak < magnitude ? magnitude : peak;
            }
            return peak;
        }

        // Four running maxima side by side, so that each waits only for its own.
        float peakOfBaseline (const float* samples, int n) noexcept
        {
            // Clearing the sign bit with andnot gives each magnitude without a branch.
            const __m128 signBit = _mm_set1_ps (-0.0f);
            auto magnitudes = [signBit, samples] (int i) { return _mm_andnot_ps (signBit, _mm_loadu_ps (samples + i)); };

            __m128 a = _mm_setzero_ps(), b = a, c = a, d = a;
            int i = 0;
            for (; i + 16 <= n; i += 16)
            {
                // _mm_max_ps returns its second operand when either operand is NaN. The running
                // maximum goes second, so a NaN sample leaves the lane unchanged.
                a = _mm_max_ps (magnitudes (i), a);
                b = _mm_max_ps (magnitudes (i + 4), b);
                c = _mm_max_ps (magnitudes (i + 8), c);
                d = _mm_max_ps (magnitudes (i + 12), d);
            }
            __m128 lanes = _mm_max_ps (_mm_max_ps (a, b), _mm_max_ps (c, d));
            // This loop takes the whole groups of four left after the sixteen-sample loop. With n
            // = 23, the first loop does one step of 16, this loop does one group of 4, and
            // mergePeak takes the last 3 samples.
            for (; i + 4 <= n; i += 4)
                lanes = _mm_max_ps (magnitudes (i), lanes);
            float lane[4];
            _mm_storeu_ps (lane, lanes);
            return mergePeak (lane, 4, samples, i, n);
        }
    }
}

#pragma GCC push_options
#pragma GCC target("avx2")
namespace SampleConversion
{
    namespace
    {
        bool toDoubleWide (const float* source, double* destination, int n) noexcept
        {
            int nonZero = 0;
            for (int i = 0; i < n; ++i)
            {
                destination[i] = (double) source[i];
                nonZero |= source[i] != 0.0f ? 1 : 0;
            }
            return nonZero != 0;
        }

        void toFloatWide (const double* source, float* destination, int n) noexcept
        {
            for (int i = 0; i < n; ++i)
                destination[i] = (float) source[i];
        }

        float peakOfWide (const float* samples, int n) noexcept
        {
            const __m256 signBit = _mm256_set1_ps (-0.0f);
            __m256 a = _mm256_setzero_ps(), b = a;
            int i = 0;
            // Two eight-lane maxima cover sixteen samples per step. With n = 23, one step runs,
            // the eight-sample loop does not run (24 > 23), and mergePeak takes the remaining 7.
            for (; i + 16 <= n; i += 16)
            {
                a = _mm256_max_ps (_mm256_andnot_ps (signBit, _mm256_loadu_ps (samples + i)), a);
                b = _mm256_max_ps (_mm256_andnot_ps (signBit, _mm256_loadu_ps (samples + i + 8)), b);
            }
            __m256 lanes = _mm256_max_ps (a, b);
            for (; i + 8 <= n; i += 8)
                lanes = _mm256_max_ps (_mm256_andnot_ps (signBit, _mm256_loadu_ps (samples + i)), lanes);
            float lane[8];
            _mm256_storeu_ps (lane, lanes);
            return mergePeak (lane, 8, samples, i, n);
        }
    }
}
#pragma GCC pop_options

namespace SampleConversion
{
    bool toDouble (const float* source, double* destination, int n) noexcept
    {
        // The build is chosen on every call, so each block goes through exactly one of the two
        // builds.
        return WideCode::inUse() ? toDoubleWide (source, destination, n) : toDoubleBaseline (source, destination, n);
    }

    void toFloat (const double* source, float* destination, int n) noexcept
    {
        if (WideCode::inUse())
            toFloatWide (source, destination, n);
        else
            toFloatBaseline (source, destination, n);
    }

    float peakOf (const float* samples, int n) noexcept
    {
        return WideCode::inUse() ? peakOfWide (samples, n) : peakOfBaseline (samples, n);
    }
}
