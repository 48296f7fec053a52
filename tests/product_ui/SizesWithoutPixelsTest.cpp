// Sizes computed from a component's bounds can be 0 or less (a host shrinks its window to a pixel
// for a moment, a layout has not run yet): no store, no scaled drawing and no page write is made
// from such a size, and a store made for a real size is kept for the next one.
#include "product_ui/PagesAhead.h"
#include "widgets/NearestPixelScaling.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    struct Size
    {
        int width, height;
    };

    // Sides of 0 or less, alone or together.
    const Size sizesWithoutPixels[] = { { 0, 0 }, { 0, 160 }, { 400, 0 }, { -1, -1 }, { -4, 160 }, { 400, -4 } };

    juce::String text (Size s) { return juce::String (s.width) + " x " + juce::String (s.height); }
}

TEST (SizesWithoutPixels, MakeNoStoreAndNoScaledDrawing)
{
    const juce::Image source (juce::Image::RGB, 40, 16, true);

    for (const auto format : { juce::Image::RGB, juce::Image::ARGB })
        for (const auto size : sizesWithoutPixels)
        {
            SCOPED_TRACE (text (size));

            juce::Image none;
            EXPECT_FALSE (DrellowUI::prepareQuickStore (none, format, size.width, size.height));
            EXPECT_TRUE (none.isNull());

            // A store made for the panel's last real size stays as it was.
            juce::Image store (format, 500, 200, true);
            const auto* pixels = store.getPixelData();
            EXPECT_FALSE (DrellowUI::prepareQuickStore (store, format, size.width, size.height));
            EXPECT_EQ (store.getPixelData(), pixels);

            EXPECT_TRUE (DrellowUI::scaledQuickly (source, size.width, size.height, store).isNull());
            EXPECT_EQ (store.getPixelData(), pixels);
        }

    juce::Image store;
   #if defined (NDEBUG)
    // Where the framework's checks are off, it makes an image of a side of 0 with a few bytes
    // behind it (a Debug build reports making one as a fault): as a source it scales to nothing.
    EXPECT_TRUE (DrellowUI::scaledQuickly (juce::Image (juce::Image::RGB, 0, 0, true), 20, 10, store).isNull());
    EXPECT_TRUE (DrellowUI::scaledQuickly (juce::Image (juce::Image::RGB, 0, 16, true), 20, 10, store).isNull());
    EXPECT_TRUE (DrellowUI::scaledQuickly (juce::Image (juce::Image::RGB, 40, 0, true), 20, 10, store).isNull());
   #endif

    // A single pixel is a real size.
    EXPECT_TRUE (DrellowUI::prepareQuickStore (store, juce::Image::RGB, 1, 1));
    EXPECT_EQ (DrellowUI::scaledQuickly (source, 1, 1, store).getBounds(), juce::Rectangle<int> (1, 1));
}

// The pages of an image without pixels are not written: the worker never sees it, however the
// image came to be. (A count made from a height of 0 would reach far past the image.)
TEST (SizesWithoutPixels, NoPagesAreWrittenForAnImageWithoutPixels)
{
    std::vector<juce::Image> seen;
    juce::WaitableEvent atTheLast;
    const juce::Image last (juce::Image::RGB, 64, 64, true);

    {
        DrellowUI::PagesAhead pages;
        pages.beforeWriting = [&] (const juce::Image& image)
        {
            seen.push_back (image);
            if (image == last)
                atTheLast.signal();
        };

        pages.makeResident (juce::Image());
       #if defined (NDEBUG) // a Debug build reports making an image of a side of 0 as a fault
        for (const auto size : { Size { 0, 0 }, Size { 0, 16 }, Size { 16, 0 } })
            for (const auto format : { juce::Image::RGB, juce::Image::ARGB, juce::Image::SingleChannel })
                pages.makeResident (juce::Image (format, size.width, size.height, true));
       #endif

        // The worker takes the images in the order they came: once it is at the last, it has
        // passed every one before.
        pages.makeResident (last);
        ASSERT_TRUE (atTheLast.wait (60000));
    }

    ASSERT_EQ (seen.size(), 1u) << "images handed to the worker";
    EXPECT_EQ (seen.front(), last);
}
