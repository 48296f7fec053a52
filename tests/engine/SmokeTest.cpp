/*
 * Checks that a new processor has exactly nineteen parameters.
 */
#include "engine/DrellowAudioProcessor.h"

#include <gtest/gtest.h>

TEST (Processor, ConstructsWithNineteenParameters)
{
    DrellowAudioProcessor processor;
    EXPECT_EQ (processor.getParameters().size(), 19);
}
