#include "RenderTestSupport.h"

#include "engine/DrellowAudioProcessor.h"

#include <thread>

using namespace RenderTestSupport;

namespace
{
    // How many rows of a band hold any ink: a few for flat lines, many for moving traces.
    int inkedRowCount (const juce::Image& image, juce::Rectangle<int> band)
    {
        int rows = 0;
        for (int y = band.getY(); y < band.getBottom(); ++y)
            rows += countInked (image, band.withY (y).withHeight (1)) > 0 ? 1 : 0;
        return rows;
    }
}

// The product processor plays on its own thread with tape 1 on and tape 2 off while the display
// refreshes: tape 1's band shows its audio and its moving read head, tape 2's band only the
// flat lines of its silent audio and its resting read head.
TEST (ProductDisplay, TheLanesOfAPlayingTapeDrawAndThoseOfASilentTapeStayFlat)
{
    DrellowAudioProcessor processor;
    auto set = [&processor] (const char* id, float value)
    {
        auto* parameter = processor.genWrapper->apvts.getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    };
    set ("tape1", 1.0f);
    set ("tape2", 0.0f);
    set ("timemode", 0.0f);
    set ("timems", 100.0f);
    set ("mix", 100.0f);

    TempoPlayHead head;
    processor.setPlayHead (&head);
    processor.prepareToPlay (48000.0, 512);

    Display display (processor.oscilloscopeProcessor);
    display.setSize (524, 303);
    display.rowSplit = 1.0f;
    display.resized();
    TestSupport::runMessageLoopFor (30);

    auto& lanes = processor.oscilloscopeProcessor.channelInfo.channels;
    ASSERT_EQ (lanes.size(), 4);
    for (int i = 0; i < 4; ++i)
        lanes[i]->colour = i < 2 ? 0xff50ceae : 0xff3e9acc;

    // The audio thread plays exactly as far as the display's hand-driven clock has gone (plus
    // a little), so that no frame starves however slowly the machine runs.
    std::atomic<bool> stop { false };
    std::atomic<int> allowed { 4096 }, played { 0 };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        while (! stop.load())
        {
            if (played.load() >= allowed.load())
            {
                std::this_thread::yield();
                continue;
            }

            const int n0 = played.load();
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 512; ++i)
                    buffer.setSample (c, i, 0.6f * std::sin ((float) (n0 + i) * 0.031f));
            processor.processBlock (buffer, midi);
            played += 512;
        }
    });

    double now = 1000.0;
    display.frameClock.now = [&now] { return now; };

    // A little over one sweep (a half note at 120 bpm is one second) of 16 ms refreshes.
    for (int frame = 0; frame < 75; ++frame)
    {
        allowed += 768;
        while (played.load() < allowed.load())
            std::this_thread::yield();

        now += 16.0;
        display.onVBlank();
    }

    stop = true;
    audio.join();
    processor.setPlayHead (nullptr);

    const auto& image = processor.oscilloscopeProcessor.channelInfo.image;
    ASSERT_TRUE (image.isValid());
    const juce::Rectangle<int> tape1Band (0, 0, 524, 143), tape2Band (0, 160, 524, 143);

    const int tape1Rows = inkedRowCount (image, tape1Band), tape2Rows = inkedRowCount (image, tape2Band);
    EXPECT_GT (tape1Rows, 60) << tape2Rows;
    EXPECT_GT (tape2Rows, 0);
    EXPECT_LE (tape2Rows, 8) << tape1Rows;
}
