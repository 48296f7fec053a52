#pragma once

#include "GenWrapper.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <memory>

namespace ZibPresetMenu { class Presets; }

// The base audio processor: the DSP wrapper and its host parameters, the preset component, the
// audio road of every block and the session state. Products derive from it and override its hooks.
class ZibAudioProcessor : public juce::AudioProcessor
{
public:
    ZibAudioProcessor (bool skipParamsState, juce::AudioProcessor::BusesProperties* buses, const juce::String& defaultPresetName);
    ~ZibAudioProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    void updateTrackProperties (const TrackProperties& properties) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    // Hooks for products (audio thread; must neither allocate nor lock).
    virtual void handleExtraGenOutput (int outputIndex, juce::AudioBuffer<float>& block);
    virtual void handleInputChannel (int channel, juce::AudioBuffer<float>& copy);
    virtual void handleSampleSpike (int spikeIndex, int sampleIndex);

    // The layout rule shared by the base and the product: main input and output equal, mono or stereo.
    static bool isLayoutAccepted (const BusesLayout& layouts);

    //==============================================================================
    std::unique_ptr<ZibPresetMenu::Presets> presets;
    juce::CriticalSection hookLock;
    std::function<void()> onPresetLoaded;
    std::function<void (double sampleRate, int blockSize)> onPrepareToPlay;
    std::unique_ptr<GenWrapper> genWrapper;
    juce::AudioBuffer<float> inputChannelBuffer;

protected:
    // One stereo input "Input" and one stereo output "Output", both active.
    static BusesProperties defaultBuses();

    // The preparation and the block, for callers that already hold the wrapper's access scope.
    void prepareWithAccess (double sampleRate, int samplesPerBlock);
    void processPiece (juce::AudioBuffer<float>& buffer);

    // Runs `processOne` over the buffer in pieces no longer than `maxLength` samples.
    template <typename Fn>
    static void forEachPiece (juce::AudioBuffer<float>& buffer, int maxLength, Fn&& processOne)
    {
        const int total = buffer.getNumSamples();
        if (total <= maxLength)
        {
            processOne (buffer);
            return;
        }
        for (int start = 0; start < total; start += maxLength)
        {
            juce::AudioBuffer<float> piece (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start,
                                            juce::jmin (maxLength, total - start));
            processOne (piece);
        }
    }

    int maxPieceLength() const noexcept;

private:
    void writePlayheadValues();
    void reportLatency();
    bool hasInputChannelHook() noexcept;
    void applyParamsTree (juce::ValueTree params);
    void mergeInternals (const juce::ValueTree& internals);

    std::atomic<bool> presetLoadRunning { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZibAudioProcessor)
};
