/*
 * Implements a value label that draws one plate per state with the value and its unit in separate
 * fonts. It builds on SliderLinkedLabel and always forwards mouse gestures to the slider. For the
 * note-value sync unit it swaps in note-value text and entry. getState chooses both the plate and
 * the text colour. prepareEditor sets up the editor and keeps the typed text clear of the unit.
 * paint draws the plate, or an outline when a state has none, then the texts from layoutTexts.
 */
#include "UnitLabel.h"

#include "engine/ValueTexts.h"

namespace ZibAudio
{

UnitLabel::UnitLabel (ThreadSafeSlider& s, juce::String unitText, int maxLen, const juce::String& allowed,
                      const UnitFont& valueFontToUse, const UnitFont& unitFontToUse,
                      std::unique_ptr<juce::Drawable> disabledPlate, std::unique_ptr<juce::Drawable> normalPlate,
                      std::unique_ptr<juce::Drawable> overPlate, std::unique_ptr<juce::Drawable> downPlate)
    : SliderLinkedLabel (s),
      valueFont (valueFontToUse),
      unitFont (unitFontToUse),
      unit (std::move (unitText)),
      maxLength (maxLen),
      allowedCharacters (allowed)
{
    // The indices match getState: 0 disabled, 1 normal, 2 over, 3 down.
    plates[0] = std::move (disabledPlate);
    plates[1] = std::move (normalPlate);
    plates[2] = std::move (overPlate);
    plates[3] = std::move (downPlate);
    forwardMouseToSlider = true;

    onEditorShow = [this] { prepareEditor(); };

    // The unit is compared before it is cleared, so a sync label shows only the note value and
    // draws no unit text.
    if (unit == noteValueSyncUnit)
    {
        textProvider = [this] { return ValueTexts::noteValueToText ((float) slider.getValue(), 0); };
        onTextChange = [this] { applyTypedNoteValue(); };
        setText (textProvider(), juce::dontSendNotification);
        unit = {};
    }
}

UnitLabel::~UnitLabel() = default;

// Priority runs disabled, then pressed, then hovered.
int UnitLabel::getState() const
{
    if (! isEnabled())
        return 0;
    if (pressed)
        return 3;
    if (hovered)
        return 2;
    return 1;
}

void UnitLabel::applyTypedNoteValue()
{
    const auto text = getText();
    // A text without "/" is rejected before parsing, and any text the table does not know also
    // comes back negative.
    const float index = text.containsChar ('/') ? ValueTexts::textToNoteValue (text) : -1.0f;

    if (index < 0.0f)
    {
        // A rejected entry leaves the slider untouched and brings back the text shown before
        // editing.
        setText (textBeforeEdit, juce::dontSendNotification);
        return;
    }

    slider.setValue ((double) index, juce::sendNotification);
    // Shows the table's spelling ("1/8T" for "1/8t") also when the value was already set.
    showSliderValue();
}

void UnitLabel::prepareEditor()
{
    auto* textEditor = getCurrentTextEditor();
    if (textEditor == nullptr)
        return;

    textBeforeEdit = getText();

    textEditor->setInputFilter (new juce::TextEditor::LengthAndCharacterRestriction (maxLength, allowedCharacters), true);

    const auto h = (float) getHeight();
    const auto w = (float) getWidth();
    textEditor->setFont (valueFont.font.withHeight (h * valueFont.heightRatio));
    textEditor->setJustification (juce::Justification::centred);

    textEditor->setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0x00000000));
    textEditor->setColour (juce::TextEditor::highlightColourId, stateColours[0].withAlpha ((juce::uint8) 0x33));
    textEditor->setColour (juce::CaretComponent::caretColourId, stateColours[2]);
    textEditor->setColour (juce::TextEditor::textColourId, stateColours[2]);

    // Re-entering the text lays it out in the new font.
    textEditor->setText ({}, true);
    textEditor->setText (textBeforeEdit, true);

    // The offsets are fractions of the label's size, truncated to whole pixels: a width of 80 with
    // editorOffsetX 0.05 moves the editor 4 pixels right.
    textEditor->setTopLeftPosition (textEditor->getX() + (int) (w * valueFont.editorOffsetX),
                                textEditor->getY() + (int) (h * valueFont.editorOffsetY));

    // Setting the text again dropped the framework's selection: the first key typed replaces the value.
    textEditor->selectAll();

    // The typed text and the caret stay clear of the unit (UnitLabelEditorLayout.cpp).
    editorHome = textEditor->getPosition();
    // The editor's own text hook re-places the text on every keystroke, measured from editorHome.
    textEditor->onTextChange = [this] { placeEditorText(); };
    placeEditorText();
}

void UnitLabel::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const int state = getState();
    const auto area = juce::Rectangle<float> (0.0f, 0.0f, w, h);

    if (auto* plate = plates[(size_t) state].get())
    {
        // Disabled plates are drawn at 60% opacity.
        plate->drawWithin (g, area, juce::RectanglePlacement::centred, isEnabled() ? 1.0f : 0.6f);
    }
    else
    {
        // The fallback outline gets brighter from disabled to pressed. Its corner size is 1 and
        // its line is 0.2 of the height thick, so a 20-pixel label gets a 4-pixel line.
        static constexpr float outlineAlpha[] = { 0.3f, 0.6f, 0.8f, 1.0f };
        g.setColour (juce::Colours::white.withAlpha (outlineAlpha[state]));
        g.drawRoundedRectangle (area, 1.0f, 0.2f * h);
    }

    g.setColour (stateColours[(size_t) state]);
    // The physical pixel scale goes to the layout, so text placement can follow the display's real
    // resolution.
    const auto texts = layoutTexts (g.getInternalContext().getPhysicalPixelScaleFactor());

    // While editing, the editor replaces the number but the unit stays drawn.
    if (! isBeingEdited())
        texts.number.draw (g);

    texts.unit.draw (g);
}

} // namespace ZibAudio
