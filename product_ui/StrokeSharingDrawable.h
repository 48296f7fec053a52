#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace DrellowUI
{

// The drawable, with every path shape in it replaced by one that draws the same and whose copies
// take the stroke outline already made instead of making it again. A framework path shape makes
// its stroke outline whenever it is copied, and for the panel's art that is more than half the
// cost of a copy: the store keeps its drawables in this form and every editor gets copies of them.
//
// The replacement is a juce::DrawableShape that is no longer a juce::DrawablePath (nothing that
// takes the store's drawables looks for that type). Message thread, as for every drawable.
std::unique_ptr<juce::Drawable> withStrokesSharedByCopies (std::unique_ptr<juce::Drawable> drawable);

} // namespace DrellowUI
