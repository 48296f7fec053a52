#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// Helpers for loading the built Drellow.vst3 through JUCE's own VST3 hosting, as a DAW would.
namespace HostedPlugin
{
    // The plug-in's shared object inside the bundle, and the bundle folder itself.
    juce::File binaryFile();
    juce::File bundleFolder();

    // The description the host's scanner makes of the bundle's processor class.
    juce::PluginDescription description();

    // A new hosted instance (not prepared); fails the calling test when loading fails.
    std::unique_ptr<juce::AudioPluginInstance> create();

    // The hosted parameter with this display name, or nullptr.
    juce::AudioProcessorParameter* parameter (juce::AudioPluginInstance& instance, const juce::String& name);

    // Sets a float parameter to a value in its own range (lo..hi), through the host's normalised value.
    void setPlain (juce::AudioPluginInstance& instance, const juce::String& name, float lo, float hi, float value);

    // Sets a parameter's normalised value from the host side.
    void setNormalised (juce::AudioPluginInstance& instance, const juce::String& name, float value);
}
