/*
 * Tests of the oscilloscope display as the panel uses it, each run on the fixture's display and
 * the capture state reached through info(). Most tests set the panel's art, insets and offset,
 * paint the display into an offscreen image and check pixels or the lanes' image rectangles. The
 * others push samples and run render steps or refreshes against the fixture's clock (nowMs), then
 * check how much of the FIFO was read and where the sweep phase ended up.
 */
#include "RenderTestSupport.h"

#include <BinaryData.h>

#include <array>

using namespace RenderTestSupport;

namespace
{
    class DisplayTest : public SweepFixture
    {
    protected:
        // The panel's settings: art, split rows, insets and offset.
        void configureLikeThePanel()
        {
            display->backgroundImage = juce::ImageCache::getFromMemory (BinaryData::Display_BG_png, BinaryData::Display_BG_pngSize);
            display->foregroundImage = juce::ImageCache::getFromMemory (BinaryData::Display_Glanz_png, BinaryData::Display_Glanz_pngSize);
            display->rowSplit = 1.0f;
            display->renderInsets = juce::BorderSize<float> (0.07f, 0.01f, 0.07f, 0.01f);
            display->renderOffset = { 0.0f, 0.05f };
            // The lane rectangles the tests check are read after this call, so it must follow
            // every setting above.
            display->resized();
        }

        juce::Image paintDisplay()
        {
            // Cleared and transparent: a pixel that paint leaves alone keeps alpha 0, which is how
            // the art test sees that nothing is left transparent.
            juce::Image out (juce::Image::ARGB, display->getWidth(), display->getHeight(), true);
            juce::Graphics g (out);
            display->paint (g);
            return out;
        }
    };

TEST_F (DisplayTest, DefaultsAreEmptyAndUnsplit)
{
    EXPECT_EQ (&display->processor, &capture);
    EXPECT_FALSE (display->backgroundImage.isValid());
    EXPECT_FALSE (display->foregroundImage.isValid());
    EXPECT_EQ (display->rowSplit.load(), 0.0f);
    EXPECT_EQ (display->renderInsets, juce::BorderSize<float>());
    EXPECT_EQ (display->renderOffset, juce::Point<float>());
    EXPECT_FALSE (display->absButton.getToggleState());
    EXPECT_TRUE (display->isOpaque());
    EXPECT_EQ (display->getNumChildComponents(), 0);  // the sweep controls are never shown
    EXPECT_EQ (info().display, display.get());

    ASSERT_EQ (info().channels.size(), 4);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (info().channels[i], info().lanes[i]);
        EXPECT_EQ (info().channels[i]->colour.load(), 0u);
        EXPECT_EQ (info().channels[i]->lineThickness.load(), 1.0f);
        // Without a split every lane spans the whole 524 x 303 display.
        EXPECT_EQ (info().channels[i]->imageRect, juce::Rectangle<int> (0, 0, 524, 303));
    }
}

TEST_F (DisplayTest, ThePanelsSettingsPlaceTheFrameAndTheTwoBands)
{
    configureLikeThePanel();

    // Insets are fractions of the width and the offset a fraction of the height: x = 0.01 x 524 =
    // 5.24, y = 0.07 x 524 + 0.05 x 303 = 36.68 + 15.15 = 51.83, bottom = 303 - 36.68 + 15.15 =
    // 281.47.
    const auto frame = Display::getRenderFrame (display->getLocalBounds().toFloat(), display->renderInsets, display->renderOffset);
    EXPECT_NEAR (frame.getX(), 5.24f, 1.0e-3f);
    EXPECT_NEAR (frame.getY(), 51.83f, 1.0e-3f);
    EXPECT_NEAR (frame.getRight(), 518.76f, 1.0e-3f);
    EXPECT_NEAR (frame.getBottom(), 281.47f, 1.0e-3f);

    // With two rows, lanes 0 and 1 share the top band and lanes 2 and 3 the bottom one. The bands
    // are equal and have a gap between them, and the bottom band ends at the last row (160 + 143 =
    // 303).
    const juce::Rectangle<int> top (0, 0, 524, 143), bottom (0, 160, 524, 143);
    EXPECT_EQ (lane (0).imageRect, top);
    EXPECT_EQ (lane (1).imageRect, top);
    EXPECT_EQ (lane (2).imageRect, bottom);
    EXPECT_EQ (lane (3).imageRect, bottom);

    // Bands for other heights, and an empty display.
    const struct { int h, lane, y, height; } cases[] = {
        { 303, 0, 0, 143 }, { 303, 3, 160, 143 }, { 100, 1, 0, 47 }, { 100, 2, 53, 47 }, { 0, 0, 0, 0 }, { 0, 2, 0, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.h) + " lane " + juce::String (c.lane));
        const auto area = Display::getLaneArea ({ 0, 0, 524, c.h }, c.lane, 2, true);
        EXPECT_EQ (area.getY(), c.y);
        EXPECT_EQ (area.getHeight(), c.height);
    }

    // A zero-sized display must give empty bands, not negative ones.
    display->setSize (0, 0);
    display->resized();
    EXPECT_EQ (lane (2).imageRect.getHeight(), 0);
}

TEST_F (DisplayTest, NothingOfTheLanesIsPaintedOutsideTheFrame)
{
    configureLikeThePanel();
    display->backgroundImage = {};
    display->foregroundImage = {};
    info().image.clear (info().image.getBounds(), juce::Colours::red);
    info().displayPhase = 0.6f;

    const auto out = paintDisplay();
    const juce::Image::BitmapData pixels (out, juce::Image::BitmapData::readOnly);
    int outside = 0, inside = 0;

    // The outermost row and column are skipped. The frame test range rounds the computed frame
    // (5.24 to 518.76, 51.83 to 281.47) outwards to whole pixels.
    for (int y = 1; y < out.getHeight() - 1; ++y)
        for (int x = 1; x < out.getWidth() - 1; ++x)
        {
            const bool red = pixels.getPixelColour (x, y).getRed() > 20;
            const bool inFrame = x >= 5 && x <= 519 && y >= 51 && y <= 282;
            (inFrame ? inside : outside) += red ? 1 : 0;
        }

    EXPECT_EQ (outside, 0);
    // The frame is about 513 x 230 pixels, so nearly all of it must show the red lane image.
    EXPECT_GT (inside, 500 * 220);
}

TEST_F (DisplayTest, FreeModeShowsTheNewestColumnAtTheRightEdge)
{
    // Image columns before 131 green, from 131 on blue; phase 0.25 gives k = 393.
    auto& image = info().image;
    image.clear ({ 0, 0, 131, 303 }, juce::Colours::green);
    image.clear ({ 131, 0, 393, 303 }, juce::Colours::blue);
    // No insets, so the frame is the whole 524-pixel width. At phase 0.75 the split falls at x =
    // 0.75 x 524 = 393.
    info().displayPhase = 0.75f;

    const auto out = paintDisplay();
    // The older columns (131 to 523) fill the left 75 %, the newer ones (0 to 130) the rest.
    EXPECT_EQ (out.getPixelAt (10, 150), juce::Colours::blue);
    // Pixels 385 and 400 lie on either side of x = 393.
    EXPECT_EQ (out.getPixelAt (385, 150), juce::Colours::blue);
    EXPECT_EQ (out.getPixelAt (400, 150), juce::Colours::green);
    EXPECT_EQ (out.getPixelAt (520, 150), juce::Colours::green);

    // The other modes draw the image whole.
    info().mode = 2;
    // Green at 10 and blue at 400: here output column x shows image column x.
    const auto whole = paintDisplay();
    EXPECT_EQ (whole.getPixelAt (10, 150), juce::Colours::green);
    EXPECT_EQ (whole.getPixelAt (400, 150), juce::Colours::blue);
}

TEST_F (DisplayTest, PaintDrawsTheArtBehindAndTheGlossOver)
{
    configureLikeThePanel();
    ASSERT_EQ (display->backgroundImage.getWidth(), 1050);
    ASSERT_EQ (display->backgroundImage.getHeight(), 613);
    ASSERT_EQ (display->foregroundImage.getWidth(), 1049);
    ASSERT_EQ (display->foregroundImage.getHeight(), 606);

    colourLanes();
    lane (0).samples.set (0, 0.0f);
    const auto out = paintDisplay();

    // The screen is dark, the art's frame lighter than the screen, nothing left transparent.
    const auto screen = out.getPixelAt (262, 150);
    EXPECT_EQ (screen.getAlpha(), 255);
    EXPECT_LT (screen.getBrightness(), 0.25f);
    // Pixel (1, 1) is outside the frame, so only the background art covers it.
    EXPECT_EQ (out.getPixelAt (1, 1).getAlpha(), 255);

    // A display with the art's aspect ratio keeps it when resized.
    display->updateAspectRatio();
    EXPECT_NEAR (display->constrainer.getFixedAspectRatio(), 1050.0 / 613.0, 1.0e-9);
    // The request is 2.625 : 1. The test expects the result within 0.01 of 1050 / 613, about
    // 1.713.
    display->setSize (1050, 400);
    EXPECT_NEAR ((double) display->getWidth() / display->getHeight(), 1050.0 / 613.0, 0.01);
    display->backgroundImage = {};
    display->updateAspectRatio();
    // A ratio of 0 is JUCE's value for no fixed aspect ratio.
    EXPECT_EQ (display->constrainer.getFixedAspectRatio(), 0.0);
}

TEST_F (DisplayTest, ModeSelectionSwitchesTheWrapAndClearsOnce)
{
    info().image.clear (info().image.getBounds(), juce::Colours::white);

    // Index 1 gives wrap mode 1 and mode 1, and clears the white image (white counts as ink).
    display->modeBox.setSelectedItemIndex (1, juce::sendNotificationSync);
    EXPECT_EQ (info().wrapMode.load(), 1);
    EXPECT_EQ (info().mode.load(), 1);
    EXPECT_EQ (countInked (info().image, info().image.getBounds()), 0);

    info().image.clear (info().image.getBounds(), juce::Colours::white);
    // Choosing the same item again leaves the image as it is: all 524 x 303 pixels stay inked.
    display->modeBox.setSelectedItemIndex (1, juce::sendNotificationSync);
    EXPECT_EQ (countInked (info().image, info().image.getBounds()), 524 * 303);

    display->modeBox.setSelectedItemIndex (2, juce::sendNotificationSync);
    EXPECT_EQ (info().wrapMode.load(), 0);
    EXPECT_EQ (info().mode.load(), 2);
}

TEST_F (DisplayTest, ASyncMarkerRestartsATriggeredSweep)
{
    display->modeBox.setSelectedItemIndex (1, juce::sendNotificationSync);
    TempoPlayHead playHead;
    step (0.0);

    pushSilence (4096, &playHead);
    info().pendingSyncIndex = 100;
    // The marker is 100 samples into this block: 4096 + 100 = 4196.
    pushSilence (512, &playHead);  // marker on ring index 4196

    info().finishReading (4000);
    info().phase = 0.5f;
    info().pushed = false;
    // 10 ms at 48 kHz reads 480 samples, ring indices 4000 to 4479, so the marker at 4196 falls
    // inside this step.
    step (10.0);  // 480 samples from 4000: the marker is the 196th

    // The phase restarts at the marker and counts only the 284 samples after it, in seconds. 4608
    // samples were pushed and 4000 + 480 read, leaving 128.
    EXPECT_NEAR (info().phase, (480.0f - 196.0f) / 48000.0f, 1.0e-6f);
    EXPECT_EQ (info().fifo->getNumReady(), 4608 - 4480);
}

TEST_F (DisplayTest, RowsAndColumnsBoxesChangeTheLayout)
{
    int layoutCalls = 0;
    capture.onLayoutChanged = [&] { ++layoutCalls; };

    display->rowsBox.setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (info().numLanes, 2);
    display->columnsBox.setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (info().numLanes, 3);
    EXPECT_EQ (info().channels.size(), 3);
    // onLayoutChanged runs once for each box change.
    EXPECT_EQ (layoutCalls, 2);

    // Lanes made after preparing have their storage before anything is pushed into them.
    for (auto* each : info().lanes)
        EXPECT_EQ (each->samples.size(), info().getCapacity());
    // Pushing and stepping with lanes made after preparing must run through.
    pushSilence (1024);
    step (0.0);
    step (30.0);
}

TEST_F (DisplayTest, AfterDestructionPushesStoreNothing)
{
    pushSilence (512);
    EXPECT_EQ (info().fifo->getNumReady(), 512);

    // Destroying the display detaches it from the capture state and frees the image and the ring.
    display.reset();
    EXPECT_EQ (info().display, nullptr);
    EXPECT_EQ (info().displayWidth, 0);
    EXPECT_FALSE (info().image.isValid());
    EXPECT_EQ (info().slots.size(), 0);  // the ring's memory goes with the display
    EXPECT_EQ (info().runStarts.size(), 0);

    info().pushed = false;
    // Pushes made with no display are dropped: nothing waits in the FIFO, and the pushed flag
    // stays false.
    pushSilence (512);
    EXPECT_EQ (info().fifo->getNumReady(), 0);
    EXPECT_FALSE (info().pushed.load());
}

TEST_F (DisplayTest, RefreshRunsARenderStepAndTheLimiterThinsRefreshes)
{
    TempoPlayHead playHead;
    pushSilence (8192, &playHead);
    display->onVBlank();
    nowMs += 10.0;
    display->onVBlank();
    // 10 ms pass between the two refreshes, and 480 samples (10 ms at 48 kHz) are read.
    EXPECT_EQ (info().fifo->getNumReady(), 8192 - 480);

    // With a target of half the measured rate every other refresh is skipped.
    display->refreshLimiter.targetFps = 30;
    display->refreshLimiter.ratio = 0.5;
    const int before = info().fifo->getNumReady();
    nowMs += 10.0;
    display->onVBlank();  // accumulator 0.5: skipped
    EXPECT_EQ (info().fifo->getNumReady(), before);
    display->onVBlank();  // 1.0: runs, with the 10 ms since the last step
    EXPECT_EQ (info().fifo->getNumReady(), before - 480);
}

TEST_F (DisplayTest, AVeryWideDisplayDrawsNoLanesRatherThanANegativeFrame)
{
    configureLikeThePanel();
    display->backgroundImage = {};
    display->foregroundImage = {};
    // The insets take 0.07 x 2000 from both top and bottom; the offset moves the frame without
    // changing its height.
    display->setSize (2000, 100);  // 100 - 0.14 x 2000 would be -180 high
    ASSERT_TRUE (info().image.isValid());
    info().image.clear (info().image.getBounds(), juce::Colours::red);

    const auto frame = Display::getRenderFrame (display->getLocalBounds().toFloat(), display->renderInsets, display->renderOffset);
    EXPECT_LT (frame.getHeight(), 0.0f);

    const auto out = paintDisplay();
    int red = 0;
    // Sampling every seventh column is enough to find a lane painted into the inverted frame.
    for (int y = 0; y < out.getHeight(); ++y)
        for (int x = 0; x < out.getWidth(); x += 7)
            red += out.getPixelAt (x, y).getRed() > 20 ? 1 : 0;
    EXPECT_EQ (red, 0);
}

    // Mean absolute difference per channel over an area, and the mean step between horizontal
    // neighbours (how much fine detail an image holds there).
    struct Compared
    {
        double difference = 0.0, detail = 0.0, expectedDetail = 0.0;
    };

    // The x loop starts one pixel in, so the left neighbour at x - 1 stays inside the area. n
    // counts channel values, three per pixel.
    Compared compare (const juce::Image& actual, const juce::Image& expected, juce::Rectangle<int> area)
    {
        const juce::Image::BitmapData a (actual, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData e (expected, juce::Image::BitmapData::readOnly);
        const auto channels = [] (juce::Colour c) { return std::array<int, 3> { c.getRed(), c.getGreen(), c.getBlue() }; };
        Compared result;
        double n = 0.0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX() + 1; x < area.getRight(); ++x)
            {
                const auto pa = channels (a.getPixelColour (x, y)), pe = channels (e.getPixelColour (x, y));
                const auto la = channels (a.getPixelColour (x - 1, y)), le = channels (e.getPixelColour (x - 1, y));
                for (size_t c = 0; c < 3; ++c)
                {
                    result.difference += std::abs (pa[c] - pe[c]);
                    result.detail += std::abs (pa[c] - la[c]);
                    result.expectedDetail += std::abs (pe[c] - le[c]);
                }
                n += 3.0;
            }

        result.difference /= n;
        result.detail /= n;
        result.expectedDetail /= n;
        return result;
    }

TEST_F (DisplayTest, AtPixelScaleTwoTheArtKeepsItsFineDetailAndScaleOneIsUnchangedAfterwards)
{
    configureLikeThePanel();
    display->foregroundImage = {};
    const auto atOne = paintDisplay();

    const int w = display->getWidth(), h = display->getHeight();
    // Doubling the transform simulates a pixel scale of 2 on a double-size image.
    juce::Image out (juce::Image::RGB, 2 * w, 2 * h, true);
    {
        juce::Graphics g (out);
        g.addTransform (juce::AffineTransform::scale (2.0f));
        display->paint (g);
    }

    // The art drawn straight into the same 2x area, at the best quality.
    juce::Image expected (juce::Image::RGB, 2 * w, 2 * h, true);
    {
        juce::Graphics g (expected);
        g.fillAll (juce::Colours::black);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.drawImage (display->backgroundImage, expected.getBounds().toFloat(), juce::RectanglePlacement::centred);
    }

    // The art's frame and the screen's grid keep their fine lines: as much detail as the art
    // drawn straight at 2x and near-equal pixels (an upscaled 1x refresh keeps about 60 % of it).
    const auto c = compare (out, expected, expected.getBounds().reduced (2));
    EXPECT_GT (c.detail, 0.9 * c.expectedDetail);
    EXPECT_LT (c.difference, 0.45);

    // A later paint at scale 1 rebuilds the layers at that scale: the same pixels as before.
    const auto again = paintDisplay();
    int differing = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            differing += again.getPixelAt (x, y) != atOne.getPixelAt (x, y) ? 1 : 0;
    EXPECT_EQ (differing, 0);
}

TEST_F (DisplayTest, ThePartOfTheParentBehindIsTakenAgainAtANewPixelScale)
{
    // A parent of stripes half a unit wide: one physical pixel each at scale 2, grey at scale 1.
    struct Stripes : public juce::Component
    {
        void paint (juce::Graphics& g) override
        {
            g.fillAll (juce::Colours::black);
            g.setColour (juce::Colours::white);
            for (int x = 0; x < getWidth(); ++x)
                g.fillRect ((float) x, 0.0f, 0.5f, (float) getHeight());
        }
    } parent;
    parent.setSize (300, 200);
    parent.addAndMakeVisible (*display);
    // The display lies inside the parent, so the part of the parent behind it is striped.
    display->setBounds (50, 40, 200, 120);

    const auto paintAtTwo = [this]
    {
        juce::Image out (juce::Image::RGB, 2 * display->getWidth(), 2 * display->getHeight(), true);
        juce::Graphics g (out);
        g.addTransform (juce::AffineTransform::scale (2.0f));
        display->paint (g);
        return out;
    };
    const auto stripeContrast = [] (const juce::Image& image)
    {
        // Physical pixels 20 and 21 are one white and one black stripe only when the parent is
        // taken at scale 2.
        const int y = image.getHeight() / 2, x = 20;
        return std::abs (image.getPixelAt (x, y).getRed() - image.getPixelAt (x + 1, y).getRed());
    };

    EXPECT_LT (stripeContrast (paintAtTwo()), 40);   // still the 1x snapshot, stretched
    // Letting the message loop run gives the display time to take the parent again at scale 2.
    TestSupport::runMessageLoopFor (50);
    EXPECT_GT (stripeContrast (paintAtTwo()), 200);
    // The local parent is destroyed at the end of this test but the fixture's display outlives it,
    // so the display is detached first.
    parent.removeChildComponent (display.get());
}

} // namespace
