/*
 * Decodes base64 picture text into framework images and keeps them for one list of cards under a
 * pixel budget. decode gives PictureText a target whose allocate makes a cleared ARGB image and
 * hands out its rows. The cache finds entries by the text's 64-bit hash and compares the full text
 * to tell colliding hashes apart. It charges each picture's pixels once per list until dropUnused
 * starts the next list.
 */
#include "notifications/NotificationPicture.h"

namespace ZibAudio::PluginNotifications
{

namespace
{
    // Pixels straight into a cleared ARGB image of the framework.
    struct ImageTarget final : PictureTarget
    {
        std::uint8_t* allocate (int width, int height, std::size_t& rowBytes) override
        {
            image = juce::Image (juce::Image::ARGB, width, height, true);
            pixels = std::make_unique<juce::Image::BitmapData> (image, juce::Image::BitmapData::readWrite);

            // Refused (null) unless the pixels are packed at 4 bytes each; rowBytes gets the
            // image's real row stride, which may be more than width × 4.
            if (pixels->pixelStride != 4 || pixels->lineStride < width * 4)
                return nullptr;

            rowBytes = (std::size_t) pixels->lineStride;
            return pixels->data;
        }

        juce::Image image;
        std::unique_ptr<juce::Image::BitmapData> pixels;
    };
}

juce::Image NotificationPicture::decode (const juce::String& base64, juce::int64 pixelLimit, bool* overLimit)
{
    ImageTarget target;
    const auto result = PictureText::decode (base64, pixelLimit, target);

    if (overLimit != nullptr)
        *overLimit = result == PictureResult::tooLarge;

    // The bitmap view is released before the image is handed out; every result other than decoded
    // gives a null image.
    target.pixels.reset();
    return result == PictureResult::decoded ? target.image : juce::Image();
}

NotificationPictureCache::NotificationPictureCache (juce::int64 budget) : pixelBudget (budget) {}

namespace
{
    juce::int64 pixelsOf (const juce::Image& image)
    {
        // A null image costs 0 pixels, and the product is taken in 64 bits so large sides do not
        // overflow int.
        return image.isValid() ? (juce::int64) image.getWidth() * image.getHeight() : 0;
    }
}

juce::Image NotificationPictureCache::get (const juce::String& base64)
{
    const auto key = base64.hashCode64();
    auto range = pictures.equal_range (key);

    for (auto it = range.first; it != range.second; ++it)
    {
        auto& entry = it->second;

        if (entry.text != base64)
            continue;

        // Counted once per list, however many cards show it.
        if (! entry.used)
        {
            const auto pixels = pixelsOf (entry.image);

            // Example: budget 1000 with 900 handed out: a kept 200-pixel picture is refused here,
            // yet it stays kept and unused.
            if (pixels > pixelBudget - pixelsHandedOut)
                return {};

            entry.used = true;
            pixelsHandedOut += pixels;
        }

        return entry.image;
    }

    ++decodes;
    bool overBudget = false;
    auto image = NotificationPicture::decode (base64, pixelBudget - pixelsHandedOut, &overBudget);

    if (overBudget)
        return {};

    pixelsHandedOut += pixelsOf (image);
    // Undecodable text is kept too, as a null image costing 0 pixels, so it is not decoded again
    // while cards ask for it.
    pictures.emplace (key, Entry { base64, image, true });
    return image;
}

void NotificationPictureCache::dropUnused()
{
    for (auto it = pictures.begin(); it != pictures.end();)
    {
        if (it->second.used)
        {
            it->second.used = false;
            ++it;
        }
        else
        {
            it = pictures.erase (it);
        }
    }

    // Each kept picture is charged again at its first get in the next list.
    pixelsHandedOut = 0;
}

} // namespace ZibAudio::PluginNotifications
