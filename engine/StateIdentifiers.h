#pragma once

#include <juce_core/juce_core.h>

// Identifiers of the session state, the preset files and the internals tree, shared by the
// engine, the preset component and the editor.
namespace StateIds
{
    constexpr const char* productName = "Drellow";

    static const juce::Identifier ZibbyParamTree { "ZibbyParamTree" };
    static const juce::Identifier ZibbyProperties { "ZibbyProperties" };
    static const juce::Identifier currentlySelectedPreset { "currentlySelectedPreset" };
    static const juce::Identifier currentlySelectedPresetModified { "currentlySelectedPresetModified" };
    static const juce::Identifier PARAMS { "PARAMS" };
    static const juce::Identifier PARAM { "PARAM" };
    static const juce::Identifier PluginSpecificInternals { "PluginSpecificInternals" };
    static const juce::Identifier paramIndex { "paramIndex" };
    static const juce::Identifier value { "value" };
    static const juce::Identifier paramType { "paramType" };
    static const juce::Identifier paramInterval { "paramInterval" };
    static const juce::Identifier paramMin { "paramMin" };
    static const juce::Identifier paramMax { "paramMax" };
    static const juce::Identifier id { "id" };
}
