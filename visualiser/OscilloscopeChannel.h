#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_graphics/juce_graphics.h>

#include <atomic>
#include <functional>

namespace ZibAudio::Oscilloscope
{
    class ChannelInfo;
    class Processor;

    // A stretch of the ring buffers in at most two pieces: size1 samples from start1, then
    // size2 from start2 (0 when the stretch wraps round the end of the ring).
    struct ReadRegions
    {
        int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
    };

    // What the capture keeps for one ring-buffer index besides the samples: the part of the host
    // position of the sample's block that the renderer reads (tempo, time signature, playing and
    // recording), and whether the sample starts a triggered sweep. Sixteen bytes, so that a
    // ring of two seconds costs 2 MB rather than a full position record per sample. The capture
    // writes a slot only where a run of samples with one position starts (see ChannelInfo).
    struct PositionSlot
    {
        // Keeps what the renderer needs of a block's position (an empty one when there is none).
        void setPosition (const juce::Optional<juce::AudioPlayHead::PositionInfo>& position) noexcept;

        // The stored position: tempo, time signature and transport flags as the host gave them;
        // empty when the block came without one.
        juce::Optional<juce::AudioPlayHead::PositionInfo> getPosition() const;

        bool hasPosition() const noexcept { return (flags & hasPositionFlag) != 0; }

        double bpm = 0.0;
        juce::int16 numerator = 0, denominator = 0;
        juce::uint8 flags = 0;
        bool syncMarker = false;

        enum : juce::uint8
        {
            hasPositionFlag = 1, hasBpmFlag = 2, hasTimeSignatureFlag = 4, playingFlag = 8, recordingFlag = 16
        };
    };

    // One displayed lane: its ring buffer of samples and its drawing state.
    struct Channel
    {
        // Gives the lane's level smoother the sample rate: its ramp is `smoothingSeconds` long.
        void prepare (double sampleRate);

        // Draws one block of samples, read from the lane's ring in the given regions, from the
        // sweep's previous phase on. n may exceed the regions: the rest is drawn at the reset value.
        void render (juce::Graphics& g, int n, const ReadRegions& regions, float previousPhase, float phaseIncrement, int wrapMode);

        // One sample: smooths its level, widens the column's extremes and, when the sweep has
        // entered a new column, draws the finished one. p is the running phase, advanced here.
        void processSample (float v, float& p, juce::Graphics& g, float phaseIncrement, int wrapMode);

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
        std::atomic<float> lineThickness { 1.0f };
        float resetValue = 0.0f;
        std::atomic<bool> absMode { false };
    };
}
