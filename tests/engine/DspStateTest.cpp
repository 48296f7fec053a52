/*
 * Tests the patch state made by createDspState. A fresh state has its own zeroed two-channel tape
 * of 2,000,000 frames, and each parameter starts at its listed initial and default value. The
 * tests also check that setparameter clamps values to each index's range, ignores bad indices and
 * non-finite values, and binds or detaches external tape storage through index 0.
 */
#include "engine/DspState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace DspPatch;

TEST (DspState, FreshStateHasItsOwnZeroedTapeAndInitialValues)
{
    auto state = createDspState (44100.0, 512);
    ASSERT_NE (state->tapeData, nullptr);
    EXPECT_EQ (state->tapeFrames, 2000000);
    EXPECT_EQ (state->tapeChannels, 2);
    EXPECT_EQ (state->tapeData[0], 0.0);
    // Index 3999999 is the last sample of 2,000,000 frames times 2 channels.
    EXPECT_EQ (state->tapeData[3999999], 0.0);

    // Entry 0 is never read, because index 0 is the tape buffer, which is checked separately by
    // name and type.
    const double initial[numParams] = { 0, 1, 1, 120, 0, 0, 100, 75, 0, 0, 50, 0, 0, 50, 1000, 14, 0, 0, 1, 1, 1, 1 };
    for (int i = 1; i < numParams; ++i)
    {
        EXPECT_EQ (state->parameterValue (i), initial[i]) << "index " << i;
        EXPECT_EQ (state->paramInfo[(size_t) i].defaultValue, initial[i]) << "index " << i;
    }
    EXPECT_STREQ (state->paramInfo[0].name, "buffer_TapeBuffer_2000000");
    EXPECT_STREQ (state->paramInfo[21].name, "toggle_TimeMode_TimeMode");
    EXPECT_FALSE (state->paramInfo[0].hasOutputRange);
    EXPECT_EQ (state->paramInfo[0].type, 1);
}

TEST (DspState, SetParameterClampsToTheRangeOfEachIndex)
{
    struct Case { long index; double value; double stored; };
    const Case cases[] = {
        { FeedbackIndex, 120.0, 95.0 }, { TimeMsIndex, 5.0, 10.0 }, { TimeNotesIndex, 3.0, 5.0 },
        { Tape1GainIndex, -20.0, -12.0 }, { Tape1SpeedIndex, -1.0, 0.0 }, { BpmIndex, 1500.0, 1000.0 },
        { MixIndex, 42.5, 42.5 },
    };

    for (const auto& c : cases)
    {
        // A fresh state for each case keeps one clamp from affecting the next.
        auto state = createDspState (44100.0, 64);
        setparameter (*state, c.index, c.value);
        EXPECT_EQ (state->parameterValue (c.index), c.stored) << "index " << c.index;
    }
}

TEST (DspState, OutOfRangeIndicesAndNonFiniteValuesChangeNothing)
{
    auto state = createDspState (44100.0, 64);
    // Index 22 is one past the last entry of the 22-entry parameter table.
    setparameter (*state, 22, 1.0);
    setparameter (*state, -1, 1.0);
    setparameter (*state, FeedbackIndex, std::numeric_limits<double>::quiet_NaN());
    setparameter (*state, MixIndex, std::numeric_limits<double>::infinity());

    // Both values stay at their initial 0 and 100.
    EXPECT_EQ (state->Feedback.load(), 0.0);
    EXPECT_EQ (state->Mix.load(), 100.0);
}

TEST (DspState, BindingAndDetachingTheTape)
{
    auto state = createDspState (44100.0, 64);
    std::vector<double> storage (4000000, 0.5);

    setparameter (*state, TapeBufferIndex, 0.0, storage.data());
    EXPECT_EQ (state->tapeData, storage.data());
    EXPECT_EQ (state->tapeFrames, 2000000);
    // Binding outside storage leaves no default storage held by the state.
    EXPECT_EQ (state->tapeDefaultStorage, nullptr);

    setparameter (*state, TapeBufferIndex, 0.0, nullptr);
    EXPECT_EQ (state->tapeData, nullptr);
    // Detaching clears only the data pointer; the frame and channel counts keep their last values.
    EXPECT_EQ (state->tapeFrames, 2000000);
    EXPECT_EQ (state->tapeChannels, 2);
}
