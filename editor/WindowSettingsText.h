#pragma once

#include <juce_core/juce_core.h>

// Reading the window settings files: the position file holds "x y w h" (only w and h are used),
// the fixed-size file a percentage. Both read numbers the way atoi does (leading white space,
// optional sign, digits), saturating instead of overflowing.
namespace ZibAudio::WindowSettingsText
{
    // A leading decimal integer of the text; 0 when there is none.
    juce::int64 leadingInteger (const juce::String& text);

    // The text cut into fields at every ",", ";", blank, tab, CR and LF, after leading white
    // space; two separators in a row give an empty field.
    juce::StringArray splitFields (const juce::String& text);

    // Width and height: the third and fourth field, 0 when missing or not a number.
    juce::int64 storedWidth (const juce::String& text);
    juce::int64 storedHeight (const juce::String& text);
}
