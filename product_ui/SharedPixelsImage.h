#pragma once

#include <juce_graphics/juce_graphics.h>

namespace DrellowUI
{

// An image whose pixels are `owner`'s: drawing into it changes the owner's pixels. It keeps its
// own list of listeners, which the framework tells of every drawing and which is not made for
// two threads at once: so one thread can draw into the owner while another draws into this
// image, at pixels the other leaves alone. Made on the thread that writes the owner (the
// owner's listeners are told here that its pixels change); the image keeps the owner's pixels.
// An invalid owner gives an invalid image.
juce::Image sharedPixelsImage (const juce::Image& owner);

} // namespace DrellowUI
