#include "CaptureTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

using namespace CaptureTestSupport;
using ZibAudio::Oscilloscope::ChannelInfo;
using ZibAudio::Oscilloscope::Processor;

namespace
{
    int numReady (const ChannelInfo& info)   { return info.fifo->getNumReady(); }

    int writeIndex (const ChannelInfo& info)
    {
        int start1, size1, start2, size2;
        info.fifo->prepareToWrite (1, start1, size1, start2, size2);
        return start1;
    }

    // A prepared capture at 44.1 kHz (ring of 131072) with an attached 200 x 100 display.
    class CaptureTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            capture.prepare (44100.0, 512);
            display.setSize (200, 100);
            info().attachDisplay (display);
            info().pendingSyncIndex = -1;
        }

        ChannelInfo& info() { return capture.channelInfo; }
        float laneSample (int lane, int index) { return info().lanes[lane]->samples[index]; }

        void push (const Block& block, juce::AudioPlayHead* playHead = nullptr)
        {
            info().pushSamples (block.channels(), block.numChannels(), block.numSamples(), playHead);
        }

        Processor capture;
        juce::Component display;
    };

TEST_F (CaptureTest, PrepareSizesTheHandOverAndTheLanes)
{
    EXPECT_EQ (capture.captureChannels.size(), 4);
    for (auto* entry : capture.captureChannels)
        EXPECT_EQ (entry, nullptr);

    EXPECT_EQ (capture.captureBuffer.getNumChannels(), 4);
    EXPECT_EQ (capture.captureBuffer.getNumSamples(), 512);
    EXPECT_EQ (capture.captureBuffer.getMagnitude (0, 512), 0.0f);
    EXPECT_EQ (info().minReady.load(), 1536);
    EXPECT_EQ (info().sweepSampleRate.load(), 44100.0f);

    for (auto* lane : info().lanes)
    {
        EXPECT_EQ (lane->smoothingSampleRate, 44100.0);
        EXPECT_EQ (lane->windowSamples, 220);  // floor (0.005 x 44100)
    }

    capture.prepare (48000.0, 64);
    EXPECT_EQ (info().minReady.load(), 1024);
    EXPECT_EQ (capture.captureBuffer.getNumSamples(), 64);
}

TEST_F (CaptureTest, CapacityIsThePowerOfTwoHoldingTwoSeconds)
{
    const struct { double rate; int capacity; } cases[] = {
        { 44100.0, 131072 }, { 48000.0, 131072 }, { 88200.0, 262144 }, { 96000.0, 262144 }, { 0.0, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        capture.prepare (c.rate, 512);

        EXPECT_EQ (info().getCapacity(), c.capacity);
        EXPECT_EQ (info().slots.size(), c.capacity);
        EXPECT_EQ (info().runStarts.size(), c.capacity);
        for (auto* lane : info().lanes)
            EXPECT_EQ (lane->samples.size(), c.capacity);
    }

    // A rate no host sends must neither hang the search nor overflow it.
    EXPECT_EQ (ChannelInfo::capacityForSampleRate (std::numeric_limits<double>::infinity()), ChannelInfo::maxCapacity);
    EXPECT_EQ (ChannelInfo::capacityForSampleRate (std::numeric_limits<double>::quiet_NaN()), 1);
    EXPECT_EQ (ChannelInfo::capacityForSampleRate (-48000.0), 1);
}

TEST_F (CaptureTest, StoresOnlyWhatFits)
{
    // Empty ring: one less than the capacity fits.
    push (Block (4, 140000));
    EXPECT_EQ (numReady (info()), 131071);
    EXPECT_EQ (info().fifo->getFreeSpace(), 0);

    // 100 free samples take exactly the first 100 of a block of 512.
    info().prepareBuffers();
    push (Block (4, 131071 - 100));
    ASSERT_EQ (info().fifo->getFreeSpace(), 100);

    const Block block (4, 512, 0.5f);
    push (block);
    EXPECT_EQ (numReady (info()), 131071);
    for (int lane = 0; lane < 4; ++lane)
    {
        EXPECT_EQ (laneSample (lane, 130971), block.at (lane, 0));
        EXPECT_EQ (laneSample (lane, 131070), block.at (lane, 99));
    }
    EXPECT_TRUE (info().pushed.load());

    // A ring of capacity 1 (sample rate 0) has no room at all.
    capture.prepare (0.0, 512);
    info().pushed = false;
    push (Block (4, 512));
    EXPECT_EQ (numReady (info()), 0);
    EXPECT_TRUE (info().pushed.load());
}

TEST_F (CaptureTest, BlockAcrossTheRingEndIsStoredInTwoRegions)
{
    const int capacity = info().getCapacity();
    info().fifo->finishedWrite (capacity - 10);
    info().fifo->finishedRead (capacity - 10);
    info().lanes[2]->samples.set (0, -7.0f);

    CountingPlayHead playHead;
    info().pendingSyncIndex = 15;

    // Two channels for four lanes: lanes 2 and 3 keep what they held.
    const Block block (2, 50);
    push (block, &playHead);

    EXPECT_EQ (numReady (info()), 50);
    EXPECT_EQ (writeIndex (info()), 40);
    EXPECT_EQ (playHead.calls, 1);
    EXPECT_EQ (info().pendingSyncIndex.load(), -1);

    for (int lane = 0; lane < 2; ++lane)
    {
        for (int j = 0; j < 10; ++j)
            EXPECT_EQ (laneSample (lane, capacity - 10 + j), block.at (lane, j));
        for (int j = 10; j < 50; ++j)
            EXPECT_EQ (laneSample (lane, j - 10), block.at (lane, j));
    }
    EXPECT_EQ (laneSample (2, 0), -7.0f);

    // The marker counts across both regions: sample 15 of the block sits at ring index 5.
    for (int j = 0; j < 50; ++j)
    {
        const int index = j < 10 ? capacity - 10 + j : j - 10;
        const auto slot = info().storedSlot (index);
        ASSERT_TRUE (slot.hasPosition()) << index;
        EXPECT_EQ (*slot.getPosition()->getBpm(), 97.0);
        EXPECT_EQ (slot.syncMarker, j == 15) << j;
    }
}

TEST (OscilloscopeCapture, OnlyTheFirstStoredSampleEverCarriesTheSyncMarker)
{
    Processor capture;
    capture.prepare (48000.0, 256);
    juce::Component display;
    display.setSize (100, 50);
    capture.channelInfo.attachDisplay (display);

    const Block block (4, 32);
    capture.channelInfo.pushSamples (block.channels(), 4, 32, nullptr);
    capture.channelInfo.pushSamples (block.channels(), 4, 32, nullptr);

    for (int i = 0; i < 64; ++i)
    {
        EXPECT_EQ (capture.channelInfo.storedSlot (i).syncMarker, i == 0) << i;
        EXPECT_FALSE (capture.channelInfo.storedSlot (i).hasPosition());
    }
}

TEST_F (CaptureTest, NothingIsStoredWithoutADisplayOfSomeWidth)
{
    info().detachDisplay();
    EXPECT_FALSE (info().image.isValid());

    info().pendingSyncIndex = 3;
    info().pushed = false;
    push (Block (4, 256));

    EXPECT_EQ (numReady (info()), 0);
    EXPECT_EQ (info().pendingSyncIndex.load(), -1);
    EXPECT_FALSE (info().pushed.load());

    // A display without a size does not capture either.
    juce::Component empty;
    info().attachDisplay (empty);
    push (Block (4, 256));
    EXPECT_EQ (numReady (info()), 0);
}

TEST_F (CaptureTest, DisplayAttachResizeAndDetach)
{
    // Already sized when attached: captures at once and has its image.
    EXPECT_EQ (info().displayWidth, 200);
    ASSERT_TRUE (info().image.isValid());
    EXPECT_EQ (info().image.getBounds(), juce::Rectangle<int> (0, 0, 200, 100));

    push (Block (4, 256));
    EXPECT_EQ (numReady (info()), 256);

    // A resize re-makes the buffers and the image.
    display.setSize (300, 150);
    EXPECT_EQ (numReady (info()), 0);
    EXPECT_EQ (info().displayWidth, 300);
    EXPECT_EQ (info().image.getBounds(), juce::Rectangle<int> (0, 0, 300, 150));

    // A 0 x 0 display keeps the old image.
    display.setSize (0, 0);
    EXPECT_EQ (info().image.getBounds(), juce::Rectangle<int> (0, 0, 300, 150));
    display.setSize (300, 150);

    info().detachDisplay();
    EXPECT_EQ (info().display, nullptr);
    EXPECT_EQ (info().displayWidth, 0);
    EXPECT_FALSE (info().image.isValid());

    // No longer listening: a resize changes nothing in the capture.
    push (Block (4, 16));
    display.setSize (400, 200);
    EXPECT_FALSE (info().image.isValid());

    // A display deleted while attached leaves no dangling pointer behind.
    {
        juce::Component shortLived;
        shortLived.setSize (50, 50);
        info().attachDisplay (shortLived);
        EXPECT_EQ (info().display, &shortLived);
    }
    EXPECT_EQ (info().display, nullptr);
    push (Block (4, 16));
    EXPECT_EQ (numReady (info()), 0);
}

TEST_F (CaptureTest, LayoutChangesDeleteAndAppendLanes)
{
    auto* first = info().lanes[0];
    first->colour = 0xff50ceae;

    info().setLayout (1, 1);
    EXPECT_EQ (info().numLanes, 1);
    ASSERT_EQ (info().lanes.size(), 1);
    EXPECT_EQ (info().lanes[0], first);
    EXPECT_EQ (first->colour.load(), 0xff50ceaeu);

    info().setLayout (2, 2);
    ASSERT_EQ (info().lanes.size(), 4);
    EXPECT_EQ (info().lanes[0], first);
    for (int lane = 1; lane < 4; ++lane)
    {
        EXPECT_EQ (info().lanes[lane]->colour.load(), 0u);
        EXPECT_EQ (info().lanes[lane]->samples.size(), info().getCapacity());
        EXPECT_EQ (info().lanes[lane]->owner, &info());
    }

    // The new lanes take a push right away.
    const Block block (4, 64);
    push (block);
    EXPECT_EQ (laneSample (3, 63), block.at (3, 63));

    // More channels than lanes: the extra channels are ignored.
    info().setLayout (1, 1);
    push (block);
    EXPECT_EQ (laneSample (0, 127), block.at (0, 63));
}

TEST_F (CaptureTest, PrepareBuffersEmptiesTheRing)
{
    CountingPlayHead playHead;
    info().pendingSyncIndex = 0;
    push (Block (4, 300, 1.0f), &playHead);
    info().fifo->finishedRead (100);

    info().prepareBuffers();

    EXPECT_EQ (numReady (info()), 0);
    EXPECT_EQ (writeIndex (info()), 0);
    int start1, size1, start2, size2;
    info().fifo->prepareToRead (1, start1, size1, start2, size2);
    EXPECT_EQ (start1, 0);

    for (const auto& slot : info().slots)
    {
        ASSERT_FALSE (slot.hasPosition());
        ASSERT_FALSE (slot.syncMarker);
    }
    for (auto start : info().runStarts)
        ASSERT_EQ (start, 0);
    EXPECT_FALSE (info().readRunSlot.hasPosition());
    EXPECT_FALSE (info().storedSlot (0).hasPosition());
    EXPECT_EQ (laneSample (0, 10), 0.0f);
}

TEST_F (CaptureTest, BusyLockDropsTheBlock)
{
    juce::WaitableEvent locked, release;

    std::thread holder ([&]
    {
        const juce::ScopedLock hold (info().sampleLock);
        locked.signal();
        release.wait();
    });

    locked.wait();
    info().pendingSyncIndex = 0;
    info().pushed = false;
    push (Block (4, 256));

    EXPECT_EQ (numReady (info()), 0);
    EXPECT_EQ (info().pendingSyncIndex.load(), -1);
    EXPECT_FALSE (info().pushed.load());

    release.signal();
    holder.join();

    push (Block (4, 256));
    EXPECT_EQ (numReady (info()), 256);
}

TEST (OscilloscopeCapture, ABlockWrittenInPlaceIsStoredAsAPushOfItsCopiesWouldStoreIt)
{
    const struct Case { const char* name; int rows; int offset; int filled; int length; int marker; bool inPlace; } cases[] = {
        { "fits",                     2, 0,           0,      512, 3,  true },
        { "fits up to the ring's end", 2, 131072 - 64, 0,      64,  -1, true },
        { "crosses the ring's end",   2, 131072 - 10, 0,      50,  15, false },
        { "only part is free",        2, 0,           130971, 512, -1, false },
        { "two lanes",                1, 500,         0,      256, 0,  true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        CountingPlayHead playHead;
        juce::Component display;
        display.setSize (200, 100);

        // The same capture twice: one gets a push of the copies, the other the block in place.
        Processor pushed, inPlace;
        for (auto* capture : { &pushed, &inPlace })
        {
            capture->prepare (44100.0, 512);
            capture->channelInfo.setLayout (c.rows, 2);
            capture->channelInfo.attachDisplay (display);
            auto& fifo = *capture->channelInfo.fifo;
            fifo.finishedWrite (c.offset);
            fifo.finishedRead (c.offset);
            fifo.finishedWrite (c.filled);
            capture->channelInfo.pendingSyncIndex = c.marker;
        }

        const Block block (4, c.length, 0.25f);
        pushed.channelInfo.pushSamples (block.channels(), 4, c.length, &playHead);

        // The maker writes lanes 0 and 2 itself and leaves 1 and 3 to the copies.
        juce::uint32 written = 0;
        {
            ChannelInfo::InPlaceBlock ring (inPlace.channelInfo, c.length);
            for (int lane = 0; lane < 4; ++lane)
            {
                float* destination = ring.laneDestination (lane);
                EXPECT_EQ (destination != nullptr, c.inPlace && lane < inPlace.channelInfo.numLanes) << lane;
                if (destination != nullptr && lane % 2 == 0)
                {
                    std::copy (block.data[(size_t) lane].begin(), block.data[(size_t) lane].end(), destination);
                    written |= 1u << lane;
                }
            }
            ring.finish (block.channels(), 4, written, &playHead);
        }

        auto& a = pushed.channelInfo;
        auto& b = inPlace.channelInfo;
        EXPECT_EQ (numReady (b), numReady (a));
        EXPECT_EQ (writeIndex (b), writeIndex (a));
        EXPECT_EQ (b.pendingSyncIndex.load(), -1);
        EXPECT_TRUE (b.pushed.load());
        EXPECT_EQ (playHead.calls, 2);

        ASSERT_EQ (b.lanes.size(), a.lanes.size());
        for (int lane = 0; lane < a.lanes.size(); ++lane)
            EXPECT_EQ (b.lanes[lane]->samples, a.lanes[lane]->samples) << lane;

        const int stored = numReady (a) - c.filled;
        EXPECT_EQ (stored, c.inPlace ? c.length : juce::jmin (c.length, 131071 - c.filled));
        for (int j = 0; j < stored; ++j)
        {
            const int index = (c.offset + c.filled + j) % 131072;
            const auto expected = a.storedSlot (index), actual = b.storedSlot (index);
            ASSERT_EQ (actual.hasPosition(), expected.hasPosition()) << j;
            ASSERT_EQ (actual.bpm, expected.bpm) << j;
            ASSERT_EQ (actual.syncMarker, expected.syncMarker) << j;
        }

        for (auto* capture : { &pushed, &inPlace })
            capture->channelInfo.detachDisplay();
    }
}

TEST_F (CaptureTest, WithoutADisplayABlockIsNeitherReservedNorStoredButUsesUpTheMarker)
{
    info().detachDisplay();
    info().pendingSyncIndex = 0;
    info().pushed = false;

    const Block block (4, 64);
    {
        ChannelInfo::InPlaceBlock ring (info(), 64);
        EXPECT_EQ (ring.laneDestination (0), nullptr);
        ring.finish (block.channels(), 4, 0, nullptr);
    }

    EXPECT_EQ (numReady (info()), 0);
    EXPECT_EQ (info().pendingSyncIndex.load(), -1);
    EXPECT_FALSE (info().pushed.load());
}

// The ring storage an editor asks for as it starts building is made on a helper thread and
// taken by the attach, zeroed as a ring made there would be; storage that does not fit, or is
// wanted by no display any more, is dropped and never kept while no display is attached.
// A display attached before it has a size (as an editor makes its display) stores nothing yet and
// leaves the storage made ahead waiting; its first size takes that storage and starts the capture.
TEST_F (CaptureTest, ADisplayWithoutASizeTakesTheStorageMadeAheadWhenItGetsOne)
{
    info().detachDisplay();
    info().prepareStorageAhead();
    info().storageAhead.waitForHelper();
    const auto* made = info().storageAhead.heldSlots();
    ASSERT_NE (made, nullptr);

    juce::Component unsized;
    info().attachDisplay (unsized);
    EXPECT_TRUE (info().slots.isEmpty());
    EXPECT_FALSE (info().isCapturing());
    EXPECT_TRUE (info().storageAhead.holdsStorage());

    unsized.setSize (300, 120);
    EXPECT_EQ (info().slots.getRawDataPointer(), made);
    EXPECT_EQ (info().slots.size(), info().getCapacity());
    EXPECT_TRUE (info().isCapturing());

    info().detachDisplay();
    EXPECT_TRUE (info().slots.isEmpty());
}

// A display that gets its size while the helper is still making the ring's storage does not make
// its own: the ring waits, capturing nothing, until the display's next frame sizes it with the
// storage made ahead (or with its own when that has not arrived).
TEST_F (CaptureTest, ARingWhoseStorageIsStillBeingMadeWaitsForTheNextFrame)
{
    // The helper is held once it has made the storage, until the display has been attached.
    juce::WaitableEvent attached;
    info().storageAhead.beforeHandOver = [&attached] { attached.wait(); };

    info().detachDisplay();
    juce::Component shown;
    shown.setSize (300, 120);
    info().prepareStorageAhead();
    info().attachDisplay (shown);

    const bool waiting = info().storageIsWaiting();
    EXPECT_TRUE (info().slots.isEmpty());
    EXPECT_FALSE (info().isCapturing());
    push (Block (4, 256, 0.5f));   // dropped, not stored in a ring without storage

    attached.signal();
    info().storageAhead.waitForHelper();
    info().storageAhead.beforeHandOver = nullptr;
    ASSERT_TRUE (waiting) << "the ring made its own storage while the helper was making it";

    const auto* made = info().storageAhead.heldSlots();
    ASSERT_NE (made, nullptr);
    info().sizeStorageIfWaiting();
    EXPECT_FALSE (info().storageIsWaiting());
    EXPECT_EQ (info().slots.getRawDataPointer(), made);
    EXPECT_EQ (info().slots.size(), info().getCapacity());
    EXPECT_TRUE (info().isCapturing());

    info().detachDisplay();
    EXPECT_FALSE (info().storageIsWaiting());
}

TEST_F (CaptureTest, TheAttachTakesTheStorageMadeAheadWhenItFits)
{
    const int capacity = info().getCapacity();
    const auto storageIsEmpty = [&]
    {
        for (int i = 0; i < capacity; i += 997)
            if (info().slots[i].hasPosition() || info().runStarts[i] != 0)
                return false;
        for (auto* lane : info().lanes)
            if (lane->samples.size() != capacity
                || juce::FloatVectorOperations::findMinAndMax (lane->samples.getRawDataPointer(), capacity) != juce::Range<float>())
                return false;
        return info().slots.size() == capacity && info().runStarts.size() == capacity;
    };

    // A ring that held blocks, then the display goes.
    push (Block (4, 4096, 0.5f));
    info().detachDisplay();
    EXPECT_TRUE (info().slots.isEmpty());

    const int rows = info().rows, columns = info().columns;

    for (const bool layoutChangesMeanwhile : { false, true })
    {
        SCOPED_TRACE (layoutChangesMeanwhile ? "made for another lane count" : "fits");
        info().prepareStorageAhead();
        info().storageAhead.waitForHelper();
        const auto* made = info().storageAhead.heldSlots();
        ASSERT_NE (made, nullptr);

        if (layoutChangesMeanwhile)
            info().setLayout (1, 1);

        info().attachDisplay (display);
        if (! layoutChangesMeanwhile)
        {
            EXPECT_EQ (info().slots.getRawDataPointer(), made);
        }
        EXPECT_FALSE (info().storageAhead.holdsStorage());
        EXPECT_TRUE (storageIsEmpty());
        EXPECT_TRUE (info().isCapturing());

        push (Block (info().lanes.size(), 256));
        EXPECT_EQ (numReady (info()), 256);
        EXPECT_EQ (info().lanes.getLast()->samples[255], 1000.0f * (float) (info().lanes.size() - 1) + 255.0f);

        info().detachDisplay();
        info().setLayout (rows, columns);
    }

    info().attachDisplay (display);

    // Nothing is made while a display is attached; storage nobody took is not kept once the
    // display goes (nor when the host re-prepares without a display).
    info().prepareStorageAhead();
    info().storageAhead.waitForHelper();
    EXPECT_FALSE (info().storageAhead.holdsStorage());

    info().detachDisplay();
    info().prepareStorageAhead();
    info().storageAhead.waitForHelper();
    EXPECT_TRUE (info().storageAhead.holdsStorage());
    capture.prepare (48000.0, 256);
    EXPECT_FALSE (info().storageAhead.holdsStorage());

    // Asked for and dropped before the helper is done: the helper frees what it made.
    info().prepareStorageAhead();
    info().detachDisplay();
    info().storageAhead.waitForHelper();
    EXPECT_FALSE (info().storageAhead.holdsStorage());
}

} // namespace
