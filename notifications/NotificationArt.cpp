/*
 * Maps each NotificationArt value to its embedded SVG bytes and turns those bytes into drawables
 * for the views. NotificationArtLibrary::create parses an art's bytes the first time it is asked
 * for and keeps the result in its `parsed` map. Every later request gets a copy of that drawable.
 * A failed parse is stored too, as null, so it is not tried again. The file also loads the default
 * card picture through the image cache, and derives a drawable's aspect ratio with a fallback for
 * missing or empty bounds.
 */
#include "notifications/NotificationArt.h"

#include "BinaryData.h"


namespace ZibAudio::PluginNotifications
{

namespace
{
    // The address and byte count of one embedded resource, as BinaryData declares them.
    struct ArtData
    {
        const char* data;
        int size;
    };

    // Every enumerator has its case, so the null result after the switch is reached only by a
    // value outside the listed enumerators. create turns that null result into a null drawable.
    ArtData dataOf (NotificationArt art)
    {
        using namespace BinaryData;

        switch (art)
        {
            case NotificationArt::bubble:         return { Notification_Bubble_svg, Notification_Bubble_svgSize };
            case NotificationArt::bell:           return { Notification_Bell_svg, Notification_Bell_svgSize };
            case NotificationArt::card:           return { Notification_Card_svg, Notification_Card_svgSize };
            case NotificationArt::cardHover:      return { Notification_Card_Hover_svg, Notification_Card_Hover_svgSize };
            case NotificationArt::unreadDot:      return { Notification_Dot_svg, Notification_Dot_svgSize };
            case NotificationArt::dismissNormal:  return { Notification_Dismiss_Normal_svg, Notification_Dismiss_Normal_svgSize };
            case NotificationArt::dismissOver:    return { Notification_Dismiss_Hover_svg, Notification_Dismiss_Hover_svgSize };
            case NotificationArt::dismissDown:    return { Notification_Dismiss_Click_svg, Notification_Dismiss_Click_svgSize };
            case NotificationArt::leftCap:        return { Notification_Cap_Left_svg, Notification_Cap_Left_svgSize };
            case NotificationArt::rightCap:       return { Notification_Cap_Right_svg, Notification_Cap_Right_svgSize };
            case NotificationArt::divider:        return { Notification_Divider_svg, Notification_Divider_svgSize };
            case NotificationArt::closeNormal:    return { Notification_Close_Normal_svg, Notification_Close_Normal_svgSize };
            case NotificationArt::closeOver:      return { Notification_Close_Hover_svg, Notification_Close_Hover_svgSize };
            case NotificationArt::closeDown:      return { Notification_Close_Click_svg, Notification_Close_Click_svgSize };
            case NotificationArt::manualNormal:   return { Notification_Manual_Normal_svg, Notification_Manual_Normal_svgSize };
            case NotificationArt::manualOver:     return { Notification_Manual_Hover_svg, Notification_Manual_Hover_svgSize };
            case NotificationArt::manualDown:     return { Notification_Manual_Click_svg, Notification_Manual_Click_svgSize };
            case NotificationArt::clearAllNormal: return { Notification_ClearAll_Normal_svg, Notification_ClearAll_Normal_svgSize };
            case NotificationArt::clearAllOver:   return { Notification_ClearAll_Hover_svg, Notification_ClearAll_Hover_svgSize };
            case NotificationArt::clearAllDown:   return { Notification_ClearAll_Click_svg, Notification_ClearAll_Click_svgSize };
            case NotificationArt::smiley:         return { Notification_Smiley_svg, Notification_Smiley_svgSize };
            case NotificationArt::counterFrame:   return { Notification_Counter_svg, Notification_Counter_svgSize };
        }

        return { nullptr, 0 };
    }

}

std::unique_ptr<juce::Drawable> NotificationArtLibrary::create (NotificationArt art)
{
    // Looks in the cache first, so each art is parsed at most once for the life of the library.
    auto found = parsed.find (art);

    if (found == parsed.end())
    {
        const auto source = dataOf (art);
        // With null data no parse is attempted. createFromImageData itself gives null when the
        // bytes make no drawable.
        auto drawable = source.data != nullptr
                            ? juce::Drawable::createFromImageData (source.data, (size_t) source.size)
                            : nullptr;
        // The entry is stored even when the drawable is null, so a broken art costs one attempt
        // and not one per request. `.first` points at the new entry, so the return below treats
        // fresh and cached entries alike.
        found = parsed.emplace (art, std::move (drawable)).first;
    }

    // The caller owns its copy and may change it. The stored drawable is not handed out, so it
    // stays as first parsed for later copies.
    return found->second != nullptr ? found->second->createCopy() : nullptr;
}

juce::Image getDefaultNotificationPicture()
{
    // The image cache keys memory images by the data's address, so repeated calls share one
    // decoded picture instead of decoding the PNG each time.
    return juce::ImageCache::getFromMemory (BinaryData::Notification_DefaultPicture_png,
                                            BinaryData::Notification_DefaultPicture_pngSize);
}

float aspectOf (const juce::Drawable* drawable, float fallback)
{
    if (drawable == nullptr)
        return fallback;

    const auto bounds = drawable->getDrawableBounds();

    // A zero or negative side would give a ratio of zero, infinity or NaN, so those bounds take
    // the fallback. For example, bounds of 40 x 20 give 2.0.
    if (bounds.getWidth() <= 0.0f || bounds.getHeight() <= 0.0f)
        return fallback;

    return bounds.getWidth() / bounds.getHeight();
}

} // namespace ZibAudio::PluginNotifications
