#include "SteadyRun.h"

#include "RandomRamp.h"
#include "SteadyRunWindows.h"
#include "WideCode.h"

#include <algorithm>
#include <cmath>
#include <immintrin.h>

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

    int run (const Settings& k, State& state, const double* const* inputs, double* const* outputs, int start, int end) noexcept
    {
        return WideCode::inUse() ? Avx2::runSteady (k, state, inputs, outputs, start, end)
                                   : Baseline::runSteady (k, state, inputs, outputs, start, end);
    }
}
