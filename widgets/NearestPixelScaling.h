#pragma once

#include <juce_graphics/juce_graphics.h>

namespace DrellowUI
{

// The image scaled to width x height by taking the nearest pixel: a small part of a smooth
// rescale's time, for drawings that stand in for a frame or two of a drag. The pixels are
// written into `store` (made larger when too small) and the result is the part that holds them;
// a null image when the source or the size has no pixels.
juce::Image scaledQuickly (const juce::Image& source, int width, int height, juce::Image& store);

// The same, with only the pixels inside `areas` written: the others keep what the store held.
juce::Image scaledQuickly (const juce::Image& source, int width, int height, juce::Image& store,
                           const juce::RectangleList<int>& areas);

// Makes `store` ready for scaledQuickly at about this size. True when it made a new one; a size
// without pixels (a side of 0 or less) makes none and leaves the store as it is.
bool prepareQuickStore (juce::Image& store, juce::Image::PixelFormat format, int width, int height);

// The pixel scale as a whole number at the scales where drawings are copied onto whole screen
// pixels (1 and 2: every logical pixel's edges are exact screen pixel edges); 0 at any other.
int wholePixelScale (float pixelScale) noexcept;

} // namespace DrellowUI
