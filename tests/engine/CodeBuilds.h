#pragma once

#include "engine/WideCode.h"

#include <gtest/gtest.h>

// Runs `body` with each build of the audio thread's hottest code: the AVX2 build (where the
// processor has it), then the baseline build. Both must give the same output to the bit.
template <typename Body>
void forEachCodeBuild (Body&& body)
{
    for (const bool wide : { true, false })
    {
        WideCode::allow (wide);
        SCOPED_TRACE (WideCode::inUse() ? "AVX2 build" : "baseline build");
        body();
    }
    WideCode::allow (true);
}
