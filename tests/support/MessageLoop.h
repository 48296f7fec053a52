#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace juce
{
    // The framework's own single-step dispatcher (the modal loop helpers are compiled out).
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace TestSupport
{
    // Runs the message loop of the test's main thread for about `milliseconds`. Its first step
    // delivers every message posted before the call (and those these post in turn), however slowly
    // the machine runs; what a timer, another thread or the X server brings later may come after
    // it has returned: wait for that with runMessageLoopUntil.
    inline void runMessageLoopFor (int milliseconds)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, milliseconds);
        do
        {
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
        }
        while (juce::Time::getMillisecondCounter() < end);
    }

    // Runs the message loop until `done` answers true or `timeoutMs` have passed; returns `done()`.
    // The bound is the test's margin for a loaded machine: generous, reached only on a failure.
    inline bool runMessageLoopUntil (const std::function<bool()>& done, int timeoutMs = 5000)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, timeoutMs);
        while (! done() && juce::Time::getMillisecondCounter() < end)
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
        return done();
    }
}
