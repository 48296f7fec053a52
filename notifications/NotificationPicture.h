#pragma once

#include <juce_graphics/juce_graphics.h>

#include <map>

namespace ZibAudio::PluginNotifications
{

// Turns a notification's "imageBase64" text into a picture, refusing input that could cost more
// than a picture of a card is worth: the text is capped in length, and the image's header is read
// before decoding, so that a PNG, JPEG or GIF claiming huge dimensions is never given
// width x height x 4 bytes. Anything refused or undecodable gives a null image.
struct NotificationPicture
{
    // Longest Base64 text decoded (3 MB of image data).
    static constexpr int maxBase64Length = 4 * 1024 * 1024;
    // Largest width and height, and pixel count, an image may claim.
    static constexpr int maxSide = 4096;
    static constexpr juce::int64 maxPixels = 4096 * 4096;

    static juce::Image decode (const juce::String& base64);

    // Width and height as the PNG, GIF or JPEG header gives them; false for any other data or a
    // header cut short.
    static bool readDimensions (const juce::MemoryBlock& data, int& width, int& height);
};

// Decoded pictures of one list of cards, kept from one rebuild of the list to the next so that
// each picture is decoded once per change of its text rather than once per rebuild.
// Message thread only.
class NotificationPictureCache
{
public:
    // The picture of this text: decoded now when it is new, else the one kept.
    juce::Image get (const juce::String& base64);

    // Drops every picture not asked for since the last call (called after each rebuild).
    void dropUnused();

    int size() const { return (int) pictures.size(); }
    int decodeCount() const { return decodes; }

private:
    struct Entry
    {
        juce::String text;
        juce::Image image;
        bool used = true;
    };

    std::multimap<juce::int64, Entry> pictures;
    int decodes = 0;
};

} // namespace ZibAudio::PluginNotifications
