// Building the panel's looks and deck widgets from the embedded art, and painting each at its
// size on the design grid (1x) and twice that (2x).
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
#include "widgets/ThreadSafeSlider.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
    using Side = DrellowUI::TapeDeckElement::Side;

    // Every look the panel holds, made once: what an editor opening pays for them. The first
    // time in a process parses the embedded art; later times copy the parsed art.
    void buildAllLooks (benchmark::State& state, const char*)
    {
        // The combo box and toggle are built once outside the timed loop and shared by every
        // selector and light strip made in it, so only the looks' construction and teardown are
        // timed. The list gets three items with ids 1 to 3.
        juce::ComboBox list;
        list.addItem ("Slow", 1);
        list.addItem ("Normal", 2);
        list.addItem ("Fast", 3);
        juce::ToggleButton reverse;

        // Each iteration builds, for both sides, a deck, a speed selector, a light strip and a
        // gain look. It then builds the side-free knob looks, the mix look and all six switch
        // looks, and destroys them at scope end, so teardown is timed too.
        for (auto _ : state)
        {
            for (auto side : { Side::left, Side::right })
            {
                DrellowUI::TapeDeckElement deck (side);
                DrellowUI::TapeSpeedSelector selector (side, list);
                DrellowUI::TapeSpeedLightWay strip (list, reverse);
                DrellowUI::GainKnobLAF gain (side);
                // Passing a member's pointer to DoNotOptimize keeps the compiler from dropping the
                // construction as unused.
                benchmark::DoNotOptimize (gain.indicator.get());
            }
            DrellowUI::AgeKnobLAF age;
            DrellowUI::BrightnessKnobLAF shine;
            DrellowUI::FeedbackKnobLAF feedback;
            DrellowUI::SpreadKnobLAF spread;
            auto mix = DrellowUI::makeMixSliderLook();
            for (auto look : { DrellowUI::SwitchLook::tape1Power, DrellowUI::SwitchLook::tape2Power, DrellowUI::SwitchLook::freeze,
                               DrellowUI::SwitchLook::timeMode, DrellowUI::SwitchLook::tape1Reverse, DrellowUI::SwitchLook::tape2Reverse })
            {
                auto switchLook = DrellowUI::makeSwitchLook (look);
                // Reading one entry of each switch look's stateDrawables keeps that look's
                // construction observable.
                benchmark::DoNotOptimize (switchLook.stateDrawables[1][1].get());
            }
            benchmark::DoNotOptimize (spread.dotIndicator.get());
        }
    }

    // One paint of a knob look on a slider of its design size, at a display scale.
    template <typename Look>
    void paintKnob (benchmark::State& state, Look& look, int w, int h)
    {
        // The registered Arg, 1 or 2, is the display scale.
        const auto scale = (float) state.range (0);
        ZibAudio::ThreadSafeSlider slider ("Knob");
        slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        slider.setRange (0.0, 100.0);
        slider.setValue (63.0);
        // The slider's value of 63 in the range 0 to 100 matches the 0.63 proportion passed to
        // drawRotarySlider below. The rotary angles 3.8 and 8.66 are used in both places, so the
        // slider and the call agree.
        slider.setRotaryParameters (3.8f, 8.66f, true);
        slider.setBounds (0, 0, w, h);
        // The image holds the design size times the scale: the age knob at 2x gets 414 by 414. It
        // is cleared only here, so each paint lands over the previous one.
        juce::Image image (juce::Image::ARGB, (int) ((float) w * scale), (int) ((float) h * scale), true);

        for (auto _ : state)
        {
            // A fresh Graphics each iteration keeps the scale transform from compounding across
            // iterations, and lets the look draw in design units w by h.
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (scale));
            look.drawRotarySlider (g, 0, 0, w, h, 0.63f, 3.8f, 8.66f, slider);
            benchmark::DoNotOptimize (image.getPixelData());
        }
    }

    // Each wrapper owns its look for the whole run and passes that look's design size. The gain
    // knob is measured on the left side only.
    void paintAgeKnob (benchmark::State& state)      { DrellowUI::AgeKnobLAF look;                paintKnob (state, look, 207, 207); }
    void paintFeedbackKnob (benchmark::State& state) { DrellowUI::FeedbackKnobLAF look;           paintKnob (state, look, 180, 180); }
    void paintGainKnob (benchmark::State& state)     { DrellowUI::GainKnobLAF look (Side::left);  paintKnob (state, look, 81, 81); }
    void paintSpread (benchmark::State& state)       { DrellowUI::SpreadKnobLAF look;             paintKnob (state, look, 356, 99); }

    // One paint of a deck: frame, speed row and light strip at their design sizes.
    void paintDeck (benchmark::State& state)
    {
        const auto scale = (float) state.range (0);
        juce::ComboBox list;
        list.addItem ("Slow", 1);
        list.addItem ("Normal", 2);
        list.addItem ("Fast", 3);
        list.setSelectedId (2);
        juce::ToggleButton reverse;
        reverse.setToggleState (true, juce::dontSendNotification);

        juce::Component deckArea;
        DrellowUI::TapeDeckElement deck (Side::left);
        DrellowUI::TapeSpeedSelector selector (Side::left, list);
        DrellowUI::TapeSpeedLightWay strip (list, reverse);
        // All three become children of deckArea in this order, so the deck frame is painted first,
        // under the selector and strip. Child bounds are relative to deckArea, which has the
        // deck's 536 by 431 size.
        for (auto* c : { (juce::Component*) &deck, (juce::Component*) &selector, (juce::Component*) &strip })
            deckArea.addAndMakeVisible (c);
        deckArea.setBounds (0, 0, 536, 431);
        deck.setBounds (0, 0, 536, 431);
        selector.setBounds (33, 300, 470, 66);
        strip.setBounds (122, 200, 292, 40);

        // At 2x this image is 1072 by 862 pixels.
        juce::Image image (juce::Image::ARGB, (int) (536.0f * scale), (int) (431.0f * scale), true);
        for (auto _ : state)
        {
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (scale));
            deckArea.paintEntireComponent (g, true);
            benchmark::DoNotOptimize (image.getPixelData());
        }
    }
}

// Registered first and run exactly once, firstInProcess alone pays the first-time parse of the
// art. The captured string is unused.
BENCHMARK_CAPTURE (buildAllLooks, firstInProcess, "")->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (buildAllLooks, again, "")->Unit (benchmark::kMillisecond);
// Each paint benchmark runs at Arg 1 and Arg 2, which paintKnob and paintDeck read as the scale.
BENCHMARK (paintAgeKnob)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK (paintFeedbackKnob)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK (paintGainKnob)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK (paintSpread)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK (paintDeck)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);

int main (int argc, char** argv)
{
    int result = 0;
    {
        // The GUI initialiser sits in an inner scope, so it outlives every benchmark and is
        // destroyed only after Shutdown.
        juce::ScopedJuceInitialiser_GUI gui;
        benchmark::Initialize (&argc, argv);
        // Unrecognised command-line arguments make the program run nothing and return 1.
        if (! benchmark::ReportUnrecognizedArguments (argc, argv))
            benchmark::RunSpecifiedBenchmarks();
        else
            result = 1;
        benchmark::Shutdown();
    }
    return result;
}
