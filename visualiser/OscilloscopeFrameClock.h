#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace ZibAudio::Oscilloscope
{
    // The render step's wall clock, in milliseconds. `now` reads the framework's high-resolution
    // millisecond counter unless a test puts a hand-driven clock in its place.
    struct FrameClock
    {
        // Reads the time: elapsedMs becomes the time since the last tick, except on the very
        // first tick, which leaves it as it was (0 for a new clock).
        void tick()
        {
            nowMs = now != nullptr ? now() : juce::Time::getMillisecondCounterHiRes();

            if (lastMs != 0.0)
                elapsedMs = nowMs - lastMs;

            totalMs += elapsedMs;
            lastMs = nowMs;
        }

        double lastMs = 0.0;
        double elapsedMs = 0.0;
        double nowMs = 0.0;
        double totalMs = 0.0;
        std::function<double()> now = [] { return juce::Time::getMillisecondCounterHiRes(); };
    };
}
