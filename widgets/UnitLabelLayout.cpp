// Where a UnitLabel draws its number and its unit.
//
// Each text is laid out in the box its record gives, as Graphics::drawText lays out one line, and
// a number clear of its unit keeps that place and size. Where the number's ink would come within
// a pixel of the unit's, the number gives way: the unit stays where its record puts it (so units
// line up from label to label), and the number moves left just enough, coming no nearer the
// label's left edge than the unit's ink keeps from the right edge; where that is not room enough,
// it is drawn smaller, on its baseline, filling the room.
#include "UnitLabel.h"

#include <cmath>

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

    // The outlines' bounds: where the text puts ink, without its side bearings.
    juce::Rectangle<float> inkOf (const juce::GlyphArrangement& arrangement)
    {
        juce::Path outline;
        arrangement.createPath (outline);
        return outline.getBounds();
    }

    float baselineOf (const juce::GlyphArrangement& arrangement)
    {
        return arrangement.getNumGlyphs() > 0 ? arrangement.begin()->getBaselineY() : 0.0f;
    }
}

UnitLabel::TextLayout UnitLabel::layoutTexts (float pixelScale) const
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto numberBox = juce::Rectangle<float> (w * valueFont.textOffsetX, h * valueFont.textOffsetY, w, h);
    const auto unitBox = numberBox.translated (w * unitFont.unitOffsetX, w * unitFont.unitOffsetY);
    const auto numberFont = valueFont.font.withHeight (h * valueFont.heightRatio);

    TextLayout layout { arrange (getText(), numberFont, numberBox, valueFont.justification),
                        arrange (unit, unitFont.font.withHeight (h * unitFont.heightRatio), unitBox,
                                 unitFont.justification) };

    const auto numberInk = inkOf (layout.number);
    const auto unitInk = inkOf (layout.unit);
    if (numberInk.isEmpty() || unitInk.isEmpty() || pixelScale <= 0.0f)
        return layout;

    // Inks floor(scale) + 1 physical pixels apart leave floor(scale) whole physical columns clear
    // between them (one label pixel at 1x and 2x) wherever the pixel grid falls: at a fractional
    // scale a label need not start on a whole physical pixel.
    const float apart = (std::floor (juce::jmax (1.0f, pixelScale)) + 1.0f) / pixelScale;
    const float numberEnd = unitInk.getX() - apart;
    // The number comes no nearer the left edge than the unit's ink keeps from the right edge.
    const float numberStart = juce::jmax (0.0f, w - unitInk.getRight());
    const float overrun = numberInk.getRight() - numberEnd;

    if (overrun <= 0.0f || numberEnd <= numberStart)
        return layout;

    if (numberInk.getX() - overrun >= numberStart)
    {
        layout.number.moveRangeOfGlyphs (0, -1, -overrun, 0.0f);
        return layout;
    }

    // Outlines scale with the font's height: this height gives ink exactly as wide as the room.
    const auto smallerFont = numberFont.withHeight (numberFont.getHeight() * (numberEnd - numberStart)
                                                       / numberInk.getWidth());
    auto smaller = arrange (getText(), smallerFont, numberBox, valueFont.justification);
    smaller.moveRangeOfGlyphs (0, -1, numberEnd - inkOf (smaller).getRight(),
                               baselineOf (layout.number) - baselineOf (smaller));
    layout.number = std::move (smaller);
    return layout;
}

} // namespace ZibAudio
