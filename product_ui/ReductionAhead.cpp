/*
 * Reduces one image at a time on a worker thread, holding at most three jobs under one mutex and
 * condition variable: the one asked for, the one in progress and the one finished. request keeps
 * only the latest size and starts the thread lazily. run begins a job only after it has stood for
 * pauseMs and reduces without the lock. take starts, waits for or gives up the job and hands the
 * result over once. The destructor sets stopping, wakes the worker and joins it.
 */
#include "ReductionAhead.h"

#include <chrono>

namespace DrellowUI
{

ReductionAhead::ReductionAhead (Reduce reduceToUse) noexcept : reduce (reduceToUse) {}

ReductionAhead::~ReductionAhead()
{
    {
        const std::lock_guard<std::mutex> l (lock);
        stopping = true;
    }

    changed.notify_all();

    if (worker.joinable())
    {
        if (whenWaitingForTheWorker != nullptr)
            whenWaitingForTheWorker();

        worker.join();
    }
}

void ReductionAhead::request (const std::string& name, const juce::Image& source, int width, int height)
{
    if (! source.isValid() || width <= 0 || height <= 0)
        return;

    {
        const std::lock_guard<std::mutex> l (lock);

        if (done.is (name, width, height) || working.is (name, width, height))
            return;

        // Repeating the same request keeps its first askedAt, so asking again does not delay it; a
        // new size restarts the pause.
        if (! wanted.is (name, width, height))
        {
            wanted = { name, source, width, height };
            askedAt = juce::Time::getMillisecondCounterHiRes();
        }

        if (! worker.joinable())
            worker = std::thread ([this] { run(); });
    }

    changed.notify_all();
}

juce::Image ReductionAhead::take (const std::string& name, int width, int height)
{
    std::unique_lock<std::mutex> l (lock);

    // Asked for and not started: the worker starts it now when it is free (a wait is no longer
    // than making it here), else it is left to the caller.
    if (wanted.is (name, width, height))
    {
        // The worker is busy with another size, so the wanted job is dropped and the caller makes
        // the image itself.
        if (! working.isEmpty())
        {
            wanted = {};
            return {};
        }

        // With askedAt at zero, waited exceeds pauseMs, so the worker starts at once.
        askedAt = 0.0;
        changed.notify_all();
    }

    const auto inHand = [&] { return working.is (name, width, height) || (wanted.is (name, width, height) && ! stopping); };

    if (inHand() && whenWaitingForTheWorker != nullptr)
        whenWaitingForTheWorker();

    changed.wait (l, [&] { return ! inHand(); });

    if (! done.is (name, width, height))
        return {};

    // The result goes to one caller only: done is cleared, so a second take returns an invalid
    // image.
    auto image = std::move (result);
    result = {};
    done = {};
    return image;
}

void ReductionAhead::run()
{
    std::unique_lock<std::mutex> l (lock);

    for (;;)
    {
        changed.wait (l, [this] { return stopping || ! wanted.isEmpty(); });
        if (stopping)
            return;

        // Only a size that stood for the pause is made.
        const auto waited = juce::Time::getMillisecondCounterHiRes() - askedAt;
        if (waited < pauseMs)
        {
            // A request made 10 ms ago waits the remaining 20000 µs and then checks again, since a
            // newer request may have reset askedAt in the meantime.
            changed.wait_for (l, std::chrono::microseconds ((juce::int64) ((pauseMs - waited) * 1000.0)));
            continue;
        }

        working = std::move (wanted);
        wanted = {};
        // The lock is released during the reduction so that request and take are not blocked while
        // it runs.
        l.unlock();

        auto made = reduce (working.source, working.width, working.height);

        l.lock();
        result = std::move (made);
        done = std::move (working);
        done.source = {};
        working = {};
        changed.notify_all();
    }
}

} // namespace DrellowUI
