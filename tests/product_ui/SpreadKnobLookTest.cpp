#include "product_ui/SpreadKnobLAF.h"
#include "widgets/ThreadSafeSlider.h"

#include "FakeArt.h"

#include <gtest/gtest.h>

#include <limits>

using DrellowUI::SpreadKnobLAF;

namespace
{
    constexpr float startAngle = 3.8f, endAngle = 8.66f;
    constexpr int W = 356, H = 99;

    // The range from `minimum` to `maximum`; without width when they are equal. The framework's
    // range constructor refuses that one, so it is set field by field.
    juce::NormalisableRange<double> rangeOf (double minimum, double maximum)
    {
        juce::NormalisableRange<double> range;
        range.start = minimum;
        range.end = maximum;
        return range;
    }

    struct Spread
    {
        Spread (double minimum = 0.0, double maximum = 100.0)
        {
            parent.addAndMakeVisible (slider);
            slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
            slider.setNormalisableRange (rangeOf (minimum, maximum));
            slider.setBounds (0, 0, W, H);
        }

        juce::Image paint (SpreadKnobLAF& look, double value, float position)
        {
            slider.setValue (value, juce::dontSendNotification);
            auto image = LooksRender::blank (W, H);
            juce::Graphics g (image);
            look.drawRotarySlider (g, 7, 9, W, H, position, startAngle, endAngle, slider);
            return image;
        }

        juce::Component parent;
        ZibAudio::ThreadSafeSlider slider { "Spread" };
    };

    // Spread art where every lit part shows: dots mask over the whole canvas, a knob ring of
    // radii 30 to 45 round the canvas centre, no backgrounds or indicator.
    void litOnlyArt (FakeArt& art)
    {
        art.svg ("Spread_Dots_Mask_svg", 356, 99, FakeArt::rectangle (0, 0, 356, 99, juce::Colours::black));
        art.svg ("Spread_Knob_Mask_svg", 356, 99,
                 "<circle cx=\"178\" cy=\"49.5\" r=\"45\"/><circle cx=\"178\" cy=\"49.5\" r=\"30\"/>"
                 "<rect x=\"0\" y=\"0\" width=\"1\" height=\"1\" fill-opacity=\"0\"/>"
                 "<rect x=\"355\" y=\"98\" width=\"1\" height=\"1\" fill-opacity=\"0\"/>");
    }

    juce::Colour ringPixel (const juce::Image& image, float sweepFraction)
    {
        const auto a = startAngle + sweepFraction * (endAngle - startAngle);
        return image.getPixelAt (juce::roundToInt (178.0f + std::sin (a) * 38.0f), juce::roundToInt (49.5f - std::cos (a) * 38.0f));
    }
}

// The lit bars by value: growing outwards from 0.375 and 0.625 of the width, at most 0.357 of it
// each; the value is held to its range, so the bars never leave the dots.
TEST (SpreadKnobLAF, BarGeometryTable)
{
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    struct Row { const char* what; double p; float width; };
    const Row rows[] = {
        { "minimum", 0.0, 0.0f },
        { "half", 0.5, 63.546f },
        { "maximum", 1.0, 127.092f },
        { "above the range", 1.7, 127.092f },
        { "below the range", -0.3, 0.0f },
        { "not a number", nan, 0.0f },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        const auto bars = SpreadKnobLAF::barsFor (356.0f, 99.0f, row.p);
        EXPECT_NEAR (bars.left.getWidth(), row.width, 0.01f);
        EXPECT_NEAR (bars.right.getWidth(), row.width, 0.01f);
        EXPECT_NEAR (bars.left.getRight(), 133.5f, 0.01f);
        EXPECT_NEAR (bars.right.getX(), 222.5f, 0.01f);
        EXPECT_GE (bars.left.getX(), 6.40f);
        EXPECT_LE (bars.right.getRight(), 349.6f);
        EXPECT_EQ (bars.left.getHeight(), 99.0f);
    }

    juce::Slider empty;
    empty.setNormalisableRange (rangeOf (5.0, 5.0));
    EXPECT_EQ (SpreadKnobLAF::valueProportion (empty), 0.0);
}

// Rendered: bars lit through the dots, the knob ring up to the value, brighter while hovered;
// a disabled control shows only its mono art; a range without width draws no bars or ring.
TEST (SpreadKnobLAF, LitBandsRingAndDisabledArt)
{
    struct Row
    {
        const char* what;
        double minimum, maximum, value;
        float position;
        bool hovered, enabled;
        int litBarEnd;   // x the left bar reaches from 133; 134 when there is none
        bool ringFirstQuarter, ringLastQuarter;
    };
    const Row rows[] = {
        { "at the minimum", 0, 100, 0, 0.0f, false, true, 134, false, false },
        { "half way", 0, 100, 50, 0.5f, false, true, 70, true, false },
        { "at the maximum", 0, 100, 100, 1.0f, false, true, 7, true, true },
        { "hovered half way", 0, 100, 50, 0.5f, true, true, 70, true, false },
        { "a range without width", 5, 5, 5, 0.0f, false, true, 134, false, false },
        { "a position beyond the travel", 0, 100, 100, 1.5f, false, true, 7, true, true },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        FakeArt art;
        litOnlyArt (art);
        SpreadKnobLAF look (art.source (true));
        Spread spread (row.minimum, row.maximum);
        spread.slider.hovered = row.hovered;
        const auto image = spread.paint (look, row.value, row.position);
        const auto alpha = row.hovered ? 0xff : 0xc4;

        const auto inBar = [&] (int x, int y) { return image.getPixelAt (x, y).getAlpha() > 0; };
        for (int x = 10; x < 130; x += 8)
        {
            EXPECT_EQ (inBar (x, 20), x >= row.litBarEnd) << "left x " << x;
            EXPECT_EQ (inBar (W - 1 - x, 80), x >= row.litBarEnd) << "right x " << W - 1 - x;
        }
        // Between the bars there are only the knob's parts.
        EXPECT_EQ (image.getPixelAt (150, 5).getAlpha(), 0);

        if (row.litBarEnd < 134)
        {
            const auto lit = image.getPixelAt (120, 50);
            EXPECT_EQ (lit.getAlpha(), alpha);
            EXPECT_TRUE (FakeArt::near (lit.withAlpha ((juce::uint8) 0xff), juce::Colour (0xffefeff0), 2));
        }

        EXPECT_EQ (ringPixel (image, 0.25f).getAlpha() > 0, row.ringFirstQuarter);
        EXPECT_EQ (ringPixel (image, 0.75f).getAlpha() > 0, row.ringLastQuarter);
        if (row.ringFirstQuarter)
        {
            EXPECT_EQ (ringPixel (image, 0.25f).getAlpha(), alpha);
        }
    }
}

// Enabled, the coloured art and the indicator turned to the value; disabled, only the mono art,
// and hovering changes nothing.
TEST (SpreadKnobLAF, ArtByStateAndIndicatorAngle)
{
    for (auto enabled : { true, false })
    {
        SCOPED_TRACE (enabled ? "enabled" : "disabled");
        FakeArt art;
        // Dots left of the knob, knob in the middle; the indicator a bar above the centre.
        art.solid ("Spread_Dots_BG_svg");
        art.svg ("Spread_Dots_BG_svg", 356, 99, FakeArt::rectangle (0, 0, 100, 99, art.colourOf ("Spread_Dots_BG_svg"))
                                              + "<rect x=\"355\" y=\"98\" width=\"1\" height=\"1\" fill-opacity=\"0\"/>");
        art.solid ("Spread_Dots_Mono_svg");
        art.svg ("Spread_Dots_Mono_svg", 356, 99, FakeArt::rectangle (0, 0, 100, 99, art.colourOf ("Spread_Dots_Mono_svg"))
                                                + "<rect x=\"355\" y=\"98\" width=\"1\" height=\"1\" fill-opacity=\"0\"/>");
        art.solid ("Spread_Knob_BG_svg");
        art.svg ("Spread_Knob_BG_svg", 356, 99, FakeArt::rectangle (160, 60, 36, 39, art.colourOf ("Spread_Knob_BG_svg"))
                                              + "<rect x=\"0\" y=\"0\" width=\"1\" height=\"1\" fill-opacity=\"0\"/>"
                 "<rect x=\"355\" y=\"98\" width=\"1\" height=\"1\" fill-opacity=\"0\"/>");
        art.solid ("Spread_Knob_Mono_svg");
        art.svg ("Spread_Knob_Mono_svg", 356, 99, FakeArt::rectangle (160, 60, 36, 39, art.colourOf ("Spread_Knob_Mono_svg"))
                                                + "<rect x=\"0\" y=\"0\" width=\"1\" height=\"1\" fill-opacity=\"0\"/>"
                 "<rect x=\"355\" y=\"98\" width=\"1\" height=\"1\" fill-opacity=\"0\"/>");
        art.solid ("Spread_Dot_Indicator_12_svg");
        art.svg ("Spread_Dot_Indicator_12_svg", 356, 99,
                 FakeArt::rectangle (175, 8, 6, 20, art.colourOf ("Spread_Dot_Indicator_12_svg"))
                 + "<rect x=\"0\" y=\"0\" width=\"1\" height=\"1\" fill-opacity=\"0\"/>"
                   "<rect x=\"355\" y=\"98\" width=\"1\" height=\"1\" fill-opacity=\"0\"/>");

        SpreadKnobLAF look (art.source (true));
        Spread spread;
        spread.slider.hovered = true;
        spread.parent.setEnabled (enabled);
        const auto image = spread.paint (look, 50.0, 0.5f);

        EXPECT_EQ (art.artAt (image.getPixelAt (50, 50)), enabled ? "Spread_Dots_BG_svg" : "Spread_Dots_Mono_svg");
        EXPECT_EQ (art.artAt (image.getPixelAt (178, 90)), enabled ? "Spread_Knob_BG_svg" : "Spread_Knob_Mono_svg");

        // Half way the indicator points almost straight up (angle 6.23 rad).
        const auto tip = juce::Point<float> (178.0f, 18.0f).transformedBy (juce::AffineTransform::rotation (6.23f, 178.0f, 49.5f));
        EXPECT_EQ (art.artAt (image.getPixelAt (juce::roundToInt (tip.x), juce::roundToInt (tip.y))),
                   enabled ? "Spread_Dot_Indicator_12_svg" : "");
    }
}

// Lit colour shows only where a bar and a dot meet: not between the dots, not in a dot beyond
// the bar's reach.
TEST (SpreadKnobLAF, BarsLightOnlyTheDots)
{
    FakeArt art;
    art.svg ("Spread_Dots_Mask_svg", 356, 99,
             "<circle cx=\"120\" cy=\"50\" r=\"6\"/><circle cx=\"40\" cy=\"50\" r=\"6\"/><circle cx=\"240\" cy=\"50\" r=\"6\"/>"
             "<rect x=\"0\" y=\"0\" width=\"1\" height=\"1\" fill-opacity=\"0\"/>"
             "<rect x=\"355\" y=\"98\" width=\"1\" height=\"1\" fill-opacity=\"0\"/>");
    SpreadKnobLAF look (art.source (true));
    Spread spread;
    const auto image = spread.paint (look, 50.0, 0.5f); // bars reach about 70 and 286

    EXPECT_GT (image.getPixelAt (120, 50).getAlpha(), 0);
    EXPECT_GT (image.getPixelAt (240, 50).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (40, 50).getAlpha(), 0);   // a dot beyond the left bar
    EXPECT_EQ (image.getPixelAt (100, 50).getAlpha(), 0);  // inside the bar, between dots
    EXPECT_EQ (image.getPixelAt (120, 30).getAlpha(), 0);
}
