// The panel's background where the art is smaller than the screen's pixels is enlarged once and
// copied: every pixel must be the one that drawing the art straight onto the screen gives, also
// when the store it is drawn in held a larger drawing before.
#include "product_ui/EnlargedBackground.h"
#include "product_ui/PanelColours.h"
#include "product_ui/ProductPanel.h"

#include "support/SamePixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
    juce::Image noise (int width, int height, int seed)
    {
        juce::Image image (juce::Image::RGB, width, height, true);
        juce::Random random (seed);
        const juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width * data.pixelStride; ++x)
                data.getLinePointer (y)[x] = (juce::uint8) random.nextInt (256);

        return image;
    }

    // As the panel's paint drew it onto the screen: the fill, then the art enlarged and fitted.
    juce::Image drawnStraight (const juce::Image& art, int width, int height, int scale)
    {
        juce::Image screen (juce::Image::RGB, width * scale, height * scale, true);
        juce::Graphics g (screen);
        g.addTransform (juce::AffineTransform::scale ((float) scale));
        g.fillAll (juce::Colour (DrellowUI::PanelColours::panelFill));
        g.drawImageTransformed (art, DrellowUI::UI::backgroundTransform (width, height, art.getWidth(), art.getHeight()), false);
        return screen;
    }
}

TEST (EnlargedBackground, EveryPixelIsTheOneDrawingTheArtOnTheScreenGives)
{
    const auto art = noise (300, 122, 17);
    juce::Image store;

    struct Case { int width, height, scale; };
    const Case cases[] = {
        { 420, 171, 1 },   // the panel's proportions
        { 213, 87, 2 },    // at twice the pixels, and in the store of the larger one before
        { 500, 140, 1 },   // wider than the art's proportions: bands left and right
        { 170, 110, 2 },   // taller: bands above and below
        { 301, 123, 1 },   // a pixel more than the art
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + "x" + juce::String (c.height) + " at " + juce::String (c.scale) + "x");
        const auto enlarged = DrellowUI::drawEnlargedBackground (art, c.width, c.height, c.scale, store);

        ASSERT_EQ (enlarged.getBounds(), juce::Rectangle<int> (c.width * c.scale, c.height * c.scale));
        EXPECT_TRUE (TestSupport::samePixels (enlarged.createCopy(), drawnStraight (art, c.width, c.height, c.scale)));
    }
}

// The framework tells an image's listeners of every drawing into it, through a list that two
// threads must not use at once: the background is drawn on two threads, so only the calling one
// may reach the store's list (the other's drawing corrupted it, and freeing the store then
// followed a stale pointer).
TEST (EnlargedBackground, OnlyTheCallingThreadTellsTheStoresListeners)
{
    struct Threads final : juce::ImagePixelData::Listener
    {
        void imageDataChanged (juce::ImagePixelData*) override       { record(); }
        void imageDataBeingDeleted (juce::ImagePixelData*) override { record(); }

        void record()
        {
            const std::lock_guard<std::mutex> l (lock);
            seen.push_back (std::this_thread::get_id());
        }

        std::mutex lock;
        std::vector<std::thread::id> seen;
    };

    const auto art = noise (300, 122, 3);
    juce::Image store (juce::Image::RGB, 900, 400, true);
    Threads threads;
    auto* const storePixels = store.getPixelData();
    storePixels->listeners.add (&threads);

    const auto enlarged = DrellowUI::drawEnlargedBackground (art, 420, 171, 2, store);
    ASSERT_EQ (store.getPixelData(), storePixels) << "drawn in the store it was given";
    storePixels->listeners.remove (&threads);

    ASSERT_EQ (enlarged.getWidth(), 840);
    EXPECT_TRUE (TestSupport::samePixels (enlarged.createCopy(), drawnStraight (art, 420, 171, 2)));
    const auto here = std::this_thread::get_id();
    ASSERT_FALSE (threads.seen.empty());
    EXPECT_EQ (std::count_if (threads.seen.begin(), threads.seen.end(), [here] (auto id) { return id != here; }), 0)
        << "of " << threads.seen.size() << " calls";
}

TEST (EnlargedBackground, IsUsedWhereTheArtIsSmallerThanTheScreensPixelsAtExactScales)
{
    const auto art = noise (300, 122, 5);

    struct Case { int width, height; float scale; bool enlarged; };
    const Case cases[] = {
        { 300, 122, 1.0f, true },
        { 299, 121, 1.0f, false },
        { 150, 61, 2.0f, true },
        { 140, 57, 2.0f, false },
        { 250, 102, 1.5f, false },  // enlarged, but at a scale whose pixels are not whole in logical units
    };

    for (const auto& c : cases)
        EXPECT_EQ (DrellowUI::drawsEnlargedBackground (art, c.width, c.height, c.scale), c.enlarged)
            << c.width << "x" << c.height << " at " << c.scale;
}
