/*
 * Builds the look of a tape's Gain knob. The side picks the normal and over arc colours and the
 * indicator art; a shared grey is used when disabled. drawKnobFace draws only the indicator: it
 * rotates the enabled or disabled drawable to the slider's position and draws it centred in the
 * bounds.
 */
#include "product_ui/GainKnobLAF.h"

namespace DrellowUI
{

namespace
{
    // Normal and over colours per side; the over colours are the tapes' own.
    juce::Colour normalColour (TapeDeckElement::Side side) { return juce::Colour (side == TapeDeckElement::right ? 0xff226081 : 0xff247f68); }
    // Only right gets the first colour. Any other value, including left, falls to the second.
    juce::Colour overColour (TapeDeckElement::Side side)   { return juce::Colour (side == TapeDeckElement::right ? 0xff3e9acc : 0xff50ceae); }
    const juce::Colour disabledColour { 0xff333333 };
}

const char* GainKnobLAF::indicatorArtName (TapeDeckElement::Side side) noexcept
{
    switch (side)
    {
        case TapeDeckElement::left:  return "Gain_Indicator_L_svg";
        case TapeDeckElement::right: return "Gain_Indicator_R_svg";
    }

    // Reached only for a value outside the enum. art.drawable then gets a null name.
    return nullptr;
}

GainKnobLAF::GainKnobLAF (const TapeDeckElement::Side& side, const ArtSource& art)
    : RoundedRotaryArcLAF (art.drawable ("Gain_BG_svg"), art.drawable ("Gain_Mask_svg"),
                           art.find ("Gain_Shadow_png").data, art.find ("Gain_Shadow_png").size,
                           normalColour (side), overColour (side), disabledColour,
                           false, true, nullptr),
      disabledIndicator (art.drawable ("Gain_Indicator_Disabled_svg")),
      indicator (art.drawable (indicatorArtName (side)))
{
}

GainKnobLAF::~GainKnobLAF()
{
    indicator.reset();
    disabledIndicator.reset();
}

void GainKnobLAF::drawKnobFace (juce::Graphics& g, juce::Slider& slider, bool, bool,
                                juce::Rectangle<float> bounds, float sliderPosProportional,
                                float rotaryStartAngle, float rotaryEndAngle)
{
    // The disabled indicator is the same for both sides. Only the enabled art differs by side.
    auto* art = slider.isEnabled() ? indicator.get() : disabledIndicator.get();

    // Art that did not parse leaves the face empty.
    if (art == nullptr)
        return;

    // This is a linear angle across the rotary range. For example, start -2.5, end 2.5 and
    // position 0.5 give angle 0, so the art stays upright.
    const auto angle = rotaryStartAngle + (rotaryEndAngle - rotaryStartAngle) * sliderPosProportional;

    // The save state undoes the rotation when drawing ends, so later drawing in this paint is not
    // turned.
    juce::Graphics::ScopedSaveState state (g);
    // The pivot is half the bounds' width and height, measured from the origin, not from the
    // bounds' own position.
    g.addTransform (juce::AffineTransform::rotation (angle, 0.5f * bounds.getWidth(), 0.5f * bounds.getHeight()));
    art->drawWithin (g, bounds, juce::RectanglePlacement::centred, 1.0f);
}

} // namespace DrellowUI
