#pragma once

#include "notifications/PictureText.h"

#include <juce_graphics/juce_graphics.h>

#include <map>

namespace ZibAudio::PluginNotifications
{

// Turns a notification's "imageBase64" text into a picture for its card, through PictureText's
// checks and PictureDecoder's libraries. Anything refused or undecodable gives a null image.
struct NotificationPicture
{
    static constexpr int maxBase64Length = PictureText::maxBase64Length;
    static constexpr int maxSide = PictureText::maxSide;
    static constexpr juce::int64 maxPixels = PictureText::maxPixels;

    // `pixelLimit`: the most pixels this picture may have besides the limits above. `overLimit`
    // (when given) is set when a picture is refused for that limit alone.
    static juce::Image decode (const juce::String& base64, juce::int64 pixelLimit = maxPixels,
                               bool* overLimit = nullptr);

    static bool readDimensions (const juce::MemoryBlock& data, int& width, int& height)
    {
        return PictureText::readDimensions (data, width, height);
    }
};

// Decoded pictures of one list of cards, kept from one rebuild of the list to the next so that
// each picture is decoded once per change of its text rather than once per rebuild.
//
// The pictures handed out between two calls of dropUnused (one list) hold at most `pixelBudget`
// pixels together (4 bytes each): each picture alone may pass the limits of NotificationPicture,
// but many of them would not fit in memory. A picture that would go over the budget is refused
// (the card shows the default picture) and is not kept, so a later list may show it.
// Message thread only.
class NotificationPictureCache
{
public:
    static constexpr juce::int64 defaultPixelBudget = NotificationPicture::maxPixels;

    explicit NotificationPictureCache (juce::int64 pixelBudget = defaultPixelBudget);

    // The picture of this text: decoded now when it is new, else the one kept; null when it
    // does not decode or when this list has no room left for it.
    juce::Image get (const juce::String& base64);

    // Drops every picture not asked for since the last call and starts a new list's budget
    // (called after each rebuild).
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
    juce::int64 pixelBudget;
    juce::int64 pixelsHandedOut = 0; // by this list's get calls
};

} // namespace ZibAudio::PluginNotifications
