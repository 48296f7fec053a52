/*
 * Makes the ring storage on a helper thread. One mutex guards made, running and wanted. start sets
 * wanted and spawns a helper, which keeps its result only if wanted is still set when it finishes;
 * take clears wanted and hands over made. A new helper starts only after the old one is joined.
 */
#include "OscilloscopeStorageAhead.h"

#include "OscilloscopeStoragePages.h"

namespace ZibAudio::Oscilloscope
{
    StorageAhead::~StorageAhead()
    {
        // discard lets a running helper free its own result, and the join must end before the
        // mutex and made are destroyed, since the helper uses both.
        discard();
        waitForHelper();
    }

    std::unique_ptr<StorageAhead::Storage> StorageAhead::make (int capacity, int numLanes)
    {
        // Resizing an empty array fills it with default elements: zero samples, empty slots.
        auto storage = std::make_unique<Storage>();
        storage->capacity = capacity;
        resizeWithPagesMapped (storage->slots, capacity);
        resizeWithPagesMapped (storage->runStarts, capacity);
        storage->laneSamples.resize ((size_t) numLanes);

        for (auto& samples : storage->laneSamples)
            resizeWithPagesMapped (samples, capacity);

        return storage;
    }

    void StorageAhead::start (int capacity, int numLanes)
    {
        if (capacity <= 0 || numLanes < 0)
            return;

        std::unique_lock<std::mutex> l (lock);
        // Set before the checks, so a helper already running keeps its result for this caller.
        wanted = true;

        if (running)
            return;

        if (made != nullptr && made->capacity == capacity && (int) made->laneSamples.size() == numLanes)
            return;

        // Storage made for another size is freed when start returns.
        auto dropped = std::move (made);
        running = true;

        if (helper.joinable())
        {
            // The last helper has handed over and is only ending.
            l.unlock();
            helper.join();
            l.lock();
        }

        // beforeHandOver is copied here; a later change affects only the next helper.
        helper = std::thread ([this, capacity, numLanes, handOver = beforeHandOver]
        {
            auto storage = make (capacity, numLanes);

            if (handOver)
                handOver();

            const std::lock_guard<std::mutex> done (lock);
            // If take ran meanwhile, the storage is freed on the helper after the lock is
            // released, since done is destroyed before it.
            if (wanted)
                made = std::move (storage);
            running = false;
        });
    }

    std::unique_ptr<StorageAhead::Storage> StorageAhead::take (int capacity, int numLanes)
    {
        std::unique_ptr<Storage> result;
        {
            const std::lock_guard<std::mutex> l (lock);
            // Cleared so a helper still running drops its result.
            wanted = false;
            result = std::move (made);
        }

        // Freed outside the lock when it does not fit.
        if (result != nullptr && (result->capacity != capacity || (int) result->laneSamples.size() != numLanes))
            result.reset();

        return result;
    }

    bool StorageAhead::isMaking()
    {
        const std::lock_guard<std::mutex> l (lock);
        return running && wanted;
    }

    bool StorageAhead::holdsStorage()
    {
        const std::lock_guard<std::mutex> l (lock);
        return made != nullptr;
    }

    const PositionSlot* StorageAhead::heldSlots()
    {
        const std::lock_guard<std::mutex> l (lock);
        return made != nullptr ? made->slots.getRawDataPointer() : nullptr;
    }

    void StorageAhead::waitForHelper()
    {
        if (helper.joinable())
            helper.join();
    }
}
