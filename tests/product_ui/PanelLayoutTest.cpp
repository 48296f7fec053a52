// The panel's design grid in pixels: the worked tables at the default size, the one-pixel-short
// cases at the design size, logos, names, fonts, lane thickness and the background's fit.
#include "PanelTestFixture.h"

#include "editor/EditorFonts.h"
#include "product_ui/PanelColours.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <utility>
#include <vector>

using namespace DrellowUI::PanelGrid;

namespace
{
    // Pairs a child with the integer bounds it must get at the 983 × 400 default size.
    struct ChildRow
    {
        Child child;
        juce::Rectangle<int> at983x400;
    };

    // One row per child; the rows need not follow the enum order, but their count is checked
    // against numChildren.
    const ChildRow childRows[] = {
        { Child::display, { 333, 64, 316, 183 } },
        { Child::tape1Deck, { 0, 42, 323, 259 } },
        { Child::tape2Deck, { 659, 42, 323, 259 } },
        { Child::tape1SpeedSelector, { 21, 111, 283, 39 } },
        { Child::tape2SpeedSelector, { 679, 111, 283, 39 } },
        { Child::tape1Power, { 289, 52, 21, 23 } },
        { Child::tape2Power, { 671, 52, 21, 23 } },
        { Child::freeze, { 280, 345, 31, 31 } },
        { Child::timeMode, { 649, 320, 64, 40 } },
        { Child::tape1Reverse, { 150, 66, 30, 30 } },
        { Child::tape2Reverse, { 810, 66, 30, 30 } },
        { Child::tape1SpeedLightWay, { 68, 66, 193, 54 } },
        { Child::tape2SpeedLightWay, { 729, 66, 193, 54 } },
        { Child::tape1Age, { 11, 153, 124, 125 } },
        { Child::tape2Age, { 670, 153, 124, 125 } },
        { Child::tape1Shine, { 185, 153, 124, 125 } },
        { Child::tape2Shine, { 844, 153, 124, 125 } },
        { Child::feedback, { 361, 275, 108, 108 } },
        { Child::timeMs, { 513, 275, 108, 108 } },
        { Child::timeNotes, { 513, 275, 108, 108 } },
        { Child::mix, { 32, 345, 166, 9 } },
        { Child::spread, { 762, 325, 214, 59 } },
        { Child::tape1Gain, { 137, 190, 48, 48 } },
        { Child::tape2Gain, { 795, 190, 48, 48 } },
        { Child::tape1AgeLabel, { 53, 269, 38, 20 } },
        { Child::tape1ShineLabel, { 227, 269, 38, 20 } },
        { Child::tape1GainLabel, { 142, 269, 38, 20 } },
        { Child::tape2AgeLabel, { 714, 269, 38, 20 } },
        { Child::tape2ShineLabel, { 887, 269, 38, 20 } },
        { Child::tape2GainLabel, { 800, 269, 38, 20 } },
        { Child::feedbackLabel, { 395, 317, 38, 20 } },
        { Child::timeMsLabel, { 538, 317, 55, 20 } },
        { Child::timeNotesLabel, { 549, 317, 38, 20 } },
        { Child::spreadLabel, { 850, 309, 38, 20 } },
        { Child::mixLabel, { 30, 321, 38, 20 } },
        { Child::freezeIndicator, { 294, 322, 53, 19 } },
        { Child::timeModeIndicator, { 620, 339, 19, 1 } },
    };

    // The grid values, in units, of every child (the table the layout is drawn from).
    juce::Rectangle<int> gridUnits (Child child)
    {
        // Scales each box's fractions by the design width and height and rounds to the nearest
        // unit, giving the reference that the pixel results may fall at most one below.
        const auto& b = childBoxes[(size_t) child];
        return { juce::roundToInt (b.x.fraction * designWidth), juce::roundToInt (b.y.fraction * designHeight),
                 juce::roundToInt (b.w.fraction * designWidth), juce::roundToInt (b.h.fraction * designHeight) };
    }
}

TEST (PanelGrid, EveryChildAtTheDefaultSizeMatchesTheWorkedTable)
{
    // An ASSERT, so a child added to the grid without a row here stops the test before the
    // comparisons.
    ASSERT_EQ ((int) std::size (childRows), numChildren);
    for (const auto& row : childRows)
        EXPECT_EQ (childBounds (row.child, 983, 400), row.at983x400) << "child " << (int) row.child;
}

TEST (PanelGrid, AtTheDesignSizeSomeLengthsComeOutOnePixelShort)
{
    struct ShortCase { Child child; juce::Rectangle<int> expected; };
    // At the design size these are the children that come out one pixel short somewhere; freeze,
    // 31 × 31 at the default size, comes out 51 wide and 52 high.
    const ShortCase shortCases[] = {
        { Child::tape1Deck, { 0, 70, 535, 429 } },
        { Child::tape2Deck, { 1092, 70, 535, 429 } },
        { Child::tape1SpeedSelector, { 35, 185, 469, 66 } },
        { Child::tape2SpeedSelector, { 1125, 185, 469, 66 } },
        { Child::freeze, { 465, 571, 51, 52 } },
        { Child::timeMsLabel, { 891, 525, 92, 34 } },
    };
    for (const auto& c : shortCases)
        EXPECT_EQ (childBounds (c.child, designWidth, designHeight), c.expected) << "child " << (int) c.child;

    // Every other value is its grid value or one below it, never more.
    for (int i = 0; i < numChildren; ++i)
    {
        const auto px = childBounds ((Child) i, designWidth, designHeight);
        const auto units = gridUnits ((Child) i);
        // Each of x, y, width and height is compared with its rounded grid value: it may fall one
        // short but never exceed it.
        for (auto [got, grid] : { std::pair { px.getX(), units.getX() }, std::pair { px.getY(), units.getY() },
                                  std::pair { px.getWidth(), units.getWidth() }, std::pair { px.getHeight(), units.getHeight() } })
        {
            EXPECT_LE (got, grid) << "child " << i;
            EXPECT_GE (got, grid - 1) << "child " << i;
        }
    }
}

TEST (PanelGrid, LogosShareTheMakerFramesProportionsAndStartOutsideTheCorner)
{
    // With frames of aspect 168/300 = 0.56 the maker logo starts at (−21, −14), outside the
    // top-left corner; the product logo's 58 × 33 keeps about the same proportion.
    EXPECT_EQ (makerLogoBounds (983, 400, 168.0f / 300.0f), juce::Rectangle<int> (-21, -14, 127, 71));
    EXPECT_EQ (productLogoBounds (983, 400, 168.0f / 300.0f), juce::Rectangle<int> (914, 6, 58, 33));

    // Without frames both use 0.666.
    EXPECT_EQ (makerLogoBounds (983, 400, noFramesAspect).getHeight(), (int) (0.666f * (983.0f * 0.13f)));
    EXPECT_EQ (productLogoBounds (983, 400, noFramesAspect).getHeight(), (int) (0.666f * (983.0f * 0.06f)));
}

TEST (PanelGrid, HoverNameCentresAndFontsAtTheDefaultSize)
{
    // Centres in Name order, matching the texts in the next test: Mix at (48, 379), Feedback at
    // (415, 386) and so on, up to Time Mode at (681, 386).
    const juce::Point<int> centres[] = { { 48, 379 }, { 415, 386 }, { 568, 386 }, { 868, 386 }, { 37, 55 }, { 942, 55 },
                                         { 162, 52 }, { 818, 52 }, { 71, 248 }, { 245, 248 }, { 160, 248 }, { 731, 248 },
                                         { 904, 248 }, { 812, 248 }, { 295, 386 }, { 681, 386 } };
    // nameCentre takes the time mode switch's bounds, so the switch's default-size bounds are
    // passed in.
    const auto timeModeSwitch = childBounds (Child::timeMode, 983, 400);

    for (int i = 0; i < numNames; ++i)
        EXPECT_EQ (nameCentre ((Name) i, 983, 400, timeModeSwitch), centres[i]) << "name " << i;

    for (int i = 0; i < numNames; ++i)
        EXPECT_EQ (usesLargeNameFont ((Name) i), i == (int) Name::tape1 || i == (int) Name::tape2) << "name " << i;

    // The font heights scale with the panel height: 50 × 400 / 662 ≈ 30.21 and 60 × 400 / 662 ≈
    // 36.25. The lane thickness is 0.006 of the height: 2.4 at 400 and 3.972 at 662.
    EXPECT_NEAR (nameFontHeight (nameFontA, 400), 30.21f, 0.005f);
    EXPECT_NEAR (nameFontHeight (nameFontB, 400), 36.25f, 0.005f);
    EXPECT_NEAR (nameFontHeight (nameFontA, 662), 50.0f, 0.001f);
    EXPECT_NEAR (nameFontHeight (nameFontB, 662), 60.0f, 0.001f);
    EXPECT_FLOAT_EQ (positionLaneThickness (400), 2.4f);
    EXPECT_FLOAT_EQ (positionLaneThickness (662), 3.972f);
}

// The names in the caption font at their places: each lies inside the panel, and names on one
// line do not run into each other ("Tape II" cut at the right edge reads "Tape I").
TEST (PanelGrid, HoverNamesFitInsideThePanelAndKeepApart)
{
    // The captions in Name order; the static_assert keeps the list's length tied to numNames.
    const char* texts[] = { "Mix", "Feedback", "Basetime", "Spread", "Tape I", "Tape II", "Reverse", "Reverse",
                            "Age", "Shine", "Gain", "Age", "Shine", "Gain", "Freeze", "Time Mode" };
    static_assert (std::size (texts) == (size_t) numNames);

    // Checked at the default size, at 1628 × 662 and at a much larger 3932 × 1600.
    for (const auto& [w, h] : { std::pair { 983, 400 }, std::pair { 1628, 662 }, std::pair { 3932, 1600 } })
    {
        const auto timeModeSwitch = childBounds (Child::timeMode, w, h);
        std::vector<std::pair<int, juce::Range<float>>> spans;  // (line, horizontal extent)

        for (int i = 0; i < numNames; ++i)
        {
            auto font = getCaptionFont();
            font.setHeight (nameFontHeight (usesLargeNameFont ((Name) i) ? nameFontB : nameFontA, h));
            const auto centre = nameCentre ((Name) i, w, h, timeModeSwitch);
            // Half the caption's width in the font that name uses at this height, so the span is
            // centred on the name's centre.
            const float half = font.getStringWidthFloat (texts[i]) / 2.0f;
            const auto span = juce::Range<float> ((float) centre.x - half, (float) centre.x + half);

            EXPECT_GE (span.getStart(), 0.0f) << texts[i] << " at " << w << " x " << h;
            EXPECT_LE (span.getEnd(), (float) w) << texts[i] << " at " << w << " x " << h;
            spans.push_back ({ centre.y, span });
        }

        // Two names count as one line when their centres' y values differ by less than h / 20 (20
        // pixels at 400 high); such names must not overlap.
        for (size_t a = 0; a < spans.size(); ++a)
            for (size_t b = a + 1; b < spans.size(); ++b)
                if (std::abs (spans[a].first - spans[b].first) < h / 20)
                {
                    EXPECT_FALSE (spans[a].second.intersects (spans[b].second))
                        << texts[a] << " and " << texts[b] << " at " << w << " x " << h;
                }
    }
}

TEST (PanelGrid, AZeroSizedPanelGivesZeroSizedChildren)
{
    // Every child's rectangle must be empty when the panel has no size.
    for (int i = 0; i < numChildren; ++i)
        EXPECT_TRUE (childBounds ((Child) i, 0, 0).isEmpty()) << "child " << i;
}

TEST (PanelBackground, FitsInsideThePanelCentredWithBandsWhereProportionsDiffer)
{
    // Twice the grid's width: the art keeps the height's scale, centred, with bands left and right.
    const auto t = DrellowUI::UI::backgroundTransform (2 * 983, 400, 3257, 1324);
    const auto topLeft = juce::Point<float> (0, 0).transformedBy (t);
    const auto bottomRight = juce::Point<float> (3257, 1324).transformedBy (t);
    EXPECT_NEAR (topLeft.y, 0.0f, 0.01f);
    EXPECT_NEAR (bottomRight.y, 400.0f, 0.01f);
    // Centred means the art's left and right edges sum to the panel width.
    EXPECT_NEAR (topLeft.x + bottomRight.x, 2.0f * 983.0f, 0.01f);
    EXPECT_GT (topLeft.x, 400.0f);

    // Art of zero size gives the identity transform.
    EXPECT_TRUE (DrellowUI::UI::backgroundTransform (983, 400, 0, 0).isIdentity());
}

using PanelLayout = PanelTest::PanelFixture;

TEST_F (PanelLayout, ThePanelPlacesEveryChildByTheGrid)
{
    // The fixture builds the panel at this size; toggle and slider look up controls by their ids.
    makePanel (983, 400);
    using UI = DrellowUI::UI;
    auto& p = *panel;

    // Each component paired with its grid child; each must sit at exactly that child's bounds and
    // be a direct child of the panel. The time sliders share one box.
    const std::pair<juce::Component*, Child> placed[] = {
        { &p.tapeDecks[0], Child::tape1Deck }, { &p.tapeDecks[1], Child::tape2Deck },
        { &p.speedSelectors[0], Child::tape1SpeedSelector }, { &p.speedSelectors[1], Child::tape2SpeedSelector },
        { &toggle (UI::tape1PowerToggle), Child::tape1Power }, { &toggle (UI::tape2PowerToggle), Child::tape2Power },
        { &toggle (UI::freezeToggle), Child::freeze }, { &toggle (UI::timeModeToggle), Child::timeMode },
        { &toggle (UI::tape1ReverseToggle), Child::tape1Reverse }, { &toggle (UI::tape2ReverseToggle), Child::tape2Reverse },
        { &p.speedLightWays[0], Child::tape1SpeedLightWay }, { &p.speedLightWays[1], Child::tape2SpeedLightWay },
        { &slider (UI::tape1AgeSlider), Child::tape1Age }, { &slider (UI::tape2AgeSlider), Child::tape2Age },
        { &slider (UI::tape1ShineSlider), Child::tape1Shine }, { &slider (UI::tape2ShineSlider), Child::tape2Shine },
        { &slider (UI::feedbackSlider), Child::feedback }, { &slider (UI::timeMsSlider), Child::timeMs },
        { &slider (UI::timeNotesSlider), Child::timeNotes }, { &slider (UI::mixSlider), Child::mix },
        { &slider (UI::spreadSlider), Child::spread }, { &slider (UI::tape1GainSlider), Child::tape1Gain },
        { &slider (UI::tape2GainSlider), Child::tape2Gain },
        { p.tape1AgeLabel.get(), Child::tape1AgeLabel }, { p.tape1ShineLabel.get(), Child::tape1ShineLabel },
        { p.tape1GainLabel.get(), Child::tape1GainLabel }, { p.tape2AgeLabel.get(), Child::tape2AgeLabel },
        { p.tape2ShineLabel.get(), Child::tape2ShineLabel }, { p.tape2GainLabel.get(), Child::tape2GainLabel },
        { p.feedbackLabel.get(), Child::feedbackLabel }, { p.timeMsLabel.get(), Child::timeMsLabel },
        { p.timeNotesLabel.get(), Child::timeNotesLabel }, { p.spreadLabel.get(), Child::spreadLabel },
        { p.mixLabel.get(), Child::mixLabel },
        { &p.freezeIndicator, Child::freezeIndicator }, { &p.timeModeIndicator, Child::timeModeIndicator },
    };

    for (auto [component, child] : placed)
    {
        ASSERT_NE (component, nullptr);
        EXPECT_EQ (component->getBounds(), childBounds (child, 983, 400)) << "child " << (int) child;
        EXPECT_EQ (component->getParentComponent(), &p) << "child " << (int) child;
    }

    EXPECT_EQ (p.display.getBounds(), childBounds (Child::display, 983, 400));
    // The hover-name layer covers the whole panel.
    EXPECT_EQ (p.hoverNames.getBounds(), juce::Rectangle<int> (0, 0, 983, 400));
    EXPECT_EQ (p.productLogo.getBounds(), juce::Rectangle<int> (914, 6, 58, 33));

    // The speed lists stay out of the panel.
    for (auto* list : controls->comboBoxes)
        EXPECT_NE (list->getParentComponent(), &p);

    // Lane thickness: the position lanes follow the height, the audio lanes stay hairlines.
    auto& lanes = processor.oscilloscopeProcessor.channelInfo.channels;
    EXPECT_FLOAT_EQ ((float) lanes[1]->lineThickness, 2.4f);
    EXPECT_FLOAT_EQ ((float) lanes[3]->lineThickness, 2.4f);
    EXPECT_FLOAT_EQ ((float) lanes[0]->lineThickness, 1.0f);
    panel->setSize (designWidth, designHeight);
    EXPECT_FLOAT_EQ ((float) lanes[1]->lineThickness, 3.972f);

    // Hover names take their centres and fonts from the same pass.
    const int basetime = p.hoverNames.findEntry (&slider (UI::timeMsSlider));
    ASSERT_GE (basetime, 0);
    EXPECT_EQ (p.hoverNames.positions[basetime], nameCentre (Name::basetime, designWidth, designHeight, {}));
    // The tape 1 power toggle's name uses the large font: 60 at the design height, as
    // nameFontHeight gives for nameFontB at 662.
    EXPECT_NEAR (p.hoverNames.fonts[p.hoverNames.findEntry (&toggle (UI::tape1PowerToggle))].getHeight(), 60.0f, 0.01f);
}

TEST_F (PanelLayout, AZeroSizedPanelDrawsOnlyItsFill)
{
    makePanel (0, 0);
    // A cleared 4 × 4 image: after paint, its middle pixel must hold exactly the panel fill
    // colour.
    juce::Image image (juce::Image::ARGB, 4, 4, true);
    {
        juce::Graphics g (image);
        panel->paint (g);
    }
    EXPECT_EQ (image.getPixelAt (2, 2).getARGB(), DrellowUI::PanelColours::panelFill);
}

TEST_F (PanelLayout, TheDisplaySitsAboveTheNamesAndBelowTheLogosWithTapeOneOverTapeTwo)
{
    makePanel (983, 400);
    auto& p = *panel;
    // Child index sets the drawing order, higher drawn on top: the display is over the hover
    // names, under the maker logo, and the maker logo is under the product logo.
    EXPECT_GT (p.getIndexOfChildComponent (&p.display), p.getIndexOfChildComponent (&p.hoverNames));
    EXPECT_LT (p.getIndexOfChildComponent (&p.display), p.getIndexOfChildComponent (&p.makerLogo));
    EXPECT_LT (p.getIndexOfChildComponent (&p.makerLogo), p.getIndexOfChildComponent (&p.productLogo));

    EXPECT_EQ (p.display.rowSplit.load(), 1.0f);
    EXPECT_EQ (p.display.renderOffset, juce::Point<float> (0.0f, 0.05f));

    // A 524 x 303 display draws its lanes into x 5.24 to 518.76 and y 51.83 to 281.47.
    const auto frame = ZibAudio::Oscilloscope::Display::getRenderFrame ({ 0, 0, 524, 303 }, p.display.renderInsets,
                                                                        p.display.renderOffset);
    // For a 524-wide display the lanes start 5.24 in from each side, 1% of the width: 5.24 and 524
    // − 5.24 = 518.76.
    EXPECT_NEAR (frame.getX(), 5.24f, 0.01f);
    EXPECT_NEAR (frame.getRight(), 518.76f, 0.01f);
    EXPECT_NEAR (frame.getY(), 51.83f, 0.01f);
    EXPECT_NEAR (frame.getBottom(), 281.47f, 0.01f);
}
