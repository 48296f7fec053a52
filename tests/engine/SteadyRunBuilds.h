#pragma once

#include "engine/SteadyRun.h"

#include <gtest/gtest.h>

// Runs `body` with each build of the steady run: the AVX2 build (where the processor has it),
// then the baseline build. Both must give the same output to the bit.
template <typename Body>
void forEachSteadyRunBuild (Body&& body)
{
    for (const bool wide : { true, false })
    {
        SteadyRun::allowWideCode (wide);
        SCOPED_TRACE (SteadyRun::usesWideCode() ? "AVX2 build of the steady run" : "baseline build of the steady run");
        body();
    }
    SteadyRun::allowWideCode (true);
}
