/*
 * Checks HorizontalSliderLAF, which draws a rotary slider as a horizontal bar. The bar has a thumb
 * rectangle placed from the slider's value, a fill from the left clipped by an outline drawable,
 * and a track drawable. Bar builds a 0 to 100 ThreadSafeSlider of a given size, value and skew and
 * paints it into a blank image. fillEnd measures how far the fill reaches along the middle row.
 * Thumb geometry, outline placement and the fill area are queried directly; the fill's reach,
 * alpha and colour are read from pixels.
 */
#include "widgets/HorizontalSliderLAF.h"
#include "widgets/ThreadSafeSlider.h"

#include "LooksTestHelpers.h"

#include <gtest/gtest.h>

using LooksTest::blankImage;
using LooksTest::solid;

namespace
{
    struct Bar
    {
        // The default skew of 1 maps value to position linearly.
        Bar (int w, int h, double value, double skew = 1.0)
        {
            // The rotary style matches the drawRotarySlider path used in paint, and with no text
            // box nothing else takes space in the bounds.
            slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
            slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
            slider.setRange (0.0, 100.0);
            slider.setSkewFactor (skew);
            slider.setValue (value, juce::dontSendNotification);
            slider.setBounds (0, 0, w, h);
        }

        juce::Image paint (HorizontalSliderLAF& look)
        {
            auto image = blankImage (slider.getWidth(), slider.getHeight());
            juce::Graphics g (image);
            // sliderPos is passed as 0 here, yet the fill follows the value in FillTable, so the
            // look reads the slider's value itself.
            look.drawRotarySlider (g, 0, 0, slider.getWidth(), slider.getHeight(), 0.0f, 0.0f, 1.0f, slider);
            return image;
        }

        // The x of the first column from the left that has no fill on the middle row.
        static int fillEnd (const juce::Image& image)
        {
            // The middle row, y = 10 for a height of 20.
            const auto y = image.getHeight() / 2;
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() == 0)
                    return x;
            // The fill reaches the right edge, so this returns the width, for example 200 for a
            // full bar.
            return image.getWidth();
        }

        ZibAudio::ThreadSafeSlider slider { "Mix" };
    };

    std::unique_ptr<HorizontalSliderLAF> barLook (bool inset)
    {
        // There is no track. The outline is a 200 x 20 solid, the size Bar usually gets, so the
        // clip covers the whole bar.
        auto look = std::make_unique<HorizontalSliderLAF> (nullptr, solid (juce::Colours::black, 200.0f, 20.0f));
        look->insetByThumb = inset;
        return look;
    }
}

// Thumb position and bounds from size, value, skew and the inset setting.
TEST (HorizontalSliderLAF, ThumbTable)
{
    // thumbX is the integer centre; top and width describe the thumb rectangle, whose height
    // always equals the slider's.
    struct Row { const char* what; int w, h; double value, skew; bool inset; int thumbX; float top; };
    const Row rows[] = {
        // thumb width 0.1 x 20 - 1 = 1; half 0.5 truncates to 0
        { "minimum, no inset", 200, 20, 0.0, 1.0, false, 0, 0.0f },
        { "middle, no inset", 200, 20, 50.0, 1.0, false, 100, 0.0f },
        { "maximum, no inset", 200, 20, 100.0, 1.0, false, 200, 0.0f },
        // height 100: thumb width 9, half 4.5 -> 4 either side, usable 192
        { "minimum, inset", 200, 100, 0.0, 1.0, true, 4, 0.0f },
        { "maximum, inset", 200, 100, 100.0, 1.0, true, 196, 0.0f },
        { "middle, inset", 200, 100, 50.0, 1.0, true, 100, 0.0f },
        // odd height: the top is half a pixel above
        { "odd height", 200, 21, 25.0, 1.0, false, 50, -0.5f },
        // skew 2: p = 0.5 gives q = 0.25
        { "skewed", 200, 20, 50.0, 2.0, false, 50, 0.0f },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        HorizontalSliderLAF look;
        look.insetByThumb = row.inset;
        // Bar's constructor sets skew 1, and the row's skew is applied afterwards.
        Bar bar (row.w, row.h, row.value);
        bar.slider.setSkewFactor (row.skew);

        int thumbX = -1;
        // Worked example for the inset middle row: 4 + 0.5 x 192 = 100.
        const auto thumb = look.getThumbPosition (bar.slider, thumbX);
        EXPECT_EQ (thumbX, row.thumbX);
        // Thumb width is 0.1 x height - 1, which gives 1 at height 20, 9 at 100 and 1.1 at 21.
        const auto width = 0.1f * (float) row.h - 1.0f;
        EXPECT_FLOAT_EQ (thumb.getWidth(), width);
        EXPECT_FLOAT_EQ (thumb.getCentreX(), (float) row.thumbX);
        EXPECT_FLOAT_EQ (thumb.getY(), row.top);
        EXPECT_FLOAT_EQ (thumb.getHeight(), (float) row.h);
    }
}

// How far the fill reaches, with its alpha for the hover state.
TEST (HorizontalSliderLAF, FillTable)
{
    // alpha is the fill's expected opacity: 0.7 at rest and 1.0 when hovered.
    struct Row { const char* what; double value, skew; bool hovered; int fillEnd; float alpha; };
    // In the skewed row, value 50 gives a proportion of 0.25, and 0.25 x 200 = 50 pixels, the same
    // reach as the unskewed quarter.
    const Row rows[] = {
        { "minimum", 0.0, 1.0, false, 0, 0.0f },
        { "quarter", 25.0, 1.0, false, 50, 0.7f },
        { "quarter, hovered", 25.0, 1.0, true, 50, 1.0f },
        { "maximum covers the bar", 100.0, 1.0, false, 200, 0.7f },
        { "skew above 1 fills less than half at the midpoint", 50.0, 2.0, false, 50, 0.7f },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        auto look = barLook (false);
        look->fillColour = juce::Colour (0x10efeff0);   // its own alpha is replaced
        Bar bar (200, 20, row.value, row.skew);
        // hovered is set directly on the ThreadSafeSlider, without any mouse event.
        bar.slider.hovered = row.hovered;

        const auto image = bar.paint (*look);
        EXPECT_EQ (Bar::fillEnd (image), row.fillEnd);

        // At the minimum nothing is filled, so there is no pixel to sample.
        if (row.fillEnd > 0)
        {
            // Samples halfway along the fill. A red near 0xef shows the fillColour's RGB is kept
            // while its alpha becomes 0.7 or 1.0.
            const auto pixel = image.getPixelAt (row.fillEnd / 2, 10);
            EXPECT_NEAR (pixel.getFloatAlpha(), row.alpha, 0.01f);
            EXPECT_NEAR (pixel.getRed(), 0xef, 3);
        }
    }
}

TEST (HorizontalSliderLAF, NoFillWithTransparentColourOrEmptyOutline)
{
    // Counts drawSliderContent calls to show it still runs once when no fill is drawn.
    struct ContentLog : public HorizontalSliderLAF
    {
        using HorizontalSliderLAF::HorizontalSliderLAF;
        void drawSliderContent (juce::Graphics&, juce::Slider&, bool, bool, juce::Rectangle<float>,
                                juce::Rectangle<float>) override { ++calls; }
        int calls = 0;
    };

    // Default construction leaves no outline drawable.
    ContentLog noOutline;
    ContentLog noColour (nullptr, solid (juce::Colours::black, 200.0f, 20.0f));
    // A default juce::Colour is fully transparent.
    noColour.fillColour = juce::Colour();

    for (auto* look : { &noOutline, &noColour })
    {
        Bar bar (200, 20, 80.0);
        // A fillEnd of 0 means column 0 of the middle row is empty even at value 80.
        EXPECT_EQ (Bar::fillEnd (bar.paint (*look)), 0);
        EXPECT_EQ (look->calls, 1);
    }
}

// A slider larger than the track art: the track keeps its own size, centred; the clip outline
// is scaled up uniformly and centred, and cuts the fill.
TEST (HorizontalSliderLAF, TrackKeepsItsSizeWhileTheOutlineScales)
{
    // Track and outline are both 100 x 10, a 10:1 ratio, with the outline second.
    HorizontalSliderLAF look (solid (juce::Colours::darkgrey, 100.0f, 10.0f), solid (juce::Colours::black, 100.0f, 10.0f));
    look.insetByThumb = false;
    // A transparent fill leaves only the track in the image.
    look.fillColour = juce::Colour();

    Bar bar (400, 40, 0.0);
    const auto image = bar.paint (look);
    // The track: 100 x 10 in the middle of 400 x 40.
    EXPECT_GT (image.getPixelAt (200, 20).getAlpha(), 0);
    // The track, centred, spans x 150 to 250 and y 15 to 25, so (100, 20) lies left of it and
    // (200, 10) above it.
    EXPECT_EQ (image.getPixelAt (100, 20).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (200, 10).getAlpha(), 0);

    // The outline (10:1) placed in 400 x 40 fills it exactly; in 400 x 100 it is a centred band.
    const auto placed = look.getPlacedClipPath (400.0f, 100.0f).getBounds();
    // At 400 x 100 the 10:1 outline is limited by width, giving 400 x 40 with (100 - 40) / 2 = 30
    // above.
    EXPECT_NEAR (placed.getX(), 0.0f, 1.0e-3f);
    EXPECT_NEAR (placed.getWidth(), 400.0f, 1.0e-3f);
    EXPECT_NEAR (placed.getY(), 30.0f, 1.0e-3f);
    EXPECT_NEAR (placed.getHeight(), 40.0f, 1.0e-3f);
}

TEST (HorizontalSliderLAF, FillAreaIsInsetByHalfAThumb)
{
    HorizontalSliderLAF look;
    EXPECT_TRUE (look.insetTravelByHalfThumb);
    // The default thumb at height 100 is 9 wide. Half of it, 4.5, comes off each side, giving x
    // 4.5 and width 200 - 9 = 191.
    EXPECT_EQ (look.getFillArea (200.0f, 100.0f), juce::Rectangle<float> (4.5f, 0.0f, 191.0f, 100.0f));

    look.insetTravelByHalfThumb = false;
    // insetTravelByHalfThumb and insetByThumb read back one setting, so clearing one clears the
    // other.
    EXPECT_FALSE (look.insetByThumb);
    EXPECT_EQ (look.getFillArea (200.0f, 100.0f), juce::Rectangle<float> (0.0f, 0.0f, 200.0f, 100.0f));
}

TEST (HorizontalSliderLAF, EmptyRangeKeepsTheThumbAtTheLeft)
{
    HorizontalSliderLAF look;
    look.insetByThumb = false;
    Bar bar (200, 20, 5.0);
    // The range 5 to 5 has zero length; the thumb is expected at the left edge, x 0.
    bar.slider.setRange (5.0, 5.0);

    int thumbX = -1;
    look.getThumbPosition (bar.slider, thumbX);
    EXPECT_EQ (thumbX, 0);
}
