/*
 * Turns parameter values into display text and typed text back into values. Float values go
 * through formatFloatValue, which prints six significant digits and cuts the decimals to those of
 * the parameter's step. A toggle's label pair such as "Off | On" is split at the separator into
 * off and on texts. MIDI notes are named with octave n / 12 - 2. The factory functions capture
 * step, minimum or label texts by value in the lambdas they return, so no converter keeps state
 * between calls.
 */
#include "ValueTexts.h"

#include "DspNumerics.h"
#include "NoteValues.h"

#include <charconv>

namespace ValueTexts
{
    const char* const pitchClassNames[12] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

    // Six spellings of the twelve pitch classes, twelve to a row in the same order, so index % 12
    // gives the class whichever row matches; the first match ends the search.
    const char* const pitchNameVariants[72] = {
        "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B",
        "C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B",
        "c", "c#", "d", "d#", "e", "f", "f#", "g", "g#", "a", "a#", "b",
        "c", "db", "d", "eb", "e", "f", "gb", "g", "ab", "a", "bb", "b",
        "C", "DB", "D", "EB", "E", "F", "GB", "G", "AB", "A", "BB", "B",
        "c", "dB", "d", "eB", "e", "f", "gB", "g", "aB", "a", "bB", "b",
    };

    namespace
    {
        struct ToggleLabel { const char* unit; const char* label; };

        // Unit names and the texts toggleLabelsForUnit returns for them; an entry without the
        // separator, such as "Percent", gives a unit label rather than an off/on pair.
        constexpr ToggleLabel toggleLabels[] = {
            { "Bypass", "Not Bypassed | Bypassed" }, { "OffOn", "Off | On" },
            { "Solo", "Not Soloed | Soloed" },       { "Mute", "Not Muted | Muted" },
            { "Enabled", "Disabled | Enabled" },     { "Link", "Unlinked | Linked" },
            { "MSHaas", "MidSide | Haas" },          { "Percent", "%" },
            { "Stereo", "Mono | Stereo" },           { "TimeMode", "Time | Sync" },
            { "NoteFreq", "Note | Frequency" },      { "FreqNote", "Frequency | Note" },
            { "LayerReplace", "Layer | Replace" },
        };

        const juce::String labelSeparator (" | ");

        // General notation with six significant digits, always with a point, whatever the locale.
        juce::String generalNotation (double value)
        {
            char text[64];
            // std::to_chars ignores the locale, and 64 characters hold any six-digit general form,
            // such as "1.23457e+06".
            const auto result = std::to_chars (text, text + sizeof (text), value, std::chars_format::general, 6);
            return juce::String (text, (size_t) (result.ptr - text));
        }

        // A decimal integer with an optional sign; reading stops at the first non-digit.
        int leadingInteger (const juce::String& text)
        {
            auto p = text.getCharPointer();
            bool negative = false;
            if (*p == '-' || *p == '+')
            {
                negative = (*p == '-');
                ++p;
            }
            int value = 0;
            while (*p >= '0' && *p <= '9')
            {
                value = value * 10 + (int) (*p - '0');
                ++p;
            }
            return negative ? -value : value;
        }
    }

    juce::String cutToLength (const juce::String& text, int maximumLength)
    {
        if (maximumLength <= 0)
            return text;
        return text.substring (0, maximumLength);
    }

    juce::String formatFloatValue (double value, double step)
    {
        juce::String result = generalNotation (value);

        // A tiny magnitude prints with a negative exponent, such as "1e-05" for 0.00001, and is
        // shown as zero even for a step of 1.
        if (result.contains ("e-"))
            return "0.0";

        // A step of 1 keeps the general form as it is: 3.0 gives "3", and the check for -64 below
        // is never reached.
        if (step == 1.0)
            return result;

        const bool whole = value - (double) DspNumerics::truncToInt32 (value) == 0.0;

        // A whole value prints without a point ("3"), so ".0" is added to give "3.0"; a text that
        // already holds a point is left as it is.
        if (whole || ! result.containsChar ('.'))
        {
            if (! result.containsChar ('.'))
                result << ".0";
        }
        else
        {
            const juce::String stepText = generalNotation (step);

            if (stepText.containsChar ('.'))
            {
                // Keeps as many decimals as the step has, then drops trailing zeros. Value 0.1234
                // with step 0.01 gives "0.12". Value 0.001 with step 0.01 gives "0.00" and then
                // "0.", which the check below turns into "0.0".
                const int decimals = stepText.length() - 1 - stepText.lastIndexOfChar ('.');
                const int point = result.lastIndexOfChar ('.');
                result = result.substring (0, point + 1 + decimals);

                while (result.endsWithChar ('0'))
                    result = result.dropLastCharacters (1);
            }
        }

        // Any value at or below -64 shows this fixed text in place of its number.
        if (value <= -64.0)
            return juce::String ("-") + juce::String (juce::CharPointer_UTF8 ("\xe2\x88\x9e"));

        if (result == "0." || result == "-0.")
            return "0.0";

        return result;
    }

    juce::String toggleLabelsForUnit (juce::String unit)
    {
        // The trailing "Off" is dropped only for the lookup: "MuteOff" finds the "Mute" pair,
        // while a unit that matches no entry is returned with its "Off" kept.
        const juce::String unchanged = unit;

        if (unit.endsWith ("Off"))
            unit = unit.upToLastOccurrenceOf ("Off", false, false);

        for (const auto& entry : toggleLabels)
            if (unit == entry.unit)
                return entry.label;

        return unchanged;
    }

    juce::String noteValueToText (float value, int)
    {
        // The float index is truncated towards zero, so 2.9 reads as index 2.
        return NoteValues::textForIndex (DspNumerics::truncToInt32 ((double) value));
    }

    float textToNoteValue (const juce::String& text)
    {
        return (float) NoteValues::indexForText (text.toUpperCase().toRawUTF8());
    }

    juce::String midiPitchToText (float value, int maximumLength)
    {
        const int n = DspNumerics::truncToInt32 ((double) value);
        // Only MIDI notes 0 to 127 have a name; any other value gives an empty text.
        if (n < 0 || n > 127)
            return {};

        // Note 0 gives "C-2", note 61 gives "C#3" and note 127 gives "G8".
        const juce::String text = juce::String (pitchClassNames[n % 12]) + juce::String (n / 12 - 2);
        return cutToLength (text, maximumLength);
    }

    float textToMidiPitch (const juce::String& text)
    {
        // The octave is read from the last character, or from the last two when there is a minus
        // sign. That number is then found in the text to cut off the name: "C#3" gives octave 3
        // and name "C#", so 1 + 36 + 24 = 61; "Db-1" gives octave -1 and name "Db".
        const juce::String octaveText = text.containsChar ('-') ? text.getLastCharacters (2) : text.getLastCharacters (1);
        const int octave = leadingInteger (octaveText);

        const juce::String writtenOctave (octave);
        const int at = text.indexOf (writtenOctave);
        const juce::String name = at >= 0 ? text.substring (0, at) : text;

        int pitchClass = -1;
        for (int i = 0; i < 72; ++i)
        {
            if (name == pitchNameVariants[i])
            {
                pitchClass = i % 12;
                break;
            }
        }

        return (float) (pitchClass + 12 * octave + 24);
    }

    float textToFloatValue (const juce::String& text)
    {
        return text.getFloatValue();
    }

    FloatToText floatValueToText (float step)
    {
        return [step] (float value, int maximumLength)
        {
            return cutToLength (formatFloatValue ((double) value, (double) step), maximumLength);
        };
    }

    FloatToText offAtMinimumToText (float step, float minimum)
    {
        return [step, minimum] (float value, int maximumLength)
        {
            // Exact comparison: only the minimum itself shows as "Off", and textToOffAtMinimum
            // reads "Off" back as that minimum.
            if (value == minimum)
                return juce::String ("Off");
            return cutToLength (formatFloatValue ((double) value, (double) step), maximumLength);
        };
    }

    TextToFloat textToOffAtMinimum (float minimum)
    {
        return [minimum] (const juce::String& text)
        {
            if (text == "Off")
                return minimum;
            return textToFloatValue (text);
        };
    }

    BoolToText boolValueToText (const juce::String& labelPair)
    {
        // The off text is whatever comes before the first " | ", or the whole pair when there is
        // none; the on text is whatever follows it.
        const juce::String offText = labelPair.contains (labelSeparator) ? labelPair.upToFirstOccurrenceOf (labelSeparator, false, false) : labelPair;
        const juce::String onText = labelPair.fromFirstOccurrenceOf (labelSeparator, false, false);

        return [offText, onText] (bool value, int) { return value ? onText : offText; };
    }

    TextToBool textToBoolValue (const juce::String& labelPair)
    {
        const juce::String onText = labelPair.fromFirstOccurrenceOf (labelSeparator, false, false);
        // Only text equal to the on text reads as true; anything else, unknown text included,
        // reads as false.
        return [onText] (const juce::String& text) { return text == onText; };
    }
}
