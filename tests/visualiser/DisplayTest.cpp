#include "RenderTestSupport.h"

#include <BinaryData.h>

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
            display->resized();
        }

        juce::Image paintDisplay()
        {
            juce::Image out (juce::Image::ARGB, display->getWidth(), display->getHeight(), true);
            juce::Graphics g (out);
            display->paint (g);
            return out;
        }
    };
}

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
        EXPECT_EQ (info().channels[i]->imageRect, juce::Rectangle<int> (0, 0, 524, 303));
    }
}

TEST_F (DisplayTest, ThePanelsSettingsPlaceTheFrameAndTheTwoBands)
{
    configureLikeThePanel();

    const auto frame = Display::getRenderFrame (display->getLocalBounds().toFloat(), display->renderInsets, display->renderOffset);
    EXPECT_NEAR (frame.getX(), 5.24f, 1.0e-3f);
    EXPECT_NEAR (frame.getY(), 51.83f, 1.0e-3f);
    EXPECT_NEAR (frame.getRight(), 518.76f, 1.0e-3f);
    EXPECT_NEAR (frame.getBottom(), 281.47f, 1.0e-3f);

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

    for (int y = 1; y < out.getHeight() - 1; ++y)
        for (int x = 1; x < out.getWidth() - 1; ++x)
        {
            const bool red = pixels.getPixelColour (x, y).getRed() > 20;
            const bool inFrame = x >= 5 && x <= 519 && y >= 51 && y <= 282;
            (inFrame ? inside : outside) += red ? 1 : 0;
        }

    EXPECT_EQ (outside, 0);
    EXPECT_GT (inside, 500 * 220);
}

TEST_F (DisplayTest, FreeModeShowsTheNewestColumnAtTheRightEdge)
{
    // Image columns before 131 green, from 131 on blue; phase 0.25 gives k = 393.
    auto& image = info().image;
    image.clear ({ 0, 0, 131, 303 }, juce::Colours::green);
    image.clear ({ 131, 0, 393, 303 }, juce::Colours::blue);
    info().displayPhase = 0.75f;

    const auto out = paintDisplay();
    // The older columns (131 to 523) fill the left 75 %, the newer ones (0 to 130) the rest.
    EXPECT_EQ (out.getPixelAt (10, 150), juce::Colours::blue);
    EXPECT_EQ (out.getPixelAt (385, 150), juce::Colours::blue);
    EXPECT_EQ (out.getPixelAt (400, 150), juce::Colours::green);
    EXPECT_EQ (out.getPixelAt (520, 150), juce::Colours::green);

    // The other modes draw the image whole.
    info().mode = 2;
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
    EXPECT_EQ (out.getPixelAt (1, 1).getAlpha(), 255);

    // A display with the art's aspect ratio keeps it when resized.
    display->updateAspectRatio();
    EXPECT_NEAR (display->constrainer.getFixedAspectRatio(), 1050.0 / 613.0, 1.0e-9);
    display->setSize (1050, 400);
    EXPECT_NEAR ((double) display->getWidth() / display->getHeight(), 1050.0 / 613.0, 0.01);
    display->backgroundImage = {};
    display->updateAspectRatio();
    EXPECT_EQ (display->constrainer.getFixedAspectRatio(), 0.0);
}

TEST_F (DisplayTest, ModeSelectionSwitchesTheWrapAndClearsOnce)
{
    info().image.clear (info().image.getBounds(), juce::Colours::white);

    display->modeBox.setSelectedItemIndex (1, juce::sendNotificationSync);
    EXPECT_EQ (info().wrapMode.load(), 1);
    EXPECT_EQ (info().mode.load(), 1);
    EXPECT_EQ (countInked (info().image, info().image.getBounds()), 0);

    info().image.clear (info().image.getBounds(), juce::Colours::white);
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
    pushSilence (512, &playHead);  // marker on ring index 4196

    info().finishReading (4000);
    info().phase = 0.5f;
    info().pushed = false;
    step (10.0);  // 480 samples from 4000: the marker is the 196th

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
    EXPECT_EQ (layoutCalls, 2);

    // Lanes made after preparing have their storage before anything is pushed into them.
    for (auto* each : info().lanes)
        EXPECT_EQ (each->samples.size(), info().getCapacity());
    pushSilence (1024);
    step (0.0);
    step (30.0);
}

TEST_F (DisplayTest, AfterDestructionPushesStoreNothing)
{
    pushSilence (512);
    EXPECT_EQ (info().fifo->getNumReady(), 512);

    display.reset();
    EXPECT_EQ (info().display, nullptr);
    EXPECT_EQ (info().displayWidth, 0);
    EXPECT_FALSE (info().image.isValid());
    EXPECT_EQ (info().slots.size(), 0);  // the ring's memory goes with the display
    EXPECT_EQ (info().runStarts.size(), 0);

    info().pushed = false;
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
    display->setSize (2000, 100);  // 100 - 0.14 x 2000 would be -180 high
    ASSERT_TRUE (info().image.isValid());
    info().image.clear (info().image.getBounds(), juce::Colours::red);

    const auto frame = Display::getRenderFrame (display->getLocalBounds().toFloat(), display->renderInsets, display->renderOffset);
    EXPECT_LT (frame.getHeight(), 0.0f);

    const auto out = paintDisplay();
    int red = 0;
    for (int y = 0; y < out.getHeight(); ++y)
        for (int x = 0; x < out.getWidth(); x += 7)
            red += out.getPixelAt (x, y).getRed() > 20 ? 1 : 0;
    EXPECT_EQ (red, 0);
}
