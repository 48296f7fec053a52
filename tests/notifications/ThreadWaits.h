#pragma once

#include "support/MessageLoop.h"

#include "notifications/HttpHelper.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>

// Waits of the notification tests on the threads of the client: each ends on what the thread did,
// never on how long it was given.
namespace NotificationTest
{
    // Runs the message loop until every message posted before this call has been handled (the
    // queue is first in, first out): the calls a worker posted before the test saw its pass end.
    // The bound is only reached when the message loop is stuck.
    inline bool runPostedMessages()
    {
        auto handled = std::make_shared<std::atomic<bool>> (false);
        juce::MessageManager::callAsync ([handled] { *handled = true; });
        return TestSupport::runMessageLoopUntil ([handled] { return handled->load(); }, 20000);
    }

    // Runs the message loop until a timer started now for `milliseconds` has fired. The framework
    // calls due timers in the order they fall due, so every timer due by then has fired before it
    // (and a one-shot timer has freed itself). The bound is only reached when the loop is stuck.
    inline bool runTimersDueWithin (int milliseconds)
    {
        auto fired = std::make_shared<std::atomic<bool>> (false);
        juce::Timer::callAfterDelay (milliseconds, [fired] { *fired = true; });
        return TestSupport::runMessageLoopUntil ([fired] { return fired->load(); }, 20000);
    }

    // Holds the thread of every request made while it lives, once its request has returned, until
    // release() or holdLimitMs. A deletion that waits for such a thread waits out the limit, and
    // the hold counts the thread as outlasted: the tests of deletions that must not wait look at
    // that count, not at a clock.
    class HeldRequestThreads
    {
    public:
        static constexpr int holdLimitMs = 20000;

        HeldRequestThreads()
        {
            HttpHelper::afterRequest = [state = state]
            {
                if (! state->released.wait (holdLimitMs))
                    ++state->outlasted;
                ++state->passed;
            };
        }

        ~HeldRequestThreads()
        {
            HttpHelper::afterRequest = nullptr;
            release();
        }

        void release() { state->released.signal(); }

        // Held threads that came through the hold (released or not).
        int passed() const { return state->passed.load(); }
        // Held threads that were still held when the limit ran out.
        int outlasted() const { return state->outlasted.load(); }

    private:
        struct State
        {
            juce::WaitableEvent released { true };
            std::atomic<int> passed { 0 }, outlasted { 0 };
        };

        std::shared_ptr<State> state = std::make_shared<State>();

        JUCE_DECLARE_NON_COPYABLE (HeldRequestThreads)
    };
}
