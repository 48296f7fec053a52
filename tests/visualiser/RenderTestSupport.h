#pragma once

#include "support/MessageLoop.h"
#include "visualiser/OscilloscopeDisplay.h"
#include "visualiser/OscilloscopeSweep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace RenderTestSupport
{
    using namespace ZibAudio::Oscilloscope;

    // A play head that reports a tempo in 4/4 and whether the transport runs.
    struct TempoPlayHead : public juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setBpm (bpm);
            info.setTimeSignature (TimeSignature { 4, 4 });
            info.setIsPlaying (playing);
            return info;
        }

        double bpm = 120.0;
        bool playing = true;
    };

    // A prepared capture with an attached 524 x 303 display, whose frame clock the test drives
    // by hand. The display's deferred control selections (half-note sweep) are delivered first.
    class SweepFixture : public ::testing::Test
    {
    protected:
        explicit SweepFixture (double rate = 48000.0, int blockSize = 512) : sampleRate (rate), block (blockSize)
        {
        }

        void SetUp() override
        {
            capture.prepare (sampleRate, block);
            display = std::make_unique<Display> (capture);
            display->setSize (524, 303);
            display->frameClock.now = [this] { return nowMs; };
            ASSERT_TRUE (TestSupport::runMessageLoopUntil ([this] { return display->noteIndex.load() == 1; }, 60000));
            TestSupport::runMessageLoopFor (30);
            info().pendingSyncIndex = -1;
        }

        void TearDown() override { display.reset(); }

        ChannelInfo& info() { return capture.channelInfo; }
        Channel& lane (int i) { return *info().lanes[i]; }

        // Advances the hand-driven clock and runs one refresh's render step.
        void step (double ms)
        {
            nowMs += ms;
            info().renderStep (display->frameClock);
        }

        // Pushes numSamples of value(lane, sampleIndex) into every lane, in blocks.
        template <typename Value>
        void push (int numSamples, Value value, juce::AudioPlayHead* playHead = nullptr)
        {
            std::vector<std::vector<float>> data (4, std::vector<float> ((size_t) block));
            std::vector<const float*> pointers;
            for (auto& channel : data)
                pointers.push_back (channel.data());

            for (int done = 0; done < numSamples; done += block)
            {
                const int n = juce::jmin (block, numSamples - done);
                for (int c = 0; c < 4; ++c)
                    for (int i = 0; i < n; ++i)
                        data[(size_t) c][(size_t) i] = value (c, pushedSoFar + i);

                info().pushSamples (pointers.data(), 4, n, playHead);
                pushedSoFar += n;
            }
        }

        void pushSilence (int numSamples, juce::AudioPlayHead* playHead = nullptr)
        {
            push (numSamples, [] (int, int) { return 0.0f; }, playHead);
        }

        void colourLanes (juce::uint32 c0 = 0xff50ceae, juce::uint32 c1 = 0xff50ceae,
                          juce::uint32 c2 = 0xff3e9acc, juce::uint32 c3 = 0xff3e9acc)
        {
            lane (0).colour = c0;
            lane (1).colour = c1;
            lane (2).colour = c2;
            lane (3).colour = c3;
        }

        double sampleRate;
        int block;
        double nowMs = 1000.0;
        int pushedSoFar = 0;
        Processor capture;
        std::unique_ptr<Display> display;
    };

    // Pixels of an image column range whose alpha is above a threshold.
    inline int countInked (const juce::Image& image, juce::Rectangle<int> area, int minAlpha = 8)
    {
        int count = 0;
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
        area = area.getIntersection (image.getBounds());

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (pixels.getPixelColour (x, y).getAlpha() >= minAlpha)
                    ++count;

        return count;
    }

    // The rows of an image column range that hold ink, as [first, last]; {-1, -1} for none.
    inline std::pair<int, int> inkedRows (const juce::Image& image, juce::Rectangle<int> area, int minAlpha = 8)
    {
        int first = -1, last = -1;
        area = area.getIntersection (image.getBounds());

        for (int y = area.getY(); y < area.getBottom(); ++y)
            if (countInked (image, { area.getX(), y, area.getWidth(), 1 }, minAlpha) > 0)
            {
                if (first < 0)
                    first = y;
                last = y;
            }

        return { first, last };
    }
}
