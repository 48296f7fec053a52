#include "SteadyRun.h"

#include "RandomRamp.h"
#include "SteadyRunWindows.h"
#include "WideCode.h"

#include <algorithm>
#include <cmath>
#include <immintrin.h>

// The baseline build (SSE2).
namespace SteadyRun
{
    namespace Baseline
    {
        constexpr bool wide = false;
#include "SteadyRunRamp.h"
#include "SteadyRunPairs.h"
#include "SteadyRunLoops.h"
    }
}

// The AVX2 build: the same loops compiled for AVX2 (VEX encoding, 256-bit registers), never with
// fused multiply-adds (no FMA target, and the build keeps every multiply and add apart). Every
// function of it has internal linkage, so no code of it can stand in for the baseline build's.
#pragma GCC push_options
#pragma GCC target("avx2")
namespace SteadyRun
{
    namespace Avx2
    {
        constexpr bool wide = true;
#include "SteadyRunRamp.h"
#include "SteadyRunPairs.h"
#include "SteadyRunLoops.h"
    }
}
#pragma GCC pop_options

namespace SteadyRun
{
    bool accepts (const Settings& k) noexcept
    {
        const Vec depthLimit = TapePair::both (0.5);
        return k.tape.data != nullptr && k.tape.channels >= 2 && k.loop > 2.220446049250313e-16 && k.loop < 1073741824.0
               && (_mm_movemask_pd (_mm_cmple_pd (k.depth, depthLimit)) & k.enabledBits) == k.enabledBits;
    }

    int run (const Settings& k, State& state, DspState::SteadyWindows& windows, const double* const* inputs, double* const* outputs,
             int start, int end) noexcept
    {
        const WindowBounds bounds = windowBounds (k, windows);
        if (WideCode::inUse())
            return Avx2::runSteady (k, bounds, state, inputs, outputs, start, end);
        return Baseline::runSteady (k, bounds, state, inputs, outputs, start, end);
    }
}
