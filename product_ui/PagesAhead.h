#pragma once

#include <juce_graphics/juce_graphics.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace DrellowUI
{

// Writes every page of a new, cleared image once on a worker thread, so that the first frame that
// fills it does not stop for the system to back page after page with memory (the first fill of a
// large image can take longer than several later ones together). Only zeros are written: the
// image stays cleared. Shared by the panels through juce::SharedResourcePointer; the worker is
// joined when the last one goes. All but the worker: one thread (the message thread).
class PagesAhead
{
public:
    PagesAhead();
    ~PagesAhead();

    // The image must be cleared and must not be written until finish() has returned for it. An
    // image without pixels (null, or a side of 0) is not handed to the worker.
    void makeResident (const juce::Image& image);

    // Returns once the worker no longer touches the image: waits while it writes it, and takes it
    // back when it has not started on it.
    void finish (const juce::Image& image);

    // For tests, set before the first image is handed over. The first runs on the worker with each
    // image it is about to write; the second on the owner's thread, under the lock, as finish()
    // starts waiting for the worker to write an image. Tests hold the worker in the first until
    // the second opens their gate.
    std::function<void (const juce::Image&)> beforeWriting;
    std::function<void()> whenWaitingForTheWorker;

private:
    struct Job
    {
        juce::Image image; // keeps the pixels while they are written
        juce::uint8* start = nullptr;
        size_t size = 0;
    };

    void run();

    std::mutex lock;
    std::condition_variable changed;
    std::deque<Job> waiting;
    const juce::ImagePixelData* writing = nullptr;
    bool stopping = false;
    std::thread worker;

    JUCE_DECLARE_NON_COPYABLE (PagesAhead)
};

} // namespace DrellowUI
