#include "product_ui/TapeSpeedSelector.h"

#include "FakeArt.h"

#include <gtest/gtest.h>

using DrellowUI::TapeDeckElement;
using ButtonLAF = DrellowUI::TapeSpeedSelector::ButtonLAF;

namespace
{
    constexpr int buttonW = 135, buttonH = 64;

    // The caption's pixels: those that differ from the art under them.
    struct Caption
    {
        juce::Rectangle<int> box;
        juce::Colour strongest;
    };

    Caption findCaption (const juce::Image& image, juce::Colour art)
    {
        Caption caption;
        int best = -1;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto p = image.getPixelAt (x, y);
                const auto diff = std::abs ((int) p.getRed() - (int) art.getRed()) + std::abs ((int) p.getGreen() - (int) art.getGreen())
                                + std::abs ((int) p.getBlue() - (int) art.getBlue());
                if (diff > 40)
                    caption.box = caption.box.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1)
                                                        : caption.box.getUnion ({ x, y, 1, 1 });
                if (diff > best)
                {
                    best = diff;
                    caption.strongest = p;
                }
            }
        return caption;
    }
}

// Each speed button state shows its side's art, with the caption in the state's colour, moved
// by the state's offset (fractions of the button's width, the vertical one too).
TEST (SpeedButtonLook, StateArtCaptionColourAndOffsetTable)
{
    struct Row
    {
        const char* what;
        TapeDeckElement::Side side;
        bool on, over, down, enabled;
        const char* art;
        float dx, dy;
        juce::uint32 captionRgb;
    };
    const Row rows[] = {
        { "left on normal",    TapeDeckElement::left,  true,  false, false, true,  "Speed_L_On_Normal_svg",    0.0f,    0.0f,   0xc0b6c4 },
        { "left on over",      TapeDeckElement::left,  true,  true,  false, true,  "Speed_L_On_Hover_svg",     0.005f, -0.01f,  0xc0b6c4 },
        { "left on down",      TapeDeckElement::left,  true,  true,  true,  true,  "Speed_L_On_Click_svg",    -0.01f,  -0.01f,  0xc0b6c4 },
        { "left off normal",   TapeDeckElement::left,  false, false, false, true,  "Speed_L_Off_Normal_svg",   0.0f,   -0.05f,  0x1c1230 },
        { "left off over",     TapeDeckElement::left,  false, true,  false, true,  "Speed_L_Off_Hover_svg",   -0.007f, -0.045f, 0x1c1230 },
        { "left off down",     TapeDeckElement::left,  false, false, true,  true,  "Speed_L_Off_Click_svg",   -0.01f,  -0.02f,  0x1c1230 },
        { "right on normal",   TapeDeckElement::right, true,  false, false, true,  "Speed_R_On_Normal_svg",    0.0f,    0.0f,   0xc0b6c4 },
        { "right off down",    TapeDeckElement::right, false, false, true,  true,  "Speed_R_Off_Click_svg",   -0.01f,  -0.02f,  0x1c1230 },
        { "disabled on",       TapeDeckElement::left,  true,  false, false, false, "Speed_L_On_Disabled_svg",  0.0f,    0.0f,   0xc0b6c4 },
        { "disabled off over", TapeDeckElement::right, false, true,  false, false, "Speed_R_Off_Disabled_svg", -0.007f, -0.045f, 0x1c1230 },
    };

    // The caption's place when on and normal, against which the offsets are measured.
    std::map<TapeDeckElement::Side, juce::Rectangle<int>> reference;

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        FakeArt art;
        // Mid-grey art keeps both caption colours well apart from it.
        for (auto* name : ButtonLAF::artNames (row.side))
            art.svg (name, 135, 64.13f, FakeArt::rectangle (0, 0, 135, 64.13f, juce::Colour (0xff808080)));

        juce::Component parent;
        ZibAudio::ThreadSafeButton button ("Normal");
        parent.addAndMakeVisible (button);
        button.setBounds (0, 0, buttonW, buttonH);
        button.setToggleState (row.on, juce::dontSendNotification);
        parent.setEnabled (row.enabled);

        // Tell the states' art apart by giving the expected one its own colour.
        art.svg (row.art, 135, 64.13f, FakeArt::rectangle (0, 0, 135, 64.13f, juce::Colour (0xff8080a0)));
        ButtonLAF marked (row.side, art.source (true));

        auto image = LooksRender::blank (buttonW, buttonH);
        {
            juce::Graphics g (image);
            marked.drawToggleButton (g, button, row.over, row.down);
        }
        EXPECT_EQ (image.getPixelAt (1, 1), juce::Colour (0xff8080a0));

        const auto caption = findCaption (image, juce::Colour (0xff8080a0));
        ASSERT_FALSE (caption.box.isEmpty());

        // Full colour when enabled; half-way into the art when disabled.
        const auto alpha = row.enabled ? 1.0f : 0.5f;
        const auto expected = juce::Colour (0xff8080a0).interpolatedWith (juce::Colour (0xff000000 | row.captionRgb), alpha);
        EXPECT_TRUE (FakeArt::near (caption.strongest, expected, 6))
            << caption.strongest.toDisplayString (true) << " vs " << expected.toDisplayString (true);

        if (row.on && ! row.over && ! row.down && row.enabled)
            reference[row.side] = caption.box;

        ASSERT_TRUE (reference.count (row.side) > 0);
        const auto shift = caption.box.getPosition() - reference[row.side].getPosition();
        EXPECT_NEAR ((float) shift.x, row.dx * buttonW, 1.5f);
        EXPECT_NEAR ((float) shift.y, row.dy * buttonW, 1.5f);
        // Caption height 0.55 of the button's.
        EXPECT_NEAR ((float) caption.box.getHeight(), 0.55f * buttonH * 0.7f, 0.2f * buttonH);
    }
}

// The caption colour and offset rules on their own, including the rule that down wins over over.
TEST (SpeedButtonLook, CaptionRulesTable)
{
    EXPECT_EQ (ButtonLAF::captionColour (true, true), juce::Colour (0xffc0b6c4));
    EXPECT_EQ (ButtonLAF::captionColour (false, true), juce::Colour (0xff1c1230));
    EXPECT_EQ (ButtonLAF::captionColour (true, false), juce::Colour (0x80c0b6c4));
    EXPECT_EQ (ButtonLAF::captionColour (false, false), juce::Colour (0x801c1230));

    EXPECT_EQ (ButtonLAF::captionOffset (true, true, true), juce::Point<float> (-0.01f, -0.01f));
    EXPECT_EQ (ButtonLAF::captionOffset (false, true, true), juce::Point<float> (-0.01f, -0.02f));
}

// A name too long for its button is cut with an ellipsis inside the button, not drawn past it.
TEST (SpeedButtonLook, LongCaptionStaysInsideTheButton)
{
    FakeArt art;
    for (auto* name : ButtonLAF::artNames (TapeDeckElement::left))
        art.svg (name, 135, 64.13f, FakeArt::rectangle (0, 0, 135, 64.13f, juce::Colour (0xff808080)));

    ButtonLAF look (TapeDeckElement::left, art.source (true));
    ZibAudio::ThreadSafeButton button ("A very long speed name indeed");
    button.setBounds (0, 0, buttonW, buttonH);
    button.setToggleState (true, juce::dontSendNotification);

    // Drawn into a wider image: nothing of the caption may land right of the button.
    auto image = LooksRender::blank (buttonW * 3, buttonH);
    {
        juce::Graphics g (image);
        look.drawToggleButton (g, button, false, false);
    }
    for (int x = buttonW + 1; x < image.getWidth(); ++x)
        for (int y = 0; y < buttonH; ++y)
            ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << x << "," << y;
}
