#pragma once

#include "product_ui/ProductArt.h"
#include "widgets/RoundedRotaryArcLAF.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace DrellowUI
{

// Look of the Shine knobs of both decks: an amber symbol in the knob's middle that glows in the arc's
// state colour as the value rises, over the arc knob of the base. One look serves both knobs.
class BrightnessKnobLAF : public RoundedRotaryArcLAF
{
public:
    explicit BrightnessKnobLAF (const ArtSource& art = ArtSource::embedded());
    ~BrightnessKnobLAF() override;

    using RoundedRotaryArcLAF::drawKnobFace;
    void drawKnobFace (juce::Graphics&, juce::Slider&, bool hovered, bool pressed,
                       juce::Rectangle<float> bounds, float sliderPosProportional,
                       float rotaryStartAngle, float rotaryEndAngle) override;

    std::unique_ptr<juce::Drawable> symbolBackground;
    juce::Path symbolMask;
    // The shadow laid over the symbol, decoded through the image cache when painted.
    EmbeddedResource symbolShadow;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrightnessKnobLAF)
};

} // namespace DrellowUI
