/*
 * Draws a rotary knob in layers, each layer drawn only when its asset is present: a background
 * drawable, then a coloured arc and an indicator dot clipped to a mask's outline, then a shadow
 * PNG stretched over the knob, a pointer drawable turned to the value's angle, and finally
 * drawKnobFace. The arc runs from the start angle or from the middle of the travel, and its colour
 * follows the enabled and hovered state. Hovered and pressed are read only from ThreadSafeSliders.
 * Without a usable mask no arc or dot is drawn.
 */
#include "widgets/RoundedRotaryArcLAF.h"

#include "widgets/ThreadSafeSlider.h"

RoundedRotaryArcLAF::RoundedRotaryArcLAF (std::unique_ptr<juce::Drawable> background,
                                          ZibAudio::DrawableArgument mask,
                                          const void* shadowPngData, int shadowPngSize,
                                          juce::Colour normalColour, juce::Colour overColour,
                                          juce::Colour disabledColour,
                                          bool fromStart, bool fromCentre,
                                          ZibAudio::DrawableArgument pointer)
    : arcColourNormal (normalColour),
      arcColourOver (overColour),
      arcColourDisabled (disabledColour),
      backgroundDrawable (std::move (background)),
      pointerDrawable (pointer.take()),
      shadowImageData (shadowPngData),
      shadowImageSize (shadowPngSize),
      arcFromStart (fromStart),
      arcFromCentre (fromCentre)
{
    // Only the mask's outline is kept.
    if (auto* maskDrawable = mask.get())
        maskPath = maskDrawable->getOutlineAsPath();
}

RoundedRotaryArcLAF::~RoundedRotaryArcLAF() = default;

// Dot size and radii are fractions of the knob's height.
float RoundedRotaryArcLAF::getIndicatorDotSize()  { return 0.12f; }
float RoundedRotaryArcLAF::getIndicatorRadiusX()  { return 0.38f; }
float RoundedRotaryArcLAF::getIndicatorRadiusY()  { return 0.38f; }
bool RoundedRotaryArcLAF::shouldDrawIndicatorDot() { return true; }

void RoundedRotaryArcLAF::drawKnobFace (juce::Graphics& g, juce::Slider& slider, bool hovered, bool pressed,
                                        juce::Rectangle<float> bounds, float sliderPosProportional,
                                        float rotaryStartAngle, float rotaryEndAngle)
{
    // Forwards to the overload whose arguments are in a different order; that overload draws
    // nothing here.
    drawKnobFace (g, slider, bounds, sliderPosProportional, rotaryStartAngle, rotaryEndAngle, hovered, pressed);
}

void RoundedRotaryArcLAF::drawKnobFace (juce::Graphics&, juce::Slider&, juce::Rectangle<float>,
                                        float, float, float, bool, bool)
{
}

juce::Colour RoundedRotaryArcLAF::arcColourFor (bool enabled, bool hovered) const noexcept
{
    if (! enabled)
        return arcColourDisabled;

    return hovered ? arcColourOver : arcColourNormal;
}

juce::Path RoundedRotaryArcLAF::makeArcPath (float width, float height, float angle,
                                             float rotaryStartAngle, float rotaryEndAngle) const
{
    juce::Path arc;
    float from = 0.0f, to = 0.0f;

    // When neither flag is set, from and to stay 0, so the path is empty and no arc is drawn.
    if (arcFromStart)
    {
        from = rotaryStartAngle;
        to = angle;
    }
    else if (arcFromCentre)
    {
        // With start -2.4 and end 2.4, middle is 0; at angle 1.0 the arc covers 0 to 1.0, and at
        // -1.0 it covers -1.0 to 0.
        const auto middle = rotaryStartAngle + 0.5f * (rotaryEndAngle - rotaryStartAngle);
        from = juce::jmin (middle, angle);
        to = juce::jmax (middle, angle);
    }

    // Also catches a value sitting exactly on the start or the middle, where a pie segment would
    // have no width.
    if (from == to)
        return arc;

    // A square pie box of 1.2 x the height, centred on the knob; the mask cuts it to shape.
    const auto side = 1.2f * height;
    // For a 100 x 100 knob the box is at (-10, -10) with side 120, reaching past every edge; 0.1
    // leaves a hole of a tenth of the radius at the centre.
    arc.addPieSegment (width / 2.0f - 0.6f * height, height / 2.0f - 0.6f * height, side, side, from, to, 0.1f);
    return arc;
}

juce::Point<float> RoundedRotaryArcLAF::indicatorCentre (float width, float height, float angle)
{
    // Angle 0 points straight up and grows clockwise: for h = 100 at angle 0 the centre is (50,
    // 12).
    return { width / 2.0f + std::sin (angle) * getIndicatorRadiusX() * height,
             height / 2.0f - std::cos (angle) * getIndicatorRadiusY() * height };
}

void RoundedRotaryArcLAF::drawRotarySlider (juce::Graphics& g, int, int, int, int,
                                            float sliderPosProportional, float rotaryStartAngle,
                                            float rotaryEndAngle, juce::Slider& slider)
{
    // The rectangle passed in is ignored; drawing always fills the slider's own bounds from its
    // origin.
    const auto w = (float) slider.getWidth();
    const auto h = (float) slider.getHeight();
    const juce::Rectangle<float> bounds (0.0f, 0.0f, w, h);
    const auto angle = rotaryStartAngle + sliderPosProportional * (rotaryEndAngle - rotaryStartAngle);

    // Any other slider is drawn as neither hovered nor pressed.
    auto* threadSafe = dynamic_cast<ZibAudio::ThreadSafeSlider*> (&slider);
    const auto hovered = threadSafe != nullptr && threadSafe->hovered.load();
    const auto pressed = threadSafe != nullptr && threadSafe->pressed.load();
    const auto enabled = slider.isEnabled();

    if (backgroundDrawable != nullptr)
        backgroundDrawable->drawWithin (g, bounds, juce::RectanglePlacement::stretchToFit, enabled ? 1.0f : 0.5f);

    const auto maskBounds = maskPath.getBounds();

    // An empty mask, or one with zero width or height, would make the scale below divide by zero,
    // so the arc and dot are skipped.
    if (maskPath.getLength() > 0.0f && maskBounds.getWidth() > 0.0f && maskBounds.getHeight() > 0.0f)
    {
        juce::Graphics::ScopedSaveState state (g);

        // The mask's outline, stretched per axis so that its bounding box fills the knob.
        auto clip = maskPath;
        clip.applyTransform (juce::AffineTransform::translation (-maskBounds.getX(), -maskBounds.getY())
                                 .scaled (w / maskBounds.getWidth(), h / maskBounds.getHeight()));
        // Even-odd filling lets inner shapes of the mask cut holes into the clip region.
        clip.setUsingNonZeroWinding (false);
        g.reduceClipRegion (clip);

        g.setColour (arcColourFor (enabled, hovered));

        if (shouldDrawIndicatorDot())
        {
            const auto d = getIndicatorDotSize() * h;
            const auto centre = indicatorCentre (w, h, angle);
            g.fillEllipse (centre.x - d / 2.0f, centre.y - d / 2.0f, d, d);
        }

        g.fillPath (makeArcPath (w, h, angle, rotaryStartAngle, rotaryEndAngle));
    }

    if (shadowImageData != nullptr && shadowImageSize > 0)
    {
        // The image cache decodes the PNG once and hands back the cached copy on later repaints.
        const auto shadow = juce::ImageCache::getFromMemory (shadowImageData, shadowImageSize);

        if (shadow.isValid())
            g.drawImageTransformed (shadow, juce::AffineTransform::scale (w / (float) shadow.getWidth(),
                                                                          h / (float) shadow.getHeight()));
    }

    if (pointerDrawable != nullptr)
    {
        juce::Graphics::ScopedSaveState state (g);
        // Turning about the knob's centre keeps the pointer in place while it rotates to the
        // value's angle.
        g.addTransform (juce::AffineTransform::rotation (angle, w / 2.0f, h / 2.0f));
        pointerDrawable->drawWithin (g, bounds, juce::RectanglePlacement::centred, 1.0f);
    }

    // Called last, so anything it draws lies over every other layer.
    drawKnobFace (g, slider, hovered, pressed, bounds, sliderPosProportional, rotaryStartAngle, rotaryEndAngle);
}
