// Where a UnitLabel draws its number and its unit: each text in the box its record gives, laid
// out as Graphics::drawText lays out one line.
#include "UnitLabel.h"

namespace ZibAudio
{
namespace
{
    juce::GlyphArrangement arrange (const juce::String& text, const juce::Font& font,
                                    juce::Rectangle<float> box, juce::Justification justification)
    {
        juce::GlyphArrangement arrangement;
        arrangement.addCurtailedLineOfText (font, text, 0.0f, 0.0f, box.getWidth(), true);
        arrangement.justifyGlyphs (0, arrangement.getNumGlyphs(), box.getX(), box.getY(), box.getWidth(),
                                   box.getHeight(), justification);
        return arrangement;
    }
}

UnitLabel::TextLayout UnitLabel::layoutTexts (float) const
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto numberBox = juce::Rectangle<float> (w * valueFont.textOffsetX, h * valueFont.textOffsetY, w, h);
    const auto unitBox = numberBox.translated (w * unitFont.unitOffsetX, w * unitFont.unitOffsetY);

    return { arrange (getText(), valueFont.font.withHeight (h * valueFont.heightRatio), numberBox, valueFont.justification),
             arrange (unit, unitFont.font.withHeight (h * unitFont.heightRatio), unitBox, unitFont.justification) };
}

} // namespace ZibAudio
