#include "ZibAudioProcessorEditor.h"

#include "engine/ZibAudioProcessor.h"

ZibAudioProcessorEditor::ZibAudioProcessorEditor (ZibAudioProcessor& processor, juce::Component*)
    : juce::GenericAudioProcessorEditor (processor)
{
}
