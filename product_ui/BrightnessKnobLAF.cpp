/*
 * Builds the look of the Shine knobs: the same Age background, mask and shadow art for the arc
 * knob, but with its own three arc colours and its own symbol art. Each paint hands the symbol's
 * background drawable, mask path and shadow resource to SymbolKnobFace, which draws them over the
 * knob. The destructor clears the path and releases the drawable.
 */
#include "product_ui/BrightnessKnobLAF.h"

#include "product_ui/SymbolKnobFace.h"

namespace DrellowUI
{

BrightnessKnobLAF::BrightnessKnobLAF (const ArtSource& art)
    : RoundedRotaryArcLAF (art.drawable ("Age_BG_svg"), art.drawable ("Age_Mask_svg"),
                           art.find ("Age_Shadow_png").data, art.find ("Age_Shadow_png").size,
                           juce::Colour (0xfff7b32b), juce::Colour (0xfff9c04e), juce::Colour (0xff624304),
                           true, false, nullptr),
      symbolBackground (art.drawable ("Bright_Symbol_BG_svg")),
      symbolMask (art.outline ("Bright_Symbol_Mask_svg")),
      symbolShadow (art.find ("Bright_Shadow_Symbol_png"))
{
}

BrightnessKnobLAF::~BrightnessKnobLAF()
{
    symbolMask.clear();
    symbolBackground.reset();
}

void BrightnessKnobLAF::drawKnobFace (juce::Graphics& g, juce::Slider& slider, bool hovered, bool,
                               juce::Rectangle<float> bounds, float, float, float)
{
    // Same path as the Age look. Only the symbol art and the colours from arcColourFor differ, so
    // any change to SymbolKnobFace changes both knobs.
    SymbolKnobFace::draw (g, slider, bounds, arcColourFor (slider.isEnabled(), hovered),
                          symbolBackground.get(), symbolMask, symbolShadow);
}

} // namespace DrellowUI
