/*
 * Checks how DrawableButtonLAF's drawToggleButton picks among eight drawables, four visual states
 * for the off row and four for the on row. The choice depends on parent enablement, toggle state,
 * hover and press. The tests also cover what it draws when art is missing, how disabled art falls
 * back to faded normal art, and how art is placed. CountingLAF counts calls to the content hook
 * and records the area it was given. paint renders one button into a blank image of its size, and
 * each state is told apart by the colour of a sampled pixel.
 */
#include "widgets/DrawableButtonLAF.h"
#include "widgets/ThreadSafeButton.h"

#include "LooksTestHelpers.h"

#include <gtest/gtest.h>

using LooksTest::blankImage;
using LooksTest::near;
using LooksTest::solid;

namespace
{
    // Off row: red shades, on row: blue shades; one colour per visual state.
    juce::Colour artColour (int toggle, int state)
    {
        // States 0 to 3 give channel values 60, 100, 140 and 180; for example, toggle 1 with state
        // 2 is pure blue 140. Distinct values let one pixel tell which drawable was painted.
        return toggle == 0 ? juce::Colour::fromRGB ((juce::uint8) (60 + 40 * state), 0, 0)
                           : juce::Colour::fromRGB (0, 0, (juce::uint8) (60 + 40 * state));
    }

    // Replaces the content hook with a counter and a record of the last area, drawing nothing, so
    // any pixels checked come from the look itself.
    struct CountingLAF : public DrawableButtonLAF
    {
        using DrawableButtonLAF::DrawableButtonLAF;

        void drawButtonContent (juce::Graphics&, juce::Button&, bool, bool, juce::Rectangle<float> b) override
        {
            ++contentCalls;
            lastArea = b;
        }

        int contentCalls = 0;
        juce::Rectangle<float> lastArea;
    };

    // Arguments run off-row states 0 to 3, then on-row states 0 to 3, each a solid drawable of the
    // matching artColour.
    std::unique_ptr<CountingLAF> fullLook()
    {
        return std::make_unique<CountingLAF> (solid (artColour (0, 0)), solid (artColour (0, 1)),
                                              solid (artColour (0, 2)), solid (artColour (0, 3)),
                                              solid (artColour (1, 0)), solid (artColour (1, 1)),
                                              solid (artColour (1, 2)), solid (artColour (1, 3)));
    }

    // Passes the given hover and press flags instead of the button's own mouse state.
    juce::Image paint (DrawableButtonLAF& look, juce::ToggleButton& button, bool over, bool down)
    {
        auto image = blankImage (button.getWidth(), button.getHeight());
        juce::Graphics g (image);
        look.drawToggleButton (g, button, over, down);
        return image;
    }
}

// Which drawable a button shows for each combination of enablement, toggle state and mouse.
TEST (DrawableButtonLAF, StateTable)
{
    // expectedState is the index within the row. 0 applies whenever the parent is disabled, even
    // with hover and press. 3 applies when down, including down and over together. 2 applies when
    // only over, and 1 otherwise.
    struct Row { const char* what; bool parentEnabled; bool on; bool over; bool down; int expectedState; };
    const Row rows[] = {
        { "off normal", true, false, false, false, 1 },
        { "off over", true, false, true, false, 2 },
        { "off down", true, false, false, true, 3 },
        { "on normal", true, true, false, false, 1 },
        { "on over", true, true, true, false, 2 },
        { "on, pressed and under the mouse", true, true, true, true, 3 },
        { "off, parent disabled", false, false, true, true, 0 },
        { "on, parent disabled", false, true, false, false, 0 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        // A fresh look for each row keeps contentCalls at exactly 1 for that row's single paint.
        auto look = fullLook();
        juce::Component parent;
        ZibAudio::ThreadSafeButton button ("Freeze");
        parent.addAndMakeVisible (button);
        button.setBounds (0, 0, 40, 40);
        button.setToggleState (row.on, juce::dontSendNotification);
        // juce's isEnabled also reflects a disabled parent, so the button counts as disabled
        // without being disabled itself.
        parent.setEnabled (row.parentEnabled);

        const auto image = paint (*look, button, row.over, row.down);
        // The centre pixel (20, 20) of the 40 x 40 button must match the drawable for the row's
        // toggle and state.
        EXPECT_TRUE (near (image.getPixelAt (20, 20), artColour (row.on ? 1 : 0, row.expectedState)));
        EXPECT_EQ (look->contentCalls, 1);
        EXPECT_EQ (look->lastArea, juce::Rectangle<float> (0.0f, 0.0f, 40.0f, 40.0f));
    }
}

TEST (DrawableButtonLAF, MissingArtOfAnEnabledButtonShowsOutlineAndName)
{
    // All eight drawables are null.
    CountingLAF look (nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);

    for (const bool on : { false, true })
    {
        SCOPED_TRACE (on ? "on" : "off");
        ZibAudio::ThreadSafeButton button ("Reverse");
        button.setBounds (0, 0, 100, 100);
        button.setToggleState (on, juce::dontSendNotification);

        const auto image = paint (look, button, false, false);
        // (50, 0) lies on the top edge, where the outline is expected: red near full, with alpha
        // 0.5 when off and 1.0 when on.
        const auto edge = image.getPixelAt (50, 0);
        EXPECT_GE (edge.getRed(), 250);
        EXPECT_NEAR (edge.getFloatAlpha(), on ? 1.0f : 0.5f, 0.02f);
        // Inside the outline, away from the centred name, nothing is drawn.
        EXPECT_EQ (image.getPixelAt (50, 10).getAlpha(), 0);

        // The name is written in the middle band of the button.
        int inked = 0;
        // Scans x 2 to 97 and y 40 to 59, skipping the border so the outline does not count as
        // ink.
        for (int x = 2; x < 98; ++x)
            for (int y = 40; y < 60; ++y)
                inked += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
        EXPECT_GT (inked, 0);
    }

    // With no art, an enabled button never reaches the content hook in either toggle state.
    EXPECT_EQ (look.contentCalls, 0);
}

TEST (DrawableButtonLAF, MissingArtWithEmptyNameShowsOnlyTheOutline)
{
    CountingLAF look (nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    ZibAudio::ThreadSafeButton button ("");
    button.setBounds (0, 0, 60, 60);

    const auto image = paint (look, button, false, false);
    int inkedInside = 0;
    // Covers the whole interior except a two-pixel border; with an empty name nothing is drawn
    // there.
    for (int x = 2; x < 58; ++x)
        for (int y = 2; y < 58; ++y)
            inkedInside += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;

    EXPECT_EQ (inkedInside, 0);
    // (0, 30) on the left edge shows that the outline is still drawn.
    EXPECT_GT (image.getPixelAt (0, 30).getAlpha(), 0);
}

TEST (DrawableButtonLAF, DisabledWithoutDisabledArtFadesTheNormalArt)
{
    // Only the off row's normal drawable, the second argument, is given; the disabled art is null.
    CountingLAF look (nullptr, solid (juce::Colours::red), nullptr, nullptr,
                      nullptr, nullptr, nullptr, nullptr);
    look.disabledOpacity = 0.7f;
    // Writing disabledOpacity is expected to show up in reducedOpacity as well.
    EXPECT_EQ (look.reducedOpacity, 0.7f);

    ZibAudio::ThreadSafeButton button ("Tape I");
    button.setBounds (0, 0, 30, 30);
    button.setEnabled (false);

    auto image = paint (look, button, false, false);
    // Pure red at about 0.7 alpha: the normal art, faded by disabledOpacity, stands in for the
    // missing disabled art.
    EXPECT_EQ (image.getPixelAt (15, 15).getRed(), 255);
    EXPECT_NEAR (image.getPixelAt (15, 15).getFloatAlpha(), 0.7f, 0.02f);
    EXPECT_EQ (look.contentCalls, 1);

    // On, with no art at all for the on row: nothing but the content hook.
    button.setToggleState (true, juce::dontSendNotification);
    image = paint (look, button, false, false);
    EXPECT_EQ (image.getPixelAt (15, 15).getAlpha(), 0);
    // The content hook still runs when no art is drawn, so the count reaches 2.
    EXPECT_EQ (look.contentCalls, 2);
}

TEST (DrawableButtonLAF, ArtKeepsItsProportionsCentred)
{
    // A 20 x 10 picture in a 40 x 40 button: drawn 40 x 20, centred vertically.
    CountingLAF look (nullptr, solid (juce::Colours::green, 20.0f, 10.0f), nullptr, nullptr,
                      nullptr, nullptr, nullptr, nullptr);
    ZibAudio::ThreadSafeButton button ("Time Mode");
    button.setBounds (0, 0, 40, 40);

    const auto image = paint (look, button, false, false);
    // Rows 5 and 35 lie outside the band from y 10 to 30 that the 40 x 20 picture covers.
    EXPECT_EQ (image.getPixelAt (20, 5).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (20, 35).getAlpha(), 0);
    // Columns 1 and 38 at mid-height are covered, so the art spans the full 40-pixel width.
    EXPECT_GT (image.getPixelAt (1, 20).getAlpha(), 200);
    EXPECT_GT (image.getPixelAt (38, 20).getAlpha(), 200);
    // Placement is plain centred, with no stretch or fill flags.
    EXPECT_EQ (look.placement.getFlags(), juce::RectanglePlacement::centred);
}
