/*
 * Implements the generic editor's framed value label. The constructor takes the translator, shows
 * the first value, and hooks typed-text commits to applyTypedText and editor opening to
 * prepareEditor. The character set and length limit are worked out once, in the constructor, from
 * the translator, a sync-named slider, or the slider's range. formatSliderValue feeds both the
 * painted text and the editor's starting text.
 */
#include "SliderLabel.h"

#include "SliderValueText.h"

#include "engine/DspNumerics.h"
#include "engine/ValueTexts.h"

namespace ZibAudio
{

//==============================================================================
juce::String SliderLabel::NoteValueTranslator::toString (double value) const
{
    return ValueTexts::noteValueToText ((float) value, 0);
}

double SliderLabel::NoteValueTranslator::fromString (const juce::String& text) const
{
    return (double) ValueTexts::textToNoteValue (text);
}

// The same set and length limit as the sync-named branch of computeInputRestrictions.
juce::String SliderLabel::NoteValueTranslator::getAllowedCharacters() const { return "123468TtDd/"; }
int SliderLabel::NoteValueTranslator::getMaxLength() const { return 5; }

std::unique_ptr<SliderLabel::Translator> SliderLabel::NoteValueTranslator::clone() const
{
    return std::make_unique<NoteValueTranslator>();
}

//==============================================================================
SliderLabel::SliderLabel (ThreadSafeSlider& s, bool forward, Translator* translatorToOwn)
    : SliderBoundLabel (s),
      translator (translatorToOwn)
{
    forwardMouseToSlider = forward;
    setText (formatSliderValue(), juce::dontSendNotification);
    onTextChange = [this] { applyTypedText(); };

    // Case-insensitive: any slider whose name contains "sync" gets note-value input limits, even
    // without a translator.
    syncParameter = slider.getName().containsIgnoreCase ("sync");
    computeInputRestrictions();

    onEditorShow = [this] { prepareEditor(); };
}

void SliderLabel::computeInputRestrictions()
{
    if (translator != nullptr)
    {
        allowedCharacters = translator->getAllowedCharacters();
        maxLength = translator->getMaxLength();
        return;
    }

    if (syncParameter)
    {
        allowedCharacters = "123468TtDd/";
        maxLength = 5;
        return;
    }

    // The limits come from the range as it is now; a later range change does not update them.
    const double start = slider.getMinimum();
    const double end = slider.getMaximum();
    const double interval = slider.getInterval();

    allowedCharacters = "0123456789";
    maxLength = juce::jmax (juce::String (start).length(), juce::String (juce::jmax (end, start)).length());

    // The fractional part of the step decides whether decimals may be typed: an interval of 2.5
    // gives 0.5 and allows "." and ","; an interval of 1 gives 0 and allows digits only.
    const double fraction = interval - (double) DspNumerics::truncToInt32 (interval);
    if (fraction != 0.0)
    {
        allowedCharacters << ".,";
        maxLength = juce::jmax (maxLength, juce::String (fraction).length(), juce::String (fraction - start).length());
    }

    // A negative minimum adds one character for the sign.
    if (start < 0.0)
    {
        ++maxLength;
        allowedCharacters << "-";
    }
}

juce::String SliderLabel::formatSliderValue() const
{
    const double value = slider.getValue();

    if (translator != nullptr)
        return translator->toString (value);

    // An exact comparison: "Off" shows only when the value sits exactly on the minimum.
    if (slider.offAtMinimum && value == slider.getMinimum())
        return "Off";

    return SliderValueText::formatForInterval (value, slider.getInterval());
}

void SliderLabel::applyTypedText()
{
    // The committed text is converted here, where the label holds the typed text; the framework
    // label runs its editor-hide hook before it stores what was typed.
    const auto text = getText();
    // A note-value translator returns -1 for a text it does not know; the slider constrains that
    // to its range like any other out-of-range entry.
    const double value = translator != nullptr ? translator->fromString (text)
                                               : SliderValueText::parseTypedNumber (text);
    slider.setValue (value, juce::sendNotification);
    // An entry that leaves the value as it was gets no change message from the slider: show the
    // value again rather than the typed text.
    showSliderValue();
}

void SliderLabel::prepareEditor()
{
    auto* textEditor = getCurrentTextEditor();
    if (textEditor == nullptr)
        return;

    // Remembered so the editor opens on the value's own spelling rather than the label's current
    // text.
    textBeforeEdit = formatSliderValue();
    textEditor->setSelectAllWhenFocused (true);
    // The editor takes ownership of the new filter.
    textEditor->setInputFilter (new juce::TextEditor::LengthAndCharacterRestriction (maxLength, allowedCharacters), true);
    textEditor->setFont (textFont.withHeight (0.6f * (float) getHeight()));
    textEditor->setJustification (juce::Justification::centred);
    textEditor->setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    textEditor->setColour (juce::TextEditor::highlightColourId, juce::Colours::white.withAlpha ((juce::uint8) 0x33));
    textEditor->setColour (juce::CaretComponent::caretColourId, juce::Colours::white);
    textEditor->setColour (juce::TextEditor::textColourId, juce::Colours::white);
    // Clearing first forces the editor to lay out the text again in the font just set.
    textEditor->setText ({}, true);
    textEditor->setText (textBeforeEdit, true);
    textEditor->selectAll();
}

void SliderLabel::paint (juce::Graphics& g)
{
    // Disabled wins over hovered: a disabled label never lights up.
    const auto colour = ! isEnabled() ? textColours[2] : (hovered ? textColours[1] : textColours[0]);
    const auto area = getLocalBounds();

    g.setColour (colour);
    g.drawRect (area, 1);

    // While the editor is open it shows the text, so drawing it here too would double the text
    // under the caret.
    if (! isBeingEdited())
    {
        g.setFont (textFont.withHeight (0.6f * (float) getHeight()));
        g.drawText (formatSliderValue(), area, juce::Justification::centred, true);
    }
}

} // namespace ZibAudio
