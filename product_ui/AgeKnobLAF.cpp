/*
 * Builds the look of the Age knob: the rotary arc knob of the base, made from the Age background,
 * mask and shadow art with its three arc colours, plus a symbol in the knob's middle. The symbol
 * is drawn by SymbolKnobFace from three pieces: a background drawable, an outline path used as a
 * mask and a shadow resource. The destructor clears the path and releases the drawable.
 */
#include "product_ui/AgeKnobLAF.h"

#include "product_ui/SymbolKnobFace.h"

namespace DrellowUI
{

AgeKnobLAF::AgeKnobLAF (const ArtSource& art)
    : RoundedRotaryArcLAF (art.drawable ("Age_BG_svg"), art.drawable ("Age_Mask_svg"),
                           art.find ("Age_Shadow_png").data, art.find ("Age_Shadow_png").size,
                           juce::Colour (0xffba1b1d), juce::Colour (0xffe0292c), juce::Colour (0xff590d0e),
                           true, false, nullptr),
      symbolBackground (art.drawable ("Age_Symbol_BG_svg")),
      symbolMask (art.outline ("Age_Symbol_Mask_svg")),
      symbolShadow (art.find ("Age_Shadow_Symbol_png"))
{
}

AgeKnobLAF::~AgeKnobLAF()
{
    symbolMask.clear();
    symbolBackground.reset();
}

void AgeKnobLAF::drawKnobFace (juce::Graphics& g, juce::Slider& slider, bool hovered, bool,
                               juce::Rectangle<float> bounds, float, float, float)
{
    // The arc colour picked from the slider's enabled state and the hover flag is passed on, so
    // the symbol is drawn in the same colour as the arc.
    SymbolKnobFace::draw (g, slider, bounds, arcColourFor (slider.isEnabled(), hovered),
                          symbolBackground.get(), symbolMask, symbolShadow);
}

} // namespace DrellowUI
