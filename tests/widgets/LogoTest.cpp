#include "widgets/ZibLogo.h"

#include "LooksTestHelpers.h"
#include "support/MouseEvents.h"

#include <gtest/gtest.h>

#include <vector>

using TestSupport::leftButton;
using TestSupport::mouseEvent;

namespace
{
    juce::Array<juce::Image> plainFrames (int count)
    {
        juce::Array<juce::Image> frames;
        for (int i = 0; i < count; ++i)
        {
            juce::Image frame (juce::Image::ARGB, 30, 16, true, juce::SoftwareImageType());
            frame.clear (frame.getBounds(), juce::Colours::red);
            frames.add (frame);
        }
        return frames;
    }

    std::vector<int> steps (ZibLogo& logo, int count)
    {
        std::vector<int> frames;
        for (int i = 0; i < count; ++i)
        {
            logo.advanceFrame();
            frames.push_back (logo.getCurrentFrame());
        }
        return frames;
    }

    bool isSegmentStart (const ZibLogo& logo, int frame)
    {
        for (auto& segment : logo.getSegments())
            if (segment.first == frame)
                return true;
        return false;
    }
}

TEST (ZibLogo, LoadsTheEmbeddedFrames)
{
    ZibLogo logo;
    ASSERT_EQ (logo.frames.size(), 95);

    for (auto& frame : logo.frames)
    {
        ASSERT_TRUE (frame.isValid());
        EXPECT_EQ (frame.getWidth(), 300);
        EXPECT_EQ (frame.getHeight(), 168);
    }

    EXPECT_EQ (logo.getCurrentFrame(), 27);
    EXPECT_FLOAT_EQ (logo.restAlpha, 0.45f);
    EXPECT_EQ (ZibLogo::frameResourceNames().size(), 95);
}

TEST (ZibLogo, SegmentsCoverEveryFrameOnce)
{
    ZibLogo logo (plainFrames (95));
    int next = 0;
    for (auto& segment : logo.getSegments())
    {
        EXPECT_EQ (segment.first, next);
        next = segment.second + 1;
    }
    EXPECT_EQ (next, 95);
}

// A hover that starts while a later segment is current plays on from the rest frame to the
// end of that segment, then jumps to the start of a random segment.
TEST (ZibLogo, PlaysOnToTheEndOfTheCurrentSegment)
{
    ZibLogo logo (plainFrames (95));
    logo.setRandomSeed (7);
    logo.setCurrentSegment (2);
    logo.mouseEnter (mouseEvent (logo, {}, {}));

    const auto played = steps (logo, 29);
    for (int i = 0; i < 29; ++i)
        EXPECT_EQ (played[(size_t) i], 28 + i);

    logo.advanceFrame();
    const auto jumpedTo = logo.getCurrentFrame();
    EXPECT_TRUE (isSegmentStart (logo, jumpedTo));
    EXPECT_EQ (logo.getSegments()[logo.getCurrentSegment()].first, jumpedTo);
}

TEST (ZibLogo, FromTheFirstTwoSegmentsTheFirstTickJumps)
{
    for (int segment : { 0, 1 })
    {
        ZibLogo logo (plainFrames (95));
        logo.setRandomSeed (11);
        logo.setCurrentSegment (segment);
        logo.mouseEnter (mouseEvent (logo, {}, {}));
        logo.advanceFrame();
        EXPECT_TRUE (isSegmentStart (logo, logo.getCurrentFrame()));
    }
}

// Once the last segment is current, play wraps from 94 to 0 and runs through every frame with
// no further random choice; a new hover goes on from 28.
TEST (ZibLogo, LastSegmentCyclesThroughEveryFrame)
{
    ZibLogo logo (plainFrames (95));
    logo.setCurrentSegment (6);
    logo.mouseEnter (mouseEvent (logo, {}, {}));

    auto played = steps (logo, 95 + 10);
    for (size_t i = 0; i < played.size(); ++i)
        EXPECT_EQ (played[i], (int) ((28 + i) % 95));
    EXPECT_EQ (logo.getCurrentSegment(), 6);

    logo.mouseExit (mouseEvent (logo, {}, {}));
    EXPECT_EQ (logo.getCurrentFrame(), 27);
    logo.mouseEnter (mouseEvent (logo, {}, {}));
    EXPECT_EQ (steps (logo, 2), (std::vector<int> { 28, 29 }));
}

// With no frames there is nothing to step; a tick changes nothing and does not divide by zero.
TEST (ZibLogo, NoFramesTickChangesNothing)
{
    ZibLogo logo (juce::Array<juce::Image> {});
    logo.mouseEnter (mouseEvent (logo, {}, {}));
    logo.advanceFrame();
    EXPECT_EQ (logo.getCurrentFrame(), 27);

    logo.setSize (300, 168);
    auto image = LooksTest::blankImage (300, 168);
    juce::Graphics g (image);
    logo.paint (g);
    EXPECT_EQ (image.getPixelAt (150, 84).getAlpha(), 0);
}

TEST (ZibLogo, HitAreaTable)
{
    ZibLogo logo (plainFrames (1));
    logo.setSize (100, 100);   // margins 26 at the sides, 32 at top and bottom

    struct Row { int x, y; bool hits; };
    const Row rows[] = {
        { 50, 50, true }, { 26, 32, true }, { 73, 67, true },
        { 25, 50, false }, { 74, 50, false }, { 50, 31, false }, { 50, 68, false }, { 0, 0, false },
    };

    for (const auto& row : rows)
        EXPECT_EQ (logo.hitTest (row.x, row.y), row.hits) << row.x << "," << row.y;

    ZibLogo tiny (plainFrames (1));
    tiny.setSize (1, 1);
    EXPECT_TRUE (tiny.hitTest (0, 0));
}

TEST (ZibLogo, ClickCallsOnClickOnlyWhenReleasedInsideTheComponent)
{
    ZibLogo logo (plainFrames (1));
    logo.setSize (100, 100);
    logo.mouseUp (mouseEvent (logo, { 50.0f, 50.0f }, leftButton()));   // nothing set: nothing happens

    int clicks = 0;
    logo.onClick = [&] { ++clicks; };
    logo.mouseUp (mouseEvent (logo, { 5.0f, 5.0f }, leftButton()));     // in the margin, inside the component
    logo.mouseUp (mouseEvent (logo, { 120.0f, 50.0f }, leftButton()));   // outside
    logo.mouseUp (mouseEvent (logo, { 50.0f, -1.0f }, leftButton()));    // outside
    EXPECT_EQ (clicks, 1);
}

// The rest frame is drawn dimmed, other frames as they are; the cached frame stays unchanged.
TEST (ZibLogo, RestFrameIsDimmed)
{
    ZibLogo logo (plainFrames (95));
    logo.setBounds (0, 0, 30, 16);

    auto paintAlpha = [&]
    {
        auto image = LooksTest::blankImage (30, 16);
        juce::Graphics g (image);
        logo.paint (g);
        return image.getPixelAt (15, 8).getFloatAlpha();
    };

    EXPECT_NEAR (paintAlpha(), 0.45f, 0.01f);
    EXPECT_EQ (logo.frames[27].getPixelAt (15, 8).getAlpha(), 255);

    logo.setCurrentSegment (2);
    logo.mouseEnter (mouseEvent (logo, {}, {}));
    logo.advanceFrame();
    EXPECT_NEAR (paintAlpha(), 1.0f, 0.01f);

    // Leaving in mid-segment shows the dimmed rest frame at once.
    logo.mouseExit (mouseEvent (logo, {}, {}));
    EXPECT_NEAR (paintAlpha(), 0.45f, 0.01f);
}
