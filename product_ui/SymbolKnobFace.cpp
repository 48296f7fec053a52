/*
 * Draws a symbol knob face in three layers, one over the other. First comes the background
 * drawable, faded while the knob is disabled. Then a glow rectangle, clipped to the symbol
 * outline, whose alpha follows the value. Last comes a shadow PNG scaled to fit. The small helpers
 * compute the proportion, alpha, fit transform and glow rectangle, and draw uses them in that
 * order.
 */
#include "product_ui/SymbolKnobFace.h"

namespace DrellowUI::SymbolKnobFace
{

namespace
{
    constexpr float disabledBackgroundOpacity = 0.5f;
    constexpr float glowInsetRatio = 0.05f;
}

double valueProportion (const juce::Slider& slider) noexcept
{
    const auto minimum = slider.getMinimum();
    const auto width = slider.getMaximum() - minimum;

    // Written as a negated comparison so that a NaN width also gives 0.
    if (! (width > 0.0))
        return 0.0;

    // Not held to 0..1 here: with range 0..10 and value 12 this gives 1.2, which glowAlpha then
    // turns into 255.
    return (slider.getValue() - minimum) / width;
}

juce::uint8 glowAlpha (double proportion) noexcept
{
    if (! (proportion > 0.0))
        return 0;

    if (proportion >= 1.0)
        return 0xff;

    // For 0.5: 127.5 rounds to 128.
    return (juce::uint8) juce::roundToInt (proportion * 255.0);
}

juce::AffineTransform fitOutline (juce::Rectangle<float> outlineBounds, juce::Rectangle<float> bounds) noexcept
{
    const auto w = bounds.getWidth(), h = bounds.getHeight();
    const auto pw = outlineBounds.getWidth(), ph = outlineBounds.getHeight();

    if (! (w > 0.0f && h > 0.0f && pw > 0.0f && ph > 0.0f))
        return {};

    // Compares aspect ratios to find the limiting axis: an outline of 20 x 10 (0.5) in bounds of
    // 100 x 100 (1.0) is width-limited, so the scale is 100 / 20 = 5, giving 100 x 50.
    const auto scale = ph / pw <= h / w ? w / pw : h / ph;
    const auto centre = outlineBounds.getCentre();
    return juce::AffineTransform::translation (-centre.x, -centre.y)
               .scaled (scale)
               .translated (bounds.getCentreX(), bounds.getCentreY());
}

juce::Rectangle<float> glowArea (juce::Rectangle<float> bounds) noexcept
{
    // The inset uses the height on both axes: bounds of 200 x 100 inset by 5 give 190 x 90.
    const auto inset = glowInsetRatio * bounds.getHeight();
    return { bounds.getX() + inset, bounds.getY() + inset,
             juce::jmax (0.0f, bounds.getWidth() - 2.0f * inset),
             juce::jmax (0.0f, bounds.getHeight() - 2.0f * inset) };
}

void draw (juce::Graphics& g, juce::Slider& slider, juce::Rectangle<float> bounds, juce::Colour stateColour,
           const juce::Drawable* symbolBackground, const juce::Path& symbolMask,
           const EmbeddedResource& symbolShadowPng)
{
    const auto enabled = slider.isEnabled();

    if (symbolBackground != nullptr)
        symbolBackground->drawWithin (g, bounds, juce::RectanglePlacement::centred,
                                      enabled ? 1.0f : disabledBackgroundOpacity);

    if (! symbolMask.isEmpty())
    {
        juce::Graphics::ScopedSaveState state (g);

        auto clip = symbolMask;
        clip.applyTransform (fitOutline (symbolMask.getBounds(), bounds));
        // Even-odd filling, so holes in the symbol outline stay unlit.
        clip.setUsingNonZeroWinding (false);
        g.reduceClipRegion (clip);

        g.setColour (stateColour.withAlpha (glowAlpha (valueProportion (slider))));
        g.fillRect (glowArea (bounds));
    }

    if (! symbolShadowPng.exists())
        return;

    // ImageCache keeps the decoded image, so repaints do not decode the PNG again.
    const auto shadow = juce::ImageCache::getFromMemory (symbolShadowPng.data, symbolShadowPng.size);

    // With nothing left to draw into, the scaling and drawing are skipped.
    if (! shadow.isValid() || g.getClipBounds().isEmpty())
        return;

    // One uniform scale fits the whole shadow inside the bounds, and the result is centred on
    // them.
    const auto scale = juce::jmin (bounds.getWidth() / (float) shadow.getWidth(),
                                   bounds.getHeight() / (float) shadow.getHeight());
    const auto drawn = juce::Rectangle<float> ((float) shadow.getWidth() * scale, (float) shadow.getHeight() * scale)
                           .withCentre (bounds.getCentre());
    g.drawImageTransformed (shadow, juce::AffineTransform::scale (scale).translated (drawn.getX(), drawn.getY()));
}

} // namespace DrellowUI::SymbolKnobFace
