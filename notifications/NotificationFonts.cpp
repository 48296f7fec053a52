/*
 * Builds the two notification faces from the embedded font data. Each is made once in a
 * function-local static and returned by reference to every caller.
 */
#include "notifications/NotificationFonts.h"

#include "editor/EmbeddedTypeface.h"

#include "BinaryData.h"

namespace ZibAudio::PluginNotifications
{

namespace
{
    juce::Font makeFont (const void* data, int size)
    {
        auto typeface = makeEmbeddedTypeface (data, (size_t) size);
        // Horizontal scale and kerning are set explicitly to their neutral values.
        return juce::Font (typeface).withHorizontalScale (1.0f).withExtraKerningFactor (0.0f);
    }
}

const juce::Font& getNotificationFont()
{
    // The language guarantees this static is initialised once, on the first call, even if several
    // threads make that call together; the reference stays valid until the program exits.
    static const juce::Font font = makeFont (BinaryData::NotificationFont_Medium_otf,
                                             BinaryData::NotificationFont_Medium_otfSize);
    return font;
}

const juce::Font& getNotificationBodyFont()
{
    static const juce::Font font = makeFont (BinaryData::NotificationFont_Regular_otf,
                                             BinaryData::NotificationFont_Regular_otfSize);
    return font;
}

} // namespace ZibAudio::PluginNotifications
