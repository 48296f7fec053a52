/*
 * Writes a slider value as label text and reads a typed entry back. formatForInterval trims the
 * framework's general number text to as many decimals as the interval has. For example, value
 * 0.125 with interval 0.01 keeps two decimals and gives "0.12". parseTypedNumber is the lenient
 * inverse used on commit.
 */
#include "SliderValueText.h"

#include "engine/DspNumerics.h"

namespace ZibAudio::SliderValueText
{

juce::String minusInfinityText()
{
    return juce::String ("-") + juce::String (juce::CharPointer_UTF8 ("\xe2\x88\x9e"));
}

juce::String formatForInterval (double value, double interval)
{
    juce::String text (value);

    if (interval == 1.0)
        return text;

    // Tiny values come out in exponent form and would otherwise be cut into nonsense.
    if (text.contains ("e-"))
        return "0.0";

    const bool hasFraction = value - (double) DspNumerics::truncToInt32 (value) != 0.0;

    if (hasFraction && text.containsChar ('.'))
    {
        const juce::String intervalText (interval);

        if (intervalText.containsChar ('.'))
        {
            // The number of digits after the interval's point: "0.01" has length 4 and its point
            // at index 1, so 4 - 1 - 1 = 2.
            const int decimals = intervalText.length() - 1 - intervalText.lastIndexOfChar ('.');
            const auto fraction = text.fromLastOccurrenceOf (".", false, false).substring (0, decimals);
            text = text.upToFirstOccurrenceOf (".", true, false) + fraction;

            while (text.endsWithChar ('0'))
                text = text.dropLastCharacters (1);

            // A value off the interval's grid (2.00001 or 0.04 with an interval of 0.1) is cut
            // to a bare point: show it as whole numbers are shown.
            if (text.endsWithChar ('.') && text != "-0.")
                text << "0";
        }
    }
    else if (! text.containsChar ('.'))
    {
        text << ".0";
    }

    // For example, -0.04 with an interval of 0.1 is cut to "-0.0" and then stripped to "-0.",
    // which the branch above leaves alone.
    if (text == "-0.")
        return "0.0";

    return text;
}

double parseTypedNumber (juce::String text)
{
    // Lets a comma stand for the decimal point.
    if (text.containsChar (','))
        text = text.replaceCharacter (',', '.');

    if (text.contains (juce::CharPointer_UTF8 ("\xe2\x88\x9e")))
        return minusInfinityValue;

    // Reads a leading number at float precision, so the parsed value can differ from a double
    // typed with many digits.
    return (double) text.getFloatValue();
}

} // namespace ZibAudio::SliderValueText
