#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cmath>

namespace ZibAudio
{

// The largest rectangle of the proportions width : height that fits in `area`, centred in it.
// An area whose proportions are these up to the rounding of one side to whole pixels (as the
// framework's constrainer makes them, e.g. 1180 x 481 for 983 : 400) is returned whole, so an
// editor at such a size is laid out exactly as before.
inline juce::Rectangle<int> fitToAspect (juce::Rectangle<int> area, int width, int height)
{
    if (width <= 0 || height <= 0 || area.isEmpty())
        return area;

    const double ratio = (double) width / (double) height;
    const auto w = (double) area.getWidth();
    const auto h = (double) area.getHeight();

    if (std::abs (w - h * ratio) <= 1.0 || std::abs (h - w / ratio) <= 1.0)
        return area;

    if (w > h * ratio)
        return area.withSizeKeepingCentre (juce::jmax (1, juce::roundToInt (h * ratio)), area.getHeight());

    return area.withSizeKeepingCentre (area.getWidth(), juce::jmax (1, juce::roundToInt (w / ratio)));
}

} // namespace ZibAudio
