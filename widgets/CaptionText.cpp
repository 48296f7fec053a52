#include "CaptionText.h"

void drawCaptionText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                      juce::Justification justification, juce::Colour colour, bool useEllipses)
{
    if (colour.isOpaque() || colour.isTransparent())
    {
        g.setColour (colour);
        g.drawText (text, area, justification, useEllipses);
        return;
    }

    // The layer covers the text's own width (with a margin for glyphs that reach past their
    // advance), not the whole area: a name centred in a panel-wide strip stays a small layer.
    const auto font = g.getCurrentFont();
    const auto margin = 0.5f * font.getHeight();
    const auto inkWidth = juce::jmin (area.getWidth(), font.getStringWidthFloat (text)) + 2.0f * margin;
    const auto ink = justification.appliedToRectangle (juce::Rectangle<float> (inkWidth, area.getHeight()), area)
                         .expanded (0.0f, margin);

    const juce::Graphics::ScopedSaveState saved (g);
    if (! g.reduceClipRegion (ink.getSmallestIntegerContainer()))
        return;

    g.beginTransparencyLayer (colour.getFloatAlpha());
    g.setColour (colour.withAlpha (1.0f));
    g.drawText (text, area, justification, useEllipses);
    g.endTransparencyLayer();
}
