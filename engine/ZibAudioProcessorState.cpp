// Session state: the whole plug-in state as one binary value tree.
#include "ZibAudioProcessor.h"

#include "StateIdentifiers.h"
#include "ValueTreeBlobCheck.h"
#include "presets/Presets.h"

void ZibAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::ValueTree root (StateIds::ZibbyParamTree);
    juce::ValueTree properties (StateIds::ZibbyProperties);

    if (presets != nullptr)
    {
        properties.setProperty (StateIds::currentlySelectedPreset, presets->getCurrentPreset().getFullPathName(), nullptr);
        properties.setProperty (StateIds::currentlySelectedPresetModified, presets->currentPresetModified.load(), nullptr);
    }

    root.appendChild (properties, nullptr);

    if (genWrapper != nullptr)
    {
        // copyState brings the tree up to date with the parameters and copies it under the
        // parameter tree's lock, so no other thread changes it while it is written.
        if (genWrapper->apvts.state.isValid())
            root.appendChild (genWrapper->apvts.copyState(), nullptr);

        if (genWrapper->internalsTree.getNumChildren() > 0)
            root.appendChild (genWrapper->internalsTree.createCopy(), nullptr);
    }

    juce::MemoryOutputStream stream (destData, true);
    root.writeToStream (stream);
}

void ZibAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0 || ! ValueTreeBlobCheck::isWellFormed (data, (size_t) sizeInBytes))
        return;

    const auto tree = juce::ValueTree::readFromData (data, (size_t) sizeInBytes);
    if (! tree.isValid())
        return;

    if (tree.hasType (StateIds::PARAMS))
    {
        applyParamsTree (tree);
        return;
    }

    // No part of the plug-in writes other roots: they are ignored.
    if (! tree.hasType (StateIds::ZibbyParamTree))
        return;

    if (presets != nullptr)
        presets->loadDefaultPreset = false;

    const auto properties = tree.getChildWithName (StateIds::ZibbyProperties);
    const auto params = tree.getChildWithName (StateIds::PARAMS);
    const auto internals = tree.getChildWithName (StateIds::PluginSpecificInternals);

    if (params.isValid() && properties.isValid())
    {
        const juce::String path = properties.getProperty (StateIds::currentlySelectedPreset).toString();
        const bool modified = (bool) properties.getProperty (StateIds::currentlySelectedPresetModified, false);

        if (path.isNotEmpty() && juce::File::isAbsolutePath (path) && presets != nullptr)
        {
            const juce::File file (path);

            if (file.exists() && ! presetLoadRunning.load())
            {
                presetLoadRunning = true;
                presets->loadCurrentStateFromPreset (file, true);
                presetLoadRunning = false;
                presets->currentPresetModified = modified;
            }
        }
    }

    if (params.isValid())
        applyParamsTree (params);

    if (internals.isValid() && internals.getNumChildren() > 0)
        mergeInternals (internals);
}

void ZibAudioProcessor::applyParamsTree (juce::ValueTree params)
{
    auto& apvts = genWrapper->apvts;

    // A stored value that is not a finite number leaves its parameter as it is.
    for (auto child : params)
    {
        if (! child.hasProperty (StateIds::value))
            continue;

        const double stored = (double) child.getProperty (StateIds::value);
        if (std::isfinite (stored))
            continue;

        if (auto* parameter = apvts.getParameter (child.getProperty (StateIds::id).toString()))
            child.setProperty (StateIds::value, parameter->convertFrom0to1 (parameter->getValue()), nullptr);
        else
            child.removeProperty (StateIds::value, nullptr);
    }

    // A parameter the tree does not mention keeps its value. Given a state without a child for
    // a parameter, the parameter tree adds one holding only the id and sets the parameter to its
    // default, as it does for an id-only child in a stored state. So the child is added here
    // with the current value, and every later save writes that value.
    for (auto* p : getParameters())
    {
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (p);
        if (parameter == nullptr || params.getChildWithProperty (StateIds::id, parameter->paramID).isValid())
            continue;

        juce::ValueTree child (StateIds::PARAM);
        child.setProperty (StateIds::id, parameter->paramID, nullptr);
        child.setProperty (StateIds::value, parameter->convertFrom0to1 (parameter->getValue()), nullptr);
        params.appendChild (child, nullptr);
    }

    // The tree becomes the parameter tree's state: each parameter takes its value from it.
    if (auto parent = params.getParent(); parent.isValid())
        parent.removeChild (params, nullptr);
    apvts.state = params;
}

void ZibAudioProcessor::mergeInternals (const juce::ValueTree& internals)
{
    auto& live = genWrapper->internalsTree;

    for (const auto& stored : internals)
    {
        auto target = live.getChildWithName (stored.getType());
        if (target.isValid())
            target.setProperty (StateIds::value, stored.getProperty (StateIds::value), nullptr);
    }
}
