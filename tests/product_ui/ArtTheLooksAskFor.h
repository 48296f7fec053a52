#pragma once

// Builds every deck widget and look of the panel once, through an art source that records the
// name of each piece of art asked for (and hands out the embedded one).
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

#include <set>
#include <string>

namespace ArtRequests
{
    // Builds every deck widget and look once from this art.
    inline void buildTheLooks (const DrellowUI::ArtSource& art)
    {
        juce::ComboBox list;
        list.addItem ("Slow", 1);
        juce::ToggleButton reverse;

        for (auto side : { DrellowUI::TapeDeckElement::left, DrellowUI::TapeDeckElement::right })
        {
            DrellowUI::TapeDeckElement deck (side, art);
            DrellowUI::TapeSpeedSelector selector (side, list, art);
            DrellowUI::GainKnobLAF gain (side, art);
        }
        DrellowUI::TapeSpeedLightWay strip (list, reverse, art);
        DrellowUI::AgeKnobLAF age (art);
        DrellowUI::BrightnessKnobLAF shine (art);
        DrellowUI::FeedbackKnobLAF feedback (art);
        DrellowUI::SpreadKnobLAF spread (art);
        auto mix = DrellowUI::makeMixSliderLook (art);
        for (auto look : { DrellowUI::SwitchLook::tape1Power, DrellowUI::SwitchLook::tape2Power, DrellowUI::SwitchLook::freeze,
                           DrellowUI::SwitchLook::timeMode, DrellowUI::SwitchLook::tape1Reverse, DrellowUI::SwitchLook::tape2Reverse })
            auto switchLook = DrellowUI::makeSwitchLook (look, art);
    }

    inline void recordArtTheLooksAskFor (std::set<std::string>& asked)
    {
        const DrellowUI::ArtSource recording ([&asked] (const char* name)
        {
            asked.insert (name);
            return DrellowUI::ArtSource::embedded().find (name);
        });

        buildTheLooks (recording);
    }
}
