/*
 * Helpers shared by the processor tests: a play head whose reported position a test sets, a
 * processor subclass that records every input and output hook call, and short functions that reach
 * the patch state, run a block of silence and set a parameter. setPlain takes plain units such as
 * 70 or -3.3 and converts them to the 0..1 range before notifying the host.
 */
#pragma once

#include "engine/DrellowAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

// A play head whose answer a test sets.
struct TestPlayHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override { return position; }
    juce::Optional<PositionInfo> position;

    // A default-constructed head leaves position empty, so getPosition reports no position at all;
    // this builder fills in only tempo and transport state.
    static TestPlayHead playingAt (double bpm, bool playing)
    {
        TestPlayHead head;
        PositionInfo info;
        info.setBpm (bpm);
        info.setIsPlaying (playing);
        head.position = info;
        return head;
    }
};

// The product processor with its hooks recorded.
struct RecordingProcessor : DrellowAudioProcessor
{
    struct InputCall { int channel, numChannels, numSamples; };

    void handleInputChannel (int channel, juce::AudioBuffer<float>& copy) override
    {
        inputCalls.push_back ({ channel, copy.getNumChannels(), copy.getNumSamples() });
    }

    void handleExtraGenOutput (int outputIndex, juce::AudioBuffer<float>& block) override
    {
        outputCalls.push_back (outputIndex);
        // Lets a test run code between output hooks while a block is still running, before the
        // base class handles that output.
        if (duringOutput)
            duringOutput (outputIndex);
        DrellowAudioProcessor::handleExtraGenOutput (outputIndex, block);
    }

    std::vector<InputCall> inputCalls;
    std::vector<int> outputCalls;
    std::function<void (int)> duringOutput;
};

inline DspState& dspOf (ZibAudioProcessor& processor) { return *processor.genWrapper->getDspState(); }

inline void processSilence (juce::AudioProcessor& processor, int channels, int samples)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    buffer.clear();
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
}

inline juce::RangedAudioParameter& parameterNamed (ZibAudioProcessor& processor, const juce::String& id)
{
    return *processor.genWrapper->apvts.getParameter (id);
}

inline void setPlain (ZibAudioProcessor& processor, const juce::String& id, float value)
{
    auto& parameter = parameterNamed (processor, id);
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (value));
}
