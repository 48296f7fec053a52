#pragma once

#include <juce_graphics/juce_graphics.h>

#include <condition_variable>
#include <deque>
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

    // The image must be cleared and must not be written until finish() has returned for it.
    void makeResident (const juce::Image& image);

    // Returns once the worker no longer touches the image: waits while it writes it, and takes it
    // back when it has not started on it.
    void finish (const juce::Image& image);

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
