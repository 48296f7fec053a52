/*
 * Splits a DSP parameter name into its fields by peeling them off at underscores. An optional
 * trailing version comes off first, then the lower-cased type before the first underscore. Next
 * come type-specific trailing fields: a step for sliders and floats, items for lists. The unit and
 * the name come last. The four split helpers differ only in which occurrence of the separator they
 * use and in what they return when it is absent.
 */
#include "ParamNameGrammar.h"

namespace ParamNameGrammar
{
    juce::String afterLast (const juce::String& text, const juce::String& separator)
    {
        const int at = text.lastIndexOf (separator);
        return at < 0 ? text : text.substring (at + separator.length());
    }

    juce::String beforeLast (const juce::String& text, const juce::String& separator)
    {
        const int at = text.lastIndexOf (separator);
        return at < 0 ? text : text.substring (0, at);
    }

    juce::String beforeFirst (const juce::String& text, const juce::String& separator)
    {
        const int at = text.indexOf (separator);
        return at < 0 ? text : text.substring (0, at);
    }

    juce::String afterFirst (const juce::String& text, const juce::String& separator)
    {
        const int at = text.indexOf (separator);
        // Unlike the other three helpers, this one gives an empty string when the separator is
        // absent, so a name with no underscore has no rest.
        return at < 0 ? juce::String() : text.substring (at + separator.length());
    }

    void splitCamelCase (const juce::String& text, juce::StringArray& words)
    {
        auto isCapital = [] (juce::juce_wchar c) { return c >= 'A' && c <= 'Z'; };

        juce::Array<int> starts;
        const int length = text.length();
        // A run of capitals starts only one word, so "LFORate" stays one word, and lowercase text
        // before the first capital is dropped: "dryWet" gives just "Wet".
        for (int i = 0; i < length; ++i)
            if (isCapital (text[i]) && (i == 0 || ! isCapital (text[i - 1])))
                starts.add (i);

        for (int k = 0; k < starts.size(); ++k)
        {
            const int end = k + 1 < starts.size() ? starts[k + 1] : length;
            words.add (text.substring (starts[k], end));
        }
    }

    juce::String displayText (const juce::String& text)
    {
        juce::StringArray words;
        splitCamelCase (text, words);
        return words.joinIntoString (" ");
    }

    ParsedName parse (const juce::String& dspName)
    {
        ParsedName parsed;
        juce::String n = dspName;

        // Version field
        juce::String last = afterLast (n, "_");
        // A trailing "_v" with no digits counts as version 0. A field such as "_vx" fails the
        // digit test, so it stays in the name and the version keeps its default of 1.
        if (last.startsWith ("v"))
        {
            const juce::String digits = last.removeCharacters ("v");
            if (digits.containsOnly ("0123456789"))
            {
                parsed.version = digits.isEmpty() ? 0 : digits.getIntValue();
                n = beforeLast (n, "_");
            }
        }
        parsed.fullName = n;

        // Type and rest
        parsed.type = beforeFirst (n, "_").toLowerCase();
        // Turning "DBG_" into "DBG-" keeps the underscore after DBG from being taken as a field
        // separator further on.
        juce::String rest = afterFirst (n, "_").replace ("DBG_", "DBG-");

        // Step and items
        if (parsed.type == "slider" || parsed.type == "float")
        {
            // The step is the last two fields read as integer and fraction. For
            // "slider_Gain_dB_0_01", rest becomes "Gain_dB" and the step becomes 0.01, leaving
            // unit "dB" and name "Gain".
            const juce::String fraction = afterLast (rest, "_");
            rest = beforeLast (rest, "_");
            const juce::String integer = afterLast (rest, "_");
            rest = beforeLast (rest, "_");
            parsed.step = (float) (integer + "." + fraction).getDoubleValue();
        }
        else if (parsed.type == "list")
        {
            // For "list_Mode_2_Off_On", tail is "2_Off_On" and rest is cut to "Mode_". The kept
            // trailing underscore makes the unit below come out empty and the name "Mode". The
            // items are "Off" and "On".
            const juce::String tail = afterFirst (rest, "_");
            const int at = tail.isEmpty() ? -1 : rest.indexOf (tail);
            rest = tail.isEmpty() ? juce::String() : (at < 0 ? rest : rest.substring (0, at));

            juce::StringArray items;
            items.addTokens (afterFirst (tail, "_"), "_", " ");
            for (auto& item : items)
                parsed.items.add (displayText (item));
        }

        // Unit and name
        parsed.unit = afterLast (rest, "_");
        if (parsed.unit == "None")
            parsed.unit = {};
        // Every remaining underscore in the name becomes a space, and the id is that spaced name
        // in lower case.
        parsed.name = beforeLast (rest, "_").replaceCharacter ('_', ' ');

        parsed.id = parsed.name.toLowerCase();
        parsed.displayName = displayText (parsed.name);
        return parsed;
    }
}
