#pragma once

#include <juce_core/juce_core.h>

namespace DrellowUI
{

// What the notification client of the product logo is made from: the product's identity, the
// proportions of its panel and bubble, its storage folder and the service's base URL.
struct NotificationSettings
{
    juce::String productId;
    juce::String companyName;
    float panelAspectRatio = 0.0f;
    float bubbleSizeRatio = 0.0f;
    juce::File folder;
    juce::URL baseUrl;

    // All of: a product id, a company name, a positive panel aspect (NaN fails), a folder path
    // and a non-empty base URL (with its parameters). The bubble ratio is not checked.
    bool isValid() const;
};

// The base URL of the maker's notification service. Empty while the plug-in has no
// notification client: the settings are then invalid, no client is made, and a click on the
// product logo opens the manual.
inline constexpr const char* notificationServiceBaseUrl = "";

// The product's settings: "drellow" of "Zib Audio", panel aspect 1.7, bubble ratio 1.0, stored
// in <user application data>/Zib Audio/PNClient/drellow, served from serviceBaseUrl.
NotificationSettings makeNotificationSettings (const juce::String& serviceBaseUrl = notificationServiceBaseUrl);

} // namespace DrellowUI
