#include "visualiser/OscilloscopeFrameCompositor.h"

#include <gtest/gtest.h>

using namespace ZibAudio::Oscilloscope;

namespace
{
    // Premultiplied pixels of every kind: clear, opaque, translucent, with clear runs between.
    juce::Image makeLayer (int w, int h, juce::Image::PixelFormat format, int seed, bool withClearRuns)
    {
        juce::Image image (format, w, h, true);
        juce::Random random (seed);

        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                if (withClearRuns && ((x / 5 + y) % 3 == 0))
                    continue;

                const auto alpha = (juce::uint8) (random.nextInt (4) == 0 ? 255 : random.nextInt (256));
                image.setPixelAt (x, y, juce::Colour ((juce::uint8) random.nextInt (256), (juce::uint8) random.nextInt (256),
                                                      (juce::uint8) random.nextInt (256), alpha));
            }

        return image;
    }

    // The largest difference of any channel of the stored (premultiplied) pixels.
    int largestDifference (const juce::Image& a, const juce::Image& b)
    {
        const juce::Image::BitmapData p (a, juce::Image::BitmapData::readOnly), q (b, juce::Image::BitmapData::readOnly);
        int largest = 0;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int i = 0; i < a.getWidth() * p.pixelStride; ++i)
                largest = juce::jmax (largest, std::abs ((int) p.getLinePointer (y)[i] - (int) q.getLinePointer (y)[i]));

        return largest;
    }

    // What the lanes draw: antialiased lines of several colours and widths, and a level bar.
    juce::Image makeTrace (int w, int h, int seed)
    {
        juce::Image image (juce::Image::ARGB, w, h, true);
        juce::Graphics g (image);
        juce::Random random (seed);

        for (int i = 0; i < 60; ++i)
        {
            g.setColour (juce::Colour ((juce::uint32) random.nextInt()).withAlpha ((juce::uint8) (60 + random.nextInt (196))));
            g.drawLine (random.nextFloat() * (float) w, random.nextFloat() * (float) h, random.nextFloat() * (float) w,
                        random.nextFloat() * (float) h, 0.5f + 3.0f * random.nextFloat());
        }

        g.setColour (juce::Colour (0x5950ceae));
        g.fillRect (juce::Rectangle<float> (0.3f * (float) w, 0.5f * (float) h, 0.2f * (float) w, 0.4f * (float) h));
        return image;
    }
}

// The composed refresh must be pixel for pixel what drawing the layers one over another gives.
TEST (FrameCompositorTest, ComposedFrameEqualsTheLayersDrawnOneOverAnother)
{
    struct Case { int traceX, traceY, traceW, traceH, split; bool gloss; };
    const Case cases[] = {
        { 5, 12, 39, 20, 0, true },      // odd width: a tail after the runs of four
        { 5, 12, 39, 20, 17, true },     // rotated: two pieces
        { 5, 12, 39, 20, 39, true },     // all of it in the second piece
        { -7, -3, 40, 30, 11, true },    // partly outside the display
        { 30, 20, 41, 25, 29, true },    // past the right and bottom edges
        { 2, 2, 45, 35, 6, false },      // no gloss
    };

    const int w = 53, h = 41;
    const auto underlayRgb = makeLayer (w, h, juce::Image::ARGB, 1, false).convertedToFormat (juce::Image::RGB);
    const auto glossPart = makeLayer (30, 25, juce::Image::ARGB, 2, true);
    const juce::Point<int> glossOrigin (9, 7);

    juce::Image gloss (juce::Image::ARGB, w, h, true);
    juce::Image base = underlayRgb.createCopy();
    {
        juce::Graphics g (gloss);
        g.drawImageAt (glossPart, glossOrigin.x, glossOrigin.y);
        juce::Graphics b (base);
        b.drawImageAt (glossPart, glossOrigin.x, glossOrigin.y);
    }

    const auto underlay = underlayRgb.convertedToFormat (juce::Image::ARGB);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.traceX) + ", " + juce::String (c.traceY) + " split " + juce::String (c.split)
                      + (c.gloss ? " gloss" : " no gloss"));
        const auto trace = makeLayer (c.traceW, c.traceH, juce::Image::ARGB, 3 + c.split, true);
        const auto& baseUsed = c.gloss ? base : underlayRgb;

        juce::Image expected = underlayRgb.createCopy();
        {
            juce::Graphics g (expected);
            const int tw = trace.getWidth(), th = trace.getHeight();

            if (c.split < tw)
                g.drawImageAt (trace.getClippedImage ({ c.split, 0, tw - c.split, th }), c.traceX, c.traceY);

            if (c.split > 0)
                g.drawImageAt (trace.getClippedImage ({ 0, 0, c.split, th }), c.traceX + tw - c.split, c.traceY);

            if (c.gloss)
                g.drawImageAt (glossPart, glossOrigin.x, glossOrigin.y);
        }

        // Stale pixels from an earlier frame inside the trace's area must go.
        juce::Image out = baseUsed.createCopy();
        {
            juce::Graphics g (out);
            g.setColour (juce::Colours::red);
            g.fillRect (trace.getBounds().withPosition (c.traceX, c.traceY));
        }

        const juce::Image noGloss;
        composeFrame (out, { baseUsed, underlay, c.gloss ? gloss : noGloss }, trace, { c.traceX, c.traceY }, c.split);

        EXPECT_EQ (largestDifference (out, expected), 0);
    }
}

// Re-scaling columns of the trace gives what drawing the whole image stretched gives, at most
// two steps of rounding apart where the framework's stepping along a line lands a position
// differently (when shrinking, as the display does, almost every pixel is the same).
TEST (FrameCompositorTest, ScaledColumnsMatchTheFrameworksStretchedDrawing)
{
    struct Case { int sourceW, sourceH, destW, destH; };
    const Case cases[] = { { 524, 303, 514, 230 }, { 1048, 606, 1027, 459 }, { 40, 30, 80, 70 }, { 1, 1, 7, 5 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.sourceW) + "x" + juce::String (c.sourceH) + " to " + juce::String (c.destW) + "x" + juce::String (c.destH));
        const auto source = makeTrace (c.sourceW, c.sourceH, 7);

        juce::Image expected (juce::Image::ARGB, c.destW, c.destH, true);
        {
            juce::Graphics g (expected);
            g.drawImage (source, expected.getBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
        }

        juce::Image scaled (juce::Image::ARGB, c.destW, c.destH, true);
        ASSERT_TRUE (scaleColumns (source, scaled, 0, c.destW / 3));
        ASSERT_TRUE (scaleColumns (source, scaled, c.destW / 3, c.destW + 10));  // a range past the edge is cut

        EXPECT_LE (largestDifference (scaled, expected), 2);
    }

    // Columns outside the range stay as they were; other formats are declined.
    juce::Image untouched (juce::Image::ARGB, 20, 10, true);
    ASSERT_TRUE (scaleColumns (makeLayer (10, 10, juce::Image::ARGB, 8, false), untouched, 5, 8));
    EXPECT_EQ (untouched.getPixelAt (4, 5).getARGB(), 0u);
    EXPECT_EQ (untouched.getPixelAt (8, 5).getARGB(), 0u);
    juce::Image rgb (juce::Image::RGB, 20, 10, true);
    EXPECT_FALSE (scaleColumns (makeLayer (10, 10, juce::Image::ARGB, 8, false), rgb, 0, 20));
}
