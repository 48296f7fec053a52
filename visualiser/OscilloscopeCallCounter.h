#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace ZibAudio::Oscilloscope
{
    // Counts calls and, once a second has passed, reports the rate in calls per second.
    class CallCounter
    {
    public:
        virtual void onMeasured (double callsPerSecond) { juce::ignoreUnused (callsPerSecond); }

        // Counts one call at the time nowMs (the high-resolution millisecond counter by default).
        void count (double nowMs = juce::Time::getMillisecondCounterHiRes())
        {
            ++calls;

            if (windowStartMs == 0.0)
                windowStartMs = nowMs;

            const double elapsed = nowMs - windowStartMs;

            if (elapsed > 1000.0)
            {
                lastRate = (double) calls / (elapsed / 1000.0);
                onMeasured (lastRate);

                if (onCallsPerSecond != nullptr)
                    onCallsPerSecond (lastRate);

                calls = 0;
                lastRate = 0.0;
                windowStartMs = nowMs;
            }

            lastMs = nowMs;
        }

        std::function<void (double)> onCallsPerSecond;
        juce::int64 calls = 0;
        double windowStartMs = 0.0;
        double lastRate = 0.0;
        double lastMs = 0.0;
    };
}
