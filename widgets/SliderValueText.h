#pragma once

#include <juce_core/juce_core.h>

// How the value labels write a slider's value and read a typed number back.
namespace ZibAudio::SliderValueText
{
    // Values at or below this read as minus infinity on the labels that show it.
    constexpr double minusInfinityValue = -64.0;

    // "-∞".
    juce::String minusInfinityText();

    // The value in the framework's general number form, cut to as many decimals as the interval
    // has, without trailing zeros; whole values get ".0" (unless the interval is exactly 1),
    // rounding noise such as 1e-15 reads "0.0", and "-0." becomes "0.0".
    juce::String formatForInterval (double value, double interval);

    // A committed text: commas read as decimal points, any text containing "∞" is
    // minusInfinityValue, anything else is read as a number (0 when it holds none).
    double parseTypedNumber (juce::String text);
}
