#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_graphics/juce_graphics.h>

#include <atomic>
#include <functional>

namespace ZibAudio::Oscilloscope
{
    class ChannelInfo;
    class Processor;

    // What the capture keeps for one ring-buffer index besides the samples: the host position of
    // the block the sample came with, and whether the sample starts a triggered sweep.
    struct PositionSlot
    {
        juce::Optional<juce::AudioPlayHead::PositionInfo> position;
        bool syncMarker = false;
    };

    // One displayed lane: its ring buffer of samples and its drawing state.
    struct Channel
    {
        // Gives the lane's level smoother the sample rate: its ramp is `smoothingSeconds` long.
        void prepare (double sampleRate);

        // Starts the lane's column afresh at its reset value and, in waveform mode, draws the
        // reset line into the render image when there is one.
        void reset();

        float lanePhase = 0.0f;
        Processor* processor = nullptr;
        ChannelInfo* owner = nullptr;
        juce::SmoothedValue<float> level;
        float smoothingSeconds = 0.005f;
        double smoothingSampleRate = 0.0;
        int windowSamples = 0;              // the level smoother's steps to its target
        juce::Array<float> samples;
        juce::Rectangle<int> imageRect;
        float rawMin = 0.0f, rawMax = 0.0f, lastRaw = 0.0f;
        float levelMin = 0.0f, levelMax = 0.0f;
        int lastX = 0;
        std::atomic<juce::uint32> colour { 0 };
        float dbFloor = -100.0f, dbCeiling = 12.0f;
        float curveExponent = 1.0f;
        bool bipolarCurve = false;
        std::function<float (float floor, float ceiling, float decibels)> levelMapping;
        float lineThickness = 1.0f;
        float resetValue = 0.0f;
        std::atomic<bool> absMode { false };
    };
}
