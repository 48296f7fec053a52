// The panel's eleven value labels and its hover names.
#include "ProductPanel.h"

#include "PanelColours.h"
#include "ProductArt.h"

#include "editor/EditorFonts.h"

namespace DrellowUI
{
namespace
{
    using UnitFont = ZibAudio::UnitLabel::UnitFont;

    // Offsets are fractions of the label's width (x, and the unit's y) or height (y).
    UnitFont record (const juce::Font& font, float textX, float unitX, float unitY, juce::Justification justification)
    {
        UnitFont f;
        f.font = font;
        // Each record shares a height ratio of 0.8 and the same editor and text-y offsets; only
        // the text x, the unit x and y, and the justification differ between the fonts below.
        f.heightRatio = 0.8f;
        f.textOffsetX = textX;
        f.unitOffsetX = unitX;
        f.editorOffsetX = -0.06f;
        f.textOffsetY = 0.07f;
        f.unitOffsetY = unitY;
        f.editorOffsetY = 0.04f;
        f.justification = justification;
        return f;
    }
}

void UI::makeValueLabel (std::unique_ptr<ZibAudio::UnitLabel>& slot, ZibAudio::ThreadSafeSlider& slider,
                         const juce::String& unit, Typing typing, const UnitFont& valueFont,
                         const UnitFont& unitFont, Plates plates)
{
    // Wide plates pick the "MS" frame art; only the millisecond label below asks for them.
    const bool wide = plates == Plates::wide;
    const auto* idle = wide ? "Number_Frame_MS_Off_Normal_svg" : "Number_Frame_Off_Normal_svg";

    // The idle frame fills both of the first two art slots, while hover and click each get their
    // own drawable; the new label replaces anything already held in the slot.
    slot = std::make_unique<ZibAudio::UnitLabel> (slider, unit, typing.maxLength, typing.allowed, valueFont, unitFont,
                                                  ArtSource::embedded().drawable (idle),
                                                  ArtSource::embedded().drawable (idle),
                                                  ArtSource::embedded().drawable (wide ? "Number_Frame_MS_On_Hover_svg" : "Number_Frame_On_Hover_svg"),
                                                  ArtSource::embedded().drawable (wide ? "Number_Frame_MS_On_Click_svg" : "Number_Frame_On_Click_svg"));
    // The label is added before it is raised, so that setAlwaysOnTop acts on a child of this
    // panel.
    addAndMakeVisible (*slot);
    // Always in front of the knobs, whose bounds several labels overlap.
    slot->setAlwaysOnTop (true);
}

void UI::makeValueLabels()
{
    const auto& displayFont = getDisplayFont();
    const auto centred = juce::Justification (juce::Justification::centred);
    const auto right = juce::Justification (juce::Justification::right);

    // The number itself is centred in every label but the note label; the unit records differ from
    // it only in justification and offsets.
    const auto value = record (displayFont, -0.06f, -0.05f, 0.0f, centred);
    const auto percent = record (displayFont, -0.06f, -0.05f, 0.0f, right);
    // Decibels differ from percent only in the unit's x offset: +0.03 of the label's width instead
    // of -0.05, so the wider "dB" sits further right.
    const auto decibels = record (displayFont, -0.06f, 0.03f, 0.0f, right);
    const auto note = record (displayFont, 0.0f, -0.05f, 0.0f, centred);
    // Milliseconds take the caption font and lift the unit by 0.05, with the unit x offset at
    // -0.06 rather than -0.05.
    const auto milliseconds = record (getCaptionFont(), -0.06f, -0.06f, -0.05f, right);

    // Each slider is dereferenced, so every slider listed here must already exist before this
    // runs.
    makeValueLabel (tape1AgeLabel, *sliders[tape1AgeSlider], "%", percentTyping, value, percent, Plates::standard);
    makeValueLabel (tape1ShineLabel, *sliders[tape1ShineSlider], "%", percentTyping, value, percent, Plates::standard);
    makeValueLabel (tape2AgeLabel, *sliders[tape2AgeSlider], "%", percentTyping, value, percent, Plates::standard);
    makeValueLabel (tape2ShineLabel, *sliders[tape2ShineSlider], "%", percentTyping, value, percent, Plates::standard);
    makeValueLabel (feedbackLabel, *sliders[feedbackSlider], "%", percentTyping, value, percent, Plates::standard);
    makeValueLabel (spreadLabel, *sliders[spreadSlider], "%", percentTyping, value, percent, Plates::standard);
    makeValueLabel (mixLabel, *sliders[mixSlider], "%", percentTyping, value, percent, Plates::standard);
    makeValueLabel (tape1GainLabel, *sliders[tape1GainSlider], "dB", gainTyping, value, decibels, Plates::standard);
    makeValueLabel (tape2GainLabel, *sliders[tape2GainSlider], "dB", gainTyping, value, decibels, Plates::standard);
    // The note label uses the note record for both its number and its unit, with no x shift on the
    // text.
    makeValueLabel (timeNotesLabel, *sliders[timeNotesSlider], ZibAudio::UnitLabel::noteValueSyncUnit, timeNotesTyping,
                    note, note, Plates::standard);
    // The only label on wide plates, matching the "MS" art chosen in makeValueLabel.
    makeValueLabel (timeMsLabel, *sliders[timeMsSlider], "ms", timeMsTyping, value, milliseconds, Plates::wide);
}

void UI::registerHoverNames()
{
    struct Registration
    {
        ZibAudio::ThreadSafeComponent* control;
        const char* name;
        juce::Array<ZibAudio::ThreadSafeComponent*> partners;
    };

    // Partners are taken with get(), so makeValueLabels must run first or the partner pointers are
    // null. Controls that appear on both tapes share a name but are registered separately, and
    // toggles register no partners.
    const Registration registrations[] = {
        { sliders[mixSlider], "Mix", { mixLabel.get() } },
        { sliders[feedbackSlider], "Feedback", { feedbackLabel.get() } },
        { sliders[timeMsSlider], "Basetime", { sliders[timeNotesSlider], timeMsLabel.get(), timeNotesLabel.get() } },
        { sliders[spreadSlider], "Spread", { spreadLabel.get() } },
        { toggles[tape1PowerToggle], "Tape I", {} },
        { toggles[tape2PowerToggle], "Tape II", {} },
        { toggles[tape1ReverseToggle], "Reverse", {} },
        { toggles[tape2ReverseToggle], "Reverse", {} },
        { sliders[tape1AgeSlider], "Age", { tape1AgeLabel.get() } },
        { sliders[tape2AgeSlider], "Age", { tape2AgeLabel.get() } },
        { sliders[tape1ShineSlider], "Shine", { tape1ShineLabel.get() } },
        { sliders[tape2ShineSlider], "Shine", { tape2ShineLabel.get() } },
        { toggles[freezeToggle], "Freeze", {} },
        { toggles[timeModeToggle], "Time Mode", {} },
        { sliders[tape1GainSlider], "Gain", { tape1GainLabel.get() } },
        { sliders[tape2GainSlider], "Gain", { tape2GainLabel.get() } },
    };

    for (const auto& r : registrations)
        hoverNames.addComponent (r.control, r.name, true, r.partners);

    // The colours are set after every control is registered, then one repaint shows them.
    hoverNames.hoverColour = juce::Colour (PanelColours::nameHover);
    hoverNames.restColour = juce::Colour (PanelColours::nameRest);
    hoverNames.disabledColour = juce::Colour (PanelColours::nameDisabled);
    hoverNames.repaint();
}

} // namespace DrellowUI
