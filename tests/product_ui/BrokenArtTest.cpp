/*
 * Builds every knob look and the mix look from an art source that gives either no resource or
 * bytes that do not parse, draws each on a slider in every enabled and hovered state, and checks
 * that sampled pixels stay fully transparent. The same source then feeds a right deck widget and
 * the speed light strip, whose painted centres must also be empty.
 */
#include "product_ui/AgeKnobLAF.h"
#include "product_ui/BrightnessKnobLAF.h"
#include "product_ui/FeedbackKnobLAF.h"
#include "product_ui/GainKnobLAF.h"
#include "product_ui/MixSliderLook.h"
#include "product_ui/SpreadKnobLAF.h"
#include "product_ui/TapeDeckElement.h"
#include "product_ui/TapeSpeedLightWay.h"
#include "widgets/ThreadSafeSlider.h"

#include "FakeArt.h"

#include <gtest/gtest.h>

// A look or deck widget whose art is missing or does not parse draws nothing, in every state,
// rather than reaching for art it does not have.
TEST (BrokenArt, LooksAndWidgetsWithoutArtDrawNothing)
{
    // Static, so the bytes the source points at stay alive after the lambda returns; sizeof counts
    // the closing null.
    static const char junk[] = "<svg this is not";
    for (auto missing : { true, false })
    {
        SCOPED_TRACE (missing ? "missing art" : "art that does not parse");
        // The name asked for is ignored, so every piece of art is missing, or every piece is junk.
        const DrellowUI::ArtSource art ([missing] (const char*)
        {
            return missing ? DrellowUI::EmbeddedResource {} : DrellowUI::EmbeddedResource { junk, (int) sizeof (junk) };
        });

        std::vector<std::unique_ptr<juce::LookAndFeel>> looks;
        looks.push_back (std::make_unique<DrellowUI::AgeKnobLAF> (art));
        looks.push_back (std::make_unique<DrellowUI::BrightnessKnobLAF> (art));
        looks.push_back (std::make_unique<DrellowUI::FeedbackKnobLAF> (art));
        looks.push_back (std::make_unique<DrellowUI::GainKnobLAF> (DrellowUI::TapeDeckElement::left, art));
        looks.push_back (std::make_unique<DrellowUI::GainKnobLAF> (DrellowUI::TapeDeckElement::right, art));
        looks.push_back (std::make_unique<DrellowUI::SpreadKnobLAF> (art));
        auto mix = DrellowUI::makeMixSliderLook (art);
        // The mix look is held by value, not in looks; putting it first makes look 0 in failure
        // messages the mix look.
        std::vector<juce::LookAndFeel*> all { &mix };
        for (auto& look : looks)
            all.push_back (look.get());

        for (auto enabled : { true, false })
            for (auto hovered : { true, false })
                for (size_t i = 0; i < all.size(); ++i)
                {
                    // A fresh parent and slider for each draw; disabling the parent is what makes
                    // the slider report itself disabled.
                    juce::Component parent;
                    ZibAudio::ThreadSafeSlider slider ("Knob");
                    parent.addAndMakeVisible (slider);
                    slider.setRange (0.0, 100.0);
                    slider.setValue (60.0);
                    slider.setBounds (0, 0, 80, 80);
                    slider.hovered = hovered;
                    parent.setEnabled (enabled);

                    auto image = LooksRender::blank (80, 80);
                    {
                        juce::Graphics g (image);
                        // Proportion 0.6 matches the value 60 on the 0 to 100 range.
                        all[i]->drawRotarySlider (g, 0, 0, 80, 80, 0.6f, 3.8f, 8.66f, slider);
                    }
                    // Every fourth pixel: 20 x 20 = 400 samples per draw.
                    for (int y = 0; y < 80; y += 4)
                        for (int x = 0; x < 80; x += 4)
                            ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << "look " << i << " at " << x << "," << y;
                }

        juce::ComboBox list;
        list.addItem ("Slow", 1);
        // A selected speed and reverse switched on give the strip a lit state to draw, if it had
        // art.
        list.setSelectedId (1);
        juce::ToggleButton reverse;
        reverse.setToggleState (true, juce::dontSendNotification);
        DrellowUI::TapeDeckElement deck (DrellowUI::TapeDeckElement::right, art);
        DrellowUI::TapeSpeedLightWay strip (list, reverse, art);

        for (juce::Component* widget : { (juce::Component*) &deck, (juce::Component*) &strip })
        {
            widget->setBounds (0, 0, 40, 40);
            EXPECT_EQ (LooksRender::paint (*widget).getPixelAt (20, 20).getAlpha(), 0);
        }
    }
}
