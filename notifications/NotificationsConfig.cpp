/*
 * Checks a client configuration and builds the folder a product's notification files live in.
 */
#include "notifications/NotificationsConfig.h"

namespace ZibAudio::PluginNotifications
{

bool ClientConfig::isValid() const
{
    // The names and the URL only need to be non-empty; bubbleSizeRatio is not checked.
    return productId.isNotEmpty()
        && companyName.isNotEmpty()
        && panelAspectRatio > 0.0f // false for NaN as well
        && folder.getFullPathName().isNotEmpty()
        && baseUrl.toString (true).isNotEmpty();
}

juce::File notificationsFolder (const juce::String& companyName, const juce::String& productId)
{
    // Each argument becomes one folder level, with the fixed "PNClient" level between them.
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile (companyName)
        .getChildFile ("PNClient")
        .getChildFile (productId);
}

} // namespace ZibAudio::PluginNotifications
