#include "product_ui/SpreadKnobLAF.h"

#include "widgets/ThreadSafeSlider.h"

namespace DrellowUI
{

namespace
{
    // Where the bars start and how far they may reach, as fractions of the width.
    constexpr float innerEdgeRatio = 0.625f;    // right bar's left edge; the left bar's right edge mirrors it
    constexpr float outerMarginRatio = 0.018f;  // kept free beyond the outermost dots
    constexpr double ringDiameterRatio = 1.2;   // pie square, times the height
    constexpr float ringInnerProportion = 0.4f;

    void drawFitted (juce::Graphics& g, const std::unique_ptr<juce::Drawable>& art, juce::Rectangle<float> bounds)
    {
        if (art != nullptr)
            art->drawWithin (g, bounds, juce::RectanglePlacement::centred, 1.0f);
    }

    // A copy of `mask` whose bounds fill `bounds`, each axis scaled on its own.
    juce::Path stretchedInto (const juce::Path& mask, juce::Rectangle<float> bounds)
    {
        auto copy = mask;
        const auto b = mask.getBounds();

        if (b.getWidth() > 0.0f && b.getHeight() > 0.0f)
        {
            const auto sx = bounds.getWidth() / b.getWidth();
            const auto sy = bounds.getHeight() / b.getHeight();
            copy.applyTransform (juce::AffineTransform::scale (sx, sy).translated (-b.getX() * sx, -b.getY() * sy));
        }

        copy.setUsingNonZeroWinding (false);
        return copy;
    }

    // A copy of `mask` fitted uniformly into `bounds`, centred.
    juce::Path fittedInto (const juce::Path& mask, juce::Rectangle<float> bounds)
    {
        auto copy = mask;
        const auto b = mask.getBounds();
        const auto w = bounds.getWidth(), h = bounds.getHeight();

        if (w > 0.0f && h > 0.0f && b.getWidth() > 0.0f && b.getHeight() > 0.0f)
        {
            const auto k = juce::jmin (w / b.getWidth(), h / b.getHeight());
            copy.applyTransform (juce::AffineTransform::translation (-b.getCentreX(), -b.getCentreY())
                                     .scaled (k)
                                     .translated (w / 2.0f, h / 2.0f));
        }

        copy.setUsingNonZeroWinding (false);
        return copy;
    }
}

SpreadKnobLAF::SpreadKnobLAF (const ArtSource& art)
    : dotsBackground (art.drawable ("Spread_Dots_BG_svg")),
      knobBackground (art.drawable ("Spread_Knob_BG_svg")),
      dotsMono (art.drawable ("Spread_Dots_Mono_svg")),
      knobMono (art.drawable ("Spread_Knob_Mono_svg")),
      dotsMask (art.outline ("Spread_Dots_Mask_svg")),
      dotIndicator (art.drawable ("Spread_Dot_Indicator_12_svg")),
      knobMask (art.outline ("Spread_Knob_Mask_svg"))
{
}

SpreadKnobLAF::~SpreadKnobLAF() = default;

double SpreadKnobLAF::valueProportion (const juce::Slider& slider) noexcept
{
    const auto minimum = slider.getMinimum();
    const auto width = slider.getMaximum() - minimum;

    if (! (width > 0.0))
        return 0.0;

    const auto p = (slider.getValue() - minimum) / width;
    return std::isfinite (p) ? juce::jlimit (0.0, 1.0, p) : 0.0;
}

SpreadKnobLAF::Bars SpreadKnobLAF::barsFor (float width, float height, double proportion) noexcept
{
    const auto inner = juce::jmin (width, innerEdgeRatio * width);
    const auto s = width - inner;
    const auto g = juce::jmin (s, outerMarginRatio * width);
    const auto span = s - g;
    const auto p = std::isfinite (proportion) ? juce::jlimit (0.0, 1.0, proportion) : 0.0;
    const auto b = juce::jmin (span, (float) (p * (double) span));

    return { { g + span - b, 0.0f, b, height }, { inner, 0.0f, b, height } };
}

juce::Colour SpreadKnobLAF::litColour (bool hovered) noexcept
{
    return juce::Colour (hovered ? 0xffefeff0 : 0xc4efeff0);
}

void SpreadKnobLAF::drawRotarySlider (juce::Graphics& g, int, int, int width, int height,
                                      float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                                      juce::Slider& slider)
{
    const auto W = (float) slider.getWidth();
    const auto H = (float) slider.getHeight();
    const juce::Rectangle<float> bounds (0.0f, 0.0f, W, H);

    if (! slider.isEnabled())
    {
        drawFitted (g, dotsMono, bounds);
        drawFitted (g, knobMono, bounds);
        return;
    }

    drawFitted (g, dotsBackground, bounds);
    drawFitted (g, knobBackground, bounds);

    auto* threadSafe = dynamic_cast<ZibAudio::ThreadSafeSlider*> (&slider);
    const auto colour = litColour (threadSafe != nullptr && threadSafe->hovered.load());

    const auto bars = barsFor (W, H, valueProportion (slider));

    if (! dotsMask.isEmpty() && ! bars.left.isEmpty())
    {
        // The bars seen through the dots. Clipping to the bars and filling the dots gives the
        // same pixels as clipping to the dots and filling the bars, without turning a mask of
        // a hundred and more round dots into a clip region, which costs many times more.
        juce::Graphics::ScopedSaveState state (g);
        juce::Path barShapes;
        barShapes.addRectangle (bars.left);
        barShapes.addRectangle (bars.right);
        g.reduceClipRegion (barShapes);
        g.setColour (colour);
        g.fillPath (stretchedInto (dotsMask, bounds));
    }

    // The position the framework passes is held to the travel as well, so a range without
    // width cannot turn the indicator to nowhere.
    const auto position = std::isfinite (sliderPosProportional) ? juce::jlimit (0.0f, 1.0f, sliderPosProportional) : 0.0f;
    const auto angle = rotaryStartAngle + position * (rotaryEndAngle - rotaryStartAngle);

    if (dotIndicator != nullptr)
    {
        juce::Graphics::ScopedSaveState state (g);
        g.addTransform (juce::AffineTransform::rotation (angle, (float) width * 0.5f, (float) height * 0.5f));
        drawFitted (g, dotIndicator, bounds);
    }

    if (! knobMask.isEmpty() && angle != rotaryStartAngle)
    {
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (fittedInto (knobMask, bounds));

        const auto d = (float) ((double) H * ringDiameterRatio);
        juce::Path ring;
        ring.addPieSegment (W / 2.0f - d / 2.0f, H / 2.0f - d / 2.0f, d, d, rotaryStartAngle, angle, ringInnerProportion);
        g.setColour (colour);
        g.fillPath (ring);
    }
}

} // namespace DrellowUI
