#pragma once

#include "OscilloscopeChannelInfo.h"
#include "OscilloscopeUnitTests.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>

namespace ZibAudio::Oscilloscope
{
    // The capture side of the oscilloscope, owned by the product processor. The product processor
    // fills captureBuffer from the DSP's visual outputs on the audio thread and hands it to
    // channelInfo.pushSamples once per block; the display, when attached, draws what was stored.
    class Processor : public juce::AudioProcessorListener
    {
    public:
        // Runs the oscilloscope self-tests, then sets up two rows by two columns of lanes.
        Processor();
        ~Processor() override;

        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

        // Host activation thread: rates, render threshold (the larger of 1024 and three blocks),
        // lane smoothing, ring buffers, and the hand-over storage: captureChannels with one null
        // entry per lane and captureBuffer with one cleared channel of blockSize samples per lane.
        void prepare (double sampleRate, int blockSize);

        OscilloscopeTestRunner testRunner;
        std::atomic<float> bpm { 120.0f };
        std::function<void()> onLayoutChanged;
        juce::AudioBuffer<float> captureBuffer;
        juce::Array<float*> captureChannels;
        int captureNumChannels = 0;
        int captureNumSamples = 0;
        bool captureArmed = false;
        ChannelInfo channelInfo { *this };
        juce::AudioPlayHead::CurrentPositionInfo lastPosition;
        std::atomic<double> sampleRate { 0.0 };
        std::atomic<int> blockSize { 0 };

    private:
        JUCE_DECLARE_WEAK_REFERENCEABLE (Processor)
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Processor)
    };
}
