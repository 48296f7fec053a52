#pragma once

#include <juce_core/juce_core.h>

// The grammar of the DSP patch's parameter names: "type_Name_Unit_Int_Frac", "list_Name_N_A_B",
// "toggle_Name_Unit", "buffer_Name_Length", "playhead_field", each optionally ending in "_vN".
namespace ParamNameGrammar
{
    juce::String afterLast (const juce::String& text, const juce::String& separator);
    juce::String beforeLast (const juce::String& text, const juce::String& separator);
    juce::String beforeFirst (const juce::String& text, const juce::String& separator);
    juce::String afterFirst (const juce::String& text, const juce::String& separator);

    // Appends the words of an identifier to `words`: each ASCII capital that does not follow
    // another capital starts a word; text before the first capital is dropped.
    void splitCamelCase (const juce::String& text, juce::StringArray& words);

    // The words of splitCamelCase joined with one space.
    juce::String displayText (const juce::String& text);

    struct ParsedName
    {
        juce::String fullName;     // N after the version field is removed
        juce::String type;         // lower case
        int version = 1;
        float step = 0.0f;         // sliders and floats
        juce::StringArray items;   // lists
        juce::String unit;         // after the "None" rule
        juce::String name;         // the parameter name ("_" turned into spaces)
        juce::String id;           // the name in lower case
        juce::String displayName;
    };

    ParsedName parse (const juce::String& dspName);
}
