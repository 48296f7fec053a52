#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class ZibAudioProcessor;

// The plug-in's editor: for now the framework's generic parameter editor.
class ZibAudioProcessorEditor : public juce::GenericAudioProcessorEditor
{
public:
    ZibAudioProcessorEditor (ZibAudioProcessor& processor, juce::Component* content);
};
