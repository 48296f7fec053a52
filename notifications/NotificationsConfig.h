#pragma once

#include <juce_core/juce_core.h>

namespace ZibAudio::PluginNotifications
{

// What the notification client needs to know: which product it serves, where its two files live
// and where the service answers. Filled by the product panel; the manager, the flags file and the
// sync cache each keep their own copy.
struct ClientConfig
{
    juce::String productId;        // the service's name for the product; also names the folder
    juce::String companyName;      // the maker, first folder under the application-data folder
    float panelAspectRatio = 0.0f; // panel width / panel height
    float bubbleSizeRatio = 0.0f;  // bubble height as a multiple of the logo's height
    juce::File folder;             // where the "sync" and "filter" files live
    juce::URL baseUrl;             // the service's base address; empty turns the client off

    // True when a client can be built from this configuration: product and maker named, a
    // positive panel aspect ratio (NaN fails), a folder and a non-empty service address.
    bool isValid() const;
};

// The storage folder of a product's notification files:
// <user application data> / <companyName> / "PNClient" / <productId>.
juce::File notificationsFolder (const juce::String& companyName, const juce::String& productId);

} // namespace ZibAudio::PluginNotifications
