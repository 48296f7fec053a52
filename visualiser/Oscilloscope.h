#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>

// The capture side of the oscilloscope: the product processor hands it four lanes per block on
// the audio thread; the display (when attached) reads them on the message thread.
namespace ZibAudio::Oscilloscope
{
    class Display;
    class Processor;

    struct PositionSlot
    {
        juce::Optional<juce::AudioPlayHead::PositionInfo> position;
        bool syncMarker = false;
    };

    struct Channel
    {
        float lanePhase = 0.0f;
        Processor* processor = nullptr;
        class ChannelInfo* owner = nullptr;
        juce::SmoothedValue<float> level;
        float smoothingSeconds = 0.005f;
        double smoothingSampleRate = 0.0;
        juce::Array<float> samples;
        juce::Rectangle<int> imageRect;
        float rawMin = 0.0f, rawMax = 0.0f, lastRaw = 0.0f;
        float levelMin = 0.0f, levelMax = 0.0f;
        int lastX = 0;
        std::atomic<juce::uint32> colour { 0 };
        float dbFloor = -100.0f, dbCeiling = 12.0f;
        float curveExponent = 1.0f;
        bool bipolarCurve = false;
        std::function<float (float, float, float)> levelMapping;
        float lineThickness = 1.0f;
        float resetValue = 0.0f;
        std::atomic<bool> absMode { false };
        int windowSamples = 0;
    };

    class ChannelInfo : public juce::ComponentListener,
                        public juce::Thread
    {
    public:
        explicit ChannelInfo (Processor& owner);
        ~ChannelInfo() override;

        void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;
        void run() override {}

        void prepareBuffers();
        void setLayout (int rows, int columns);
        void pushSamples (const float* const* channels, int numChannels, int numSamples, juce::AudioPlayHead* playHead);

        void attachDisplay (Display* display, juce::Component* displayComponent);
        void detachDisplay();
        void rebuildImage();

        juce::Optional<juce::AudioPlayHead::PositionInfo> position;
        Processor* processor = nullptr;
        juce::Component* display = nullptr;
        std::atomic<double> sampleRate { 0.0 };
        std::atomic<int> blockSize { 0 };
        std::atomic<int> minReady { 1024 };
        std::unique_ptr<juce::AbstractFifo> fifo;
        std::atomic<bool> pushed { false };
        juce::CriticalSection sampleLock;
        int pendingSyncIndex = 0;
        float sampleRateF = 0.0f;
        int blockSizeForRender = 0;
        juce::Image image;
        int pixelScale = 1;
        int mode = 0;
        juce::Array<PositionSlot> slots;
        juce::OwnedArray<Channel> lanes;
        int rows = 0, columns = 0, numLanes = 0;
        int displayWidth = 0;
        juce::CriticalSection imageLock;
    };

    class Processor : public juce::AudioProcessorListener
    {
    public:
        Processor();
        ~Processor() override;

        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

        void prepare (double sampleRate, int blockSize);

        std::atomic<float> bpm { 120.0f };
        std::function<void()> onLayoutChanged;
        juce::AudioBuffer<float> captureBuffer;
        juce::Array<float*> captureChannels;
        juce::Array<float*> capturePointers;
        int captureNumChannels = 0, captureNumSamples = 0;
        bool captureArmed = false, copyMode = false;
        ChannelInfo channelInfo { *this };
        juce::AudioPlayHead::CurrentPositionInfo lastPosition;
        std::atomic<double> sampleRate { 0.0 };
        std::atomic<int> blockSize { 0 };

        JUCE_DECLARE_WEAK_REFERENCEABLE (Processor)
    };
}
