#pragma once

#include "notifications/PictureDecoder.h"

#include <juce_core/juce_core.h>

namespace ZibAudio::PluginNotifications
{

// A notification's "imageBase64" text on its way to pixels, refusing input that could cost more
// than a picture of a card is worth: the text is capped in length, and the image's header is read
// before decoding, so that a PNG, JPEG or GIF claiming huge dimensions is never given
// width x height x 4 bytes. The decoding itself (see PictureDecoder.h) checks every size again,
// as the decoding library reads it. Needs only the framework's core; any thread.
struct PictureText
{
    // Longest Base64 text decoded (3 MB of image data).
    static constexpr int maxBase64Length = 4 * 1024 * 1024;
    // Largest width and height, and pixel count, an image may claim.
    static constexpr int maxSide = 4096;
    static constexpr juce::int64 maxPixels = 4096 * 4096;

    // Decodes the text into the target. `pixelLimit`: the most pixels this picture may have
    // besides the limits above; tooLarge tells that a picture was refused for that limit alone.
    static PictureResult decode (const juce::String& base64, juce::int64 pixelLimit, PictureTarget& target);

    // Width and height as the PNG, GIF or JPEG header gives them (a GIF's logical screen, a
    // JPEG's first frame header); false for any other data or a header cut short.
    static bool readDimensions (const juce::MemoryBlock& data, int& width, int& height);
};

} // namespace ZibAudio::PluginNotifications
