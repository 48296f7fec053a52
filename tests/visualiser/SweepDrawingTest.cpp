#include "RenderTestSupport.h"

using namespace RenderTestSupport;

namespace
{
    // Draws blocks straight from the lanes' storage with chosen sweep settings.
    class SweepDrawing : public SweepFixture
    {
    protected:
        void SetUp() override
        {
            SweepFixture::SetUp();
            ASSERT_TRUE (info().image.isValid());
            ASSERT_EQ (info().image.getBounds(), juce::Rectangle<int> (0, 0, 524, 303));
        }

        void fillLane (int laneIndex, int start, int count, float value)
        {
            for (int i = 0; i < count; ++i)
                lane (laneIndex).samples.set (start + i, value);
        }

        // Renders n samples from ring index `from` (one region, no wrap).
        void draw (int from, int n)
        {
            ReadRegions regions;
            regions.start1 = from;
            regions.size1 = n;
            juce::Graphics g (info().image);
            info().renderBlock (n, regions, info().getRenderArea(), g);
        }

        void paintImageWhite() { info().image.clear (info().image.getBounds(), juce::Colours::white); }
        int ink (juce::Rectangle<int> area) { return countInked (info().image, area); }
    };

TEST_F (SweepDrawing, FreeModeWrapsThePhaseAndClearsBothEnds)
{
    paintImageWhite();
    info().phase = 0.9f;
    info().phaseIncrement = 0.25f / 100.0f;

    draw (0, 100);

    EXPECT_NEAR (info().phase, 0.15f, 1.0e-5f);
    // ceil (0.9 x 524) = 472 to the right edge and the left edge to ceil (0.15 x 524) = 79.
    EXPECT_EQ (ink ({ 472, 0, 52, 303 }), 0);
    EXPECT_EQ (ink ({ 0, 0, 79, 303 }), 0);
    EXPECT_EQ (ink ({ 79, 0, 393, 303 }), 393 * 303);
}

TEST_F (SweepDrawing, FreeModeDrawsWrappedSegmentsAtBothEdges)
{
    colourLanes();
    for (int i = 0; i < 100; ++i)
        lane (0).samples.set (i, std::sin ((float) i * 0.7f) * 0.8f);

    info().phase = 0.9f;
    info().phaseIncrement = 0.25f / 100.0f;
    info().clearImage();
    draw (0, 100);

    EXPECT_GT (ink ({ 472, 0, 52, 303 }), 0);
    EXPECT_GT (ink ({ 0, 0, 79, 303 }), 0);
    EXPECT_EQ (ink ({ 90, 0, 370, 303 }), 0);
}

// A read that wraps round the end of the ring comes in two regions: the end of the ring, then
// its start. Both are drawn, one after the other.
TEST_F (SweepDrawing, AReadAcrossTheRingsEndDrawsBothParts)
{
    colourLanes (0xff50ceae, 0, 0, 0);
    const int capacity = lane (0).samples.size();
    fillLane (0, capacity - 100, 100, 0.8f);
    fillLane (0, 0, 100, -0.8f);

    info().phase = 0.0f;
    info().phaseIncrement = 0.5f / 200.0f;   // 200 samples: half the width
    info().clearImage();

    ReadRegions regions;
    regions.start1 = capacity - 100;
    regions.size1 = 100;
    regions.start2 = 0;
    regions.size2 = 100;
    juce::Graphics g (info().image);
    info().renderBlock (200, regions, info().getRenderArea(), g);

    const juce::Rectangle<int> first { 10, 0, 110, 303 }, second { 142, 0, 110, 303 };
    EXPECT_GT (ink (first), 0);
    EXPECT_GT (ink (second), 0);
    EXPECT_EQ (ink ({ 272, 0, 252, 303 }), 0);
    EXPECT_NE (inkedRows (info().image, first), inkedRows (info().image, second)) << "each part draws its own samples";
}

TEST_F (SweepDrawing, TriggerModeStopsAtTheRightEdgeAndThenDrawsNothing)
{
    info().wrapMode = 1;
    info().phase = 0.9f;
    info().phaseIncrement = 0.25f / 100.0f;
    colourLanes();
    fillLane (0, 0, 200, 0.5f);

    draw (0, 100);
    EXPECT_EQ (info().phase, 1.0f);

    paintImageWhite();
    draw (100, 100);
    EXPECT_EQ (info().phase, 1.0f);
    EXPECT_EQ (ink (info().image.getBounds()), 524 * 303);
}

TEST_F (SweepDrawing, WaveformSegmentsSitAtTheSampleLevelWithTheLaneThickness)
{
    colourLanes (0xff50ceae, 0, 0, 0);
    fillLane (0, 0, 1000, 0.5f);
    info().phaseIncrement = 1.0f / (524.0f * 10.0f);  // ten samples per column

    draw (0, 1000);

    // +0.5 is a quarter of the way down the lane: 303 x 0.25 = 75.75.
    const auto rows = inkedRows (info().image, { 20, 0, 60, 303 });
    EXPECT_GE (rows.first, 74);
    EXPECT_LE (rows.second, 77);
    EXPECT_EQ (ink ({ 110, 0, 400, 303 }), 0);  // beyond the sweep nothing

    // A thicker line covers more rows.
    info().clearImage();
    info().resetLanes();
    info().phase = 0.0f;
    lane (0).lineThickness = 6.0f;
    draw (0, 1000);
    const auto thick = inkedRows (info().image, { 20, 0, 60, 303 });
    EXPECT_GE (thick.second - thick.first, 5);
}

TEST_F (SweepDrawing, FilledLevelBarsFollowTheLevelInDecibels)
{
    display->setAbsWaveform (true);
    colourLanes (0xff50ceae, 0, 0, 0);
    fillLane (0, 0, 1000, std::pow (10.0f, -6.0f / 20.0f));
    info().phaseIncrement = 1.0f / (524.0f * 10.0f);

    draw (0, 1000);

    // -6 dB on a -100 to +12 dB scale leaves 1 - 94/112 of the lane empty: down to 48.7.
    const auto rows = inkedRows (info().image, { 30, 0, 40, 303 });
    EXPECT_NEAR (rows.first, 49, 1);
    EXPECT_EQ (rows.second, 302);
    EXPECT_EQ (ink ({ 30, 0, 40, 47 }), 0);

    // A sample of 1000 drops the level to nothing for its column.
    ASSERT_GT (lane (0).level.getCurrentValue(), 0.4f);
    float p = info().phase;
    juce::Graphics g (info().image);
    lane (0).processSample (1000.0f, p, g, info().phaseIncrement, 0);
    EXPECT_EQ (lane (0).level.getCurrentValue(), 0.0f);
}

TEST_F (SweepDrawing, ATransparentLaneDrawsNothingAndKeepsItsState)
{
    colourLanes (0x0050ceae, 0, 0, 0);
    fillLane (0, 0, 1000, 0.9f);
    lane (0).lastX = 7;
    lane (0).rawMin = -0.25f;
    info().phaseIncrement = 1.0f / (524.0f * 10.0f);

    draw (0, 1000);

    EXPECT_EQ (ink (info().image.getBounds()), 0);
    EXPECT_EQ (lane (0).lastX, 7);
    EXPECT_EQ (lane (0).rawMin, -0.25f);
}

TEST_F (SweepDrawing, NonFiniteAndHugeSamplesNeverBreakTheDrawing)
{
    colourLanes (0xff50ceae, 0, 0, 0);
    info().phaseIncrement = 1.0f / (524.0f * 10.0f);
    const float values[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(), 1.0e30f, -1.0e30f, 1000.0f };

    for (int i = 0; i < 600; ++i)
        lane (0).samples.set (i, values[i % 6]);

    draw (0, 600);
    EXPECT_TRUE (std::isfinite (lane (0).rawMin));

    // All NaN: nothing advances and nothing is drawn.
    info().clearImage();
    fillLane (0, 600, 600, std::numeric_limits<float>::quiet_NaN());
    const int lastX = lane (0).lastX;
    draw (600, 600);
    EXPECT_EQ (lane (0).lastX, lastX);
    EXPECT_EQ (ink (info().image.getBounds()), 0);

    // A column with a sample of 1000 reaches far above the lane: its top is inked.
    info().clearImage();
    fillLane (0, 1200, 100, 0.0f);
    lane (0).samples.set (1250, 1000.0f);
    draw (1200, 100);
    EXPECT_GT (ink ({ 0, 0, 524, 3 }), 0);
}

TEST_F (SweepDrawing, ASlowSweepThatSkipsColumnsStillDrawsEveryPeak)
{
    colourLanes (0xff50ceae, 0, 0, 0);
    info().phaseIncrement = 1.0f / (524.0f * 450.0f);  // 450 samples per column, steps of 100
    fillLane (0, 0, 2000, 0.0f);
    lane (0).samples.set (150, 1.0f);  // a peak in a step that reaches no new column

    for (int stepIndex = 0; stepIndex < 20; ++stepIndex)
        draw (stepIndex * 100, 100);

    // The peak (+1, the lane's top edge) is part of a drawn column.
    const auto rows = inkedRows (info().image, { 0, 0, 5, 303 });
    EXPECT_GE (rows.first, 0);
    EXPECT_LE (rows.first, 1);
}

TEST_F (SweepDrawing, ASlowSweepClearsEveryColumnItPasses)
{
    // Steps of 0.6 columns: every other step reaches no new column. The previous sweep's trace
    // (here the whole image) must still be gone from every column the sweep has passed.
    paintImageWhite();
    info().phaseIncrement = 1.0f / (524.0f * 100.0f);  // 100 samples per column, steps of 60
    info().phase = 0.0f;

    for (int stepIndex = 0; stepIndex < 50; ++stepIndex)
        draw (stepIndex * 60, 60);

    // 50 steps of 0.6 columns: the sweep is at column 30.
    EXPECT_EQ (ink ({ 0, 0, 30, 303 }), 0);
    EXPECT_EQ (ink ({ 31, 0, 493, 303 }), 493 * 303);
}

} // namespace
