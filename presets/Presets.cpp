#include "Presets.h"

#include "engine/StateIdentifiers.h"
#include "engine/ZibAudioProcessor.h"

namespace ZibPresetMenu
{
    Presets::Presets (ZibAudioProcessor& p, const juce::String& defaultPresetName)
        : processor (p)
    {
        loadDefaultPreset = defaultPresetName.isNotEmpty();
    }

    Presets::~Presets()
    {
        // The parameter tree is gone by now (the processor destroys the wrapper first).
    }

    void Presets::connectAPVTSListener (juce::AudioProcessorValueTreeState& apvts)
    {
        connectedTree = &apvts;
        for (auto* parameter : processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
                apvts.addParameterListener (ranged->paramID, this);
    }

    void Presets::parameterChanged (const juce::String&, float)
    {
        currentPresetModified = true;
    }

    void Presets::loadCurrentStateFromPreset (juce::File file, bool)
    {
        if (! file.existsAsFile())
            return;

        auto xml = juce::XmlDocument::parse (file);
        if (xml == nullptr)
            return;

        auto tree = juce::ValueTree::fromXml (*xml);
        if (! tree.isValid())
            return;

        tree.removeChild (tree.getChildWithName (StateIds::ZibbyProperties), nullptr);

        juce::MemoryOutputStream stream;
        tree.writeToStream (stream);
        processor.setStateInformation (stream.getData(), (int) stream.getDataSize());

        currentPreset = file;
        currentPresetModified = false;

        if (processor.onPresetLoaded)
            processor.onPresetLoaded();
    }
}
