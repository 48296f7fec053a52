#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace TestSupport
{
    // Holds the threads that pass it while it is shut, so that a test finds a worker exactly where
    // it needs it, and lets them go when the test opens it. It starts shut.
    class Gate
    {
    public:
        // On the held thread: counts the arrival and waits here until the gate is open.
        void pass()
        {
            std::unique_lock<std::mutex> l (lock);
            ++arrivals;
            changed.notify_all();
            changed.wait (l, [this] { return isOpen; });
        }

        // Waits until `count` arrivals in all; false when they have not come within a minute (a
        // bound reached only when the code under test never gets there).
        bool waitForArrivals (int count)
        {
            std::unique_lock<std::mutex> l (lock);
            return changed.wait_for (l, std::chrono::minutes (1), [this, count] { return arrivals >= count; });
        }

        int arrived()
        {
            const std::lock_guard<std::mutex> l (lock);
            return arrivals;
        }

        void open() { setOpen (true); }
        void shut() { setOpen (false); }

    private:
        void setOpen (bool shouldBeOpen)
        {
            {
                const std::lock_guard<std::mutex> l (lock);
                isOpen = shouldBeOpen;
            }
            changed.notify_all();
        }

        std::mutex lock;
        std::condition_variable changed;
        int arrivals = 0;
        bool isOpen = false;
    };
}
