#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cmath>

namespace ZibAudio
{

// The editor's own length that a host's window length shows at the host's content scale.
//
// The framework's wrapper asks the host for the editor's own size times the scale, rounded up to
// whole pixels, and then gives the editor the smallest own size that covers the window the host
// made: 983 x 400 at 1.5 asks for 1475 x 600, which gives the editor 984 x 400. The own length
// whose scaled length rounds up to the window's is the one it had; where there is none (a host
// that rounded down), the one whose scaled length rounds down to it. (At scales below 2 a window
// length can be one own length rounded up and the next one rounded down, 1228 at 1.25 for 982
// and 983: the wrapper's rounding up decides.)
inline int ownLengthForHostLength (int hostLength, double scale)
{
    if (! (scale > 0.0) || hostLength <= 0)
        return hostLength;

    // A tolerance for the scale's float error (1.1 is not exact: 480 times it is 528.00001).
    constexpr double tolerance = 1.0e-3;
    const auto exact = (double) hostLength / scale;
    const auto roundedUpFrom = (int) std::floor (exact + tolerance);

    if (roundedUpFrom > 0 && (double) hostLength - (double) roundedUpFrom * scale < 1.0 - tolerance)
        return roundedUpFrom;

    return juce::jmax (1, (int) std::ceil (exact - tolerance));
}

inline juce::Point<int> ownSizeForHostSize (juce::Point<int> hostSize, double scale)
{
    return { ownLengthForHostLength (hostSize.x, scale), ownLengthForHostLength (hostSize.y, scale) };
}

} // namespace ZibAudio
