// The nearest-pixel scaling that stands in for the panel's drawings while its size changes:
// every target pixel is the source pixel under its centre, whatever the direction and format,
// also where runs of neighbouring pixels are copied together.
#include "product_ui/ResizeSettling.h"

#include "support/SamePixels.h"

#include <gtest/gtest.h>

namespace
{
    juce::Image noise (juce::Image::PixelFormat format, int width, int height)
    {
        juce::Image image (format, width, height, true);
        juce::Random random (width * 7919 + height);
        const juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width * data.pixelStride; ++x)
                data.getLinePointer (y)[x] = (juce::uint8) random.nextInt (256);

        return image;
    }

    // Pixel by pixel: the source pixel under the target pixel's centre.
    juce::Image nearestByHand (const juce::Image& source, int width, int height)
    {
        juce::Image result (source.getFormat(), width, height, true);
        const juce::Image::BitmapData from (source, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData to (result, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const auto sx = (int) (((juce::int64) x * 2 + 1) * source.getWidth() / (2 * width));
                const auto sy = (int) (((juce::int64) y * 2 + 1) * source.getHeight() / (2 * height));
                std::memcpy (to.getPixelPointer (x, y), from.getPixelPointer (sx, sy), (size_t) from.pixelStride);
            }

        return result;
    }
}

TEST (QuickScaling, EveryPixelIsTheSourcePixelUnderItsCentre)
{
    struct Case { int sourceWidth, sourceHeight, width, height; };
    const Case cases[] = {
        { 400, 160, 408, 163 },  // one step of a drag wider
        { 408, 163, 400, 160 },  // and narrower
        { 300, 122, 355, 144 },  // enlarged by a sixth: runs of a few pixels
        { 355, 144, 120, 49 },   // much smaller: every pixel a run of its own
        { 50, 20, 50, 20 },      // the same size: one run per line
        { 3, 2, 1, 1 },
        { 1, 1, 9, 4 },
    };

    for (const auto format : { juce::Image::ARGB, juce::Image::RGB, juce::Image::SingleChannel })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.sourceWidth) + "x" + juce::String (c.sourceHeight) + " to " + juce::String (c.width)
                          + "x" + juce::String (c.height) + ", format " + juce::String ((int) format));
            const auto source = noise (format, c.sourceWidth, c.sourceHeight);
            juce::Image store;
            const auto scaled = DrellowUI::scaledQuickly (source, c.width, c.height, store);

            ASSERT_EQ (scaled.getBounds(), juce::Rectangle<int> (c.width, c.height));
            EXPECT_TRUE (TestSupport::samePixels (scaled.createCopy(), nearestByHand (source, c.width, c.height)));
        }
}

namespace
{
    // A frame with a clear middle, and a dot that can move into the clear part.
    struct Frame final : juce::Component
    {
        juce::Point<float> dot { 20.5f, 14.0f };

        void paint (juce::Graphics& g) override
        {
            g.setColour (juce::Colours::orange.withAlpha (0.8f));
            g.drawRoundedRectangle (getLocalBounds().toFloat().reduced (3.3f), 6.0f, 2.7f);
            g.setColour (juce::Colours::white);
            g.fillEllipse (juce::Rectangle<float> (9.0f, 9.0f).withCentre (dot));
        }
    };

    // An opaque parent with a different colour on every pixel, the frame in front of it.
    struct Behind final : juce::Component
    {
        Frame frame;

        Behind()
        {
            setOpaque (true);
            addAndMakeVisible (frame);
            setBounds (0, 0, 260, 170);
            frame.setBounds (17, 11, 211, 141);
        }

        void paint (juce::Graphics& g) override
        {
            g.setGradientFill (juce::ColourGradient (juce::Colours::darkblue, 0, 0, juce::Colours::lightgreen, 260, 170, false));
            g.fillAll();
        }
    };

    juce::Image painted (juce::Component& c, float scale)
    {
        juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) c.getWidth() * scale), juce::roundToInt ((float) c.getHeight() * scale), true);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        c.paintEntireComponent (g, true);
        return image;
    }
}

TEST (QuickScaling, AKeptDrawingIsCopiedOntoTheSamePixelsAsTheFrameworksBuffering)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    DrellowUI::ResizeSettling settling ({});

    for (const auto scale : { 1.0f, 2.0f, 1.5f })
        for (const auto alpha : { 1.0f, 0.6f })
        {
            SCOPED_TRACE ("scale " + juce::String (scale) + ", alpha " + juce::String (alpha));
            Behind kept, buffered;
            kept.frame.setCachedComponentImage (new DrellowUI::ResizeTolerantImage (kept.frame, settling));
            buffered.frame.setBufferedToImage (true);
            kept.frame.setAlpha (alpha);
            buffered.frame.setAlpha (alpha);

            EXPECT_TRUE (TestSupport::samePixels (painted (kept, scale), painted (buffered, scale)));

            // The dot moves into the clear middle: only its old and new places are drawn again.
            for (auto* b : { &kept, &buffered })
            {
                b->frame.repaint (juce::Rectangle<int> (12, 12).withCentre (b->frame.dot.toInt()));
                b->frame.dot = { 104.0f, 71.5f };
                b->frame.repaint (juce::Rectangle<int> (12, 12).withCentre (b->frame.dot.toInt()));
            }

            EXPECT_TRUE (TestSupport::samePixels (painted (kept, scale), painted (buffered, scale)));

            // Made smaller (drawn in what held the larger drawing), then as large as before.
            for (const auto bounds : { juce::Rectangle<int> (30, 20, 150, 100), juce::Rectangle<int> (17, 11, 211, 141) })
            {
                kept.frame.setBounds (bounds);
                buffered.frame.setBounds (bounds);
                EXPECT_TRUE (TestSupport::samePixels (painted (kept, scale), painted (buffered, scale)));
            }
        }
}
