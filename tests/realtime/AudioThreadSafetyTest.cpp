/*
 * Checks that the processor's block processing neither allocates nor takes a mutex after its first
 * block, and that the guard doing the counting notices both. The main test runs one warm-up block
 * and then arms AudioThreadGuard on the test thread. It then runs 399 rounds of parameter changes,
 * play-head moves, and blocks of full and shorter length, and finally one block longer than
 * prepared. The second test arms the guard around a known allocation and lock.
 */
#include "AudioThreadGuard.h"
#include "engine/ProcessorFixtures.h"
#include "presets/Presets.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    struct MovingPlayHead : juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setBpm (bpm);
            info.setIsPlaying (playing);
            info.setTimeInSamples (samples);
            // Positions advance as at 120 bpm and 48 kHz, 24000 samples per quarter note, whatever
            // bpm reports.
            info.setPpqPosition ((double) samples / 24000.0);
            info.setTimeSignature (TimeSignature { 3, 4 });
            return info;
        }

        double bpm = 120.0;
        bool playing = false;
        juce::int64 samples = 0;
    };
}

TEST (AudioThread, ProcessingAllocatesNothingAndTakesNoLockAfterTheFirstBlock)
{
    DrellowAudioProcessor processor;
    MovingPlayHead playHead;
    processor.setPlayHead (&playHead);
    processor.prepareToPlay (48000.0, 512);

    setPlain (processor, "tape1age", 100);
    setPlain (processor, "tape2age", 80);
    setPlain (processor, "tape1reverse", 1);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    auto fill = [&buffer] (int block)
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 512; ++i)
                buffer.setSample (c, i, 0.5f * std::sin (0.003f * (float) (block * 512 + i) + (float) c));
    };

    fill (0);
    processor.processBlock (buffer, midi); // the first block may size what it needs

    auto& wrapper = *processor.genWrapper;
    const char* ids[] = { "feedback", "mix", "spread", "tape1shine", "tape2gain", "timems", "timenotes", "timemode", "freeze", "tape1speed" };

    // Armed on this thread, the one that calls processBlock.
    AudioThreadGuard::arm();
    for (int block = 1; block < 400; ++block)
    {
        // Host automation and transport changes arrive on the audio thread between blocks.
        wrapper.parameterChanged (ids[block % 10], (float) (block % 7));
        processor.presets->parameterChanged (ids[block % 10], (float) (block % 7));
        playHead.bpm = 60.0 + block % 90;
        playHead.playing = (block / 50) % 2 == 1;
        playHead.samples += 512;

        fill (block);
        processor.processBlock (buffer, midi);

        // Variable block sizes, and longer than prepared.
        juce::AudioBuffer<float> shorter (buffer.getArrayOfWritePointers(), 2, 0, 1 + block % 511);
        processor.processBlock (shorter, midi);
    }
    // Allocated, and cleared below, while the guard is off: only the processing of these 1500
    // samples, more than the 512 prepared, counts.
    juce::AudioBuffer<float> longer (2, 1500);
    AudioThreadGuard::disarm();
    longer.clear();
    AudioThreadGuard::arm();
    processor.processBlock (longer, midi);
    AudioThreadGuard::disarm();

    EXPECT_EQ (AudioThreadGuard::allocations(), 0);
    EXPECT_EQ (AudioThreadGuard::locks(), 0);
    for (int i = 0; i < 512; ++i)
        ASSERT_TRUE (std::isfinite (buffer.getSample (0, i)));
    processor.setPlayHead (nullptr);
}

TEST (AudioThread, GuardNoticesAllocationsAndLocks)
{
    AudioThreadGuard::arm();
    // The vector object and its storage for 100 ints make two allocations.
    auto* leak = new std::vector<int> (100);
    juce::CriticalSection lock;
    lock.enter();
    lock.exit();
    AudioThreadGuard::disarm();
    delete leak;

    EXPECT_GE (AudioThreadGuard::allocations(), 2);
    EXPECT_GE (AudioThreadGuard::locks(), 1);
}
