/*
 * Paints a horizontal slider in layers: a track drawable or image, then a fill rectangle clipped
 * to a mask outline, then a thumb drawable or image, then a content hook. drawLinearSlider places
 * the thumb with getThumbPosition, which maps the value through skewedProportion. It then bounds
 * the fill with getFillArea and getFillRectangle, whose extent is chosen by the virtual
 * shouldFillFromOrigin, shouldFillFromThumbToEnd and getFillOrigin. Hover and press come from
 * ThreadSafeSlider's atomic flags, and the rotary style is routed to the linear drawing.
 */
#include "widgets/HorizontalSliderLAF.h"

#include "widgets/ThreadSafeSlider.h"

#include <cmath>

// The mask's outline clips the fill; without a mask the track's own outline does. With neither,
// the path stays empty and drawLinearSlider skips the fill.
HorizontalSliderLAF::HorizontalSliderLAF (std::unique_ptr<juce::Drawable> track, std::unique_ptr<juce::Drawable> mask)
    : trackDrawable (std::move (track))
{
    if (mask != nullptr)
        clipPath = mask->getOutlineAsPath();
    else if (trackDrawable != nullptr)
        clipPath = trackDrawable->getOutlineAsPath();
}

HorizontalSliderLAF::~HorizontalSliderLAF() = default;

// These defaults fill from x = 0 to the thumb centre; subclasses override them to choose another
// extent.
bool HorizontalSliderLAF::shouldFillFromThumbToEnd() { return false; }
bool HorizontalSliderLAF::shouldFillFromOrigin()     { return false; }
double HorizontalSliderLAF::getFillOrigin()          { return 0.0; }

void HorizontalSliderLAF::drawSliderContent (juce::Graphics&, juce::Slider&, bool, bool,
                                             juce::Rectangle<float>, juce::Rectangle<float>)
{
}

double HorizontalSliderLAF::skewedProportion (const juce::Slider& slider, double value)
{
    const auto start = slider.getMinimum();
    // jmax turns a reversed range into an empty one, which the check below catches.
    const auto end = juce::jmax (start, slider.getMaximum());

    // An empty range has no position to show: the fill stays at the left end.
    if (! (end > start))
        return 0.0;

    // The skew factor is applied as a power. For a range of 0 to 10, a value of 2.5 and a skew of
    // 0.5, the result is 0.25 to the power 0.5, which is 0.5.
    return std::pow ((value - start) / (end - start), slider.getSkewFactor());
}

juce::Rectangle<float> HorizontalSliderLAF::getThumbPosition (juce::Slider& slider, int& thumbX)
{
    const auto w = slider.getWidth();
    const auto h = slider.getHeight();
    const auto thumbWidth = thumbWidthProportion * (float) h - 1.0f;
    const auto half = thumbWidth / 2.0f;

    // With the inset, for w = 100 and a half-thumb of 4.5, left is 4 and usable is 92. A value
    // halfway with no travel margin then gives thumbX = 92 * 0.5 + 4 = 50.
    int left = 0, usable = w;

    if (insetByThumb)
    {
        left = juce::jmin (w, (int) half);
        usable = juce::jmax (0, w - left - (int) half);
    }

    const auto q = skewedProportion (slider, slider.getValue());
    const auto margin = (double) travelMarginRatio * usable;
    // thumbX is written back through the reference, replacing the caller's first guess.
    thumbX = (int) (((double) usable - 2.0 * margin) * q + left + margin);

    // This is 0 for an even height and -0.5 for an odd one; for h = 21 it gives 10 - 10.5.
    const auto top = (float) (h / 2) - (float) h / 2.0f;
    return { (float) thumbX - half, top, thumbWidth, (float) h };
}

juce::Rectangle<float> HorizontalSliderLAF::getFillArea (float width, float height) const
{
    juce::Rectangle<float> area (0.0f, 0.0f, width, height);

    if (insetByThumb)
    {
        // This is the same half-thumb as in getThumbPosition, but unrounded; jlimit stops each
        // removal from exceeding the remaining width.
        const auto half = (thumbWidthProportion * height - 1.0f) / 2.0f;
        area.removeFromLeft (juce::jlimit (0.0f, area.getWidth(), half));
        area.removeFromRight (juce::jlimit (0.0f, area.getWidth(), half));
    }

    return area;
}

juce::Rectangle<float> HorizontalSliderLAF::getFillRectangle (juce::Slider& slider, juce::Rectangle<float> fillArea,
                                                              juce::Rectangle<float> thumbBounds)
{
    const auto thumbCentre = thumbBounds.getX() + thumbBounds.getWidth() / 2.0f;
    const auto h = (float) slider.getHeight();
    // The fill is centred vertically. With a ratio of 0.2 and h = 20, top is 2 and height is 16.
    const auto top = fillHeightInsetRatio * h / 2.0f;
    const auto height = h * (1.0f - fillHeightInsetRatio);

    float from = 0.0f, to = thumbCentre;

    if (shouldFillFromOrigin())
    {
        const auto originX = fillArea.getX()
                             + (float) skewedProportion (slider, getFillOrigin()) * fillArea.getWidth();
        // Ordering by min and max lets the fill lie on either side of the origin.
        from = juce::jmin (originX, thumbCentre);
        to = juce::jmax (originX, thumbCentre);
    }
    else if (shouldFillFromThumbToEnd())
    {
        from = thumbCentre;
        to = juce::jmax (thumbCentre, fillArea.getRight());
    }

    // jmax keeps the width from going negative when the thumb sits past the end.
    return { from, top, juce::jmax (0.0f, to - from), height };
}

juce::Path HorizontalSliderLAF::getPlacedClipPath (float width, float height) const
{
    auto placed = clipPath;
    const auto pathBounds = clipPath.getBounds();

    // A degenerate target or path is left unscaled. Otherwise the path is scaled uniformly to fit
    // and centred in the slider.
    if (width > 0.0f && height > 0.0f && pathBounds.getWidth() > 0.0f && pathBounds.getHeight() > 0.0f)
    {
        const auto scale = juce::jmin (width / pathBounds.getWidth(), height / pathBounds.getHeight());
        placed.applyTransform (juce::AffineTransform::translation (-pathBounds.getCentreX(), -pathBounds.getCentreY())
                                   .scaled (scale)
                                   .translated (width / 2.0f, height / 2.0f));
    }

    // Even-odd filling lets holes in the outline exclude the fill.
    placed.setUsingNonZeroWinding (false);
    return placed;
}

void HorizontalSliderLAF::drawLinearSlider (juce::Graphics& g, int, int, int, int, float, float, float,
                                            juce::Slider::SliderStyle, juce::Slider& slider)
{
    const auto w = (float) slider.getWidth();
    const auto h = (float) slider.getHeight();
    const juce::Rectangle<float> bounds (0.0f, 0.0f, w, h);

    // Sliders other than ThreadSafeSlider never report hover, so their fill always uses 0.7 alpha.
    auto* threadSafe = dynamic_cast<ZibAudio::ThreadSafeSlider*> (&slider);
    const auto hovered = threadSafe != nullptr && threadSafe->hovered.load();
    const auto pressed = threadSafe != nullptr && threadSafe->pressed.load();

    // A first guess from the plain proportion; getThumbPosition sets the real one.
    const auto range = slider.getMaximum() - slider.getMinimum();
    auto thumbX = range > 0.0 ? (int) (w * (float) ((slider.getValue() - slider.getMinimum()) / range)) : 0;
    const auto thumbBounds = getThumbPosition (slider, thumbX);

    // A drawable takes precedence over an image; with neither, no track is painted.
    if (trackDrawable != nullptr)
        trackDrawable->drawWithin (g, bounds, trackPlacement, 1.0f);
    else if (trackImage.isValid())
        g.drawImage (trackImage, bounds, trackPlacement);

    const auto fillArea = getFillArea (w, h);

    // A fully zero ARGB colour or an empty clip path skips the fill. The saved state restores the
    // clip afterwards.
    if (fillColour.getARGB() != 0 && clipPath.getLength() > 0.0f)
    {
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (getPlacedClipPath (w, h));
        g.setColour (fillColour.withAlpha (hovered ? 1.0f : 0.7f));
        g.fillRect (getFillRectangle (slider, fillArea, thumbBounds));
    }

    // The thumb is drawn after the fill, so it sits on top of it.
    if (thumbDrawable != nullptr)
        thumbDrawable->drawWithin (g, thumbBounds, thumbPlacement, 1.0f);
    else if (thumbImage.isValid())
        g.drawImage (thumbImage, thumbBounds, thumbPlacement);

    drawSliderContent (g, slider, hovered, pressed, fillArea, thumbBounds);
}

void HorizontalSliderLAF::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                            float, float, float, juce::Slider& slider)
{
    // The slider positions passed here are ignored by drawLinearSlider, which recomputes them from
    // the slider itself.
    drawLinearSlider (g, x, y, width, height, 0.0f, 0.0f, 1.0f, slider.getSliderStyle(), slider);
}
