#pragma once

#include "DspRegisters.h"
#include "TapeMix.h"
#include "TapePair.h"

// The patch in its steady state, where most of it stands still: the loop length, the Age depths,
// the gains, the pans and the filter coefficients are at rest, no latch trigger falls and nothing
// is frozen. Only the write head, the heads' filters and the Age ramp move. The block routine hands
// such stretches to `run`, which does for them exactly what the step-by-step routine does, with
// everything that stands still taken out of the loop.
namespace SteadyRun
{
    using TapePair::Vec;

    // What stays the same for the whole run (lane 0 tape 1, lane 1 tape 2).
    struct Settings
    {
        double loop;              // above the tolerance
        double edge;
        bool wrapKeepsLatch;      // a wrap of the write head latches the freeze setting: true when that changes nothing
        double feedback, dry, wet;
        DspRegisters::Tape tape;  // data != nullptr, channels >= 2

        Vec enabled;
        int enabledBits;
        Vec speed, reverseLatch;  // speed factors 0, 0.5, 1 or 2
        Vec reversed;             // the reverse settings (distance gain)
        Vec depth;                // at rest
        Vec coefL, coefR;
        Vec gains;                // smoothed gains, at rest
        TapeMix::PanFactors pans;
    };

    // What moves.
    struct State
    {
        double writeCounter;      // above -1 (the block routine hands over no other)
        Vec filterL, filterR;
        DspRegisters::Ramp ramp;
    };

    // Whether the settings are within what `run` covers: a stereo tape, a loop between the
    // tolerance and 2^30 samples, Age depths of at most 0.5.
    bool accepts (const Settings& settings) noexcept;

    // Runs samples start, start + 1, ... up to end while they stay steady and returns the index
    // of the first sample it did not run (end when it ran them all). A sample that would latch
    // a trigger, a freeze or a read position outside the plain reduction is left to the caller
    // untouched. On processors with AVX2 it runs its AVX2 build (see WideCode.h). `windows`
    // keeps the window bounds from one run to the next (see SteadyRunWindows.h).
    int run (const Settings& settings, State& state, DspState::SteadyWindows& windows, const double* const* inputs,
             double* const* outputs, int start, int end) noexcept;
}
