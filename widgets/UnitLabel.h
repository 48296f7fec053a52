#pragma once

#include "SliderLinkedLabel.h"

#include <array>
#include <memory>

namespace ZibAudio
{

// The product's value label: the number with a unit text beside it ("%", "dB", "ms"), drawn over
// one of four state plates, with an input restriction for typing. The unit "NoteValueSync"
// selects note-value mode: the label shows and accepts note names ("1/64T" ... "4/1").
class UnitLabel : public SliderLinkedLabel
{
public:
    // Where and how one text of the label is drawn. Offsets are fractions of the label's size.
    struct UnitFont
    {
        juce::Font font;
        float heightRatio = 1.0f;    // font height = label height x heightRatio
        float textOffsetX = 0.0f;    // number's box left edge = width x textOffsetX
        float unitOffsetX = 0.0f;    // unit's box left edge, relative to the number's = width x unitOffsetX
        float editorOffsetX = 0.0f;  // text editor shift = width x editorOffsetX
        float textOffsetY = 0.0f;    // number's box top edge = height x textOffsetY
        float unitOffsetY = 0.0f;    // unit's box top edge, relative to the number's = WIDTH x unitOffsetY
        float editorOffsetY = 0.0f;  // text editor shift = height x editorOffsetY
        juce::Justification justification { juce::Justification::centred };
    };

    static constexpr const char* noteValueSyncUnit = "NoteValueSync";

    UnitLabel (ThreadSafeSlider& slider, juce::String unit, int maxLength, const juce::String& allowedCharacters,
               const UnitFont& valueFont, const UnitFont& unitFont,
               std::unique_ptr<juce::Drawable> disabledPlate, std::unique_ptr<juce::Drawable> normalPlate,
               std::unique_ptr<juce::Drawable> overPlate, std::unique_ptr<juce::Drawable> downPlate);
    ~UnitLabel() override;

    void paint (juce::Graphics& g) override;

    // The number and the unit as paint draws them, in the label's coordinates, for a paint at
    // `pixelScale` physical pixels per unit of the label: each in the box its record gives, but
    // a number that would come within a pixel of its unit moves left, or is drawn smaller, to
    // stand apart from it (UnitLabelLayout.cpp).
    struct TextLayout
    {
        juce::GlyphArrangement number, unit;
    };
    TextLayout layoutTexts (float pixelScale) const;

    // 0 disabled (the label or a parent), 3 pressed, 2 hovered, 1 otherwise.
    int getState() const;

    const juce::String& getUnit() const noexcept { return unit; }
    int getMaxLength() const noexcept { return maxLength; }
    const juce::String& getAllowedCharacters() const noexcept { return allowedCharacters; }

    UnitFont valueFont, unitFont;
    std::array<std::unique_ptr<juce::Drawable>, 4> plates;
    std::array<juce::Colour, 4> stateColours { juce::Colour (0x4cc0b6c4), juce::Colour (0x80c0b6c4),
                                               juce::Colour (0xb2c0b6c4), juce::Colour (0xccc0b6c4) };

private:
    void prepareEditor();
    void applyTypedNoteValue();
    // Moves the open text editor left of the unit, or draws its text smaller, where the text and
    // the caret after it would come within a pixel of the unit (UnitLabelEditorLayout.cpp).
    void placeEditorText();

    juce::String unit;
    juce::String textBeforeEdit;
    juce::Point<int> editorHome; // the open editor's place in the value record
    int maxLength;
    juce::String allowedCharacters;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UnitLabel)
};

} // namespace ZibAudio
