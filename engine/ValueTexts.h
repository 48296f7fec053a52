#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// How parameter values read as text and how typed text reads as a value. The converters are
// made once per parameter and only read constant tables, so any thread may call them.
namespace ValueTexts
{
    using FloatToText = std::function<juce::String (float, int)>;
    using TextToFloat = std::function<float (const juce::String&)>;
    using BoolToText = std::function<juce::String (bool, int)>;
    using TextToBool = std::function<bool (const juce::String&)>;

    extern const char* const pitchClassNames[12];
    extern const char* const pitchNameVariants[72];

    // Number formatting shared by the float converters.
    juce::String formatFloatValue (double value, double step);

    // Unit label of a float parameter, or label pair "off | on" of a toggle.
    juce::String toggleLabelsForUnit (juce::String unit);

    // Keeps the first maximumLength characters; a limit of zero or less keeps the whole text.
    juce::String cutToLength (const juce::String& text, int maximumLength);

    juce::String noteValueToText (float value, int maximumLength);
    float textToNoteValue (const juce::String& text);

    juce::String midiPitchToText (float value, int maximumLength);
    float textToMidiPitch (const juce::String& text);

    float textToFloatValue (const juce::String& text);

    FloatToText floatValueToText (float step);
    FloatToText offAtMinimumToText (float step, float minimum);
    TextToFloat textToOffAtMinimum (float minimum);

    BoolToText boolValueToText (const juce::String& labelPair);
    TextToBool textToBoolValue (const juce::String& labelPair);
}
