#pragma once

#include "OscilloscopeChannel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>

namespace ZibAudio::Oscilloscope
{
    class Processor;

    // The capture's shared state: one ring buffer per lane plus one position slot per ring index,
    // filled on the audio thread by pushSamples and read on the message thread by the renderer,
    // and the render image drawn from them while a display is attached.
    //
    // sampleLock guards the FIFO, the slots, the lanes and the attached display; the audio thread
    // only ever try-locks it. imageLock guards the render image. Where both are needed,
    // sampleLock is taken first.
    class ChannelInfo : public juce::ComponentListener,
                        public juce::Thread
    {
    public:
        explicit ChannelInfo (Processor& owner);
        ~ChannelInfo() override;

        // Sets rows x columns lanes: surplus lanes are deleted, remaining ones reset, new ones
        // appended with their defaults (storage already sized to the FIFO) and reset.
        void setLayout (int rows, int columns);

        // Re-makes the ring buffers for the current sample rate: capacity is the smallest power
        // of two holding two seconds, both indices start at 0, slots and samples are cleared.
        void prepareBuffers();

        // Audio thread: stores as much of the block as fits. Never waits: when the lock is busy
        // the block is dropped. Stores nothing while no display of non-zero width is attached.
        void pushSamples (const float* const* channels, int numChannels, int numSamples, juce::AudioPlayHead* playHead);

        // Attaching makes the capture store blocks; the display's resizes re-make the buffers and
        // the image. Detaching stops the capture and releases the image.
        void attachDisplay (juce::Component& displayComponent);
        void detachDisplay();

        // A new render image of the display's size times pixelScale (kept as it is while the
        // display has no area), cleared, with every lane reset; without a display the image goes.
        void rebuildImage();

        // Clears an area of the render image given in display pixels; an empty area clears it all.
        void clearImage (juce::Rectangle<int> area = {});

        void resetLanes();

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
        std::atomic<float> sweepSampleRate { 0.0f };
        juce::Image image;
        int pixelScale = 1;
        std::atomic<int> mode { 0 };
        juce::Array<PositionSlot> slots;
        juce::OwnedArray<Channel> lanes;
        int rows = 0, columns = 0, numLanes = 0;
        int displayWidth = 0;
        juce::CriticalSection imageLock;

    private:
        juce::Rectangle<int> getRenderArea() const;
        void clearBuffers();

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChannelInfo)
    };
}
