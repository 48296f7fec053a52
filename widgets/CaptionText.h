#pragma once

#include <juce_graphics/juce_graphics.h>

// Draws text in the graphics context's current font, in a colour. The caption font's tight
// spacing lets neighbouring glyphs overlap; in a translucent colour the glyphs would be blended
// one over another and every overlap would show as a brighter seam. Such text is drawn opaque
// into a layer that is then laid down with the colour's alpha, so it looks like one shape.
void drawCaptionText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                      juce::Justification justification, juce::Colour colour, bool useEllipses = true);
