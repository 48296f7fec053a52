/*
 * Unit tests pin down the Phasor's arithmetic, the sample-to-pixel mapping of a lane and the ring
 * storage resize helper. Phasor::next adds the increment to the phase, keeps only the fraction of
 * a turn and stores the result, while incValue applies the same step to a value passed in.
 * sampleToY and resizeWithPagesMapped are checked on fixed numbers and sizes.
 */
#include "visualiser/Oscilloscope.h"
#include "visualiser/OscilloscopeStoragePages.h"

#include <gtest/gtest.h>

#include <limits>

using ZibAudio::Oscilloscope::Helpers::sampleToY;

TEST (Phasor, NextWrapsByWholeTurns)
{
    // Each expected value is phase plus increment, less its whole turns; the last row shows that a
    // huge increment still gives a finite zero.
    const struct { double phase, increment, expected; } cases[] = {
        { 0.75, 2.5, 0.25 },    // 3.25 less three turns
        { 0.5, 0.5, 0.0 },      // exactly 1
        { 0.0, 0.25, 0.25 },
        { 0.0, 0.0, 0.0 },
        { 0.999, 1.0e30, 0.0 }, // too large for 1 to make a difference: still ends
    };

    for (const auto& c : cases)
    {
        // The constructor takes the increment first and the phase second.
        Phasor<double> phasor (c.increment, c.phase);
        EXPECT_EQ (phasor.next(), c.expected) << c.phase << " + " << c.increment;
        // next both returns the wrapped value and leaves it in phase.
        EXPECT_EQ (phasor.phase, c.expected);
    }

    Phasor<float> single (2.5f, 0.75f);
    EXPECT_EQ (single.next(), 0.25f);
}

TEST (Phasor, ValuesThatAreNotFiniteGiveZero)
{
    // An infinite increment gives zero, and so does a NaN one set afterwards.
    Phasor<float> phasor (std::numeric_limits<float>::infinity(), 0.5f);
    EXPECT_EQ (phasor.next(), 0.0f);

    phasor.increment = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ (phasor.next(), 0.0f);
}

TEST (Phasor, ClampModeStopsAtOne)
{
    // In clamp mode 0.8 + 0.3 = 1.1 is held at 1 rather than wrapped, and it stays there;
    // incValue's 0.5 + 0.3 = 0.8 lies under 1, so it is returned unchanged.
    Phasor<float> phasor (0.3f, 0.8f, Phasor<float>::EndMode::clamp);
    EXPECT_EQ (phasor.next(), 1.0f);
    EXPECT_EQ (phasor.next(), 1.0f);
    EXPECT_EQ (phasor.incValue (0.5f, 1), 0.8f);
}

TEST (Phasor, IncValueLeavesThePhaseAlone)
{
    const Phasor<double> phasor (0.25, 0.6);
    // 0.75 + 0.25 and 0.5 + 6 x 0.25 both land on whole turns and give 0; a count of 0 returns the
    // value as given.
    EXPECT_EQ (phasor.incValue (0.75, 1), 0.0);
    EXPECT_EQ (phasor.incValue (0.5, 6), 0.0);
    EXPECT_EQ (phasor.incValue (0.3, 0), 0.3);
    EXPECT_EQ (phasor.phase, 0.6);
}

TEST (Phasor, IncValueOnARange)
{
    // On a range the increment is a fraction of its width: 0.5 of the span from 10 to 20 is a step
    // of 5, and sums wrap back to min.
    const Phasor<double> phasor (0.5);

    EXPECT_EQ (phasor.incValue (10.0, 10.0, 20.0, 1), 15.0);
    EXPECT_EQ (phasor.incValue (15.0, 10.0, 20.0, 1), 10.0);   // wraps to min
    EXPECT_EQ (phasor.incValue (15.0, 10.0, 20.0, 3), 10.0);

    // An empty or reversed range returns the value unchanged.
    EXPECT_EQ (phasor.incValue (7.0, 10.0, 10.0, 1), 7.0);
    EXPECT_EQ (phasor.incValue (7.0, 20.0, 10.0, 1), 7.0);
}

TEST (SampleToY, MapsPlusMinusOneToTheLaneEdges)
{
    // y is top + height x (1 - sample) / 2, so 0 gives 160 + 71.5 = 231.5.
    EXPECT_EQ (sampleToY (0.0f, 160.0f, 143.0f), 231.5f);
    EXPECT_EQ (sampleToY (1.0f, 160.0f, 143.0f), 160.0f);
    EXPECT_EQ (sampleToY (-1.0f, 160.0f, 143.0f), 303.0f);
    EXPECT_EQ (sampleToY (-2.0f, 0.0f, 100.0f), 150.0f);  // beyond -1: below the lane
}

// The ring's storage is sized with its pages mapped ahead: the elements it had stay, new ones are
// default, whether it grows from nothing, grows with data in it or shrinks.
TEST (StoragePages, SizingKeepsTheElementsAndAddsDefaultOnes)
{
    juce::Array<float> samples;
    // Starts from an empty array; every element of the 262144 must be zero, which findMinAndMax
    // reports as an empty range.
    ZibAudio::Oscilloscope::resizeWithPagesMapped (samples, 1 << 18);
    ASSERT_EQ (samples.size(), 1 << 18);
    EXPECT_EQ (juce::FloatVectorOperations::findMinAndMax (samples.getRawDataPointer(), samples.size()), juce::Range<float>());

    for (int i = 0; i < 5000; ++i)
        samples.set (i, (float) (i + 1));

    // The same array first grows to 1 << 20 with data in it and then shrinks to 3000.
    for (const int size : { 1 << 20, 3000 })
    {
        ZibAudio::Oscilloscope::resizeWithPagesMapped (samples, size);
        ASSERT_EQ (samples.size(), size);
        for (int i = 0; i < juce::jmin (size, 5000); ++i)
            ASSERT_EQ (samples[i], (float) (i + 1)) << "element " << i << ", size " << size;
        if (size > 5000)
        {
            EXPECT_EQ (juce::FloatVectorOperations::findMinAndMax (samples.getRawDataPointer() + 5000, size - 5000), juce::Range<float>());
        }
    }
}
