/*
 * Picks the service's base address: the environment variable wins whenever it is set, even empty;
 * otherwise the address compiled in. Both are trimmed.
 */
#include "notifications/NotificationServiceAddress.h"

#include "NotificationServiceDefault.h"

#include <cstdlib>

namespace ZibAudio::PluginNotifications
{

juce::String builtInServiceBaseUrl()
{
    return juce::String (juce::CharPointer_UTF8 (DRELLOW_NOTIFICATIONS_URL_DEFAULT)).trim();
}

juce::String serviceBaseUrl()
{
    if (const char* fromEnvironment = std::getenv (serviceAddressVariable))
        return juce::String (juce::CharPointer_UTF8 (fromEnvironment)).trim();

    return builtInServiceBaseUrl();
}

} // namespace ZibAudio::PluginNotifications
