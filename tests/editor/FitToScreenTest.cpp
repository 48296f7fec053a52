/*
 * Checks fitToScreen against a table. Each case gives a wanted size, a screen area, a scale and
 * the panel's proportions, and all cases share one minimum. Each result must match the expected
 * size. Unless the minimum was returned or the scale or area rules out fitting, the host's scaled,
 * rounded-up size must also lie inside the area.
 */
#include "editor/FitToScreen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using ZibAudio::fitToScreen;

namespace
{
    struct Case
    {
        const char* what;
        juce::Point<int> size;
        juce::Rectangle<int> area;
        // The factor that turns the logical size into the area's pixels. Zero or NaN make the size
        // come back unchanged.
        double scale;
        // Zero for both means no proportions are kept, and each side is cut to the area on its
        // own.
        int aspectWidth, aspectHeight;
        juce::Point<int> expected;
    };

    // Sizes are compared as text so that a failure prints both sizes readably.
    juce::String text (juce::Point<int> p) { return juce::String (p.x) + " x " + juce::String (p.y); }
}

// The panel's proportions are 983 : 400 and its minimum 393 x 160, as in the product editor.
TEST (FitToScreen, ASizeTheScreenCannotShowBecomesTheLargestOfThePanelsProportionsThatFits)
{
    const juce::Point<int> minimum { 393, 160 };
    const juce::Rectangle<int> uhd { 0, 0, 3840, 2160 }, sxga { 0, 0, 1280, 1024 };
    const double nan = std::numeric_limits<double>::quiet_NaN();

    // Worked examples: "too wide at 1" takes the area's 3840 px width, and 3840 * 400 / 983 =
    // 1562.56 is cut to 1562. "Too wide at 2" fits 3840 / 2 = 1920, giving 1920 * 400 / 983 =
    // 781.28, cut to 781.
    const Case cases[] = {
        { "fits at 1", { 983, 400 }, sxga, 1.0, 983, 400, { 983, 400 } },
        { "fits exactly at 2", { 1920, 781 }, uhd, 2.0, 983, 400, { 1920, 781 } },
        { "fits at 1.25 once rounded up", { 1024, 416 }, sxga, 1.25, 983, 400, { 1024, 416 } },
        { "too wide at 1", { 3932, 1600 }, uhd, 1.0, 983, 400, { 3840, 1562 } },
        { "too wide at 2", { 1966, 800 }, uhd, 2.0, 983, 400, { 1920, 781 } },
        { "too large at 1.25", { 3932, 1600 }, sxga, 1.25, 983, 400, { 1024, 416 } },
        { "too large on a screen placed off the origin", { 3932, 1600 }, uhd.withPosition (-3840, 200), 1.0, 983, 400, { 3840, 1562 } },
        { "too tall on a portrait screen", { 1500, 610 }, { 0, 0, 1080, 1920 }, 1.0, 983, 400, { 1080, 439 } },
        { "the minimum where even that does not fit", { 1966, 800 }, sxga, 4.0, 983, 400, minimum },
        { "other proportions are cut to the panel's within the size", { 4000, 160 }, uhd, 1.0, 983, 400, minimum },
        { "without proportions each side is cut", { 3000, 2000 }, sxga, 1.0, 0, 0, { 1280, 1024 } },
        { "no scale", { 3932, 1600 }, sxga, 0.0, 983, 400, { 3932, 1600 } },
        { "a scale that is not a number", { 3932, 1600 }, sxga, nan, 983, 400, { 3932, 1600 } },
        { "no area", { 3932, 1600 }, {}, 1.0, 983, 400, { 3932, 1600 } },
    };

    for (const auto& c : cases)
    {
        const auto fitted = fitToScreen (c.size, c.area, c.scale, c.aspectWidth, c.aspectHeight, minimum);
        EXPECT_EQ (text (fitted), text (c.expected)) << c.what;

        // What a host shows, its scaled size rounded up, lies inside the area unless the minimum
        // itself does not fit.
        if (fitted != minimum && c.scale > 0.0 && ! c.area.isEmpty())
        {
            // For example, 1024 x 416 at 1.25 becomes 1280 x 520, exactly the SXGA width and well
            // under its height.
            EXPECT_LE (std::ceil (fitted.x * c.scale), c.area.getWidth()) << c.what;
            EXPECT_LE (std::ceil (fitted.y * c.scale), c.area.getHeight()) << c.what;
        }
    }
}
