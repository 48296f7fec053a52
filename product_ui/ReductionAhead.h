#pragma once

#include <juce_graphics/juce_graphics.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace DrellowUI
{

// Reduces an image on a worker thread to the size a resize is heading for, so that the sharp art
// is ready (or nearly) once the size has settled. Only the size asked for last is made: a worker
// starts on it once no other size has been asked for during pauseMs (a corner dragged at frame
// rate asks for a new size every frame, and only the last one is wanted), and a reduction is taken
// only for exactly its name and size. The worker starts at the first request and is joined when
// this is destroyed. Images cross threads only under the lock. Message thread, except the worker.
class ReductionAhead
{
public:
    using Reduce = juce::Image (*) (const juce::Image& source, int width, int height);

    explicit ReductionAhead (Reduce reduceToUse) noexcept;
    ~ReductionAhead();

    void request (const std::string& name, const juce::Image& source, int width, int height);

    // The reduction of this name and size when the worker has it, waited for when it is making
    // it; an invalid image when it was not asked for or another size has been asked for since.
    juce::Image take (const std::string& name, int width, int height);

    static constexpr double pauseMs = 30.0;

    // Runs on the owner's thread as it starts waiting for the worker: a take for the reduction in
    // hand (under the lock) and the end while the worker runs (for tests: they hold the worker in
    // a reduction until the owner waits for it).
    std::function<void()> whenWaitingForTheWorker;

private:
    struct Job
    {
        std::string name;
        juce::Image source;
        int width = 0, height = 0;

        bool isEmpty() const noexcept { return width <= 0; }
        bool is (const std::string& n, int w, int h) const { return ! isEmpty() && name == n && width == w && height == h; }
    };

    void run();

    const Reduce reduce;
    std::mutex lock;
    std::condition_variable changed;
    Job wanted, working, done;
    juce::Image result;
    double askedAt = 0.0;
    bool stopping = false;
    std::thread worker;

    JUCE_DECLARE_NON_COPYABLE (ReductionAhead)
};

} // namespace DrellowUI
