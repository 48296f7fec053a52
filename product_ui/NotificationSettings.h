#pragma once

#include "notifications/NotificationServiceAddress.h"
#include "notifications/NotificationsConfig.h"

namespace DrellowUI
{

// The configuration of the product logo's notification client: "drellow" of "Zib Audio", panel
// aspect 1.7, bubble ratio 1.0, stored in <user application data>/Zib Audio/PNClient/drellow and
// served from the given base URL (by default the service address in force: the
// DRELLOW_NOTIFICATIONS_URL environment variable, else the address the build was configured
// with). An empty address makes the configuration invalid: no client is made, and a click on the
// product logo opens the manual.
ZibAudio::PluginNotifications::ClientConfig makeNotificationConfig (
    const juce::String& serviceBaseUrl = ZibAudio::PluginNotifications::serviceBaseUrl());

} // namespace DrellowUI
