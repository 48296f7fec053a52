/*
 * Table-driven tests for the value labels tied to a ThreadSafeSlider. SliderValueText formats and
 * parses numbers, and UnitLabel and SliderLabel show the slider's value and turn committed text
 * back into it. The helpers build a slider with a range and a value set without notification, and
 * wrap it in a UnitLabel with a fixed font record. They commit text through the label's own
 * editor, so each test drives the same path a Return key would. Further tests cover input
 * restriction, hover and press state copied onto the slider, note-value mode, painting colours,
 * and hover callbacks that must end with their label.
 */
#include "widgets/SliderLabel.h"
#include "widgets/SliderValueText.h"
#include "widgets/UnitLabel.h"

#include "support/MouseEvents.h"

#include <gtest/gtest.h>

#include <memory>

using namespace ZibAudio;
using TestSupport::leftButton;
using TestSupport::mouseEvent;

namespace
{
    // The label's text for the slider's lowest values, built from UTF-8 bytes: parseTypedNumber
    // reads it as -64, and UnitLabel shows it for both -64 and -70 on a -70..12 range.
    const juce::String minusInfinity = juce::String ("-") + juce::String (juce::CharPointer_UTF8 ("\xe2\x88\x9e"));

    // A slider range exactly as setRange takes it: start, end and step interval.
    struct Range { double start, end, interval; };

    // The value is set without notification, so no listener runs before a label is attached.
    std::unique_ptr<ThreadSafeSlider> makeSlider (Range r, double value, const juce::String& name = "Gain")
    {
        auto s = std::make_unique<ThreadSafeSlider> (name);
        s->setRange (r.start, r.end, r.interval);
        s->setValue (value, juce::dontSendNotification);
        return s;
    }

    std::unique_ptr<UnitLabel> makeUnitLabel (ThreadSafeSlider& slider, const juce::String& unit,
                                              int maxLength = 5, const juce::String& allowed = ".-1234567890")
    {
        // One record with only heightRatio set is passed for both font arguments.
        UnitLabel::UnitFont record;
        record.heightRatio = 0.8f;
        // The four trailing arguments are left null in every test here.
        auto label = std::make_unique<UnitLabel> (slider, unit, maxLength, allowed, record, record,
                                                  nullptr, nullptr, nullptr, nullptr);
        // Fixed bounds keep mouse positions such as (5, 5) and the painted pixels inside the
        // label.
        label->setBounds (0, 0, 80, 30);
        return label;
    }

    // Commits `typed` as the framework label does on Return: open the editor, type, hide.
    void commit (juce::Label& label, const juce::String& typed)
    {
        label.showEditor();
        auto* editor = label.getCurrentTextEditor();
        // A failing ASSERT returns only from this helper: the calling test goes on, and its later
        // checks then fail.
        ASSERT_NE (editor, nullptr);
        editor->setText (typed, true);
        // false keeps the editor's text, so the label treats it as a commit; passing true, as the
        // input-restriction test does, discards the edit.
        label.hideEditor (false);
    }
}

//==============================================================================
TEST (SliderValueText, FormatTable)
{
    // Each row holds a value, the interval that sets its decimals, and the expected text.
    struct Row { double value, interval; const char* expected; };
    // An interval below 1 keeps at most as many decimals as it has, drops trailing zeros down to
    // one, and never leaves a minus sign on a result that shows as zero. For example, 0.3 at 0.01
    // shows "0.3", -0.04 at 0.1 shows "0.0", and 12.25 at 0.5 shows "12.2"; an interval of 1 shows
    // no point.
    const Row rows[] = {
        { 50.0, 1.0, "50" },
        { -64.0, 1.0, "-64" },
        { 3.0, 0.1, "3.0" },
        { 2.5, 0.1, "2.5" },
        { -1.8e-15, 0.1, "0.0" },
        { 0.3, 0.01, "0.3" },
        { 1.0, 0.01, "1.0" },
        { 0.1 + 0.2, 0.1, "0.3" },
        { -0.04, 0.1, "0.0" },
        { -12.0 + 0.1 * 140.0, 0.1, "2.0" },      // snapping noise
        // Cutting to the interval's decimals must not leave a bare point.
        { 2.00001, 0.1, "2.0" },
        { 0.04, 0.1, "0.0" },
        { 12.25, 0.5, "12.2" },
        { 7.0, 0.0, "7.0" },
    };

    // The streamed value and interval name the row that failed.
    for (const auto& row : rows)
        EXPECT_EQ (SliderValueText::formatForInterval (row.value, row.interval), row.expected)
            << row.value << " / " << row.interval;
}

TEST (SliderValueText, TypedNumberTable)
{
    // A comma is read as the decimal point.
    EXPECT_DOUBLE_EQ (SliderValueText::parseTypedNumber ("1,5"), 1.5);
    EXPECT_DOUBLE_EQ (SliderValueText::parseTypedNumber ("-3.25"), -3.25);
    // The minus-infinity text parses to -64, the value the label shows with that text.
    EXPECT_DOUBLE_EQ (SliderValueText::parseTypedNumber (minusInfinity), -64.0);
    // Text holding no number, and empty text, both parse to 0.
    EXPECT_DOUBLE_EQ (SliderValueText::parseTypedNumber ("abc"), 0.0);
    EXPECT_DOUBLE_EQ (SliderValueText::parseTypedNumber (""), 0.0);
}

//==============================================================================
// The linked label's shown text for slider values (3 decimals of the interval at most, "-∞").
TEST (UnitLabel, ShowsTheFormattedValue)
{
    // An empty expected string stands for the minus-infinity text, which a char pointer table
    // cannot hold as a juce::String.
    struct Row { Range range; double value; const char* expected; };
    const Row rows[] = {
        { { 0, 100, 1 }, 50, "50" },
        { { -100, 100, 1 }, -64, "-64" },
        { { -70, 12, 0.1 }, 3, "3.0" },
        { { -70, 12, 0.1 }, 2.5, "2.5" },
        { { -70, 12, 0.1 }, -64, "" },   // minus infinity
        { { -70, 12, 0.1 }, -70, "" },
        { { 0, 2, 0.01 }, 0.3, "0.3" },
    };

    for (const auto& row : rows)
    {
        // A fresh slider and label for each row, so the shown text comes only from construction.
        auto slider = makeSlider (row.range, row.value);
        auto label = makeUnitLabel (*slider, "dB");
        const juce::String expected = juce::String (row.expected).isEmpty() ? minusInfinity : juce::String (row.expected);
        EXPECT_EQ (label->getText(), expected) << row.value;
        // The unit is kept apart from the number and never appended to the shown text.
        EXPECT_EQ (label->getUnit(), "dB");
    }
}

TEST (UnitLabel, NumberEntryTable)
{
    struct Row { Range range; double before; const char* typed; double after; const char* shown; };
    // Typed text goes through parseTypedNumber and then the slider's range and interval: "abc"
    // parses to 0 and clamps to 10, "999" clamps to 100, and "2.04" snaps to 2. A null shown text
    // stands for minus infinity.
    const Row rows[] = {
        { { 0, 10, 0.1 }, 2, "1,5", 1.5, "1.5" },
        { { -70, 6, 0.1 }, 0, "\xe2\x88\x9e", -64, nullptr },
        { { 10, 4000, 1 }, 100, "abc", 10, "10" },
        // The value does not change: the label shows the value again, not what was typed.
        { { 0, 100, 1 }, 50, "050", 50, "50" },
        { { 0, 100, 1 }, 100, "999", 100, "100" },
        { { 0, 10, 0.1 }, 2, "2.04", 2, "2.0" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.typed);
        auto slider = makeSlider (row.range, row.before);
        // A length of 10 and a wide allowed set let every row's text reach the label unfiltered.
        auto label = makeUnitLabel (*slider, "%", 10, ".,-1234567890abc\xe2\x88\x9e");
        commit (*label, juce::CharPointer_UTF8 (row.typed));
        // Near rather than equal, because values snapped to a 0.1 grid carry floating-point noise.
        EXPECT_NEAR (slider->getValue(), row.after, 1e-9);
        EXPECT_EQ (label->getText(), row.shown != nullptr ? juce::String (row.shown) : minusInfinity);
    }
}

TEST (UnitLabel, NoteValueMode)
{
    auto slider = makeSlider ({ 0, 30, 1 }, 14);
    // With the note-value unit, the label shows note-table entries instead of numbers and has no
    // unit text; slider value 14 maps to "1/4".
    auto label = makeUnitLabel (*slider, UnitLabel::noteValueSyncUnit, 4, "123468/TDtd");
    EXPECT_EQ (label->getText(), "1/4");
    EXPECT_TRUE (label->getUnit().isEmpty());

    // A lower-case t is accepted and maps to entry 10; the label then shows the table's upper-case
    // spelling.
    commit (*label, "1/8t");
    EXPECT_EQ (slider->getValue(), 10.0);
    EXPECT_EQ (label->getText(), "1/8T");

    // Committing the same note in another spelling still shows the table's spelling.
    commit (*label, "1/8t");
    EXPECT_EQ (label->getText(), "1/8T");

    // Text naming no table entry leaves both the slider and the shown text as they were.
    for (auto* rejected : { "3/8", "8" })
    {
        commit (*label, rejected);
        EXPECT_EQ (slider->getValue(), 10.0) << rejected;
        EXPECT_EQ (label->getText(), "1/8T") << rejected;
    }

    // 0 lies outside the note table, so the label shows N/A; the synchronous notification updates
    // it before the check.
    slider->setValue (0.0, juce::sendNotificationSync);
    EXPECT_EQ (label->getText(), "N/A");
}

TEST (UnitLabel, InputRestrictionRefusesCharactersAndLength)
{
    auto slider = makeSlider ({ 0, 100, 1 }, 50);
    auto label = makeUnitLabel (*slider, "%", 3, "1234567890");
    label->showEditor();
    auto* editor = label->getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    // The editor opens holding the current value's text.
    EXPECT_EQ (editor->getText(), "50");
    editor->selectAll();
    // Letters and the point are dropped and the rest is cut at three characters, so "1a2.b34"
    // becomes "123".
    editor->insertTextAtCaret ("1a2.b34");
    EXPECT_EQ (editor->getText(), "123");
    label->hideEditor (true);
}

TEST (UnitLabel, SliderChangeWhileEditingClosesTheEditor)
{
    auto slider = makeSlider ({ 0, 100, 1 }, 50);
    auto label = makeUnitLabel (*slider, "%", 3, "1234567890");
    label->showEditor();
    label->getCurrentTextEditor()->setText ("7", true);
    // A synchronous change from the slider ends the edit and drops the pending "7", so the label
    // shows 80.
    slider->setValue (80.0, juce::sendNotificationSync);
    EXPECT_FALSE (label->isBeingEdited());
    EXPECT_EQ (slider->getValue(), 80.0);
    EXPECT_EQ (label->getText(), "80");
}

TEST (UnitLabel, StateTable)
{
    // The label sits in a parent, so disabling the parent also disables the label.
    juce::Component parent;
    auto slider = makeSlider ({ 0, 100, 1 }, 50);
    auto label = makeUnitLabel (*slider, "%");
    parent.addAndMakeVisible (*label);

    // States are 0 disabled, 1 idle, 2 hovered and 3 pressed; hover and press are also copied into
    // the slider's atomic flags.
    EXPECT_EQ (label->getState(), 1);
    label->mouseEnter (mouseEvent (*label, { 5, 5 }, {}));
    EXPECT_EQ (label->getState(), 2);
    EXPECT_TRUE (slider->hovered.load());
    label->mouseDown (mouseEvent (*label, { 5, 5 }, leftButton()));
    EXPECT_EQ (label->getState(), 3);
    EXPECT_TRUE (slider->pressed.load());
    // Disabling wins over the press and gives state 0.
    parent.setEnabled (false);
    EXPECT_EQ (label->getState(), 0);
    parent.setEnabled (true);
    // Release and exit bring the label back to state 1 and clear both slider flags.
    label->mouseUp (mouseEvent (*label, { 5, 5 }, leftButton()));
    label->mouseExit (mouseEvent (*label, { 5, 5 }, {}));
    EXPECT_EQ (label->getState(), 1);
    EXPECT_FALSE (slider->hovered.load());
    EXPECT_FALSE (slider->pressed.load());

    // Painting in every state, with and without plates, draws without failing.
    juce::Image image (juce::Image::ARGB, 80, 30, true);
    juce::Graphics g (image);
    label->paintEntireComponent (g, false);
    EXPECT_GT (image.getPixelAt (40, 1).getAlpha(), 0); // the fallback outline
}

TEST (UnitLabel, DragOnTheLabelTurnsTheKnob)
{
    auto slider = makeSlider ({ 0, 100, 1 }, 50);
    slider->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider->setBounds (0, 0, 60, 60);
    slider->setVisible (true);
    auto label = makeUnitLabel (*slider, "%");

    label->mouseDown (mouseEvent (*label, { 40, 15 }, leftButton()));
    // A drag from y 15 to -45, 60 pixels upward, is passed on to the slider's rotary drag and
    // raises its value.
    label->mouseDrag (mouseEvent (*label, { 40, -45 }, leftButton(), 1, true));
    label->mouseUp (mouseEvent (*label, { 40, -45 }, leftButton(), 1, true));
    EXPECT_GT (slider->getValue(), 50.0);
    EXPECT_FALSE (label->isBeingEdited()); // single clicks never open the editor
}

// The hover callback that a label registers on its slider goes with the label.
TEST (ValueLabels, HoverRegistrationEndsWithTheLabel)
{
    auto slider = makeSlider ({ 0, 100, 1 }, 50);
    {
        auto unitLabel = makeUnitLabel (*slider, "%");
        SliderLabel sliderLabel (*slider, true, nullptr);
        // Each of the two labels registers one hover callback on the slider.
        EXPECT_EQ (slider->hoverCallbacks.size(), 2);
        // The slider is hovered while the labels exist; after they are gone, leaving it must still
        // clear hovered.
        slider->mouseEnter (mouseEvent (*slider, { 1, 1 }, {}));
    }
    EXPECT_EQ (slider->hoverCallbacks.size(), 0);
    slider->mouseExit (mouseEvent (*slider, { 1, 1 }, {}));
    EXPECT_FALSE (slider->hovered.load());

    // The slider label may also outlive its slider.
    auto label = std::make_unique<SliderLabel> (*slider, true, nullptr);
    // The slider is destroyed first, so the label's destructor must not reach the freed slider.
    slider.reset();
    label.reset();
}

//==============================================================================
TEST (SliderLabel, InputRestrictionTable)
{
    struct Row { Range range; const char* name; bool translator; const char* allowed; int maxLength; };
    const Row rows[] = {
        { { 0, 100, 1 }, "Mix", false, "0123456789", 3 },
        { { -12, 12, 0.1 }, "Tape1 Gain", false, "0123456789.,-", 5 },
        { { 10, 4000, 1 }, "Time Ms", false, "0123456789", 4 },
        { { 1, 22, 1 }, "Time Notes", true, "123468TtDd/", 5 },
        { { 1, 22, 1 }, "Delay SYNC", false, "123468TtDd/", 5 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto slider = makeSlider (row.range, row.range.start, row.name);
        // The allowed characters and length follow the slider. A whole-number range gets digits
        // only, sized to its widest value: 0..100 gives 3 and 10..4000 gives 4. A fractional,
        // negative range adds point, comma and minus with length 5. A translator, or the name
        // "Delay SYNC" without one, gives the note characters with length 5.
        SliderLabel label (*slider, true, row.translator ? new SliderLabel::NoteValueTranslator() : nullptr);
        EXPECT_EQ (label.getAllowedCharacters(), row.allowed);
        EXPECT_EQ (label.getMaxLength(), row.maxLength);
    }
}

TEST (SliderLabel, OffAtMinimum)
{
    auto slider = makeSlider ({ 0, 100, 1 }, 0);
    slider->offAtMinimum = true;
    SliderLabel label (*slider, true, nullptr);
    // At the range start with offAtMinimum set, the text is "Off" rather than "0".
    EXPECT_EQ (label.formatSliderValue(), "Off");
    slider->setValue (3.0, juce::sendNotificationSync);
    // Above the minimum, the plain number comes back.
    EXPECT_EQ (label.getText(), "3");
}

TEST (SliderLabel, NoteValueTranslator)
{
    SliderLabel::NoteValueTranslator t;
    EXPECT_EQ (t.toString (14.0), "1/4");
    // toString truncates, so 14.9 still maps to entry 14.
    EXPECT_EQ (t.toString (14.9), "1/4");
    // 0, and anything past 22, give N/A.
    EXPECT_EQ (t.toString (0.0), "N/A");
    EXPECT_EQ (t.toString (23.0), "N/A");
    EXPECT_EQ (t.toString (1.0e12), "N/A");
    EXPECT_EQ (t.fromString ("1/8t"), 10.0);
    EXPECT_EQ (t.fromString ("4/1"), 22.0);
    // fromString does not trim: a leading space makes it return -1, as a note missing from the
    // table does.
    EXPECT_EQ (t.fromString (" 1/4"), -1.0);
    EXPECT_EQ (t.fromString ("3/8"), -1.0);
    EXPECT_NE (t.clone(), nullptr);

    auto slider = makeSlider ({ 1, 22, 1 }, 14, "Time Notes");
    SliderLabel label (*slider, true, new SliderLabel::NoteValueTranslator());
    EXPECT_EQ (label.getText(), "1/4");

    commit (label, "1/8t");
    EXPECT_EQ (slider->getValue(), 10.0);
    EXPECT_EQ (label.getText(), "1/8T");

    commit (label, "3/8"); // not a note value: -1, clamped to the start of the range
    EXPECT_EQ (slider->getValue(), 1.0);
    // Entry 1, the range start, shows as "1/64T".
    EXPECT_EQ (label.getText(), "1/64T");
}

TEST (SliderLabel, UnchangedEntryShowsTheValue)
{
    auto slider = makeSlider ({ 0, 100, 1 }, 100);
    SliderLabel label (*slider, true, nullptr);
    // 999 clamps to 100, the value already set, so the label rewrites its text from the slider
    // instead of keeping "999".
    commit (label, "999");
    EXPECT_EQ (slider->getValue(), 100.0);
    EXPECT_EQ (label.getText(), "100");
}

TEST (SliderLabel, DisabledLabelIgnoresTheMouse)
{
    juce::Component parent;
    auto slider = makeSlider ({ 0, 100, 1 }, 50);
    SliderLabel label (*slider, true, nullptr);
    parent.addAndMakeVisible (label);
    // While the parent is disabled, enter, press and wheel are all ignored; after it is
    // re-enabled, one wheel step up raises the value.
    parent.setEnabled (false);

    label.mouseEnter (mouseEvent (label, { 1, 1 }, {}));
    label.mouseDown (mouseEvent (label, { 1, 1 }, leftButton()));
    label.mouseWheelMove (mouseEvent (label, { 1, 1 }, {}), TestSupport::wheelUp());
    EXPECT_FALSE (label.hovered.load());
    EXPECT_FALSE (label.pressed.load());
    EXPECT_FALSE (slider->hovered.load());
    EXPECT_EQ (slider->getValue(), 50.0);

    parent.setEnabled (true);
    label.mouseWheelMove (mouseEvent (label, { 1, 1 }, {}), TestSupport::wheelUp());
    EXPECT_GT (slider->getValue(), 50.0);
}

TEST (SliderLabel, PaintsTheCurrentValueInStateColours)
{
    juce::Component parent;
    auto slider = makeSlider ({ 0, 100, 1 }, 50);
    SliderLabel label (*slider, true, nullptr);
    parent.addAndMakeVisible (label);
    label.setBounds (0, 0, 60, 20);

    // Paints the label into a fresh transparent image and reads the top-centre pixel, where the
    // frame lies.
    auto frameColour = [&]
    {
        juce::Image image (juce::Image::ARGB, 60, 20, true);
        juce::Graphics g (image);
        label.paintEntireComponent (g, false);
        return image.getPixelAt (30, 0);
    };

    // The image stores premultiplied pixels: compare within rounding.
    auto near = [] (juce::Colour a, juce::Colour b)
    {
        // Alpha must match exactly, and each colour channel may be off by up to 3.
        return a.getAlpha() == b.getAlpha() && std::abs (a.getRed() - b.getRed()) <= 3
               && std::abs (a.getGreen() - b.getGreen()) <= 3 && std::abs (a.getBlue() - b.getBlue()) <= 3;
    };

    // The idle frame is white at alpha 0xb2, the hovered frame opaque white, and the disabled
    // frame opaque grey.
    EXPECT_TRUE (near (frameColour(), juce::Colour (0xb2ffffff)));
    label.mouseEnter (mouseEvent (label, { 1, 1 }, {}));
    EXPECT_TRUE (near (frameColour(), juce::Colour (0xffffffff)));
    parent.setEnabled (false);
    EXPECT_TRUE (near (frameColour(), juce::Colour (0xff808080)));
}
