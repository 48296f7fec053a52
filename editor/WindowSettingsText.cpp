/*
 * Reads the numbers in the window settings text. leadingInteger reads a number the atoi way.
 * splitFields cuts a line into fields. storedWidth and storedHeight combine the two to take the
 * third and fourth field.
 */
#include "WindowSettingsText.h"

namespace ZibAudio::WindowSettingsText
{

juce::int64 leadingInteger (const juce::String& text)
{
    auto p = text.getCharPointer();
    while (juce::CharacterFunctions::isWhitespace (*p))
        ++p;

    bool negative = false;
    if (*p == '-' || *p == '+')
    {
        negative = *p == '-';
        ++p;
    }

    // The value is clamped at every digit, so a long digit run stops at the limit instead of
    // overflowing: "99999999999999" yields 2^40.
    constexpr juce::int64 limit = (juce::int64) 1 << 40; // far beyond any window size or percentage
    juce::int64 value = 0;
    while (*p >= '0' && *p <= '9')
    {
        value = juce::jmin (limit, value * 10 + (juce::int64) (*p - '0'));
        ++p;
    }

    // The sign is applied after saturation, so "-7" gives -7 and a lone "-" gives 0.
    return negative ? -value : value;
}

juce::StringArray splitFields (const juce::String& text)
{
    juce::StringArray fields;
    auto p = text.getCharPointer();
    while (juce::CharacterFunctions::isWhitespace (*p))
        ++p;

    juce::String current;
    for (; ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        if (c == ',' || c == ';' || c == ' ' || c == '\t' || c == '\r' || c == '\n')
        {
            // Separators are not merged: "1,,2" gives "1", "", "2", so a doubled separator shifts
            // the width and height to other fields.
            fields.add (current);
            current.clear();
        }
        else
        {
            current += c;
        }
    }
    fields.add (current);
    return fields;
}

juce::int64 storedWidth (const juce::String& text)
{
    const auto fields = splitFields (text);
    return fields.size() > 2 ? leadingInteger (fields[2]) : 0;
}

juce::int64 storedHeight (const juce::String& text)
{
    const auto fields = splitFields (text);
    return fields.size() > 3 ? leadingInteger (fields[3]) : 0;
}

} // namespace ZibAudio::WindowSettingsText
