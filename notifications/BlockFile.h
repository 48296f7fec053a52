#pragma once

#include <juce_core/juce_core.h>

namespace ZibAudio::PluginNotifications
{

// The framing of both notification files: a plain sequence of blocks, each an unsigned 64-bit
// little-endian payload length N followed by N bytes. No header, count or padding; an empty list
// is an empty file.
//
// Splits framed data into its payloads. Never reads past the end of the data: a damaged tail (a
// length field cut short, or a length running past the end) ends the list, which then holds the
// complete blocks before it.
juce::Array<juce::MemoryBlock> splitBlocks (const juce::MemoryBlock& data);

// Frames the payloads, in order.
juce::MemoryBlock joinBlocks (const juce::Array<juce::MemoryBlock>& payloads);

// The largest notification file that is read; a longer file is read only this far.
inline constexpr size_t maxNotificationFileBytes = 32 * 1024 * 1024;

// Reads the file into `data`: only the bytes actually read, at most maxNotificationFileBytes.
// False (and empty data) when the file does not exist as a file or cannot be opened.
bool readNotificationFile (const juce::File& file, juce::MemoryBlock& data);

// Replaces the file's content with `data` through a temporary file in the same folder that is
// renamed over it, so a reader (another instance of the plug-in) sees either the old or the new
// content, never a mix. Returns false, leaving the file as it was, when anything failed.
bool replaceNotificationFile (const juce::File& file, const juce::MemoryBlock& data);

// Removes what replacements of `file` left behind when the process ended between writing the
// temporary file and renaming it: the hidden temporary files of that file in its folder that
// have not changed for at least `minimumAge` (a younger one may belong to a write of another
// instance still under way). Returns how many were removed.
int removeStaleReplacements (const juce::File& file, juce::RelativeTime minimumAge = juce::RelativeTime::minutes (1));

} // namespace ZibAudio::PluginNotifications
