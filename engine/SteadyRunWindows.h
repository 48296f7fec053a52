#pragma once

#include "SteadyRun.h"

// The Age window of each head in a steady run, decided from the read position alone. A head's
// window phase is the read position divided by the loop; instead of dividing every sample, the
// run compares the read position with the bounds worked out here once per run, and divides only
// for the samples inside a window.
namespace SteadyRun
{
    // Where the windows begin, as read positions (lane 0 tape 1, lane 1 tape 2): a head is
    // in its opening window when r < openingBelow and in its closing window when
    // r >= closingFrom.
    struct WindowBounds
    {
        Vec openingBelow, closingFrom;
    };

    // The bounds of both heads for the run's settings.
    WindowBounds windowBounds (const Settings& settings) noexcept;

    // The same, taken from `kept` when it holds them for the same loop, edge and speeds (the
    // same bits): a steady patch starts a run in every block, with the same settings.
    // Otherwise they are worked out and kept there.
    WindowBounds windowBounds (const Settings& settings, DspState::SteadyWindows& kept) noexcept;

    // The smallest read position r >= 0 (in the loop, loop > 0) whose rounded r / loop is at
    // least `limit` (above it when strictlyAbove), or infinity when there is none. The run
    // decides whether a head is in a window by comparing its read position with such bounds.
    double smallestReadPosition (double loop, double limit, bool strictlyAbove) noexcept;
}
