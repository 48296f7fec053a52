#pragma once

#include <juce_graphics/juce_graphics.h>

// The two fonts of the product's widgets, made once per process from embedded TrueType data and
// shared by every editor. Callers take a copy and set the height they draw with.

// Captions: hover names, speed-button captions, unit texts. Extra kerning -0.1.
const juce::Font& getCaptionFont();

// Value displays: the value labels' numbers. No extra kerning.
const juce::Font& getDisplayFont();
