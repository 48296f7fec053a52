#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cmath>

namespace ZibAudio
{

// The editor's own length that a host's window length shows at the host's content scale.
//
// The framework's wrapper asks the host for the editor's own size times the scale, worked out in
// floats and rounded up to whole pixels, and then gives the editor the smallest own size that
// covers the window the host made: 983 x 400 at 1.5 asks for 1475 x 600, which gives the editor
// 984 x 400. The own length the wrapper would have asked that window for is the one it had; where
// there is none (a host that rounded down), the own length whose scaled length rounds down to it.
// (At scales below 2 a window length can be one own length rounded up and the next one rounded
// down, 1228 at 1.25 for 982 and 983: the wrapper's rounding up decides.)
inline int ownLengthForHostLength (int hostLength, float scale)
{
    if (! (scale > 0.0f) || hostLength <= 0)
        return hostLength;

    // As the wrapper scales: 400 times 1.2f is 480.00003 in floats, a window of 481.
    const auto askedFor = [scale] (int length) { return (int) std::ceil ((float) length * scale); };
    const auto exact = (double) hostLength / (double) scale;
    const auto nearest = (int) std::floor (exact);

    for (const auto length : { nearest - 1, nearest, nearest + 1 })
        if (length > 0 && askedFor (length) == hostLength)
            return length;

    // A tolerance for the scale's float error (1.1f is not exact).
    constexpr double tolerance = 1.0e-3;
    return juce::jmax (1, (int) std::ceil (exact - tolerance));
}

inline juce::Point<int> ownSizeForHostSize (juce::Point<int> hostSize, float scale)
{
    return { ownLengthForHostLength (hostSize.x, scale), ownLengthForHostLength (hostSize.y, scale) };
}

} // namespace ZibAudio
