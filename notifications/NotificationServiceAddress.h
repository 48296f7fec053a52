#pragma once

#include <juce_core/juce_core.h>

namespace ZibAudio::PluginNotifications
{

// The environment variable that overrides the service address baked into the build.
inline constexpr const char* serviceAddressVariable = "DRELLOW_NOTIFICATIONS_URL";

// The notification service's base address in force: the environment variable
// DRELLOW_NOTIFICATIONS_URL when it is set (set but empty turns the client off), otherwise the
// address the build was configured with (the CMake cache variable of the same name, empty by
// default). Surrounding white space is dropped. Empty means: no notification client.
juce::String serviceBaseUrl();

// The address the build was configured with.
juce::String builtInServiceBaseUrl();

} // namespace ZibAudio::PluginNotifications
