#include "product_ui/SwitchLooks.h"
#include "widgets/ThreadSafeButton.h"

#include "FakeArt.h"

#include <gtest/gtest.h>

using DrellowUI::SwitchLook;

// Every switch, off and on, in every visual state, shows the art of its name; the power, Freeze
// and TimeMode switches have no disabled art and show their normal art at half opacity instead.
// No caption is drawn over the art.
TEST (SwitchLooks, EachStateShowsItsArt)
{
    struct Look { SwitchLook look; const char* prefix; bool hasDisabledArt; };
    const Look looks[] = {
        { SwitchLook::tape1Power,   "Power_L_",   false },
        { SwitchLook::tape2Power,   "Power_R_",   false },
        { SwitchLook::freeze,       "Freeze_",    false },
        { SwitchLook::timeMode,     "Note_",      false },
        { SwitchLook::tape1Reverse, "Reverse_L_", true },
        { SwitchLook::tape2Reverse, "Reverse_R_", true },
    };
    const char* toggleWords[] = { "Off", "On" };
    const char* stateWords[] = { "Disabled", "Normal", "Hover", "Click" };

    for (const auto& look : looks)
    {
        FakeArt art;
        auto drawLook = DrellowUI::makeSwitchLook (look.look, art.source());

        for (int toggle = 0; toggle < 2; ++toggle)
            for (int state = 0; state < 4; ++state)
            {
                const auto expected = juce::String (look.prefix) + toggleWords[toggle] + "_"
                                    + stateWords[state == 0 && ! look.hasDisabledArt ? 1 : state] + "_svg";
                SCOPED_TRACE (expected + (state == 0 ? " (disabled)" : ""));

                juce::Component parent;
                ZibAudio::ThreadSafeButton button ("Switch name");
                parent.addAndMakeVisible (button);
                button.setBounds (0, 0, 60, 40);
                button.setToggleState (toggle == 1, juce::dontSendNotification);
                parent.setEnabled (state != 0);

                auto image = LooksRender::blank (60, 40);
                {
                    juce::Graphics g (image);
                    drawLook.drawToggleButton (g, button, state == 2 || state == 3, state == 3);
                }

                // The solid test art is square: centred in the wider switch, space left and right.
                EXPECT_EQ (image.getPixelAt (5, 20).getAlpha(), 0);
                const auto centre = image.getPixelAt (30, 20);
                EXPECT_EQ (art.artAt (centre.withAlpha ((juce::uint8) 0xff)), expected.toStdString());
                const auto faded = state == 0 && ! look.hasDisabledArt;
                EXPECT_NEAR (centre.getAlpha(), faded ? 128 : 255, 2);

                // A uniform picture: nothing drawn over the art.
                for (int x = 11; x < 49; x += 3)
                    ASSERT_EQ (image.getPixelAt (x, 20), centre) << x;
            }
    }
}
