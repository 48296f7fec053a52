#include "product_ui/AgeKnobLAF.h"
#include "product_ui/BrightnessKnobLAF.h"
#include "product_ui/FeedbackKnobLAF.h"
#include "product_ui/GainKnobLAF.h"
#include "product_ui/MixSliderLook.h"
#include "product_ui/SpreadKnobLAF.h"
#include "product_ui/SwitchLooks.h"
#include "product_ui/TapeDeckElement.h"
#include "product_ui/TapeSpeedLightWay.h"
#include "product_ui/TapeSpeedSelector.h"

#include <gtest/gtest.h>

#include <set>

// Every piece of art the looks and deck widgets ask for is embedded in the plug-in: SVGs parse
// to drawables, PNGs decode.
TEST (EmbeddedArt, EveryArtTheLooksAskForIsEmbeddedAndReadable)
{
    std::set<std::string> asked;
    const DrellowUI::ArtSource recording ([&asked] (const char* name)
    {
        asked.insert (name);
        return DrellowUI::ArtSource::embedded().find (name);
    });

    juce::ComboBox list;
    list.addItem ("Slow", 1);
    juce::ToggleButton reverse;

    for (auto side : { DrellowUI::TapeDeckElement::left, DrellowUI::TapeDeckElement::right })
    {
        DrellowUI::TapeDeckElement deck (side, recording);
        DrellowUI::TapeSpeedSelector selector (side, list, recording);
        DrellowUI::GainKnobLAF gain (side, recording);
    }
    DrellowUI::TapeSpeedLightWay strip (list, reverse, recording);
    DrellowUI::AgeKnobLAF age (recording);
    DrellowUI::BrightnessKnobLAF shine (recording);
    DrellowUI::FeedbackKnobLAF feedback (recording);
    DrellowUI::SpreadKnobLAF spread (recording);
    auto mix = DrellowUI::makeMixSliderLook (recording);
    for (auto look : { DrellowUI::SwitchLook::tape1Power, DrellowUI::SwitchLook::tape2Power, DrellowUI::SwitchLook::freeze,
                       DrellowUI::SwitchLook::timeMode, DrellowUI::SwitchLook::tape1Reverse, DrellowUI::SwitchLook::tape2Reverse })
        auto switchLook = DrellowUI::makeSwitchLook (look, recording);

    EXPECT_EQ (asked.size(), 91u);

    for (const auto& name : asked)
    {
        SCOPED_TRACE (name);
        const auto resource = DrellowUI::ArtSource::embedded().find (name.c_str());
        ASSERT_TRUE (resource.exists());

        if (juce::String (name).endsWith ("_png"))
            EXPECT_TRUE (juce::ImageFileFormat::loadFrom (resource.data, (size_t) resource.size).isValid());
        else
            EXPECT_NE (DrellowUI::ArtSource::embedded().drawable (name.c_str()), nullptr);
    }
}

// The embedded art is parsed once per process; every look gets a drawable of its own.
TEST (EmbeddedArt, EveryRequestGetsItsOwnCopy)
{
    const auto& art = DrellowUI::ArtSource::embedded();
    auto first = art.drawable ("Gain_BG_svg");
    auto second = art.drawable ("Gain_BG_svg");
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);
    EXPECT_NE (first.get(), second.get());
    EXPECT_EQ (first->getDrawableBounds(), second->getDrawableBounds());
    EXPECT_EQ (art.drawable ("No_Such_Art_svg"), nullptr);
    EXPECT_EQ (art.drawable (nullptr), nullptr);
}
