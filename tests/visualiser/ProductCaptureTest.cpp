/*
 * Tests that the product processor's oscilloscope capture takes the tape outputs the engine
 * produces for a block. A subclass records the first channel of each output handed to the
 * handleExtraGenOutput hook and then calls the base, so the capture runs as usual. The lanes are
 * then compared sample by sample with those records. A display must be attached before
 * processBlock for anything to be captured.
 */
#include "engine/DrellowAudioProcessor.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    // Records every DSP output block the engine hands to its hook, then lets the product capture it.
    class RecordingProcessor : public DrellowAudioProcessor
    {
    public:
        // The record is taken before the base call so that it holds exactly the samples the
        // capture receives; only currentBlockLength samples of channel 0 are kept.
        void handleExtraGenOutput (int outputIndex, juce::AudioBuffer<float>& block) override
        {
            auto& record = outputs[(size_t) outputIndex];
            record.insert (record.end(), block.getReadPointer (0), block.getReadPointer (0) + currentBlockLength);
            DrellowAudioProcessor::handleExtraGenOutput (outputIndex, block);
        }

        // The array is indexed by output number; the lanes use outputs 2 to 5.
        std::vector<float> outputs[6];
    };

    void fillWithNoise (juce::AudioBuffer<float>& buffer)
    {
        juce::Random random (1234);
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (c, i, random.nextFloat() * 2.0f - 1.0f);
    }

    // Lane 0: tape 1 audio, 1: tape 1 position, 2: tape 2 audio, 3: tape 2 position.
    constexpr int outputOfLane[4] = { 4, 2, 5, 3 };

    // The FIFO must hold exactly numSamples, and each lane must match the output that outputOfLane
    // maps it to.
    void expectLanesHoldOutputs (const RecordingProcessor& processor, int numSamples)
    {
        const auto& info = processor.oscilloscopeProcessor.channelInfo;
        ASSERT_EQ (info.fifo->getNumReady(), numSamples);

        for (int lane = 0; lane < 4; ++lane)
        {
            const auto& expected = processor.outputs[outputOfLane[lane]];
            ASSERT_EQ ((int) expected.size(), numSamples) << lane;

            for (int i = 0; i < numSamples; ++i)
                ASSERT_EQ (info.lanes[lane]->samples[i], expected[(size_t) i]) << "lane " << lane << ", sample " << i;
        }
    }
}

TEST (ProductCapture, LanesHoldTheTapeOutputsOfTheBlock)
{
    RecordingProcessor processor;
    processor.prepareToPlay (44100.0, 512);

    juce::Component display;
    display.setSize (300, 200);
    // Without an attached display nothing is captured, as the last test shows.
    processor.oscilloscopeProcessor.channelInfo.attachDisplay (display);

    juce::AudioBuffer<float> buffer (2, 256);
    fillWithNoise (buffer);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    expectLanesHoldOutputs (processor, 256);

    // The four outputs are told apart: the audio lanes are not the position ramps.
    EXPECT_NE (processor.outputs[4], processor.outputs[2]);
    // The inequality checks guard against two lanes reading the same output.
    EXPECT_NE (processor.outputs[5], processor.outputs[3]);

    processor.oscilloscopeProcessor.channelInfo.detachDisplay();
}

// The host block of 1000 samples is larger than the 64 prepared for.
TEST (ProductCapture, HostBlocksLongerThanPreparedAreCapturedWhole)
{
    RecordingProcessor processor;
    processor.prepareToPlay (44100.0, 64);

    juce::Component display;
    display.setSize (300, 200);
    processor.oscilloscopeProcessor.channelInfo.attachDisplay (display);

    juce::AudioBuffer<float> buffer (2, 1000);
    fillWithNoise (buffer);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    expectLanesHoldOutputs (processor, 1000);
    // The capture buffer keeps its prepared length of 64, yet all 1000 samples still reach the
    // lanes.
    EXPECT_EQ (processor.oscilloscopeProcessor.captureBuffer.getNumSamples(), 64);

    processor.oscilloscopeProcessor.channelInfo.detachDisplay();
}

TEST (ProductCapture, NothingIsCapturedWhileNoDisplayIsAttached)
{
    RecordingProcessor processor;
    processor.prepareToPlay (44100.0, 512);

    juce::AudioBuffer<float> buffer (2, 256);
    fillWithNoise (buffer);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    EXPECT_EQ (processor.oscilloscopeProcessor.channelInfo.fifo->getNumReady(), 0);
    EXPECT_FALSE (processor.oscilloscopeProcessor.captureArmed);

    // Not even handed over: the audio thread copies nothing, yet the pending marker is used up
    // as a push would use it.
    EXPECT_EQ (processor.oscilloscopeProcessor.captureBuffer.getMagnitude (0, processor.oscilloscopeProcessor.captureBuffer.getNumSamples()), 0.0f);
    // A pending sync index of -1 shows the marker was used up.
    EXPECT_EQ (processor.oscilloscopeProcessor.channelInfo.pendingSyncIndex.load(), -1);
}
