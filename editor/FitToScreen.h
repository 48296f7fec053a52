#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cmath>

namespace ZibAudio
{

// The size at which an editor of `size` (in its own units) opens on a screen whose usable area is
// `area` (in screen units), when the host draws the editor `contentScale` times larger.
//
// A size whose scaled extent fits the area is returned unchanged. Otherwise the result is the
// largest size of the proportions aspectWidth : aspectHeight that fits both the area (divided by
// the scale) and `size` itself; without proportions to keep (either of them 0), each side is cut
// to the room. The result is never below `minimum`, even where the minimum does not fit.
// Rounding goes down, so that a host rounding the scaled size up still stays inside the area.
inline juce::Point<int> fitToScreen (juce::Point<int> size, juce::Rectangle<int> area, double contentScale,
                                     int aspectWidth, int aspectHeight, juce::Point<int> minimum)
{
    if (area.isEmpty() || ! std::isfinite (contentScale) || contentScale <= 0.0)
        return size;

    // A quotient that is whole in exact arithmetic must not lose a pixel to the division.
    constexpr double wholeTolerance = 1.0e-9;
    const auto roomWidth  = (int) std::floor ((double) area.getWidth()  / contentScale + wholeTolerance);
    const auto roomHeight = (int) std::floor ((double) area.getHeight() / contentScale + wholeTolerance);

    if (size.x <= roomWidth && size.y <= roomHeight)
        return size;

    const auto boxWidth  = juce::jmin (roomWidth, size.x);
    const auto boxHeight = juce::jmin (roomHeight, size.y);
    auto width = boxWidth, height = boxHeight;

    if (aspectWidth > 0 && aspectHeight > 0)
    {
        const auto ratio = (double) aspectWidth / (double) aspectHeight;
        width  = juce::jmin (boxWidth, (int) std::floor ((double) boxHeight * ratio + wholeTolerance));
        height = (int) std::floor ((double) width / ratio + wholeTolerance);
    }

    return { juce::jmax (width, minimum.x), juce::jmax (height, minimum.y) };
}

} // namespace ZibAudio
