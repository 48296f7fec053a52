/*
 * Tests the conversions between parameter values and display text in both directions: numbers
 * rounded to a step, text cut to the caller's length, note values, MIDI pitch names and toggle
 * labels. Each test lists cases in a table and checks them in a loop that prints the failing
 * input.
 */
#include "engine/ValueTexts.h"

#include <gtest/gtest.h>

using namespace ValueTexts;

TEST (ValueTexts, FormatFloatValueTable)
{
    struct Case { double value, step; const char* text; };
    // The step sets the decimals, so 3.14159 at 0.01 shows 3.14, and values too small for the step
    // show 0.0 with no minus sign; past six significant digits the text turns to exponent form.
    const Case cases[] = {
        { -12, 0.1f, "-12.0" },  { 0, 0.1f, "0.0" },      { 2.5, 0.1f, "2.5" },      { 1.0e-7, 0.1f, "0.0" },
        { 95, 1, "95" },         { 1000, 1, "1000" },     { -70, 1, "-70" },         { 3.14159, 0.01f, "3.14" },
        { 0.004, 0.01f, "0.0" }, { -0.004, 0.01f, "0.0" }, { 5.5, 2, "5.5" },         { 123456.7, 0.1f, "123457.0" },
        { 1234567, 1, "1.23457e+06" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (formatFloatValue (c.value, c.step), juce::String (c.text)) << c.value << " step " << c.step;

    // At step 0.1, -70 gives a fixed text instead of digits, while at step 1 it still gives -70.
    EXPECT_EQ (formatFloatValue (-70, 0.1f), juce::String ("-") + juce::String (juce::CharPointer_UTF8 ("\xe2\x88\x9e")));
}

TEST (ValueTexts, FloatConvertersCutToTheCallersLength)
{
    // The second argument is the maximum length, so at 2 the text -12.0 is cut to -1.
    EXPECT_EQ (floatValueToText (0.1f) (-12.0f, 2), "-1");
    EXPECT_EQ (floatValueToText (0.1f) (-12.0f, 100), "-12.0");
    EXPECT_EQ (floatValueToText (1.0f) (95.0f, 0), "95"); // a caller without a limit gets the whole text
    EXPECT_EQ (offAtMinimumToText (1.0f, 20.0f) (20.0f, 2), "Off");
    EXPECT_EQ (offAtMinimumToText (1.0f, 20.0f) (25.0f, 10), "25");
    EXPECT_EQ (textToOffAtMinimum (20.0f) ("Off"), 20.0f);
    // Only the exact text Off maps to the minimum; lowercase off gives 0, like any unparsable
    // text.
    EXPECT_EQ (textToOffAtMinimum (20.0f) ("off"), 0.0f);
    // Leading spaces and a trailing unit are skipped when reading a number.
    EXPECT_EQ (textToFloatValue (" 42.5 dB"), 42.5f);
    EXPECT_EQ (textToFloatValue ("abc"), 0.0f);
}

TEST (ValueTexts, NoteValues)
{
    struct Shown { float value; const char* text; };
    // Values outside the table, such as 0.5 and 23, show N/A, while 22.9 still shows 4/1.
    for (const auto& c : { Shown { 14, "1/4" }, Shown { 5, "1/32" }, Shown { 20, "2/1" }, Shown { 22.9f, "4/1" },
                           Shown { 0.5f, "N/A" }, Shown { 23, "N/A" } })
        EXPECT_EQ (noteValueToText (c.value, 2), juce::String (c.text)) << c.value;

    struct Read { const char* text; float value; };
    // Suffixes are matched in either case, as 1/4t and 1/64T show; a leading space makes the text
    // unreadable and gives -1.
    for (const auto& c : { Read { "1/4", 14 }, Read { "1/4t", 13 }, Read { "1/2D", 18 }, Read { " 1/4", -1 }, Read { "1/64T", 1 } })
        EXPECT_EQ (textToNoteValue (c.text), c.value) << c.text;
}

TEST (ValueTexts, MidiPitches)
{
    struct Shown { float value; const char* text; };
    // Pitch 60 is C3 and 12 is C-1, so pitch 0 is in octave -2; 128 is out of range and gives an
    // empty text.
    for (const auto& c : { Shown { 60, "C3" }, Shown { 11, "B-2" }, Shown { 12, "C-1" }, Shown { 24, "C0" }, Shown { 127, "G8" }, Shown { 128, "" } })
        EXPECT_EQ (midiPitchToText (c.value, 10), juce::String (c.text)) << c.value;
    // With a length of 2 only the note name of pitch 61 is left.
    EXPECT_EQ (midiPitchToText (61, 2), "C#");

    struct Read { const char* text; float value; };
    // Letters are read in any case, a sharp and its flat name the same pitch, H reads as B, and a
    // name without an octave, such as C, gives 24.
    for (const auto& c : { Read { "A#3", 70 }, Read { "Bb3", 70 }, Read { "bB3", 70 }, Read { "C", 24 }, Read { "H3", 59 },
                           Read { "c-2", 0 }, Read { "Db3", 61 }, Read { "G8", 127 } })
        EXPECT_EQ (textToMidiPitch (c.text), c.value) << c.text;
}

TEST (ValueTexts, ToggleLabels)
{
    struct Case { const char* unit; const char* label; };
    // Units without a known label pair come back unchanged.
    for (const auto& c : { Case { "OffOn", "Off | On" }, Case { "Enabled", "Disabled | Enabled" }, Case { "TimeMode", "Time | Sync" },
                           Case { "Percent", "%" }, Case { "MuteOff", "Not Muted | Muted" }, Case { "HzOff", "HzOff" },
                           Case { "Off", "Off" }, Case { "dB", "dB" }, Case { "Notes", "Notes" } })
        EXPECT_EQ (toggleLabelsForUnit (c.unit), juce::String (c.label)) << c.unit;

    const auto offOn = toggleLabelsForUnit ("OffOn");
    EXPECT_EQ (boolValueToText (offOn) (false, 1), "Off");
    EXPECT_EQ (boolValueToText (offOn) (true, 1), "On");
    // Reading is exact: only the text On gives true.
    for (const char* text : { "on", "1", "true", "Off" })
        EXPECT_FALSE (textToBoolValue (offOn) (text)) << text;
    EXPECT_TRUE (textToBoolValue (offOn) ("On"));

    // With a single label, false shows it and true shows nothing, and the empty text reads back as
    // true.
    EXPECT_EQ (boolValueToText ("%") (false, 5), "%");
    EXPECT_EQ (boolValueToText ("%") (true, 5), "");
    EXPECT_TRUE (textToBoolValue ("%") (""));
}
