#pragma once

#include "product_ui/ProductArt.h"
#include "product_ui/TapeDeckElement.h"
#include "widgets/RoundedRotaryArcLAF.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace DrellowUI
{

// Look of one tape's Gain knob (-12 to +12 dB): the arc knob in the tape's colours with an arc
// that grows from the middle of the travel (0 dB) either way, and an indicator turned to the
// value, grey while the tape is off.
class GainKnobLAF : public RoundedRotaryArcLAF
{
public:
    GainKnobLAF (const TapeDeckElement::Side& side, const ArtSource& art = ArtSource::embedded());
    ~GainKnobLAF() override;

    using RoundedRotaryArcLAF::drawKnobFace;
    void drawKnobFace (juce::Graphics&, juce::Slider&, bool hovered, bool pressed,
                       juce::Rectangle<float> bounds, float sliderPosProportional,
                       float rotaryStartAngle, float rotaryEndAngle) override;

    // The side's indicator art; null for a value that is no side.
    static const char* indicatorArtName (TapeDeckElement::Side) noexcept;

    std::unique_ptr<juce::Drawable> disabledIndicator;
    std::unique_ptr<juce::Drawable> indicator;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GainKnobLAF)
};

} // namespace DrellowUI
