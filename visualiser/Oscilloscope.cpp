/*
 * Sets up the capture side in its simplest form. ChannelInfo gets a power-of-two ring sized from
 * the sample rate, one Channel per cell of a rows-by-columns grid, and an image that empties when
 * no display is attached. Processor starts with a 2×2 grid. On prepare it hands the rate and block
 * size to ChannelInfo before sizing the ring and its own capture buffer.
 */
#include "Oscilloscope.h"

namespace ZibAudio::Oscilloscope
{
    ChannelInfo::ChannelInfo (Processor& owner) : juce::Thread ("ZibbyOscilloscope"), processor (&owner) {}
    ChannelInfo::~ChannelInfo() = default;

    void ChannelInfo::componentMovedOrResized (juce::Component& component, bool, bool wasResized)
    {
        // A move alone changes nothing; only a new size rebuilds the ring and the image.
        if (! wasResized)
            return;
        const juce::ScopedLock lock (sampleLock);
        prepareBuffers();
        rebuildImage();
        displayWidth = component.getWidth();
    }

    void ChannelInfo::prepareBuffers()
    {
        const juce::ScopedLock lock (sampleLock);
        // The smallest power of two at or above twice the rate: at 48000 Hz, 2 × 48000 = 96000, so
        // the doubling stops at 131072.
        int capacity = 1;
        while ((double) capacity < 2.0 * sampleRate.load())
            capacity *= 2;
        fifo = std::make_unique<juce::AbstractFifo> (capacity);
        slots.resize (capacity);
        // Every slot starts over as an empty position record.
        for (auto& slot : slots)
            slot = PositionSlot();
        for (auto* lane : lanes)
            lane->samples.resize (capacity);
    }

    void ChannelInfo::setLayout (int newRows, int newColumns)
    {
        const juce::ScopedLock lock (sampleLock);
        rows = newRows;
        columns = newColumns;
        numLanes = rows * columns;
        // Shrinking the grid drops lanes from the end; growing it adds lanes after the ones kept.
        while (lanes.size() > numLanes)
            lanes.removeLast();
        while (lanes.size() < numLanes)
        {
            // Each new lane is linked to the processor and to this ChannelInfo, and gets a sample
            // ring of the current size once one exists.
            auto* lane = lanes.add (new Channel());
            lane->processor = processor;
            lane->owner = this;
            if (fifo != nullptr)
                lane->samples.resize (fifo->getTotalSize());
        }
    }

    void ChannelInfo::pushSamples (const float* const*, int, int, juce::AudioPlayHead*)
    {
        const juce::ScopedTryLock lock (sampleLock);
        pendingSyncIndex = -1;
    }

    void ChannelInfo::attachDisplay (Display*, juce::Component* component)
    {
        const juce::ScopedLock lock (sampleLock);
        display = component;
        prepareBuffers();
    }

    void ChannelInfo::detachDisplay()
    {
        const juce::ScopedLock lock (sampleLock);
        display = nullptr;
        displayWidth = 0;
        rebuildImage();
    }

    void ChannelInfo::rebuildImage()
    {
        const juce::ScopedLock lock (imageLock);
        // With a display attached the image is left as it is; without one it is emptied.
        if (display == nullptr)
            image = {};
    }

    Processor::Processor()
    {
        channelInfo.setLayout (2, 2);
    }

    Processor::~Processor() = default;

    void Processor::prepare (double rate, int size)
    {
        sampleRate = rate;
        blockSize = size;
        channelInfo.sampleRate = rate;
        channelInfo.blockSize = size;
        // At least 1024 samples or three blocks, whichever is more: a block of 512 gives 1536.
        channelInfo.minReady = juce::jmax (1024, 3 * size);
        // Runs after the rate is stored, since the ring's capacity is derived from it.
        channelInfo.prepareBuffers();
        captureChannels.clearQuick();
        // One null entry per lane, so captureChannels has exactly numLanes entries.
        captureChannels.insertMultiple (0, nullptr, channelInfo.numLanes);
        // At least one sample wide, so a block size of 0 still gives a usable buffer.
        captureBuffer.setSize (channelInfo.numLanes, juce::jmax (1, size));
        captureBuffer.clear();
    }
}
