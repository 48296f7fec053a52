// The drawables the art store keeps draw, and are copied, exactly as the framework's own drawables
// of the same SVG, while their copies take the stroke outlines already made.
#include "product_ui/StrokeSharingDrawable.h"

#include <BinaryData.h>

#include <gtest/gtest.h>

#include <cstring>

using DrellowUI::withStrokesSharedByCopies;

namespace
{
    // Drawn in software into an ARGB image cleared to transparent, centred at full opacity, so the
    // bytes compared depend only on the drawable and not on the platform's native image type.
    juce::Image drawnWithin (const juce::Drawable& drawable, int width, int height)
    {
        juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        drawable.drawWithin (g, image.getBounds().toFloat(), juce::RectanglePlacement::centred, 1.0f);
        return image;
    }

    // Compares only width × pixelStride bytes of each line, so any padding after a line's pixels
    // is never counted; both images must share size and format, as drawnWithin makes them.
    bool sameDrawnPixels (const juce::Image& a, const juce::Image& b)
    {
        const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly), db (b, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < a.getHeight(); ++y)
            if (std::memcmp (da.getLinePointer (y), db.getLinePointer (y), (size_t) (a.getWidth() * da.pixelStride)) != 0)
                return false;
        return true;
    }

    // Gives null for text that does not parse, so the caller's ASSERT_NE stops before anything is
    // dereferenced.
    std::unique_ptr<juce::Drawable> parsedSvg (const char* text)
    {
        const auto xml = juce::parseXML (juce::String (text));
        return xml != nullptr ? juce::Drawable::createFromSVG (*xml) : nullptr;
    }

    // Three kinds of bounds must agree before the pixels do.
    void expectSameDrawingAndBounds (const juce::Drawable& framework, const juce::Drawable& ours)
    {
        EXPECT_EQ (framework.getDrawableBounds(), ours.getDrawableBounds());
        EXPECT_EQ (framework.getBounds(), ours.getBounds());
        EXPECT_EQ (framework.getOutlineAsPath().getBounds(), ours.getOutlineAsPath().getBounds());

        // 97 x 61 is odd and off the SVG's aspect, so centring lands on fractional positions; 400
        // x 400 enlarges the art.
        for (const auto size : { juce::Point<int> (97, 61), juce::Point<int> (400, 400) })
            EXPECT_TRUE (sameDrawnPixels (drawnWithin (framework, size.x, size.y), drawnWithin (ours, size.x, size.y))) << size.x << " x " << size.y;
    }
}

TEST (StrokeSharingDrawable, EveryEmbeddedSvgAndItsCopiesDrawAsTheFrameworksCopies)
{
    int checked = 0;
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        const juce::String name (BinaryData::namedResourceList[i]);
        if (! name.endsWith ("_svg"))
            continue;

        int size = 0;
        const auto* data = BinaryData::getNamedResource (name.toRawUTF8(), size);
        const auto xml = juce::parseXML (juce::String::createStringFromData (data, size));
        ASSERT_NE (xml, nullptr) << name;

        // Both drawables come from the same parsed XML, so any difference can only come from
        // withStrokesSharedByCopies.
        const auto framework = juce::Drawable::createFromSVG (*xml);
        const auto kept = withStrokesSharedByCopies (juce::Drawable::createFromSVG (*xml));
        ASSERT_NE (framework, nullptr) << name;
        ASSERT_NE (kept, nullptr) << name;

        SCOPED_TRACE (name);
        // A first copy is checked against the framework's copy, and a copy of a copy against the
        // framework's original, so outlines taken over twice still draw the same.
        const auto copy = kept->createCopy();
        expectSameDrawingAndBounds (*framework->createCopy(), *copy);
        expectSameDrawingAndBounds (*framework, *copy->createCopy());
        ++checked;
    }
    // More than 40 checked shows the loop actually found the embedded art rather than passing on
    // few or none.
    EXPECT_GT (checked, 40);
}

// Dashed and transformed strokes, nested groups, a lone path, and nothing at all.
TEST (StrokeSharingDrawable, StrokesDashesGroupsAndALonePathSurviveTheCopies)
{
    const auto svg = parsedSvg (R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 60">
        <g transform="rotate(12 50 30)">
          <path d="M10 10 Q50 -10 90 10 T90 50" fill="none" stroke="#38c" stroke-width="3" stroke-dasharray="6 3"/>
          <g transform="scale(0.5)"><rect x="20" y="40" width="60" height="30" rx="6" fill="#e92" stroke="#fff" stroke-width="4"/></g>
        </g>
        <circle cx="70" cy="40" r="12" fill="#4a4" stroke="#000" stroke-width="2" stroke-linejoin="round"/>
      </svg>)svg");
    ASSERT_NE (svg, nullptr);
    const auto kept = withStrokesSharedByCopies (svg->createCopy());
    expectSameDrawingAndBounds (*svg, *kept->createCopy());

    juce::DrawablePath lone;
    juce::Path triangle;
    triangle.addTriangle (5.0f, 5.0f, 90.0f, 20.0f, 30.0f, 55.0f);
    lone.setPath (triangle);
    lone.setFill (juce::Colours::orange);
    lone.setStrokeFill (juce::Colours::white);
    lone.setStrokeType (juce::PathStrokeType (2.5f, juce::PathStrokeType::curved));
    const auto keptLone = withStrokesSharedByCopies (lone.createCopy());
    // Not a DrawablePath any more: a bare path is handed back as a different drawable.
    ASSERT_EQ (dynamic_cast<juce::DrawablePath*> (keptLone.get()), nullptr) << "the lone path is replaced too";
    expectSameDrawingAndBounds (lone, *keptLone->createCopy());

    // Hits land where the framework's shape takes them (fill and stroke).
    auto loneCopy = keptLone->createCopy();
    // A shape answers hitTest only while it intercepts clicks, so both are switched on before
    // comparing.
    lone.setInterceptsMouseClicks (true, false);
    loneCopy->setInterceptsMouseClicks (true, false);
    int hits = 0;
    // The grid is 20 rows by 34 columns, 680 points, each answered the same by both.
    for (int y = 0; y < 60; y += 3)
        for (int x = 0; x < 100; x += 3)
        {
            EXPECT_EQ (lone.hitTest (x, y), loneCopy->hitTest (x, y)) << x << ", " << y;
            hits += lone.hitTest (x, y) ? 1 : 0;
        }
    // More than 50 hits shows the matching answers are not all misses.
    EXPECT_GT (hits, 50);

    // A copy's colours are its own: the kept shape and later copies keep theirs.
    ASSERT_TRUE (loneCopy->replaceColour (juce::Colours::orange, juce::Colours::blue));
    lone.replaceColour (juce::Colours::orange, juce::Colours::blue);
    expectSameDrawingAndBounds (lone, *loneCopy);
    lone.replaceColour (juce::Colours::blue, juce::Colours::orange);
    expectSameDrawingAndBounds (lone, *keptLone->createCopy());

    // A null drawable passes through as null.
    EXPECT_EQ (withStrokesSharedByCopies (nullptr), nullptr);
}
