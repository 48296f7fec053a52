#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// The product panel's design grid: every child's rectangle in grid units of the 1628 x 662 grid
// that the background art is drawn on, and the rule that turns grid units into pixels. All of
// the panel's geometry lives here, so that the layout is data and can be checked by tables.
namespace DrellowUI::PanelGrid
{
    constexpr int designWidth = 1628;
    constexpr int designHeight = 662;

    // A grid length along one axis, held as the single-precision fraction of that axis nearest
    // to value / axis length. Pixels = trunc(float(panel size) x fraction): products are made in
    // single precision and truncated, never rounded, so at the design size itself some lengths
    // come out one pixel short (a deck 429 high instead of 430).
    struct Length
    {
        float fraction;

        int pixels (int panelSize) const noexcept { return (int) ((float) panelSize * fraction); }
    };

    constexpr Length alongX (double units) { return { (float) (units / designWidth) }; }
    constexpr Length alongY (double units) { return { (float) (units / designHeight) }; }

    // A rectangle of the grid; x and width scale with the panel's width, y and height with its height.
    struct Box
    {
        Length x, y, w, h;

        juce::Rectangle<int> pixels (int panelWidth, int panelHeight) const noexcept
        {
            return { x.pixels (panelWidth), y.pixels (panelHeight), w.pixels (panelWidth), h.pixels (panelHeight) };
        }

        // The pixel centre: each half an integer division of the pixel size.
        juce::Point<int> centre (int panelWidth, int panelHeight) const noexcept
        {
            const auto r = pixels (panelWidth, panelHeight);
            return { r.getX() + r.getWidth() / 2, r.getY() + r.getHeight() / 2 };
        }
    };

    constexpr Box box (double x, double y, double w, double h)
    {
        return { alongX (x), alongY (y), alongX (w), alongY (h) };
    }

    // The children the grid places, in the order the layout places them.
    enum class Child
    {
        display,
        tape1Deck, tape2Deck,
        tape1SpeedSelector, tape2SpeedSelector,
        tape1Power, tape2Power,
        freeze, timeMode,
        tape1Reverse, tape2Reverse,
        tape1SpeedLightWay, tape2SpeedLightWay,
        tape1Age, tape2Age,
        tape1Shine, tape2Shine,
        feedback, timeMs, timeNotes,
        mix, spread,
        tape1Gain, tape2Gain,
        tape1AgeLabel, tape1ShineLabel, tape1GainLabel,
        tape2AgeLabel, tape2ShineLabel, tape2GainLabel,
        feedbackLabel, timeMsLabel, timeNotesLabel, spreadLabel, mixLabel,
        freezeIndicator, timeModeIndicator,
        count
    };

    constexpr int numChildren = (int) Child::count;

    inline constexpr std::array<Box, numChildren> childBoxes {{
        box (553, 107, 524, 303),     // display
        box (0, 70, 535, 430),        // tape 1 deck
        box (1092, 70, 535, 430),     // tape 2 deck
        box (35, 185, 470, 66),       // tape 1 speed selector
        box (1125, 185, 470, 66),     // tape 2 speed selector
        box (480, 87, 36, 39),        // tape 1 power
        box (1112, 87, 36, 39),       // tape 2 power
        box (465, 571, 52, 52),       // Freeze
        box (1075, 531, 106, 67),     // TimeMode
        box (249, 110, 50, 50),       // tape 1 reverse
        box (1343, 110, 50, 50),      // tape 2 reverse
        box (114, 110, 320, 90),      // tape 1 light strip
        box (1208, 110, 320, 90),     // tape 2 light strip
        box (19, 254, 207, 207),      // tape 1 Age
        box (1111, 254, 207, 207),    // tape 2 Age
        box (307, 254, 207, 207),     // tape 1 Shine
        box (1398, 254, 207, 207),    // tape 2 Shine
        box (599, 456, 180, 180),     // Feedback
        box (850, 456, 180, 180),     // time in ms
        box (850, 456, 180, 180),     // time in note values (the same place)
        box (53, 572, 275, 15),       // Mix
        box (1263, 539, 356, 99),     // Spread
        box (227, 315, 81, 81),       // tape 1 Gain
        box (1318, 315, 81, 81),      // tape 2 Gain
        box (89, 446, 64, 34),        // tape 1 Age label
        box (376, 446, 64, 34),       // tape 1 Shine label
        box (236, 446, 64, 34),       // tape 1 Gain label
        box (1183, 446, 64, 34),      // tape 2 Age label
        box (1470, 446, 64, 34),      // tape 2 Shine label
        box (1326, 446, 64, 34),      // tape 2 Gain label
        box (655, 525, 64, 34),       // Feedback label
        box (892, 525, 92, 34),       // time in ms label (wider, for four digits and the unit)
        box (910, 525, 64, 34),       // time in note values label
        box (1409, 513, 64, 34),      // Spread label
        box (51, 532, 64, 34),        // Mix label
        box (488, 534, 89, 33),       // Freeze indicator
        box (1028, 562, 33, 3),       // TimeMode indicator
    }};

    inline juce::Rectangle<int> childBounds (Child child, int panelWidth, int panelHeight) noexcept
    {
        return childBoxes[(size_t) child].pixels (panelWidth, panelHeight);
    }

    // Logos. Both are as high as the maker logo's frames are in proportion to their width
    // (frameAspect = height / width); the maker logo starts a little outside the top-left corner.
    constexpr float noFramesAspect = 0.666f;

    inline juce::Rectangle<int> makerLogoBounds (int panelWidth, int panelHeight, float frameAspect) noexcept
    {
        const float fw = (float) panelWidth * 0.13f;
        return { (int) ((float) panelWidth * -0.022f), (int) ((float) panelHeight * -0.035f),
                 (int) fw, (int) (frameAspect * fw) };
    }

    inline juce::Rectangle<int> productLogoBounds (int panelWidth, int panelHeight, float frameAspect) noexcept
    {
        const float fp = (float) panelWidth * 0.06f;
        return { (int) ((float) panelWidth * 0.93f), (int) ((float) panelHeight * 0.015f),
                 (int) fp, (int) (frameAspect * fp) };
    }

    // The two heights of the hover names, as fractions of the panel's height.
    constexpr Length nameFontA = alongY (50);
    constexpr Length nameFontB = alongY (60);

    inline float nameFontHeight (Length font, int panelHeight) noexcept { return (float) panelHeight * font.fraction; }

    // Hover names: where each is centred, in the order the layout places them. The "Time Mode"
    // name has no box: it is centred over the TimeMode switch at timeModeNameY.
    enum class Name
    {
        mix, feedback, basetime, spread, tape1, tape2, tape1Reverse, tape2Reverse,
        tape1Age, tape1Shine, tape1Gain, tape2Age, tape2Shine, tape2Gain, freeze, timeMode,
        count
    };

    constexpr int numNames = (int) Name::count;

    struct NamePlace
    {
        Box box;
        bool largeFont;
    };

    inline constexpr std::array<NamePlace, numNames - 1> nameBoxes {{
        { box (53, 596, 55, 65), false },     // Mix
        { box (625, 608, 127, 65), false },   // Feedback
        { box (878, 608, 127, 65), false },   // Basetime
        { box (1376, 608, 127, 65), false },  // Spread
        { box (26, 72, 73, 41), true },       // Tape I
        { box (1522, 72, 80, 41), true },     // Tape II
        { box (232, 72, 74, 33), false },     // tape 1 Reverse
        { box (1319, 72, 74, 33), false },    // tape 2 Reverse
        { box (100, 397, 38, 33), false },    // tape 1 Age
        { box (383, 397, 48, 33), false },    // tape 1 Shine
        { box (247, 397, 38, 33), false },    // tape 1 Gain
        { box (1194, 397, 38, 33), false },   // tape 2 Age
        { box (1475, 397, 48, 33), false },   // tape 2 Shine
        { box (1327, 397, 38, 33), false },   // tape 2 Gain
        { box (458, 608, 66, 65), false },    // Freeze
    }};

    constexpr Length timeModeNameY = alongY (640);

    // The centre of a name at this panel size; the TimeMode switch's bounds place "Time Mode".
    inline juce::Point<int> nameCentre (Name name, int panelWidth, int panelHeight,
                                        juce::Rectangle<int> timeModeSwitchBounds) noexcept
    {
        if (name == Name::timeMode)
            return { timeModeSwitchBounds.getX() + timeModeSwitchBounds.getWidth() / 2,
                     timeModeNameY.pixels (panelHeight) };

        return nameBoxes[(size_t) name].box.centre (panelWidth, panelHeight);
    }

    inline bool usesLargeNameFont (Name name) noexcept
    {
        return name != Name::timeMode && nameBoxes[(size_t) name].largeFont;
    }

    // The line thickness of the read-position lanes of the visualiser, in pixels of its image.
    inline float positionLaneThickness (int panelHeight) noexcept { return (float) panelHeight * 0.006f; }
}
