#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstddef>

// A typeface made from font data the plug-in carries, for the fonts of every editor.
//
// On Linux the framework's typefaces, even one made from memory, first scan every font file
// installed on the system into a process-wide list (in a heavy session, or on a desktop with many
// fonts, that is tens of milliseconds to seconds before the first editor can lay out a word). This
// one reads only the data it is given, with FreeType, and lays text out exactly as the framework's
// would: the same unhinted outlines, advances, ascent and kerning pairs. Elsewhere the framework's
// own typeface is used.
//
// The data is copied. The glyphs of printable ASCII are loaded as the typeface is made; any other
// character's glyph is loaded on its first use, and, as with the framework's typefaces, with no
// lock: text beyond ASCII is drawn with one typeface on one thread at a time.
juce::Typeface::Ptr makeEmbeddedTypeface (const void* data, std::size_t size);
