#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace ZibAudio::PluginNotifications
{

// The time the notification views go by, in milliseconds: the framework's high-resolution
// millisecond counter unless a test puts a hand-turned clock in `read`. The views' timers only
// say when to look again; what they show follows this clock.
struct ViewClock
{
    double now() const { return read != nullptr ? read() : juce::Time::getMillisecondCounterHiRes(); }

    // The clock of every view that is given none.
    static const ViewClock& system()
    {
        static const ViewClock clock;
        return clock;
    }

    std::function<double()> read;
};

} // namespace ZibAudio::PluginNotifications
