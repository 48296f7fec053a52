#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

class ZibAudioProcessor;

namespace ZibPresetMenu
{
    // The preset component owned by the processor: its current preset, the modified mark and
    // the loader that session restore goes through.
    class Presets : public juce::Component,
                    public juce::AudioProcessorValueTreeState::Listener
    {
    public:
        Presets (ZibAudioProcessor& processor, const juce::String& defaultPresetName);
        ~Presets() override;

        void connectAPVTSListener (juce::AudioProcessorValueTreeState& apvts);
        void parameterChanged (const juce::String& parameterID, float newValue) override;

        // Reads a preset file and applies it through the processor's state reader.
        void loadCurrentStateFromPreset (juce::File file, bool loadNow);

        juce::File currentPreset;
        std::atomic<bool> currentPresetModified { false };
        std::atomic<bool> loadDefaultPreset { false };
        int headerHeight = 0;
        float backgroundAlpha = 1.0f;

    private:
        ZibAudioProcessor& processor;
        juce::AudioProcessorValueTreeState* connectedTree = nullptr;
        juce::StringArray listenedIds;
    };
}
