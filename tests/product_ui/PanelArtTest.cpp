// The panel's art, as the looks rely on it: every piece parses, a drawable's bounds are its
// whole view box (the looks fit art by those bounds, so the states of a control stay in
// register), the masks' outlines span their canvas and let the value arcs through where the
// looks draw them, and the PNGs have their pixel sizes.

#include "BinaryData.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    // Pairs an embedded resource's data pointer with its byte count; data stays null when the name
    // is not in the table, so callers test it before parsing.
    struct Resource
    {
        const char* data = nullptr;
        int size = 0;
    };

    Resource resource (const char* name)
    {
        Resource r;
        // getNamedResource fills r.size through its reference argument and returns null for a name
        // it does not know.
        r.data = BinaryData::getNamedResource (name, r.size);
        return r;
    }

    std::unique_ptr<juce::Drawable> drawable (const char* name)
    {
        const auto r = resource (name);
        // Returns null both for an unknown name and, through createFromImageData, for data that
        // does not parse; the tests' ASSERT_NE catches either case.
        return r.data == nullptr ? nullptr : juce::Drawable::createFromImageData (r.data, (size_t) r.size);
    }

    juce::Path outline (const char* name)
    {
        auto d = drawable (name);
        // A missing or unparsable resource yields an empty path, so the bounds checks then fail
        // instead of dereferencing null.
        return d == nullptr ? juce::Path() : d->getOutlineAsPath();
    }

    // The point at a radius from the centre, at an angle clockwise from 12 o'clock.
    juce::Point<float> polar (float centre, float radius, float angle)
    {
        // polar turns an angle measured clockwise from 12 o'clock into a point; y grows downward,
        // so angle 0 gives (centre, centre − radius) straight up and π/2 gives (centre + radius,
        // centre) to the right. Angles past 2π wrap, so 7.5 lands about 70° right of the top.
        return { centre + radius * std::sin (angle), centre - radius * std::cos (angle) };
    }

    bool insideEvenOdd (juce::Path path, juce::Point<float> p)
    {
        // The path is taken by value, so changing its fill rule leaves the caller's path alone;
        // with even-odd filling an inner subpath reads as a hole whatever its winding direction.
        path.setUsingNonZeroWinding (false);
        return path.contains (p);
    }

    void expectBoundsAre (juce::Rectangle<float> bounds, float w, float h, const char* name)
    {
        // Each edge must lie within 0.01 units of its expected value, and each failure names the
        // resource, so the failing art is identified.
        EXPECT_NEAR (bounds.getX(), 0.0f, 0.01f) << name;
        EXPECT_NEAR (bounds.getY(), 0.0f, 0.01f) << name;
        EXPECT_NEAR (bounds.getWidth(), w, 0.01f) << name;
        EXPECT_NEAR (bounds.getHeight(), h, 0.01f) << name;
    }
}

TEST (PanelArt, EveryDrawableSpansItsWholeViewBox)
{
    struct Group { std::vector<juce::String> names; float w, h; };
    std::vector<Group> groups;

    // Builds every prefix + toggle + look name: "Power_L_" with Off/On and Normal/Hover/Click
    // gives six names, such as Power_L_Off_Hover_svg.
    auto states = [] (const juce::String& prefix, juce::StringArray toggles, juce::StringArray looks)
    {
        std::vector<juce::String> names;
        for (auto& t : toggles)
            for (auto& l : looks)
                names.push_back (prefix + t + "_" + l + "_svg");
        return names;
    };

    // Per side this adds 6 Power, 8 Reverse and 8 Speed names, 22 in all, so 44 for both sides.
    for (auto side : { "L", "R" })
    {
        groups.push_back ({ states (juce::String ("Power_") + side + "_", { "Off", "On" }, { "Normal", "Hover", "Click" }), 36.47f, 39.07f });
        groups.push_back ({ states (juce::String ("Reverse_") + side + "_", { "Off", "On" }, { "Disabled", "Normal", "Hover", "Click" }), 46.5f, 46.5f });
        groups.push_back ({ states (juce::String ("Speed_") + side + "_", { "Off", "On" }, { "Disabled", "Normal", "Hover", "Click" }), 135.0f, 64.13f });
    }
    groups.push_back ({ { "Speed_On_Normal_svg" }, 135.0f, 64.13f });
    groups.push_back ({ { "Freeze_Off_Normal_svg", "Freeze_Off_Hover_svg", "Freeze_On_Normal_svg" }, 59.0f, 59.0f });
    // The Freeze states do not share one size, so each size gets its own group and a state drawn
    // to a new box fails here.
    groups.push_back ({ { "Freeze_Off_Click_svg" }, 58.0f, 59.0f });
    groups.push_back ({ { "Freeze_On_Hover_svg" }, 57.0f, 57.0f });
    groups.push_back ({ { "Freeze_On_Click_svg" }, 56.0f, 56.0f });
    groups.push_back ({ states ("Note_", { "Off", "On" }, { "Normal", "Hover", "Click" }), 106.0f, 67.0f });
    groups.push_back ({ states ("Freeze_Line_", { "On" }, { "Normal", "Hover", "Click" }), 92.6f, 36.4f });
    groups.push_back ({ states ("Freeze_Line_", { "Off" }, { "Normal", "Hover", "Click" }), 92.61f, 36.39f });
    groups.push_back ({ { "Note_Line_Normal_svg", "Note_Line_Hover_svg", "Note_Line_Click_svg" }, 33.0f, 3.0f });
    groups.push_back ({ { "Links_Fugen_BG_svg", "Rechts_Fugen_BG_svg", "Rechts_Fugen_on_svg" }, 536.0f, 431.0f });
    groups.push_back ({ { "Links_Fugen_ON_svg" }, 535.5f, 430.0f });
    groups.push_back ({ { "Dot_Lines_Off_svg", "Dot_Lines_Slow_svg", "Dot_Lines_Normal_svg", "Dot_Lines_Fast_svg" }, 292.0f, 40.0f });
    groups.push_back ({ { "Age_BG_svg", "Age_Symbol_BG_svg", "Bright_Symbol_BG_svg" }, 207.0f, 207.0f });
    groups.push_back ({ { "Basetime_BG_svg" }, 180.0f, 180.0f });
    groups.push_back ({ { "Gain_BG_svg", "Gain_Indicator_L_svg", "Gain_Indicator_R_svg", "Gain_Indicator_Disabled_svg" }, 80.86f, 80.86f });
    groups.push_back ({ { "Mix_BG_svg" }, 275.0f, 15.0f });
    groups.push_back ({ { "Spread_Dots_BG_svg" }, 356.0f, 99.0f });
    groups.push_back ({ { "Spread_Dots_Mono_svg", "Spread_Knob_BG_svg", "Spread_Knob_Mono_svg",
                          "Spread_Dot_Indicator_12_svg", "Spread_Dot_Indicator_0_svg" }, 356.3f, 99.3f });
    groups.push_back ({ states ("Number_Frame_", { "Off", "On" }, { "Normal", "Hover", "Click" }), 63.53f, 33.69f });
    groups.push_back ({ { "Number_Frame_MS_Off_Normal_svg", "Number_Frame_MS_On_Normal_svg",
                          "Number_Frame_MS_On_Hover_svg", "Number_Frame_MS_On_Click_svg" }, 93.03f, 38.91f });

    // The groups hold 99 names (44 from the two sides, 55 from the rest), so a group edited
    // without updating the expected count fails the final check.
    int checked = 0;
    for (const auto& group : groups)
    {
        for (const auto& name : group.names)
        {
            auto d = drawable (name.toRawUTF8());
            ASSERT_NE (d, nullptr) << name;
            expectBoundsAre (d->getDrawableBounds(), group.w, group.h, name.toRawUTF8());
            ++checked;
        }
    }
    EXPECT_EQ (checked, 99);
}

TEST (PanelArt, KnobMasksSpanTheirCanvasAndAreOpenAtTheBottom)
{
    // The masks are square: canvas is the side length, and the two radii bound the band the test
    // probes, both in canvas units.
    struct Row { const char* name; float canvas, innerRadius, outerRadius; };
    // The bands the dots and arcs are drawn on (Feedback's dot runs at 0.44 to 0.45 of the
    // height; the Gain band stays inside 0.319 of the height so that its dot never shows).
    const Row rows[] = {
        { "Age_Mask_svg", 207.0f, 69.9f, 89.9f },
        { "Basetime_Mask_svg", 180.0f, 76.9f, 82.9f },
        { "Gain_Mask_svg", 81.0f, 24.09f, 25.81f },
    };

    for (const auto& row : rows)
    {
        const auto path = outline (row.name);
        expectBoundsAre (path.getBounds(), row.canvas, row.canvas, row.name);
        const auto c = row.canvas / 2.0f;
        // The probes run along the middle of the band; for Age that is (69.9 + 89.9) / 2 = 79.9
        // units from the centre (103.5, 103.5).
        const auto mid = (row.innerRadius + row.outerRadius) / 2.0f;
        // In radians clockwise from the top: 3.8 is about 218° (lower left), 5.0 about 286°,
        // 6.2832 the top, 7.5 about 70° and 8.66 about 136° (lower right), so the band must run
        // round every side except the bottom.
        for (float angle : { 3.8f, 5.0f, 6.2832f, 7.5f, 8.66f })
            EXPECT_TRUE (insideEvenOdd (path, polar (c, mid, angle))) << row.name << " at " << angle;
        // 3.1416 is π, straight down, where the band must have its gap.
        EXPECT_FALSE (insideEvenOdd (path, polar (c, mid, 3.1416f))) << row.name << " is open at the bottom";
        // The centre must be outside too, so the mask is a ring, not a disc.
        EXPECT_FALSE (insideEvenOdd (path, { c, c })) << row.name;
        // One unit beyond the outer radius at 12 o'clock must also be clear.
        EXPECT_FALSE (insideEvenOdd (path, polar (c, row.outerRadius + 1.0f, 0.0f))) << row.name;
    }

    // Nothing of the Gain knob's dot (inner edge at 0.32 of the height) reaches its band.
    EXPECT_FALSE (insideEvenOdd (outline ("Gain_Mask_svg"), polar (40.5f, 0.32f * 81.0f, 0.0f)));
}

TEST (PanelArt, SymbolMasksSpanTheirCanvasWithTheSymbolAboveTheName)
{
    for (auto* name : { "Age_Symbol_Mask_svg", "Bright_Symbol_Mask_svg" })
    {
        const auto path = outline (name);
        expectBoundsAre (path.getBounds(), 207.0f, 207.0f, name);
        // 103.5 is the middle of the 207-unit canvas; a point just above the middle must glow, and
        // one well below it must stay dark.
        EXPECT_TRUE (insideEvenOdd (path, { 103.5f, 92.0f })) << name << ": the symbol's middle glows";
        EXPECT_FALSE (insideEvenOdd (path, { 103.5f, 150.0f })) << name << ": the name below stays clear";
    }
}

TEST (PanelArt, SpreadMasksLightDotsOnlyWhereTheBarsGrow)
{
    const auto dots = outline ("Spread_Dots_Mask_svg");
    expectBoundsAre (dots.getBounds(), 356.3f, 99.3f, "Spread_Dots_Mask_svg");
    const auto w = 356.3f;

    // Each closed shape of the mask, by the bounds of its points: apart from the two corner
    // squares, every one is a dot inside the range of the left or the right bar.
    std::vector<juce::Rectangle<float>> shapes;
    // Grows a rectangle just enough to cover one more point.
    auto include = [] (juce::Rectangle<float> r, float x, float y)
    {
        return juce::Rectangle<float>::leftTopRightBottom (juce::jmin (r.getX(), x), juce::jmin (r.getY(), y),
                                                           juce::jmax (r.getRight(), x), juce::jmax (r.getBottom(), y));
    };
    // Each startNewSubPath opens a zero-sized shape at its first point; lineTo adds one point,
    // quadraticTo two and cubicTo three. Control points are included, so a shape's box can reach
    // slightly past its curve.
    for (juce::Path::Iterator i (dots); i.next();)
    {
        if (i.elementType == juce::Path::Iterator::startNewSubPath)
            shapes.push_back ({ i.x1, i.y1, 0.0f, 0.0f });
        else if (i.elementType != juce::Path::Iterator::closePath && ! shapes.empty())
        {
            const int points = i.elementType == juce::Path::Iterator::lineTo ? 1
                             : i.elementType == juce::Path::Iterator::quadraticTo ? 2 : 3;
            const float xs[] = { i.x1, i.x2, i.x3 }, ys[] = { i.y1, i.y2, i.y3 };
            for (int k = 0; k < points; ++k)
                shapes.back() = include (shapes.back(), xs[k], ys[k]);
        }
    }

    int leftDots = 0, rightDots = 0;
    for (const auto& shape : shapes)
    {
        // Shapes no bigger than 1.01 units either way are taken as the two corner squares and
        // skipped.
        if (shape.getWidth() <= 1.01f && shape.getHeight() <= 1.01f)
            continue;  // a corner square
        // On the 356.3-unit width the left bar runs from about 6.41 to 133.61 and the right from
        // about 222.69 to 349.89; a dot must lie wholly inside one of them.
        const auto inLeft = shape.getX() >= 0.018f * w && shape.getRight() <= 0.375f * w;
        const auto inRight = shape.getX() >= 0.625f * w && shape.getRight() <= 0.982f * w;
        EXPECT_TRUE (inLeft || inRight) << shape.toString();
        leftDots += inLeft ? 1 : 0;
        rightDots += inRight ? 1 : 0;
    }
    // Exactly 88 dots per bar, so a missing or extra dot in either bar fails.
    EXPECT_EQ (leftDots, 88);
    EXPECT_EQ (rightDots, 88);

    const auto ring = outline ("Spread_Knob_Mask_svg");
    expectBoundsAre (ring.getBounds(), 356.3f, 99.3f, "Spread_Knob_Mask_svg");
    // The centre of the 356.3 × 99.3 canvas, at (178.15, 49.65).
    const auto c = juce::Point<float> (w / 2.0f, 99.3f / 2.0f);
    // The lit pie runs from 0.24 to 0.6 of the height from the centre: the ring lies within.
    for (float angle : { 3.8f, 6.2832f, 8.66f })
        EXPECT_TRUE (insideEvenOdd (ring, c + juce::Point<float> (36.7f * std::sin (angle), -36.7f * std::cos (angle))));
    EXPECT_FALSE (insideEvenOdd (ring, c));
    // The same radius straight below the centre must be dark, so this ring is open at the bottom
    // like the knob masks.
    EXPECT_FALSE (insideEvenOdd (ring, c + juce::Point<float> (0.0f, 36.7f)));
}

TEST (PanelArt, MixMaskIsARowOfSeventeenDotsAcrossTheBar)
{
    const auto path = outline ("Mix_Mask_svg");
    const auto bounds = path.getBounds();
    EXPECT_NEAR (bounds.getX(), 0.0f, 0.01f);
    EXPECT_NEAR (bounds.getRight(), 275.0f, 0.01f);
    // The dots must be centred on the middle of the 15-unit bar.
    EXPECT_NEAR (bounds.getCentreY(), 7.5f, 0.01f);
    EXPECT_LE (bounds.getHeight(), 15.0f);

    int dots = 0;
    bool wasInside = false;
    // Samples y = 7.5 every half unit from 0.25 to 274.75 and counts each outside-to-inside step
    // as one dot; two dots less than half a unit apart would count as one.
    for (float x = 0.25f; x < 275.0f; x += 0.5f)
    {
        const auto inside = insideEvenOdd (path, { x, 7.5f });
        dots += (inside && ! wasInside) ? 1 : 0;
        wasInside = inside;
    }
    EXPECT_EQ (dots, 17);
}

TEST (PanelArt, ImagesHaveTheirPixelSizes)
{
    struct Row { const char* name; int w, h; };
    const Row rows[] = {
        { "Background_png", 3257, 1324 },
        { "Age_Shadow_png", 207, 207 },
        { "Age_Shadow_Symbol_png", 207, 207 },
        { "Bright_Shadow_Symbol_png", 207, 207 },
        { "Basetime_Shadow_png", 180, 180 },
        { "Gain_Shadow_png", 81, 81 },
    };

    for (const auto& row : rows)
    {
        const auto r = resource (row.name);
        ASSERT_NE (r.data, nullptr) << row.name;
        const auto image = juce::ImageFileFormat::loadFrom (r.data, (size_t) r.size);
        EXPECT_EQ (image.getWidth(), row.w) << row.name;
        EXPECT_EQ (image.getHeight(), row.h) << row.name;
        // Only the background is wider than 1000 pixels; every smaller image is drawn over other
        // art and must have an alpha channel.
        EXPECT_TRUE (row.w > 1000 || image.hasAlphaChannel()) << row.name << " lies over other art";
    }
}
