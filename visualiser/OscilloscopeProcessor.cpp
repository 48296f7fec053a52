#include "OscilloscopeProcessor.h"

namespace ZibAudio::Oscilloscope
{
    Processor::Processor()
    {
        testRunner.runOscilloscopeTests();
        channelInfo.setLayout (2, 2);
    }

    Processor::~Processor() = default;

    void Processor::prepare (double newSampleRate, int newBlockSize)
    {
        sampleRate.store (newSampleRate);
        blockSize.store (newBlockSize);
        channelInfo.sampleRate.store (newSampleRate);
        channelInfo.blockSize.store (newBlockSize);
        channelInfo.minReady.store ((int) juce::jlimit<juce::int64> (1024, std::numeric_limits<int>::max(),
                                                                     3 * (juce::int64) newBlockSize));
        channelInfo.sweepSampleRate.store ((float) newSampleRate);

        int laneCount = 0;
        {
            // The render step may be drawing the lanes right now: wait for it, not for the audio.
            const juce::ScopedLock layoutScope (channelInfo.layoutLock);
            const juce::ScopedLock sampleScope (channelInfo.sampleLock);

            for (auto* lane : channelInfo.lanes)
                lane->prepare (newSampleRate);

            channelInfo.prepareBuffers();
            laneCount = channelInfo.numLanes;
        }

        captureChannels.clearQuick();
        captureChannels.insertMultiple (0, nullptr, laneCount);

        // At least one sample per lane, so that the product processor's pieces never outgrow it.
        captureBuffer.setSize (laneCount, juce::jmax (1, newBlockSize));
        captureBuffer.clear();
    }
}
