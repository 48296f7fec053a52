#pragma once

#include <juce_graphics/juce_graphics.h>

namespace DrellowUI
{

// The panel's background where the screen has more pixels than the art: the panel's fill with
// the art drawn enlarged (by the framework's smooth resampling) and fitted, at the panel's size
// in screen pixels. Copied onto the screen at whole pixels it gives the same pixels as drawing
// the art there, for a small part of the time. It is drawn into `store` (made larger when too
// small: new memory is slow to write the first time, so the steps of a resize reuse it) and the
// result is the part that holds it. Any thread that owns the store: it only reads the art.
juce::Image drawEnlargedBackground (const juce::Image& art, int panelWidth, int panelHeight, int pixelScale, juce::Image& store);

// Whether the panel at this pixel scale draws its background from drawEnlargedBackground: the
// art is smaller than the screen's pixels, at a scale whose pixels have exact edges in logical
// units (1 or 2).
bool drawsEnlargedBackground (const juce::Image& art, int panelWidth, int panelHeight, float pixelScale);

} // namespace DrellowUI
