#include "EnlargedBackground.h"

#include "PanelColours.h"
#include "ProductPanel.h"
#include "ResizeSettling.h"
#include "SharedPixelsImage.h"

#include <cmath>
#include <thread>

namespace DrellowUI
{

juce::Image drawEnlargedBackground (const juce::Image& art, int panelWidth, int panelHeight, int pixelScale, juce::Image& store)
{
    if (! art.isValid() || panelWidth <= 0 || panelHeight <= 0 || pixelScale <= 0)
        return {};

    const juce::Rectangle<int> pixels (panelWidth * pixelScale, panelHeight * pixelScale);
    prepareQuickStore (store, juce::Image::RGB, pixels.getWidth(), pixels.getHeight());
    auto enlarged = store.getClippedImage (pixels);

    // Drawn as a paint at this scale draws it, so every pixel is the one the screen would get.
    // The pixels that the opaque art covers whole take its colour whatever was under them: only
    // the others are filled first.
    const auto fit = UI::backgroundTransform (panelWidth, panelHeight, art.getWidth(), art.getHeight());
    const auto covered = (art.getBounds().toFloat().transformedBy (fit) * (float) pixelScale).reduced (1.0f);
    juce::RectangleList<int> fill (pixels);
    if (! art.hasAlphaChannel())
        fill.subtract (juce::Rectangle<int>::leftTopRightBottom ((int) std::ceil (covered.getX()), (int) std::ceil (covered.getY()),
                                                                 (int) std::floor (covered.getRight()), (int) std::floor (covered.getBottom())));

    // In two bands at once: clipping at whole pixels leaves each pixel as it would be. The other
    // thread draws through an image of its own over the same pixels, since every drawing tells
    // the image's listeners and their list is not made for two threads.
    const auto drawBand = [&] (juce::Image target, juce::Rectangle<int> band)
    {
        juce::Graphics g (target);
        g.reduceClipRegion (band);
        g.setColour (juce::Colour (PanelColours::panelFill));
        for (const auto& r : fill)
            g.fillRect (r);
        g.addTransform (juce::AffineTransform::scale ((float) pixelScale));
        g.drawImageTransformed (art, fit, false);
    };

    auto bottom = pixels;
    const auto top = bottom.removeFromTop (pixels.getHeight() / 2);
    std::thread other ([&, bottomPixels = sharedPixelsImage (enlarged)] { drawBand (bottomPixels, bottom); });
    drawBand (enlarged, top);
    other.join();
    return enlarged;
}

bool drawsEnlargedBackground (const juce::Image& art, int panelWidth, int panelHeight, float pixelScale)
{
    if (! art.isValid() || wholePixelScale (pixelScale) == 0)
        return false;

    const auto target = UI::backgroundPixelSize (panelWidth, panelHeight, art.getWidth(), art.getHeight(), pixelScale);
    return target.x >= art.getWidth() || target.y >= art.getHeight();
}

} // namespace DrellowUI
