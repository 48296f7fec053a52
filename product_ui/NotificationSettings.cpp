/*
 * Fills the notification client's settings for this product. The storage folder comes from the
 * company and product, and the service address is taken from the caller.
 */
#include "NotificationSettings.h"

namespace DrellowUI
{

ZibAudio::PluginNotifications::ClientConfig makeNotificationConfig (const juce::String& serviceBaseUrl)
{
    ZibAudio::PluginNotifications::ClientConfig config;
    config.productId = "drellow";
    config.companyName = "Zib Audio";
    config.panelAspectRatio = 1.7f;
    config.bubbleSizeRatio = 1.0f;
    // Must follow the two lines that set companyName and productId, since the folder is built from
    // them.
    config.folder = ZibAudio::PluginNotifications::notificationsFolder (config.companyName, config.productId);
    config.baseUrl = juce::URL (serviceBaseUrl);
    return config;
}

} // namespace DrellowUI
