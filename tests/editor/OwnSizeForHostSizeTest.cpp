// The editor's own size that a host's window shows at a content scale: a window that is the own
// size times the scale rounded up (as the framework's wrapper asks for it and hosts grant it), or
// rounded to the nearest pixel, maps back to that own size at every scale; rounded down, too,
// wherever no smaller own size rounds up to the same window.
#include "editor/OwnSizeForHostSize.h"

#include <gtest/gtest.h>

#include <cmath>

using ZibAudio::ownLengthForHostLength;

TEST (OwnSizeForHostSize, AWindowOfTheOwnSizeTimesTheScaleMapsBackToIt)
{
    // Sizes of the panel's proportions from the smallest to the largest, as a drag makes them.
    const int lengths[] = { 160, 393, 400, 481, 781, 800, 982, 983, 984, 1180, 1562, 1966, 3932 };

    for (const double scale : { 1.0, 1.1, 1.2, 1.25, 1.33, 1.45, 1.5, 1.75, 2.0, 2.4, 2.5, 3.0 })
        for (const int own : lengths)
        {
            SCOPED_TRACE (juce::String (own) + " at " + juce::String (scale));

            // Hosts tell the scale as a float, and the framework scales in floats.
            const auto scaledLength = [scale] (int length) { return (double) ((float) length * (float) scale); };
            const auto roundedUp = (int) std::ceil (scaledLength (own) - 1.0e-9);
            EXPECT_EQ (ownLengthForHostLength (roundedUp, (float) scale), own) << "rounded up";

            // Rounded otherwise, a window length is the own length's only where the next smaller
            // one does not round up to it.
            for (const auto other : { (int) std::floor (scaledLength (own) + 0.5), (int) std::floor (scaledLength (own) + 1.0e-9) })
            {
                if ((int) std::ceil (scaledLength (own - 1) - 1.0e-9) != other)
                {
                    EXPECT_EQ (ownLengthForHostLength (other, (float) scale), own) << "rounded to " << other;
                }
            }
        }
}

TEST (OwnSizeForHostSize, TheFigures)
{
    struct Case { int host; float scale; int own; };
    const Case cases[] = {
        { 1475, 1.5f, 983 },  // the window the wrapper asks for; the editor it then makes is 984
        { 1474, 1.5f, 983 },  // a host that rounded down
        { 600, 1.5f, 400 },
        { 1229, 1.25f, 983 },
        { 1228, 1.25f, 982 }, // 982 rounded up; 983 rounded down gives it too
        { 1966, 2.0f, 983 },
        { 481, 1.2f, 400 },   // 400 times 1.2f is a hair over 480 in floats
        { 480, 1.2f, 400 },
        { 983, 1.0f, 983 },
        { 1, 2.0f, 1 },       // a window shrunk to a pixel is no smaller than one
        { 0, 2.0f, 0 },
        { 500, 0.0f, 500 },   // no scale: the host's length
    };

    for (const auto& c : cases)
        EXPECT_EQ (ownLengthForHostLength (c.host, c.scale), c.own) << c.host << " at " << c.scale;
}
