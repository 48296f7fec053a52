#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace ZibAudio::PluginNotifications
{

// Opens a notification's link in the desktop's browser.
//
// A link comes from the network, so it is checked before anything is started: only absolute
// http and https addresses with a host pass, at most `maxLength` characters of printable ASCII,
// without white space, quotes or the shell's command and substitution characters. The opener is
// then started with an argument vector (never through a shell).
//
// Cards hold a `Function` (the system's opener unless replaced) so that tests open nothing.
struct LinkOpener
{
    using Function = std::function<bool (const juce::String& link)>;

    static constexpr int maxLength = 2048;

    // True for a link the opener may be given.
    static bool isSafeLink (const juce::String& link);

    // Starts the desktop's opener for a safe link; false for any other text or when nothing
    // could be started.
    static bool openInBrowser (const juce::String& link);

    // What new cards use; tests swap it for a recorder.
    static Function& current();
};

} // namespace ZibAudio::PluginNotifications
