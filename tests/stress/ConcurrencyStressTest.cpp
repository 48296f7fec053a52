#include "engine/ProcessorFixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <random>
#include <thread>

// Blocks on one thread while other threads change parameters and re-prepare the processor.
// Run under ThreadSanitizer in CI; bounded by iteration counts, never by time.
TEST (Concurrency, BlocksParametersAndPreparationsOnSeparateThreads)
{
    DrellowAudioProcessor processor;
    processor.prepareToPlay (44100.0, 256);
    auto& wrapper = *processor.genWrapper;

    std::atomic<bool> stop { false };
    std::atomic<bool> nonFinite { false };
    std::atomic<int> blocks { 0 };
    constexpr int minimumBlocks = 64;

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 1024);
        juce::MidiBuffer midi;
        std::mt19937 random (1);
        // However the scheduler shares the cores, the blocks run beside the other threads' work
        // and at least a fixed number of them run in all.
        while (! stop.load() || blocks.load() < minimumBlocks)
        {
            const int length = 1 + (int) (random() % 1024);
            juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, 0, length);
            for (int i = 0; i < length; ++i)
                block.setSample (0, i, 0.25f), block.setSample (1, i, -0.25f);
            processor.processBlock (block, midi);
            for (int i = 0; i < length; ++i)
                if (! std::isfinite (block.getSample (0, i)))
                    nonFinite = true;
            ++blocks;
        }
    });

    std::thread preparer ([&]
    {
        const double rates[] = { 44100.0, 48000.0, 96000.0, 22050.0 };
        const int sizes[] = { 64, 256, 512, 33 };
        for (int i = 0; i < 16; ++i)
            processor.prepareToPlay (rates[i % 4], sizes[(i / 4) % 4]);
    });

    const char* ids[] = { "feedback", "mix", "spread", "tape1age", "tape2gain", "timems", "timenotes", "tape1speed" };
    std::vector<std::thread> writers;
    for (int w = 0; w < 2; ++w)
    {
        writers.emplace_back ([&, w]
        {
            std::mt19937 random (100 + (unsigned) w);
            for (int i = 0; i < 20000; ++i)
            {
                const auto* id = ids[random() % 8];
                const float value = (random() % 50 == 0) ? std::numeric_limits<float>::quiet_NaN() : (float) (random() % 100);
                wrapper.parameterChanged (id, value);
            }
        });
    }

    preparer.join();
    for (auto& t : writers)
        t.join();

    // The last write of each parameter is the one the patch holds, however the writes
    // interleaved with re-creations of the state.
    std::thread finalWriter ([&]
    {
        for (int round = 0; round < 200; ++round)
            for (int k = 0; k < 8; ++k)
                wrapper.parameterChanged (ids[k], (float) ((round * 3 + k) % 90 + 1));
    });
    std::thread finalPreparer ([&]
    {
        for (int i = 0; i < 12; ++i)
            processor.prepareToPlay (i % 2 == 0 ? 48000.0 : 44100.0, 128);
    });
    finalWriter.join();
    finalPreparer.join();

    stop = true;
    audio.join();

    EXPECT_FALSE (nonFinite.load());
    EXPECT_GE (blocks.load(), minimumBlocks);

    processSilence (processor, 2, 16); // carries out a re-creation still pending
    auto& dsp = dspOf (processor);
    for (int k = 0; k < 8; ++k)
    {
        const int dspIndex = wrapper.paramDspIndices[wrapper.paramIds.indexOf (ids[k])];
        const double expected = DspPatch::clampToParameterRange (dspIndex, (double) ((199 * 3 + k) % 90 + 1));
        EXPECT_EQ (dsp.parameterValue (dspIndex), expected) << ids[k];
    }
}
