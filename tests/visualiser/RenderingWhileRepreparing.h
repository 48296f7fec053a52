#pragma once

#include "engine/DrellowAudioProcessor.h"
#include "visualiser/OscilloscopeDisplay.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// The editor's display renders and paints on the message thread while the audio thread plays
// and a host thread re-prepares the processor again and again (sample rates that change the
// ring's size included). Shared by the AddressSanitizer and ThreadSanitizer runs; bounded by
// counts, never by time.
namespace RenderingWhileRepreparing
{
    struct TempoHead : public juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setBpm (140.0);
            info.setTimeSignature (TimeSignature { 4, 4 });
            info.setIsPlaying (true);
            return info;
        }
    };

    inline void run (int preparations, int framesAtLeast)
    {
        DrellowAudioProcessor processor;
        TempoHead head;
        processor.setPlayHead (&head);
        processor.prepareToPlay (48000.0, 256);

        // As an editor makes its display: the ring storage is asked for ahead of the attach.
        const auto makeDisplay = [&processor]
        {
            processor.oscilloscopeProcessor.channelInfo.prepareStorageAhead();
            auto made = std::make_unique<ZibAudio::Oscilloscope::Display> (processor.oscilloscopeProcessor);
            made->setSize (524, 303);
            made->rowSplit = 1.0f;
            made->resized();
            for (auto* lane : processor.oscilloscopeProcessor.channelInfo.channels)
                lane->colour = 0xff50ceae;
            return made;
        };

        auto display = makeDisplay();

        std::atomic<bool> stop { false }, prepared { false };

        std::thread audio ([&]
        {
            juce::AudioBuffer<float> buffer (2, 512);
            juce::MidiBuffer midi;
            juce::Random random (7);
            while (! stop.load())
            {
                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < buffer.getNumSamples(); ++i)
                        buffer.setSample (c, i, random.nextFloat() - 0.5f);
                processor.processBlock (buffer, midi);
                std::this_thread::yield();
            }
        });

        std::thread host ([&]
        {
            const double rates[] = { 44100.0, 96000.0, 48000.0, 22050.0 };
            const int sizes[] = { 512, 64, 256, 1024 };
            for (int i = 0; i < preparations; ++i)
            {
                processor.prepareToPlay (rates[i % 4], sizes[(i / 4) % 4]);
                std::this_thread::yield();
            }
            prepared = true;
        });

        juce::Image screen (juce::Image::ARGB, 524, 303, true);
        double now = 1000.0;
        display->frameClock.now = [&now] { return now; };

        for (int frame = 0; ! prepared.load() || frame < framesAtLeast; ++frame)
        {
            now += 16.0;
            display->onVBlank();
            juce::Graphics g (screen);
            display->paint (g);

            // The message thread's own changes: a resize re-makes the ring and the image.
            if (frame % 50 == 25)
                display->setSize (frame % 100 == 25 ? 600 : 524, 303);

            // An editor closed and opened again: its display goes and a new one attaches.
            if (frame % 50 == 40)
            {
                display.reset();
                display = makeDisplay();
                display->frameClock.now = [&now] { return now; };
            }
        }

        stop = true;
        audio.join();
        host.join();

        display.reset();
        EXPECT_EQ (processor.oscilloscopeProcessor.channelInfo.display, nullptr);
        processor.setPlayHead (nullptr);
    }
}
