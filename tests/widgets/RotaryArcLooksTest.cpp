#include "widgets/RoundedRotaryArcLAF.h"
#include "widgets/ThreadSafeSlider.h"

#include "LooksTestHelpers.h"

#include <gtest/gtest.h>

using LooksTest::blankImage;
using LooksTest::near;
using LooksTest::solid;

namespace
{
    constexpr float pi = juce::MathConstants<float>::pi;
    const juce::Colour normal { 0xff0074cc }, over { 0xff33a7ff }, disabled { 0xff333333 };

    struct FaceLog : public RoundedRotaryArcLAF
    {
        using RoundedRotaryArcLAF::RoundedRotaryArcLAF;
        using RoundedRotaryArcLAF::drawKnobFace;

        void drawKnobFace (juce::Graphics&, juce::Slider&, bool hovered, bool pressed, juce::Rectangle<float> b,
                           float pos, float, float) override
        {
            ++calls;
            lastHovered = hovered;
            lastPressed = pressed;
            lastBounds = b;
            lastPos = pos;
        }

        int calls = 0;
        bool lastHovered = false, lastPressed = false;
        juce::Rectangle<float> lastBounds;
        float lastPos = -1.0f;
    };

    // The look of the other signature: overriding the second form of the face hook.
    struct LateFace : public RoundedRotaryArcLAF
    {
        using RoundedRotaryArcLAF::RoundedRotaryArcLAF;
        using RoundedRotaryArcLAF::drawKnobFace;

        void drawKnobFace (juce::Graphics&, juce::Slider&, juce::Rectangle<float>, float, float, float,
                           bool hovered, bool pressed) override
        {
            ++calls;
            lastHovered = hovered;
            lastPressed = pressed;
        }

        int calls = 0;
        bool lastHovered = false, lastPressed = false;
    };

    std::unique_ptr<juce::Drawable> fullMask (float w = 100.0f, float h = 100.0f)
    {
        return solid (juce::Colours::black, w, h);
    }

    struct Knob
    {
        explicit Knob (int w = 100, int h = 100)
        {
            slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
            slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
            slider.setRange (0.0, 100.0);
            slider.setRotaryParameters (-0.75f * pi, 0.75f * pi, true);
            parent.addAndMakeVisible (slider);
            slider.setBounds (0, 0, w, h);
        }

        juce::Image paint (RoundedRotaryArcLAF& look, float pos)
        {
            auto image = blankImage (slider.getWidth(), slider.getHeight());
            juce::Graphics g (image);
            look.drawRotarySlider (g, 0, 0, slider.getWidth(), slider.getHeight(), pos, -0.75f * pi, 0.75f * pi, slider);
            return image;
        }

        juce::Component parent;
        ZibAudio::ThreadSafeSlider slider { "Feedback" };
    };
}

// The value arc for both arc modes and several positions, as (from, to) angles.
TEST (RoundedRotaryArcLAF, ArcGeometryTable)
{
    const float start = -0.75f * pi, end = 0.75f * pi, middle = 0.0f;
    auto mask = fullMask();

    struct Row { const char* what; bool fromStart; bool fromCentre; float angle; bool empty; float probeAngle; };
    const Row rows[] = {
        { "from start at the minimum", true, false, start, true, 0.0f },
        { "from start half way", true, false, middle, false, -0.4f * pi },
        { "from centre at the middle", false, true, middle, true, 0.0f },
        { "from centre below the middle", false, true, -0.5f * pi, false, -0.25f * pi },
        { "from centre above the middle", false, true, 0.5f * pi, false, 0.25f * pi },
        { "neither mode", false, false, 0.5f * pi, true, 0.0f },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        RoundedRotaryArcLAF look (nullptr, mask, nullptr, 0, normal, over, disabled, row.fromStart, row.fromCentre, nullptr);
        const auto arc = look.makeArcPath (100.0f, 100.0f, row.angle, start, end);
        EXPECT_EQ (arc.isEmpty(), row.empty);

        if (! row.empty)
        {
            // A point on the ring between the arc's ends is inside; the opposite side is not.
            const auto probe = [] (float a) { return juce::Point<float> (50.0f + std::sin (a) * 40.0f,
                                                                         50.0f - std::cos (a) * 40.0f); };
            EXPECT_TRUE (arc.contains (probe (row.probeAngle)));
            EXPECT_FALSE (arc.contains (probe (row.probeAngle + pi)));
            // The pie box is a square of 1.2 x the height centred on the knob.
            EXPECT_LE (arc.getBounds().getX(), 50.0f);
            EXPECT_GE (arc.getBounds().getX(), -10.0f - 0.01f);
        }
    }
}

// Indicator dot centre: horizontal and vertical travel both measured in the knob's height.
TEST (RoundedRotaryArcLAF, DotGeometryTable)
{
    struct Feedback : public RoundedRotaryArcLAF
    {
        using RoundedRotaryArcLAF::RoundedRotaryArcLAF;
        float getIndicatorDotSize() override { return 0.06f; }
        float getIndicatorRadiusX() override { return 0.44f; }
        float getIndicatorRadiusY() override { return 0.45f; }
    };

    RoundedRotaryArcLAF base (nullptr, nullptr, nullptr, 0, normal, over, disabled, true, false, nullptr);
    Feedback feedback (nullptr, nullptr, nullptr, 0, normal, over, disabled, true, false, nullptr);

    struct Row { RoundedRotaryArcLAF* look; float w, h, angle, x, y; };
    const Row rows[] = {
        { &base, 100, 100, 0.0f, 50.0f, 12.0f },
        { &base, 100, 100, 0.5f * pi, 88.0f, 50.0f },
        { &base, 200, 100, 0.5f * pi, 138.0f, 50.0f },    // wider than tall: travel still 0.38 x height
        { &base, 100, 100, pi, 50.0f, 88.0f },
        { &feedback, 100, 100, 0.5f * pi, 94.0f, 50.0f },
        { &feedback, 100, 100, 0.0f, 50.0f, 5.0f },
    };

    for (const auto& row : rows)
    {
        const auto c = row.look->indicatorCentre (row.w, row.h, row.angle);
        EXPECT_NEAR (c.x, row.x, 1.0e-3f);
        EXPECT_NEAR (c.y, row.y, 1.0e-3f);
    }

    EXPECT_FLOAT_EQ (base.getIndicatorDotSize(), 0.12f);
    EXPECT_TRUE (base.shouldDrawIndicatorDot());
}

// Colour of arc and dot for each state; pressing does not change it, and the face hook gets
// the flags as they are.
TEST (RoundedRotaryArcLAF, StateColoursAndFaceFlags)
{
    struct Row { const char* what; bool enabled; bool hovered; bool pressed; juce::Colour colour; };
    const Row rows[] = {
        { "resting", true, false, false, normal },
        { "hovered", true, true, false, over },
        { "pressed only", true, false, true, normal },
        { "disabled and hovered", false, true, false, disabled },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        auto mask = fullMask();
        FaceLog look (nullptr, mask, nullptr, 0, normal, over, disabled, true, false, nullptr);
        Knob knob;
        knob.parent.setEnabled (row.enabled);
        knob.slider.hovered = row.hovered;
        knob.slider.pressed = row.pressed;

        // At the minimum the arc is empty and only the dot (at the start angle) shows.
        const auto image = knob.paint (look, 0.0f);
        const auto dot = look.indicatorCentre (100.0f, 100.0f, -0.75f * pi);
        EXPECT_TRUE (near (image.getPixelAt ((int) dot.x, (int) dot.y), row.colour));
        EXPECT_EQ (image.getPixelAt (50, 50).getAlpha(), 0);

        EXPECT_EQ (look.calls, 1);
        EXPECT_EQ (look.lastHovered, row.hovered);
        EXPECT_EQ (look.lastPressed, row.pressed);
        EXPECT_EQ (look.lastBounds, juce::Rectangle<float> (0.0f, 0.0f, 100.0f, 100.0f));
        EXPECT_FLOAT_EQ (look.lastPos, 0.0f);
    }
}

TEST (RoundedRotaryArcLAF, EitherFaceHookIsCalled)
{
    LateFace look (nullptr, nullptr, nullptr, 0, normal, over, disabled, true, false, nullptr);
    Knob knob;
    knob.slider.pressed = true;
    knob.paint (look, 0.5f);
    EXPECT_EQ (look.calls, 1);
    EXPECT_FALSE (look.lastHovered);
    EXPECT_TRUE (look.lastPressed);
}

TEST (RoundedRotaryArcLAF, DisabledKnobHalvesTheBackgroundButNotTheShadow)
{
    const auto png = LooksTest::solidPng (juce::Colours::white.withAlpha (0.5f), 20, 20);
    auto mask = fullMask();
    RoundedRotaryArcLAF look (solid (juce::Colours::red), mask, png.getData(), (int) png.getSize(),
                              normal, over, disabled, true, false, nullptr);

    for (const bool enabled : { true, false })
    {
        SCOPED_TRACE (enabled ? "enabled" : "disabled");
        Knob knob;
        knob.parent.setEnabled (enabled);

        // No mask hit at the centre (the arc is empty at the minimum): background and shadow only.
        juce::Image image = blankImage (100, 100);
        {
            juce::Graphics g (image);
            look.drawRotarySlider (g, 0, 0, 100, 100, 0.0f, -0.75f * pi, 0.75f * pi, knob.slider);
        }
        auto expected = blankImage (1, 1);
        {
            juce::Graphics g (expected);
            g.setColour (juce::Colours::red.withAlpha (enabled ? 1.0f : 0.5f));
            g.fillAll();
            g.setColour (juce::Colours::white.withAlpha (0.5f));
            g.fillAll();
        }
        EXPECT_TRUE (near (image.getPixelAt (50, 50), expected.getPixelAt (0, 0), 4));
    }
}

TEST (RoundedRotaryArcLAF, WithoutMaskThereIsNoArcOrDot)
{
    RoundedRotaryArcLAF look (nullptr, nullptr, nullptr, 0, normal, over, disabled, true, false, nullptr);
    Knob knob;
    const auto image = knob.paint (look, 1.0f);

    for (int y = 0; y < 100; y += 5)
        for (int x = 0; x < 100; x += 5)
            ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << x << "," << y;
}

// The mask is stretched per axis over the knob: a mask covering only its left half, drawn
// twice as wide, still cuts the knob down the middle.
TEST (RoundedRotaryArcLAF, MaskIsStretchedToTheKnobPerAxis)
{
    auto mask = std::make_unique<juce::DrawablePath>();
    juce::Path shape;
    shape.addRectangle (0.0f, 0.0f, 10.0f, 40.0f);   // left half of a 20 x 40 canvas
    shape.addRectangle (19.0f, 39.0f, 1.0f, 1.0f);   // the canvas corner, so the bounds are the canvas
    mask->setPath (shape);
    std::unique_ptr<juce::Drawable> maskDrawable (std::move (mask));

    RoundedRotaryArcLAF look (nullptr, maskDrawable, nullptr, 0, normal, over, disabled, true, false, nullptr);
    EXPECT_NE (maskDrawable, nullptr);   // passed by reference: only read

    Knob knob (200, 100);
    const auto image = knob.paint (look, 1.0f);   // full arc: the whole ring

    // The pie box (120 wide) is centred on x = 100; the clip keeps only x < 100.
    EXPECT_TRUE (near (image.getPixelAt (60, 50), normal));
    EXPECT_EQ (image.getPixelAt (140, 50).getAlpha(), 0);
}

TEST (RoundedRotaryArcLAF, PointerIsTakenOverAndTurnedToTheValue)
{
    auto pointer = solid (juce::Colours::yellow, 4.0f, 40.0f);
    std::unique_ptr<juce::Drawable> pointerDrawable (std::move (pointer));
    RoundedRotaryArcLAF look (nullptr, nullptr, nullptr, 0, normal, over, disabled, true, false, pointerDrawable);
    EXPECT_EQ (pointerDrawable, nullptr);
    ASSERT_NE (look.pointerDrawable, nullptr);

    Knob knob;
    // Half a turn: the upright bar lies flat across the centre.
    juce::Image image = blankImage (100, 100);
    {
        juce::Graphics g (image);
        look.drawRotarySlider (g, 0, 0, 100, 100, 0.0f, 0.5f * pi, pi, knob.slider);
    }
    EXPECT_GT (image.getPixelAt (20, 50).getAlpha(), 200);
    EXPECT_EQ (image.getPixelAt (50, 20).getAlpha(), 0);
}
