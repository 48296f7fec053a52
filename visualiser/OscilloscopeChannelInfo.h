#pragma once

#include "OscilloscopeChannel.h"
#include "OscilloscopeFrameClock.h"
#include "OscilloscopeStorageAhead.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>

namespace ZibAudio::Oscilloscope
{
    class Display;
    class Processor;

    // The capture's shared state: one ring buffer per lane plus one position slot per ring index,
    // filled on the audio thread by pushSamples and read on the message thread by the renderer,
    // and the render image drawn from them while a display is attached.
    //
    // All samples of a block share one position, so a push writes the slot only where its run of
    // samples starts (and where the sync marker falls, which starts a run of its own), marking
    // that index in runStarts; the slots between two run starts are not written. The renderer
    // reads the samples in ring order and carries the slot of the run it is in (readRunSlot), so
    // storedSlot (i) is what a slot written for every index would hold. A block of 512 thus
    // writes 512 bytes of marks and one slot, not 8 KB of slots.
    //
    // layoutLock keeps the render step and everything that resizes or replaces the FIFO, the
    // slots or the lanes (preparing, layout changes, attach, detach, resizes) apart, so that a
    // host re-preparing from its own thread never pulls the ring from under the renderer.
    // sampleLock guards the FIFO, the slots, the lanes and the attached display against the audio
    // thread, which only ever try-locks it (the renderer does not take it). imageLock guards the
    // render image. Locks are taken in the order layoutLock, sampleLock, imageLock.
    //
    // The ring storage (samples and slots) is held only while a display is attached: nothing is
    // stored without one, so an instance whose editor is closed costs no ring memory.
    class ChannelInfo : public juce::ComponentListener,
                        public juce::Thread
    {
    public:
        explicit ChannelInfo (Processor& owner);
        ~ChannelInfo() override;

        // Message thread: a display is about to be made and attached. The ring storage its attach
        // needs is made meanwhile on a helper thread (see StorageAhead); nothing when a display is
        // attached already or the rate is not known yet.
        void prepareStorageAhead();

        // Sets rows x columns lanes: surplus lanes are deleted, remaining ones reset, new ones
        // appended with their defaults (storage already sized to the FIFO) and reset.
        void setLayout (int rows, int columns);

        // Re-makes the ring buffers for the current sample rate: capacity is the smallest power
        // of two holding two seconds, both indices start at 0, slots and samples are cleared.
        // Without an attached display the storage is released instead; attaching sizes it once the
        // display has a size (a display without one keeps the storage as it is).
        void prepareBuffers();

        // Any thread: whether blocks are stored now (a display of some width is attached and the
        // ring has its storage). The audio thread skips the hand-over copies while this is false.
        bool isCapturing() const noexcept { return capturing.load (std::memory_order_relaxed); }

        // Audio thread: a block that is not handed over (nothing is stored) still uses up the
        // pending sync marker, as a push would.
        void skipBlock() noexcept { takePendingSyncIndex(); }

        // Audio thread: the pending marker's index, now used up, or -1 when none is pending.
        // (Almost always none is: the locked exchange is made only when one is.)
        int takePendingSyncIndex() noexcept
        {
            return pendingSyncIndex.load (std::memory_order_relaxed) < 0 ? -1 : pendingSyncIndex.exchange (-1);
        }

        // Audio thread: stores as much of the block as fits. Never waits: when the lock is busy
        // the block is dropped. Stores nothing while no display of non-zero width is attached.
        void pushSamples (const float* const* sources, int numChannels, int numSamples, juce::AudioPlayHead* playHead);

        // Audio thread: one block that its maker writes straight into the ring, which saves
        // the copies a push makes. Made before the block is computed: it try-locks the samples
        // (held while it lives) and, when the capture stores blocks and the whole block fits in
        // free ring space before the ring's end, reserves that space and prefetches it.
        // `finish` then stores the block exactly as pushSamples would have stored copies of it:
        // in place, copying only the lanes that were not written there; or, when nothing was
        // reserved, by pushing the copies.
        class InPlaceBlock
        {
        public:
            InPlaceBlock (ChannelInfo& info, int numSamples) noexcept;

            // Where lane i's numSamples samples go, or null when the lane is not written in place.
            float* laneDestination (int lane) const noexcept;

            // copies: the block's lanes (numChannels of them) for whatever was not written in
            // place; writtenInPlace: bit i set when lane i's destination holds its samples.
            void finish (const float* const* copies, int numChannels, juce::uint32 writtenInPlace,
                         juce::AudioPlayHead* playHead) noexcept;

        private:
            ChannelInfo& info;
            const juce::ScopedTryLock sampleScope;
            const int numSamples;
            int start = -1;     // the reserved space's first ring index, -1 for none
            int lanesToWrite = 0;

            JUCE_DECLARE_NON_COPYABLE (InPlaceBlock)
        };

        // Attaching makes the capture store blocks; the display's resizes re-make the buffers and
        // the image. Detaching stops the capture and releases the image.
        void attachDisplay (juce::Component& displayComponent);
        void detachDisplay();

        // Message thread, at each of the display's frames: a ring whose storage was still being
        // made ahead when the display got its size is sized now, with that storage when it has
        // arrived and fits, else with storage made here. The capture starts then.
        void sizeStorageIfWaiting();

        // Whether the ring waits for storage made ahead (for tests).
        bool storageIsWaiting() const noexcept { return storageWaiting.load(); }

        // A new render image of the display's size times pixelScale (kept as it is while the
        // display has no area), cleared, with every lane reset; without a display the image goes.
        void rebuildImage();

        // Clears an area of the render image given in display pixels; an empty area clears it all.
        void clearImage (juce::Rectangle<int> area = {});

        void resetLanes();

        // Notes an area of the render image (image pixels) as drawn since the display last
        // painted, so that the display re-scales only what changed. Under imageLock.
        void markDirty (juce::Rectangle<int> imageArea);

        // Message thread, once per display refresh: consumes as many samples as the audio made
        // since the last step, advances the sweep and draws the new columns of every lane.
        void renderStep (FrameClock& clock);

        // Advances the sweep by n samples, clears the swept columns and draws every lane's share
        // of the regions into g. n may exceed the regions (missing samples draw as reset values).
        void renderBlock (int n, const ReadRegions& regions, juce::Rectangle<int> area, juce::Graphics& g);

        // The slot stored for ring index i: the position of the block the sample came from, and
        // the marker when the sample carries it. Empty for an index nothing was stored at since
        // the buffers were made. Message thread (it reads the ring without the sample lock).
        PositionSlot storedSlot (int ringIndex) const noexcept;

        // Message thread: gives up the next count ready samples, read or skipped, keeping the
        // slot of the run the read index is then in.
        void finishReading (int count) noexcept;

        // The render area of the attached display (its local bounds for a plain component).
        juce::Rectangle<int> getRenderArea() const;

        // The FIFO capacity for a sample rate: the smallest power of two that is at least twice
        // the rate, starting from 1 (so a rate of 0 gives 1), and never above maxCapacity.
        static int capacityForSampleRate (double sampleRate) noexcept;
        static constexpr int maxCapacity = 1 << 21;

        int getCapacity() const noexcept { return fifo != nullptr ? fifo->getTotalSize() : 0; }

        void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;
        void componentBeingDeleted (juce::Component& component) override;
        void run() override {}

        juce::Optional<juce::AudioPlayHead::PositionInfo> position;
        Processor* processor = nullptr;
        juce::Component* display = nullptr;
        std::atomic<double> sampleRate { 0.0 };
        std::atomic<int> blockSize { 0 };
        std::atomic<int> minReady { 1024 };
        std::unique_ptr<juce::AbstractFifo> fifo;
        std::atomic<bool> pushed { false };
        juce::CriticalSection sampleLock;
        std::atomic<int> pendingSyncIndex { 0 };
        std::atomic<int> wrapMode { 0 };
        std::atomic<float> sweepSampleRate { 0.0f };
        float beatsPerSample = 0.0f;
        float phaseIncrement = 0.0f;
        float phase = 0.0f;
        float previousPhase = 0.0f;
        bool restartPending = false;
        bool wasPlaying = false;
        juce::Image image;
        int imageGeneration = 0;             // counts new render images
        juce::Rectangle<int> dirtyArea;      // drawn since the display's last paint
        float displayPhase = 0.0f;
        int lastSweepStart = 0, lastSweepEnd = 0;
        int pixelScale = 1;
        std::atomic<int> mode { 0 };
        juce::Array<PositionSlot> slots;
        juce::Array<juce::uint8> runStarts;  // 1 where a run starts: its slot is written there
        PositionSlot readRunSlot;            // the slot of the run the read index is in
        juce::OwnedArray<Channel> lanes;
        juce::Array<Channel*> channels;     // the lanes in lane order, for the panel
        int rows = 0, columns = 0, numLanes = 0;
        int displayWidth = 0;
        StorageAhead storageAhead;
        juce::CriticalSection imageLock;
        juce::CriticalSection layoutLock;

    private:
        Display* getAttachedDisplay() const noexcept;
        void updateCapturing() noexcept;   // under sampleLock

        std::atomic<bool> capturing { false };
        std::atomic<bool> storageWaiting { false };   // set and cleared under both locks
        void sizeBuffers (int capacity);   // under both locks, with a sized display
        float getBeatsPerSweep() const noexcept;
        bool sizeStorage (int capacity);   // true when every element is new, so zero
        void storeRun (const juce::Optional<juce::AudioPlayHead::PositionInfo>& blockPosition,
                       int start1, int size1, int start2, int size2, int syncIndex) noexcept;
        void clearBuffers();

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChannelInfo)
    };
}
