/*
 * Checks ParamNameGrammar against fixed names. displayText turns camel case into spaced words, and
 * parse splits an underscore name into type, id, display name, unit, step, version and list items.
 */
#include "engine/ParamNameGrammar.h"

#include <gtest/gtest.h>

using namespace ParamNameGrammar;

TEST (ParamNameGrammar, SplitCamelCase)
{
    struct Case { const char* text; const char* joined; };
    // A space goes before a capital that follows a lowercase letter or digit, and runs of capitals
    // stay together. A leading lowercase word is dropped, so "freeze" gives an empty string, and
    // an existing space gets a second one.
    for (const auto& c : { Case { "Tape1Gain", "Tape1 Gain" }, Case { "TimeMs", "Time Ms" }, Case { "MSHaas", "MSHaas" },
                           Case { "XYZ", "XYZ" }, Case { "tape1Gain", "Gain" }, Case { "freeze", "" },
                           Case { "Dry Wet", "Dry  Wet" } })
        EXPECT_EQ (displayText (c.text), juce::String (c.joined)) << c.text;
}

TEST (ParamNameGrammar, ParsedNames)
{
    struct Case { const char* name; const char* type; const char* id; const char* display; const char* unit; float step; int version; int items; };
    // The id is the lowercased name. Two trailing numbers form the step ("0_1" gives 0.1), and
    // "None" gives an empty unit. A list's items count is what follows, not the stated number (5
    // with two items gives 2). "_v2" sets version 2, a bare "_v" gives 0, and "vu" is read as a
    // unit.
    const Case cases[] = {
        { "slider_Tape1Gain_dB_0_1", "slider", "tape1gain", "Tape1 Gain", "dB", 0.1f, 1, 0 },
        { "slider_TimeMs_Ms_1_0", "slider", "timems", "Time Ms", "Ms", 1.0f, 1, 0 },
        { "toggle_Tape1_Enabled", "toggle", "tape1", "Tape1", "Enabled", 0.0f, 1, 0 },
        { "toggle_TimeMode_TimeMode", "toggle", "timemode", "Time Mode", "TimeMode", 0.0f, 1, 0 },
        { "list_Tape1Speed_3_Slow_Normal_Fast", "list", "tape1speed", "Tape1 Speed", "", 0.0f, 1, 3 },
        { "list_Mode_5_Low_High", "list", "mode", "Mode", "", 0.0f, 1, 2 },
        { "slider_Gain_dB", "slider", "gain", "Gain", "Gain", 0.0f, 1, 0 },
        { "toggle_Drive_OffOn_v2", "toggle", "drive", "Drive", "OffOn", 0.0f, 2, 0 },
        { "toggle_Drive_OffOn_v", "toggle", "drive", "Drive", "OffOn", 0.0f, 0, 0 },
        { "toggle_Drive_vu", "toggle", "drive", "Drive", "vu", 0.0f, 1, 0 },
        { "slider_Level_None_1_0", "slider", "level", "Level", "", 1.0f, 1, 0 },
    };

    for (const auto& c : cases)
    {
        const auto parsed = parse (c.name);
        EXPECT_EQ (parsed.type, juce::String (c.type)) << c.name;
        EXPECT_EQ (parsed.id, juce::String (c.id)) << c.name;
        EXPECT_EQ (parsed.displayName, juce::String (c.display)) << c.name;
        EXPECT_EQ (parsed.unit, juce::String (c.unit)) << c.name;
        EXPECT_EQ (parsed.step, c.step) << c.name;
        EXPECT_EQ (parsed.version, c.version) << c.name;
        EXPECT_EQ (parsed.items.size(), c.items) << c.name;
    }

    EXPECT_EQ (parse ("list_Tape1Speed_3_Slow_Normal_Fast").items, juce::StringArray ({ "Slow", "Normal", "Fast" }));
    // fullName keeps the whole original string.
    EXPECT_EQ (parse ("playhead_bpm").fullName, "playhead_bpm");
}
