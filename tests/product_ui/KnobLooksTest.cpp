#include "product_ui/AgeKnobLAF.h"
#include "product_ui/BrightnessKnobLAF.h"
#include "product_ui/FeedbackKnobLAF.h"
#include "product_ui/GainKnobLAF.h"
#include "product_ui/MixSliderLook.h"
#include "product_ui/SymbolKnobFace.h"
#include "widgets/ThreadSafeSlider.h"

#include "FakeArt.h"

#include <gtest/gtest.h>

using DrellowUI::TapeDeckElement;

namespace
{
    constexpr float startAngle = 3.8f, endAngle = 8.66f;

    // A ring of radii 35 to 45 on a 100 x 100 canvas with the knob art's invisible corner
    // squares, so the outline spans the whole canvas.
    std::string ringMask()
    {
        return "<circle cx=\"50\" cy=\"50\" r=\"45\" fill=\"#000\"/><circle cx=\"50\" cy=\"50\" r=\"35\" fill=\"#000\"/>"
               "<rect x=\"0\" y=\"0\" width=\"1\" height=\"1\" fill=\"#000\" fill-opacity=\"0\"/>"
               "<rect x=\"99\" y=\"99\" width=\"1\" height=\"1\" fill=\"#000\" fill-opacity=\"0\"/>";
    }

    std::string invisibleCorners (float size)
    {
        return "<rect x=\"0\" y=\"0\" width=\"1\" height=\"1\" fill-opacity=\"0\"/>"
               "<rect x=\"" + FakeArt::num (size - 1) + "\" y=\"" + FakeArt::num (size - 1)
             + "\" width=\"1\" height=\"1\" fill-opacity=\"0\"/>";
    }

    // A square in the middle of a 207 x 207 canvas.
    std::string symbolMask()
    {
        return FakeArt::rectangle (70, 70, 67, 67, juce::Colours::black) + invisibleCorners (207);
    }

    struct Knob
    {
        explicit Knob (int w = 100, int h = 100, double minimum = 0.0, double maximum = 100.0)
        {
            parent.addAndMakeVisible (slider);
            slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
            slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
            slider.setRange (minimum, maximum);
            slider.setRotaryParameters (startAngle, endAngle, true);
            slider.setBounds (0, 0, w, h);
        }

        juce::Image paint (juce::LookAndFeel& look, double proportion)
        {
            slider.setValue (slider.proportionOfLengthToValue (proportion), juce::dontSendNotification);
            auto image = LooksRender::blank (slider.getWidth(), slider.getHeight());
            juce::Graphics g (image);
            look.drawRotarySlider (g, 0, 0, slider.getWidth(), slider.getHeight(), (float) proportion,
                                   startAngle, endAngle, slider);
            return image;
        }

        juce::Component parent;
        ZibAudio::ThreadSafeSlider slider { "Knob" };
    };

    // The pixel on the mask ring (radius 40) at the given fraction of the sweep.
    juce::Colour ringPixel (const juce::Image& image, float sweepFraction)
    {
        const auto a = startAngle + sweepFraction * (endAngle - startAngle);
        return image.getPixelAt (juce::roundToInt (50.0f + std::sin (a) * 40.0f), juce::roundToInt (50.0f - std::cos (a) * 40.0f));
    }

    enum class Kind { age, shine, feedback, gainLeft, gainRight };

    std::unique_ptr<RoundedRotaryArcLAF> makeLook (Kind kind, const DrellowUI::ArtSource& art)
    {
        switch (kind)
        {
            case Kind::age:       return std::make_unique<DrellowUI::AgeKnobLAF> (art);
            case Kind::shine:     return std::make_unique<DrellowUI::BrightnessKnobLAF> (art);
            case Kind::feedback:  return std::make_unique<DrellowUI::FeedbackKnobLAF> (art);
            case Kind::gainLeft:  return std::make_unique<DrellowUI::GainKnobLAF> (TapeDeckElement::left, art);
            case Kind::gainRight: return std::make_unique<DrellowUI::GainKnobLAF> (TapeDeckElement::right, art);
        }
        return {};
    }
}

// The value arc at the ends and the middle of the travel, in the state colour: Age, Shine and
// Feedback grow from the start, Gain from the middle either way; hovering gives the over colour,
// pressing alone changes nothing, a disabled knob takes the disabled colour.
TEST (KnobLooks, ArcsAtTheEndsAndMiddleInTheStateColour)
{
    struct Row
    {
        const char* what;
        Kind kind;
        double position;
        bool hovered, pressed, enabled;
        bool firstQuarterLit, lastQuarterLit;
        juce::uint32 colour;
    };
    const Row rows[] = {
        { "Age at the minimum",          Kind::age,       0.0, false, false, true,  false, false, 0xffba1b1d },
        { "Age half way",                Kind::age,       0.5, false, false, true,  true,  false, 0xffba1b1d },
        { "Age at the maximum",          Kind::age,       1.0, false, false, true,  true,  true,  0xffba1b1d },
        { "Age hovered",                 Kind::age,       1.0, true,  false, true,  true,  true,  0xffe0292c },
        { "Age pressed, not hovered",    Kind::age,       1.0, false, true,  true,  true,  true,  0xffba1b1d },
        { "Age disabled",                Kind::age,       1.0, false, false, false, true,  true,  0xff590d0e },
        { "Shine at the maximum",        Kind::shine,     1.0, false, false, true,  true,  true,  0xfff7b32b },
        { "Shine hovered",               Kind::shine,     0.5, true,  false, true,  true,  false, 0xfff9c04e },
        { "Shine disabled",              Kind::shine,     1.0, true,  false, false, true,  true,  0xff624304 },
        { "Feedback at the minimum",     Kind::feedback,  0.0, false, false, true,  false, false, 0xff0074cc },
        { "Feedback at the maximum",     Kind::feedback,  1.0, false, false, true,  true,  true,  0xff0074cc },
        { "Feedback hovered",            Kind::feedback,  1.0, true,  false, true,  true,  true,  0xff33a7ff },
        { "Gain left in the middle",     Kind::gainLeft,  0.5, false, false, true,  false, false, 0xff247f68 },
        { "Gain left at the minimum",    Kind::gainLeft,  0.0, false, false, true,  true,  false, 0xff247f68 },
        { "Gain left at the maximum",    Kind::gainLeft,  1.0, false, false, true,  false, true,  0xff247f68 },
        { "Gain left hovered",           Kind::gainLeft,  1.0, true,  false, true,  false, true,  0xff50ceae },
        { "Gain right at the maximum",   Kind::gainRight, 1.0, false, false, true,  false, true,  0xff226081 },
        { "Gain right hovered",          Kind::gainRight, 0.0, true,  false, true,  true,  false, 0xff3e9acc },
        { "Gain disabled",               Kind::gainRight, 0.0, true,  false, false, true,  false, 0xff333333 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        FakeArt art;
        for (auto* mask : { "Age_Mask_svg", "Basetime_Mask_svg", "Gain_Mask_svg" })
            art.svg (mask, 100, 100, ringMask());

        // Only the masks: no background, shadow, symbol or indicator hides the arc.
        auto look = makeLook (row.kind, art.source (true));
        Knob knob;
        knob.slider.hovered = row.hovered;
        knob.slider.pressed = row.pressed;
        knob.parent.setEnabled (row.enabled);

        const auto image = knob.paint (*look, row.position);
        const auto first = ringPixel (image, 0.25f), last = ringPixel (image, 0.75f);
        EXPECT_EQ (first.getAlpha() > 0, row.firstQuarterLit);
        EXPECT_EQ (last.getAlpha() > 0, row.lastQuarterLit);
        if (row.firstQuarterLit || row.lastQuarterLit)
        {
            EXPECT_EQ (row.firstQuarterLit ? first : last, juce::Colour (row.colour));
        }
        // Nothing outside the ring.
        EXPECT_EQ (image.getPixelAt (50, 50).getAlpha(), 0);
    }
}

// Feedback and the time knobs draw a smaller dot further out than the other knobs.
TEST (KnobLooks, FeedbackDotIsSmallerAndFurtherOut)
{
    FakeArt art;
    DrellowUI::FeedbackKnobLAF feedback (art.source (true));
    DrellowUI::AgeKnobLAF age (art.source (true));

    EXPECT_FLOAT_EQ (feedback.getIndicatorDotSize(), 0.06f);
    EXPECT_EQ (feedback.indicatorCentre (180.0f, 180.0f, 0.0f), juce::Point<float> (90.0f, 90.0f - 0.45f * 180.0f));
    EXPECT_NEAR (feedback.indicatorCentre (180.0f, 180.0f, juce::MathConstants<float>::halfPi).x, 90.0f + 0.44f * 180.0f, 1e-3f);
    EXPECT_FLOAT_EQ (age.getIndicatorDotSize(), 0.12f);
    EXPECT_EQ (age.indicatorCentre (100.0f, 100.0f, 0.0f), juce::Point<float> (50.0f, 12.0f));
    EXPECT_TRUE (feedback.shouldDrawIndicatorDot() && age.shouldDrawIndicatorDot());
}

// The Age and Shine symbol glows in the state colour with an alpha that follows the value,
// fitted into the knob with its proportions kept and centred.
TEST (KnobLooks, SymbolGlowFollowsTheValue)
{
    struct Row { const char* what; Kind kind; double position; bool hovered; bool enabled; juce::uint32 colour; int alpha; };
    const Row rows[] = {
        { "Age at 0 %",        Kind::age,   0.0,  false, true,  0xffba1b1d, 0 },
        { "Age at 50 %",       Kind::age,   0.5,  false, true,  0xffba1b1d, 128 },
        { "Age at 100 %",      Kind::age,   1.0,  false, true,  0xffba1b1d, 255 },
        { "Age hovered",       Kind::age,   1.0,  true,  true,  0xffe0292c, 255 },
        { "Age disabled",      Kind::age,   0.5,  true,  false, 0xff590d0e, 128 },
        { "Shine at 25 %",     Kind::shine, 0.25, false, true,  0xfff7b32b, 64 },
        { "Shine hovered",     Kind::shine, 1.0,  true,  true,  0xfff9c04e, 255 },
        { "Shine disabled",    Kind::shine, 1.0,  false, false, 0xff624304, 255 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        FakeArt art;
        const auto prefix = std::string (row.kind == Kind::age ? "Age" : "Bright");
        art.svg (prefix + "_Symbol_Mask_svg", 207, 207, symbolMask());

        auto look = makeLook (row.kind, art.source (true));
        Knob knob (200, 100); // wider than high: the symbol keeps its proportions, centred
        knob.slider.hovered = row.hovered;
        knob.parent.setEnabled (row.enabled);
        const auto image = knob.paint (*look, row.position);

        // The symbol spans about 84..116 x 34..66 of the 200 x 100 knob.
        const auto inside = image.getPixelAt (100, 50);
        EXPECT_NEAR (inside.getAlpha(), row.alpha, 1);
        if (row.alpha > 0)
        {
            EXPECT_TRUE (FakeArt::near (inside.withAlpha ((juce::uint8) 0xff), juce::Colour (row.colour), 3))
                << inside.toDisplayString (true);
        }
        EXPECT_EQ (image.getPixelAt (80, 50).getAlpha(), 0);
        EXPECT_EQ (image.getPixelAt (100, 30).getAlpha(), 0);
    }
}

// The symbol background and the symbol shadow are fitted into the knob with their proportions
// kept, centred; the background is halved while the knob is disabled, the shadow is not.
TEST (KnobLooks, SymbolBackgroundAndShadowAreFittedAndCentred)
{
    for (auto enabled : { true, false })
        for (auto kind : { Kind::age, Kind::shine })
        {
            SCOPED_TRACE (juce::String (kind == Kind::age ? "Age" : "Shine") + (enabled ? " enabled" : " disabled"));
            FakeArt art;
            const auto prefix = std::string (kind == Kind::age ? "Age" : "Bright");
            art.solid (prefix + "_Symbol_BG_svg", 207, 207);
            // The shadow covers only the left half of its square.
            juce::Image shadow (juce::Image::ARGB, 207, 207, true, juce::SoftwareImageType());
            shadow.clear ({ 0, 0, 103, 207 }, juce::Colour (0xff204080));
            art.pngImage (prefix + "_Shadow_Symbol_png", shadow);

            auto look = makeLook (kind, art.source (true));
            Knob knob (200, 100);
            knob.parent.setEnabled (enabled);
            const auto image = knob.paint (*look, 0.0);

            EXPECT_EQ (image.getPixelAt (45, 50).getAlpha(), 0);
            EXPECT_EQ (image.getPixelAt (155, 50).getAlpha(), 0);
            EXPECT_EQ (image.getPixelAt (60, 50), juce::Colour (0xff204080));
            const auto background = image.getPixelAt (140, 50);
            EXPECT_EQ (art.artAt (background.withAlpha ((juce::uint8) 0xff)), prefix + "_Symbol_BG_svg");
            EXPECT_NEAR (background.getAlpha(), enabled ? 255 : 128, 2);
        }
}

// The Gain face: the side's indicator turned to the value, the grey one while disabled.
TEST (KnobLooks, GainIndicatorTurnsWithTheValue)
{
    struct Row { const char* what; TapeDeckElement::Side side; bool enabled; double position; const char* art; };
    const Row rows[] = {
        { "left in the middle", TapeDeckElement::left, true, 0.5, "Gain_Indicator_L_svg" },
        { "left at the minimum", TapeDeckElement::left, true, 0.0, "Gain_Indicator_L_svg" },
        { "right at the maximum", TapeDeckElement::right, true, 1.0, "Gain_Indicator_R_svg" },
        { "right disabled", TapeDeckElement::right, false, 0.0, "Gain_Indicator_Disabled_svg" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        FakeArt art;
        // A short bar above the centre of the canvas, pointing at 12 o'clock.
        for (auto* name : { "Gain_Indicator_L_svg", "Gain_Indicator_R_svg", "Gain_Indicator_Disabled_svg" })
        {
            art.solid (name); // registers the colour
            art.svg (name, 100, 100, FakeArt::rectangle (46, 5, 8, 20, art.colourOf (name)) + invisibleCorners (100));
        }

        DrellowUI::GainKnobLAF look (row.side, art.source (true));
        Knob knob;
        knob.parent.setEnabled (row.enabled);
        const auto image = knob.paint (look, row.position);

        // Where the bar's middle (50, 15) lands once turned by the value's angle about the centre.
        const auto angle = startAngle + (float) row.position * (endAngle - startAngle);
        const auto tip = juce::Point<float> (50.0f, 15.0f).transformedBy (juce::AffineTransform::rotation (angle, 50.0f, 50.0f));
        EXPECT_EQ (art.artAt (image.getPixelAt (juce::roundToInt (tip.x), juce::roundToInt (tip.y))), row.art);
        const auto opposite = juce::Point<float> (50.0f, 85.0f).transformedBy (juce::AffineTransform::rotation (angle, 50.0f, 50.0f));
        EXPECT_EQ (image.getPixelAt (juce::roundToInt (opposite.x), juce::roundToInt (opposite.y)).getAlpha(), 0);
    }
}

// The Mix bar's settings: the base's thumb, inset and placements, the near-white fill clipped
// by the mask's dots rather than the track's outline.
TEST (KnobLooks, MixLookSettings)
{
    FakeArt art;
    art.svg ("Mix_BG_svg", 275, 15, FakeArt::rectangle (0, 0, 275, 15, juce::Colours::black));
    art.svg ("Mix_Mask_svg", 275, 15, "<circle cx=\"8\" cy=\"7.5\" r=\"4\" fill=\"#fff\"/>");
    auto look = DrellowUI::makeMixSliderLook (art.source (true));

    EXPECT_FLOAT_EQ (look.thumbWidthRatio, 0.1f);
    EXPECT_TRUE (look.insetTravelByHalfThumb);
    EXPECT_NE (look.trackDrawable, nullptr);
    EXPECT_EQ (look.thumbDrawable, nullptr);
    EXPECT_FALSE (look.trackImage.isValid() || look.thumbImage.isValid());
    EXPECT_EQ (look.fillOutline.getBounds(), juce::Rectangle<float> (4.0f, 3.5f, 8.0f, 8.0f));
    EXPECT_EQ (look.fillColour, juce::Colour (0xffefeff0));
    EXPECT_EQ (look.trackPlacement.getFlags(), juce::RectanglePlacement::onlyReduceInSize);
    EXPECT_EQ (look.thumbPlacement.getFlags(), juce::RectanglePlacement::onlyReduceInSize);
    EXPECT_FLOAT_EQ (look.travelMarginRatio, 0.0f);
    EXPECT_FLOAT_EQ (look.fillHeightInsetRatio, 0.0f);
}
