#include "PagesAhead.h"

#include <algorithm>
#include <cstring>

namespace DrellowUI
{

PagesAhead::PagesAhead() = default;

PagesAhead::~PagesAhead()
{
    {
        const std::lock_guard<std::mutex> l (lock);
        stopping = true;
    }

    changed.notify_all();

    if (worker.joinable())
        worker.join();
}

void PagesAhead::makeResident (const juce::Image& image)
{
    if (! image.isValid())
        return;

    // The pixels' place is found here, so the worker only writes memory: from the first pixel to
    // the last one, counted only for an image that has pixels.
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    if (data.data == nullptr || data.width <= 0 || data.height <= 0 || data.pixelStride <= 0
        || data.lineStride < data.width * data.pixelStride)
        return;

    const auto size = (size_t) data.lineStride * (size_t) (data.height - 1) + (size_t) data.width * (size_t) data.pixelStride;

    {
        const std::lock_guard<std::mutex> l (lock);
        waiting.push_back ({ image, data.data, size });

        if (! worker.joinable())
            worker = std::thread ([this] { run(); });
    }

    changed.notify_all();
}

void PagesAhead::finish (const juce::Image& image)
{
    const auto* pixels = image.getPixelData();
    if (pixels == nullptr)
        return;

    std::unique_lock<std::mutex> l (lock);

    waiting.erase (std::remove_if (waiting.begin(), waiting.end(), [pixels] (const Job& j) { return j.image.getPixelData() == pixels; }),
                   waiting.end());

    if (writing == pixels && whenWaitingForTheWorker != nullptr)
        whenWaitingForTheWorker();

    changed.wait (l, [this, pixels] { return writing != pixels; });
}

void PagesAhead::run()
{
    std::unique_lock<std::mutex> l (lock);

    for (;;)
    {
        changed.wait (l, [this] { return stopping || ! waiting.empty(); });
        if (stopping)
            return;

        auto job = std::move (waiting.front());
        waiting.pop_front();
        writing = job.image.getPixelData();
        l.unlock();

        if (beforeWriting != nullptr)
            beforeWriting (job.image);

        std::memset (job.start, 0, job.size);

        l.lock();
        writing = nullptr;
        job.image = {}; // under the lock: the owner may be waiting to write or drop it
        changed.notify_all();
    }
}

} // namespace DrellowUI
