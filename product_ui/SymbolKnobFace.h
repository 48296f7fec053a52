#pragma once

#include "product_ui/ProductArt.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace DrellowUI
{

// The face shared by the Age and Shine knobs: a symbol in the knob's middle whose shape glows
// in the knob's state colour as the value rises, under a fixed shadow image.
namespace SymbolKnobFace
{
    // The slider's value as a proportion of its range, linear (no skew); 0 for a range
    // without width.
    double valueProportion (const juce::Slider&) noexcept;

    // The glow's alpha byte for a proportion: 0 at or below 0, 255 at or above 1, else
    // rounded p x 255.
    juce::uint8 glowAlpha (double proportion) noexcept;

    // The transform that fits a symbol outline with the given bounds uniformly into the knob's
    // bounds, centred; the identity when either has no positive width or height.
    juce::AffineTransform fitOutline (juce::Rectangle<float> outlineBounds, juce::Rectangle<float> bounds) noexcept;

    // The rectangle the glow fills: the bounds inset by 0.05 x their height on every side.
    juce::Rectangle<float> glowArea (juce::Rectangle<float> bounds) noexcept;

    // Draws the whole face. A missing background or shadow is skipped; an empty outline
    // shows no glow.
    void draw (juce::Graphics&, juce::Slider&, juce::Rectangle<float> bounds, juce::Colour stateColour,
               const juce::Drawable* symbolBackground, const juce::Path& symbolMask,
               const EmbeddedResource& symbolShadowPng);
}

} // namespace DrellowUI
