#pragma once

#include "product_ui/ProductArt.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace DrellowUI
{

// Look of the Spread control, a wide strip: rows of dots either side of a small knob. Lit bars
// grow outwards from the knob through the dots as the value rises, the knob's indicator turns
// and a lit ring inside the knob follows it; hovering brightens the lit parts. Disabled, only
// grey mono art shows. The slider it draws must be a ZibAudio::ThreadSafeSlider.
class SpreadKnobLAF : public juce::LookAndFeel_V4
{
public:
    explicit SpreadKnobLAF (const ArtSource& art = ArtSource::embedded());
    ~SpreadKnobLAF() override;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                           juce::Slider&) override;

    // The value as a proportion of the range, held to 0..1; 0 for a range without width.
    static double valueProportion (const juce::Slider&) noexcept;

    // The lit bars for a control of width `width` and height `height` at `proportion`: the left
    // one grows leftwards from 0.375 of the width, the right one rightwards from 0.625, each at
    // most 0.357 of the width. Empty rectangles at 0.
    struct Bars { juce::Rectangle<float> left, right; };
    static Bars barsFor (float width, float height, double proportion) noexcept;

    // Colour of the lit parts.
    static juce::Colour litColour (bool hovered) noexcept;

    std::unique_ptr<juce::Drawable> dotsBackground;
    std::unique_ptr<juce::Drawable> knobBackground;
    std::unique_ptr<juce::Drawable> dotsMono;
    std::unique_ptr<juce::Drawable> knobMono;
    juce::Path dotsMask;
    std::unique_ptr<juce::Drawable> dotIndicator;
    juce::Path knobMask;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpreadKnobLAF)
};

} // namespace DrellowUI
