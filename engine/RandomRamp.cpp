/*
 * Defines the process-wide generator state that RandomRamp::drawTarget advances.
 */
#include "RandomRamp.h"

namespace RandomRamp
{
    std::atomic<uint64_t> seed { initialSeed };
}
