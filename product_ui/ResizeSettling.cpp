#include "ResizeSettling.h"

#include <cstring>
#include <vector>

namespace DrellowUI
{

namespace
{
    // Each target pixel takes the source pixel under its centre. Near a scale of 1 (the steps of
    // a drag) most neighbouring target pixels take neighbouring source pixels: such runs are
    // copied in one go, and a target line that takes the same source line as the one before is
    // a copy of it.
    void copyNearest (const juce::Image::BitmapData& from, juce::Image::BitmapData& to,
                      int sourceWidth, int sourceHeight, int width, int height)
    {
        struct Run { int from, to, bytes; };
        std::vector<Run> runs;
        const auto stride = from.pixelStride;

        for (int x = 0; x < width; ++x)
        {
            const auto column = juce::jmin (sourceWidth - 1, (int) (((juce::int64) x * 2 + 1) * sourceWidth / (2 * width)));

            if (! runs.empty() && runs.back().from + runs.back().bytes == column * stride)
                runs.back().bytes += stride;
            else
                runs.push_back ({ column * stride, x * to.pixelStride, stride });
        }

        int lastLine = -1;
        for (int y = 0; y < height; ++y)
        {
            const auto line = juce::jmin (sourceHeight - 1, (int) (((juce::int64) y * 2 + 1) * sourceHeight / (2 * height)));
            auto* out = to.getLinePointer (y);

            if (line == lastLine)
            {
                std::memcpy (out, to.getLinePointer (y - 1), (size_t) (width * to.pixelStride));
                continue;
            }

            const auto* in = from.getLinePointer (line);
            for (const auto& r : runs)
                std::memcpy (out + r.to, in + r.from, (size_t) r.bytes);
            lastLine = line;
        }
    }
}

bool prepareQuickStore (juce::Image& store, juce::Image::PixelFormat format, int width, int height)
{
    // A quarter larger than asked, so that the steps of a drag do not outgrow it.
    if (store.isValid() && store.getFormat() == format && store.getWidth() >= width && store.getHeight() >= height)
        return false;

    store = juce::Image (format, juce::jmax (width, store.getWidth()) * 5 / 4, juce::jmax (height, store.getHeight()) * 5 / 4, true);
    return true;
}

juce::Image scaledQuickly (const juce::Image& source, int width, int height, juce::Image& store)
{
    if (! source.isValid() || width <= 0 || height <= 0)
        return {};

    prepareQuickStore (store, source.getFormat(), width, height);

    auto result = store.getClippedImage ({ width, height });
    const juce::Image::BitmapData from (source, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData to (result, juce::Image::BitmapData::writeOnly);

    if (from.pixelStride != to.pixelStride)
        return source.rescaled (width, height, juce::Graphics::lowResamplingQuality);

    copyNearest (from, to, source.getWidth(), source.getHeight(), width, height);

    return result;
}

ResizeSettling::ResizeSettling (std::function<void()> settled)
    : onSettled (std::move (settled))
{
}

ResizeSettling::~ResizeSettling()
{
    stopTimer();
}

void ResizeSettling::prepareStore (juce::Image& store, juce::Image::PixelFormat format, int width, int height) const
{
    if (prepareQuickStore (store, format, width, height))
        pagesAhead->makeResident (store);
}

juce::Image ResizeSettling::scaled (const juce::Image& source, int width, int height, juce::Image& store) const
{
    pagesAhead->finish (store);
    return scaledQuickly (source, width, height, store);
}

void ResizeSettling::sizeChanged()
{
    resizing = true;
    startTimer (settleMs);
}

void ResizeSettling::timerCallback()
{
    stopTimer();
    resizing = false;

    if (onSettled)
        onSettled();
}

//==============================================================================
ResizeTolerantImage::ResizeTolerantImage (juce::Component& c, const ResizeSettling& s) noexcept
    : owner (c), settling (s)
{
}

void ResizeTolerantImage::paint (juce::Graphics& g)
{
    const auto paintScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto compBounds = owner.getLocalBounds();
    const auto imageBounds = compBounds * paintScale;

    if (settling.isResizing() && image.isValid() && image.getBounds() != imageBounds
        && juce::approximatelyEqual (paintScale, scale) && ! compBounds.isEmpty())
    {
        // Scaled by the nearest pixel to the new size and copied as a sharp drawing is.
        if (scaledImage.getBounds() != imageBounds)
            scaledImage = settling.scaled (image, juce::jmax (1, imageBounds.getWidth()), juce::jmax (1, imageBounds.getHeight()), scaledStore);

        g.setColour (juce::Colours::black.withAlpha (owner.getAlpha()));
        g.drawImageTransformed (scaledImage, juce::AffineTransform::scale ((float) compBounds.getWidth() / (float) scaledImage.getWidth(),
                                                                           (float) compBounds.getHeight() / (float) scaledImage.getHeight()), false);
        return;
    }

    drawSharp (paintScale);

    g.setColour (juce::Colours::black.withAlpha (owner.getAlpha()));
    g.drawImageTransformed (image, juce::AffineTransform::scale ((float) compBounds.getWidth() / (float) imageBounds.getWidth(),
                                                                 (float) compBounds.getHeight() / (float) imageBounds.getHeight()), false);
}

void ResizeTolerantImage::drawAhead()
{
    if (! settling.isResizing() && image.isValid() && owner.isVisible() && ! owner.getLocalBounds().isEmpty())
        drawSharp (scale);
}

void ResizeTolerantImage::drawSharp (float paintScale)
{
    // The framework's own buffering, step by step, so the pixels are its pixels.
    const auto compBounds = owner.getLocalBounds();
    const auto imageBounds = compBounds * paintScale;

    scale = paintScale;
    scaledImage = {};

    if (image.isNull() || image.getBounds() != imageBounds)
    {
        image = juce::Image (owner.isOpaque() ? juce::Image::RGB : juce::Image::ARGB,
                             juce::jmax (1, imageBounds.getWidth()), juce::jmax (1, imageBounds.getHeight()),
                             ! owner.isOpaque());
        validArea.clear();
    }

    if (! validArea.containsRectangle (compBounds))
    {
        juce::Graphics imG (image);
        auto& lg = imG.getInternalContext();
        lg.addTransform (juce::AffineTransform::scale (scale));

        for (auto& i : validArea)
            lg.excludeClipRectangle (i);

        if (! owner.isOpaque())
        {
            lg.setFill (juce::Colours::transparentBlack);
            lg.fillRect (compBounds, true);
            lg.setFill (juce::Colours::black);
        }

        owner.paintEntireComponent (imG, true);
        settling.prepareStore (scaledStore, image.getFormat(), image.getWidth(), image.getHeight());
    }

    validArea = compBounds;
}

bool ResizeTolerantImage::invalidateAll()
{
    validArea.clear();
    return true;
}

bool ResizeTolerantImage::invalidate (const juce::Rectangle<int>& area)
{
    validArea.subtract (area);
    return true;
}

void ResizeTolerantImage::releaseResources()
{
    image = juce::Image();
    scaledImage = juce::Image();
    scaledStore = juce::Image();
}

} // namespace DrellowUI
