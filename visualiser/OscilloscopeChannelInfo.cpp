/*
 * Moves blocks from the audio side to the display through one ring of samples per lane.
 * pushSamples, or an InPlaceBlock writing straight into the rings, stores each block. storeRun
 * records the block's host position in a parallel slot array and flags it in runStarts, so
 * storedSlot finds any sample's position by walking back to its run's start. finishReading frees
 * read samples and keeps the position of the run that continues. Storage exists only while a
 * display with a size is attached; the capturing flag tells writers when. Locks are taken
 * layoutLock, then sampleLock, then imageLock, and pushSamples only tries sampleLock.
 */
#include "OscilloscopeChannelInfo.h"

#include "OscilloscopeDisplay.h"
#include "OscilloscopeStoragePages.h"

#include <algorithm>
#include <cstring>

namespace ZibAudio::Oscilloscope
{
    ChannelInfo::ChannelInfo (Processor& owner)
        : juce::Thread ("ZibbyOscilloscope"), processor (&owner)
    {
    }

    ChannelInfo::~ChannelInfo()
    {
        // Both locks are taken in the usual order, so no push or layout change runs while the
        // display link is cut; stopThread then waits up to 200 ms.
        const juce::ScopedLock layoutScope (layoutLock);
        const juce::ScopedLock sampleScope (sampleLock);

        // A display that outlives the capture must not call back into it.
        if (display != nullptr)
            display->removeComponentListener (this);

        display = nullptr;
        stopThread (200);
    }

    //==============================================================================
    int ChannelInfo::capacityForSampleRate (double rate) noexcept
    {
        // At 44100 Hz twice the rate is 88200, so the doubling stops at 131072; a rate of 0 gives
        // 1.
        int capacity = 1;

        // Written so that a NaN rate ends at once and an absurd one stops at the limit.
        while (capacity < maxCapacity && (double) capacity < 2.0 * rate)
            capacity *= 2;

        return capacity;
    }

    void ChannelInfo::prepareBuffers()
    {
        const juce::ScopedLock layoutScope (layoutLock);
        const juce::ScopedLock sampleScope (sampleLock);

        const int capacity = capacityForSampleRate (sampleRate.load());

        // A ring of unchanged size only has its read and write positions reset; any other size
        // gets a new FIFO.
        if (fifo != nullptr && fifo->getTotalSize() == capacity)
            fifo->reset();
        else
            fifo = std::make_unique<juce::AbstractFifo> (capacity);

        // Nothing is stored without a display, so the ring costs nothing until one attaches.
        // Hosts create and activate instances (often twice) with their editors closed.
        if (display == nullptr)
        {
            // Frees every ring and any storage made ahead; capturing then goes off.
            sizeStorage (0);
            updateCapturing();
            return;
        }

        // A display without a size yet (one just made, before its editor lays it out) captures
        // nothing either: its ring is sized when it gets a size, by when the storage made ahead
        // for it has usually arrived.
        if (display->getWidth() <= 0 || display->getHeight() <= 0)
        {
            updateCapturing();
            return;
        }

        // An empty ring whose storage a helper is still making waits for the display's next
        // frame rather than making its own now, in the middle of building an editor.
        if (slots.isEmpty() && storageAhead.isMaking())
        {
            // sizeStorageIfWaiting sizes the ring later, once it finds this flag set.
            storageWaiting = true;
            updateCapturing();
            return;
        }

        sizeBuffers (capacity);
    }

    void ChannelInfo::sizeBuffers (int capacity)
    {
        // Any path that sizes the ring ends the wait, so a later sizeStorageIfWaiting does
        // nothing.
        storageWaiting = false;

        // Storage made just now is zeroed already.
        if (sizeStorage (capacity))
            readRunSlot = PositionSlot();
        else
            clearBuffers();

        updateCapturing();
    }

    void ChannelInfo::sizeStorageIfWaiting()
    {
        // Checked without locks first so that the usual case costs nothing; checked again under
        // the locks because the ring may have been sized meanwhile.
        if (! storageWaiting.load())
            return;

        const juce::ScopedLock layoutScope (layoutLock);
        const juce::ScopedLock sampleScope (sampleLock);

        if (! storageWaiting.load() || display == nullptr || fifo == nullptr
            || display->getWidth() <= 0 || display->getHeight() <= 0)
            return;

        // The FIFO already has the size that prepareBuffers derived from the sample rate.
        sizeBuffers (fifo->getTotalSize());
    }

    void ChannelInfo::prepareStorageAhead()
    {
        const juce::ScopedLock layoutScope (layoutLock);

        // Storage is made ahead only while no display is attached; with one attached,
        // prepareBuffers sizes the ring itself.
        if (display == nullptr)
            storageAhead.start (capacityForSampleRate (sampleRate.load()), lanes.size());
    }

    void ChannelInfo::updateCapturing() noexcept
    {
        // Lane rings are not checked here; pushSamples and laneDestination check each lane before
        // writing.
        capturing.store (display != nullptr && displayWidth > 0 && fifo != nullptr && slots.size() >= fifo->getTotalSize()
                         && runStarts.size() >= fifo->getTotalSize());
    }

    bool ChannelInfo::sizeStorage (int capacity)
    {
        // Capacity 0 frees everything and reports no new storage.
        if (capacity == 0)
        {
            storageWaiting = false;
            slots.clear();
            runStarts.clear();

            for (auto* lane : lanes)
                lane->samples.clear();

            storageAhead.discard();
            return false;
        }

        // Empty only if the slots, runStarts and every lane's samples are all empty.
        bool empty = slots.isEmpty() && runStarts.isEmpty();
        for (auto* lane : lanes)
            empty = empty && lane->samples.isEmpty();

        // From nothing: the storage made ahead when it fits, else made here. Either way every
        // element is new, so zero.
        if (empty)
        {
            // On success each array is swapped in, and made keeps the empty arrays it replaced.
            if (auto made = storageAhead.take (capacity, lanes.size()))
            {
                slots.swapWith (made->slots);
                runStarts.swapWith (made->runStarts);

                for (int i = 0; i < lanes.size(); ++i)
                    lanes.getUnchecked (i)->samples.swapWith (made->laneSamples[(size_t) i]);

                return true;
            }
        }

        // The result tells the caller whether everything started empty, and so is all new, zeroed
        // storage.
        resizeWithPagesMapped (slots, capacity);
        resizeWithPagesMapped (runStarts, capacity);

        for (auto* lane : lanes)
            resizeWithPagesMapped (lane->samples, capacity);

        return empty;
    }

    void ChannelInfo::clearBuffers()
    {
        for (auto& slot : slots)
            slot = PositionSlot();

        // With no run start left, storedSlot returns an empty slot until the next write.
        std::fill (runStarts.begin(), runStarts.end(), (juce::uint8) 0);
        readRunSlot = PositionSlot();

        for (auto* lane : lanes)
            juce::FloatVectorOperations::clear (lane->samples.getRawDataPointer(), lane->samples.size());
    }

    void ChannelInfo::setLayout (int newRows, int newColumns)
    {
        const juce::ScopedLock layoutScope (layoutLock);
        const juce::ScopedLock sampleScope (sampleLock);

        // Negative counts become 0, so numLanes is never negative: 3 × 2 gives 6 lanes.
        rows = juce::jmax (0, newRows);
        columns = juce::jmax (0, newColumns);
        numLanes = rows * columns;

        while (lanes.size() > numLanes)
            lanes.removeLast();

        // Kept lanes restart their columns and, when there is an image, draw their reset lines.
        for (auto* lane : lanes)
            lane->reset();

        // New lanes get their storage now, so a push or a render step never meets a short lane.
        const int capacity = display != nullptr ? getCapacity() : 0;

        while (lanes.size() < numLanes)
        {
            auto* lane = lanes.add (new Channel());
            lane->processor = processor;
            lane->owner = this;
            lane->prepare (sampleRate.load());
            // With no display the capacity is 0, which matches the empty rings sizeStorage(0)
            // leaves.
            lane->samples.insertMultiple (0, 0.0f, capacity);
            lane->reset();
        }

        // channels is rebuilt to list the same lanes in the same order.
        channels.clearQuick();
        channels.addArray (lanes.begin(), lanes.size());
    }

    //==============================================================================
    void ChannelInfo::pushSamples (const float* const* sources, int numChannels, int numSamples, juce::AudioPlayHead* playHead)
    {
        const juce::ScopedTryLock sampleScope (sampleLock);

        // Every attempt uses up the pending marker, whether the block is stored or not.
        const int syncIndex = takePendingSyncIndex();

        // A push never waits: while layout or display work holds the lock, the block is dropped.
        if (! sampleScope.isLocked())
            return;

        if (display == nullptr || displayWidth <= 0 || fifo == nullptr)
            return;

        const int capacity = fifo->getTotalSize();

        // Storage that is still waiting or only partly sized takes no writes.
        if (slots.size() < capacity || runStarts.size() < capacity)
            return;

        // Only the free space is used; the rest of the block is dropped.
        int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
        // Example: in a 131072 ring with the write position at 131000, a 512-sample block splits
        // into 72 samples at 131000 and 440 at 0.
        fifo->prepareToWrite (numSamples, start1, size1, start2, size2);
        const int total = size1 + size2;

        if (total > 0)
        {
            juce::Optional<juce::AudioPlayHead::PositionInfo> blockPosition;

            // The position is read once per block, and only when some of the block is stored.
            if (playHead != nullptr)
                blockPosition = playHead->getPosition();

            // Lanes past the fewest of channels given, grid lanes and existing lanes get no new
            // samples; null sources write none.
            const int lanesToWrite = sources != nullptr ? juce::jmin (numChannels, numLanes, lanes.size()) : 0;

            for (int i = 0; i < lanesToWrite; ++i)
            {
                const float* source = sources[i];
                auto& storage = lanes.getUnchecked (i)->samples;

                // A null channel or a short ring is skipped, so those indices keep their older
                // values.
                if (source == nullptr || storage.size() < capacity)
                    continue;

                float* destination = storage.getRawDataPointer();
                juce::FloatVectorOperations::copy (destination + start1, source, size1);

                if (size2 > 0)
                    juce::FloatVectorOperations::copy (destination + start2, source + size1, size2);
            }

            // Positions are written before finishedWrite makes the samples readable.
            storeRun (blockPosition, start1, size1, start2, size2, syncIndex);
            fifo->finishedWrite (total);
        }

        // Set after every locked push with a display, even when the ring was full and nothing was
        // stored.
        pushed.store (true, std::memory_order_release);
    }

    ChannelInfo::InPlaceBlock::InPlaceBlock (ChannelInfo& owner, int length) noexcept
        : info (owner), sampleScope (owner.sampleLock), numSamples (length)
    {
        // An early return leaves start unset here; when start is negative, finish falls back to
        // pushSamples.
        if (! sampleScope.isLocked() || numSamples <= 0 || ! info.isCapturing() || info.fifo == nullptr)
            return;

        const int capacity = info.fifo->getTotalSize();
        if (info.slots.size() < capacity || info.runStarts.size() < capacity)
            return;

        int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
        info.fifo->prepareToWrite (numSamples, start1, size1, start2, size2);
        // Only a block that fits whole in one region is written in place: with 72 free before the
        // ring's end and 512 asked for, size1 is 72 and the block falls back.
        if (size1 != numSamples)
            return;

        start = start1;
        lanesToWrite = juce::jmin (info.numLanes, info.lanes.size());

        // The lines are fetched while the block is computed, so that writing them costs little.
        auto fetch = [] (const void* begin, size_t bytes)
        {
            // One prefetch every 64 bytes, for writing with the highest locality hint: a lane of
            // 512 floats (2048 bytes) takes 32.
            for (size_t offset = 0; offset < bytes; offset += 64)
                __builtin_prefetch (static_cast<const char*> (begin) + offset, 1, 3);
        };

        for (int i = 0; i < lanesToWrite; ++i)
            fetch (laneDestination (i), sizeof (float) * (size_t) numSamples);

        fetch (info.runStarts.getRawDataPointer() + start, (size_t) numSamples);
        // Only the first slot is fetched, since storeRun writes the slot at start and at most one
        // more for the marker.
        fetch (info.slots.getRawDataPointer() + start, sizeof (PositionSlot));
    }

    float* ChannelInfo::InPlaceBlock::laneDestination (int lane) const noexcept
    {
        // A null destination tells callers to keep the samples in their own buffer and pass them
        // to finish.
        if (start < 0 || lane < 0 || lane >= lanesToWrite)
            return nullptr;

        auto& storage = info.lanes.getUnchecked (lane)->samples;
        // A lane whose ring is shorter than the FIFO gets no destination.
        return storage.size() >= info.fifo->getTotalSize() ? storage.getRawDataPointer() + start : nullptr;
    }

    void ChannelInfo::InPlaceBlock::finish (const float* const* copies, int numChannels, juce::uint32 writtenInPlace,
                                            juce::AudioPlayHead* playHead) noexcept
    {
        if (start < 0)
        {
            // pushSamples takes the block the usual way, which may split it or drop part of it.
            info.pushSamples (copies, numChannels, numSamples, playHead);
            return;
        }

        // What pushSamples does with a block that fits in one region.
        const int syncIndex = info.takePendingSyncIndex();

        juce::Optional<juce::AudioPlayHead::PositionInfo> blockPosition;
        if (playHead != nullptr)
            blockPosition = playHead->getPosition();

        const int lanesWithData = copies != nullptr ? juce::jmin (numChannels, lanesToWrite) : 0;
        for (int i = 0; i < lanesWithData; ++i)
        {
            float* destination = laneDestination (i);
            // Bit i set in writtenInPlace means lane i is already filled: 0b101 over three lanes
            // copies lane 1 only.
            if (destination != nullptr && (writtenInPlace & (1u << i)) == 0 && copies[i] != nullptr)
                juce::FloatVectorOperations::copy (destination, copies[i], numSamples);
        }

        // In-place blocks always occupy one region, so the second region is empty.
        info.storeRun (blockPosition, start, numSamples, 0, 0, syncIndex);
        info.fifo->finishedWrite (numSamples);
        info.pushed.store (true, std::memory_order_release);
    }

    void ChannelInfo::storeRun (const juce::Optional<juce::AudioPlayHead::PositionInfo>& blockPosition,
                                int start1, int size1, int start2, int size2, int syncIndex) noexcept
    {
        // Every sample of the block carries the block's position: one run from start1 on (it
        // goes on across the ring's end). The marker, when one is pending, goes on the sample it
        // names, which then starts a run of its own with the same position.
        PositionSlot blockSlot;
        blockSlot.setPosition (blockPosition);

        auto* marks = runStarts.getRawDataPointer();
        // The whole block is cleared of old run starts so stale flags cannot split it; a size2 of
        // 0 writes nothing.
        std::memset (marks + start1, 0, (size_t) size1);
        std::memset (marks + start2, 0, (size_t) size2);

        // The block's first sample always starts a run.
        marks[start1] = 1;
        slots.getReference (start1) = blockSlot;

        if (syncIndex >= 0 && syncIndex < size1 + size2)
        {
            // syncIndex counts from the block's start. With 72 samples at 131000 and 440 at 0, a
            // syncIndex of 100 is past the first region and lands at 0 + (100 − 72) = 28.
            const int marked = syncIndex < size1 ? start1 + syncIndex : start2 + (syncIndex - size1);
            marks[marked] = 1;
            blockSlot.syncMarker = true;
            slots.getReference (marked) = blockSlot;
        }
    }

    PositionSlot ChannelInfo::storedSlot (int ringIndex) const noexcept
    {
        // The walk's bound is the runStarts size; slots shorter than that give an empty slot.
        const int capacity = runStarts.size();

        if (ringIndex < 0 || ringIndex >= capacity || slots.size() < capacity)
            return {};

        // Back to where the sample's run starts; the marker belongs to that first sample only.
        for (int back = 0, i = ringIndex; back < capacity; ++back, i = (i == 0 ? capacity : i) - 1)
        {
            if (runStarts.getUnchecked (i) != 0)
            {
                auto slot = slots.getUnchecked (i);
                // Samples later in the run share its position but not its marker.
                slot.syncMarker = slot.syncMarker && i == ringIndex;
                return slot;
            }
        }

        return {};
    }

    void ChannelInfo::finishReading (int count) noexcept
    {
        if (fifo == nullptr || count <= 0)
            return;

        ReadRegions r;
        // If fewer than count samples are ready, only those are freed.
        fifo->prepareToRead (count, r.start1, r.size1, r.start2, r.size2);

        // The last run that starts among the samples given up goes on into the next ones.
        if (runStarts.size() >= fifo->getTotalSize() && slots.size() >= fifo->getTotalSize())
        {
            auto lastRunStart = [this] (int start, int size)
            {
                for (int k = size; --k >= 0;)
                    if (runStarts.getUnchecked (start + k) != 0)
                        return start + k;
                return -1;
            };

            // The second region lies later in ring order, so it is searched first.
            int last = lastRunStart (r.start2, r.size2);
            if (last < 0)
                last = lastRunStart (r.start1, r.size1);
            if (last >= 0)
            {
                readRunSlot = slots.getUnchecked (last);
                // The marker belonged to a freed sample, not to the samples that follow.
                readRunSlot.syncMarker = false;
            }
        }

        fifo->finishedRead (r.size1 + r.size2);
    }

    //==============================================================================
    void ChannelInfo::attachDisplay (juce::Component& displayComponent)
    {
        const juce::ScopedLock layoutScope (layoutLock);
        const juce::ScopedLock sampleScope (sampleLock);

        // Attaching the same display again does nothing; a different one first detaches the old,
        // which frees its storage.
        if (display == &displayComponent)
            return;

        if (display != nullptr)
            detachDisplay();

        display = &displayComponent;
        displayComponent.addComponentListener (this);
        prepareBuffers();

        // A display that already has its size captures from now on, not only after its next resize.
        displayWidth = displayComponent.getWidth();
        updateCapturing();

        // A display without area gets its image on its first resize.
        if (displayComponent.getWidth() > 0 && displayComponent.getHeight() > 0)
            rebuildImage();
    }

    void ChannelInfo::detachDisplay()
    {
        const juce::ScopedLock layoutScope (layoutLock);
        const juce::ScopedLock sampleScope (sampleLock);

        if (display != nullptr)
            display->removeComponentListener (this);

        display = nullptr;
        displayWidth = 0;
        // Capturing goes off first; with display null, rebuildImage then empties the image and
        // stops the thread.
        updateCapturing();
        rebuildImage();

        // The ring is no longer read or written: give its memory back.
        sizeStorage (0);
        updateCapturing();
        // Read and write positions restart at zero for the next attach.
        if (fifo != nullptr)
            fifo->reset();
    }

    void ChannelInfo::componentMovedOrResized (juce::Component& component, bool, bool wasResized)
    {
        if (! wasResized)
            return;

        const juce::ScopedLock layoutScope (layoutLock);
        const juce::ScopedLock sampleScope (sampleLock);

        // Only the attached display's resizes count.
        if (&component != display)
            return;

        prepareBuffers();
        rebuildImage();
        // displayWidth is set after prepareBuffers, so capturing has to be updated again here.
        displayWidth = component.getWidth();
        updateCapturing();
    }

    void ChannelInfo::componentBeingDeleted (juce::Component& component)
    {
        const juce::ScopedLock layoutScope (layoutLock);
        const juce::ScopedLock sampleScope (sampleLock);

        // A deleted display is detached, so its pointer is never used again.
        if (&component == display)
            detachDisplay();
    }

    //==============================================================================
    Display* ChannelInfo::getAttachedDisplay() const noexcept
    {
        // Null when the display is a plain Component; getRenderArea then uses its whole bounds.
        return dynamic_cast<Display*> (display);
    }

    juce::Rectangle<int> ChannelInfo::getRenderArea() const
    {
        const juce::ScopedLock imageScope (imageLock);

        if (auto* attached = getAttachedDisplay())
            return attached->renderArea;

        return display != nullptr ? display->getLocalBounds() : juce::Rectangle<int>();
    }

    void ChannelInfo::rebuildImage()
    {
        const juce::ScopedLock layoutScope (layoutLock);
        const juce::ScopedLock sampleScope (sampleLock);
        const juce::ScopedLock imageScope (imageLock);

        if (display != nullptr)
        {
            // pixelScale is at least 1: a 300 × 100 area at scale 2 gives a 600 × 200 image.
            const auto area = getRenderArea() * juce::jmax (1, pixelScale);

            if (area.getWidth() < 1 || area.getHeight() < 1)
                return;

            // The new image starts cleared, and imageGeneration counts each replacement.
            image = juce::Image (juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
            ++imageGeneration;
        }
        else
        {
            image = juce::Image();
            ++imageGeneration;
            stopThread (200);
        }

        // clearImage does nothing on an empty image; resetLanes redraws each lane's reset line
        // into a new one.
        clearImage();
        resetLanes();
    }

    void ChannelInfo::clearImage (juce::Rectangle<int> area)
    {
        const juce::ScopedLock imageScope (imageLock);

        if (! image.isValid())
            return;

        // An empty area means the whole image; otherwise the area is scaled from component units
        // and clipped to the image.
        const auto target = area.isEmpty() ? image.getBounds()
                                           : (area * juce::jmax (1, pixelScale)).getIntersection (image.getBounds());

        if (! target.isEmpty())
        {
            image.clear (target);
            markDirty (target);
        }
    }

    void ChannelInfo::markDirty (juce::Rectangle<int> imageArea)
    {
        const juce::ScopedLock imageScope (imageLock);
        // Dirty areas join into one bounding rectangle until something takes them.
        dirtyArea = dirtyArea.isEmpty() ? imageArea : dirtyArea.getUnion (imageArea);
    }

    void ChannelInfo::resetLanes()
    {
        const juce::ScopedLock layoutScope (layoutLock);
        const juce::ScopedLock sampleScope (sampleLock);

        for (auto* lane : lanes)
            lane->reset();
    }
}
