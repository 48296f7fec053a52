#pragma once

#include <juce_graphics/juce_graphics.h>

// The two fonts of the product's widgets, made on first use from embedded TrueType data, shared by
// every editor and released when the framework shuts down. Callers take a copy and set the height
// they draw with.

// Captions: hover names, speed-button captions, unit texts. Extra kerning -0.1.
const juce::Font& getCaptionFont();

// Value displays: the value labels' numbers. No extra kerning.
const juce::Font& getDisplayFont();
