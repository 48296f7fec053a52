#pragma once

#include "ZibAudioProcessor.h"
#include "visualiser/Oscilloscope.h"

// The product processor: the engine plus the oscilloscope capture of the two tapes.
class DrellowAudioProcessor : public ZibAudioProcessor
{
public:
    DrellowAudioProcessor();
    ~DrellowAudioProcessor() override;

    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using ZibAudioProcessor::processBlock;
    juce::AudioProcessorEditor* createEditor() override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    void handleExtraGenOutput (int outputIndex, juce::AudioBuffer<float>& block) override;

    // The capture lane of each DSP output, or -1 for outputs that are not captured.
    static constexpr int captureLaneForOutput (int outputIndex) noexcept
    {
        switch (outputIndex)
        {
            case 2: return 1;
            case 3: return 3;
            case 4: return 0;
            case 5: return 2;
            default: return -1;
        }
    }

    std::function<void (double sampleRate, int blockSize)> onPrepared;
    ZibAudio::Oscilloscope::Processor oscilloscopeProcessor;
    double preparedSampleRate = 0.0;
    int preparedBlockSize = 0;
    int currentBlockLength = 0;
    juce::uint32 lanesWrittenInPlace = 0;  // capture lanes the engine wrote into the ring this block

private:
    void processCapturedPiece (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);
    bool outputHookIsTheCaptures() noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DrellowAudioProcessor)
};
