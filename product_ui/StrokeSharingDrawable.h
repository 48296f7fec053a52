#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace DrellowUI
{

// The drawable, with every path shape in it replaced by one that draws the same and whose copies
// share its path and stroke outline instead of making and allocating their own. A framework path
// shape copies its path and makes its stroke outline again whenever it is copied: for the panel's
// art that is most of the cost, and most of the memory, of an editor's build. The store keeps its
// drawables in this form and every editor gets copies of them.
//
// The replacement is a juce::DrawableShape that is no longer a juce::DrawablePath (nothing that
// takes the store's drawables looks for that type); its geometry cannot be changed, its fills can.
// Message thread, as for every drawable.
std::unique_ptr<juce::Drawable> withStrokesSharedByCopies (std::unique_ptr<juce::Drawable> drawable);

} // namespace DrellowUI
