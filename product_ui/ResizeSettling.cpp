/*
 * ResizeSettling marks a resize as in progress on each size change and, once settleMs passes with
 * no further change, clears that mark and calls onSettled. It also prepares reusable image stores
 * and does nearest-pixel scaling through pagesAhead, prepareQuickStore and scaledQuickly.
 * ResizeTolerantImage caches its owner's painting at the screen's pixel scale, together with a
 * valid area and a map of inked tiles. While a resize runs at an unchanged scale, it draws a
 * nearest-pixel copy of the inked tiles instead of repainting the owner. At other times drawSharp
 * repaints only the invalid part, and drawInked copies only the inked tiles.
 */
#include "ResizeSettling.h"

#include <vector>

namespace DrellowUI
{

namespace
{
    // The tiles' pixels in a nearest-pixel scaling from `from` to `to`, with a pixel's margin.
    juce::RectangleList<int> scaledTiles (const juce::RectangleList<int>& tiles, juce::Rectangle<int> from, juce::Rectangle<int> to)
    {
        juce::RectangleList<int> result;
        // The product is computed in 64 bits to keep large sizes from overflowing, and jmax guards
        // against dividing by zero. For example, x = 10 scaled from 100 to 150 gives 15, which
        // becomes 14 once the left margin of one pixel is taken off.
        const auto mapped = [] (int v, int fromSize, int toSize) { return (int) ((juce::int64) v * toSize / juce::jmax (1, fromSize)); };

        // Each tile grows by one pixel on the top and left and by two on the right and bottom to
        // cover rounding, and is then clipped to the target bounds.
        for (const auto& t : tiles)
            result.addWithoutMerging (juce::Rectangle<int>::leftTopRightBottom (mapped (t.getX(), from.getWidth(), to.getWidth()) - 1,
                                                                                mapped (t.getY(), from.getHeight(), to.getHeight()) - 1,
                                                                                mapped (t.getRight(), from.getWidth(), to.getWidth()) + 2,
                                                                                mapped (t.getBottom(), from.getHeight(), to.getHeight()) + 2)
                                          .getIntersection (to));
        result.consolidate();
        return result;
    }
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
    // pagesAhead is asked to make the store resident only when prepareQuickStore returns true.
    if (prepareQuickStore (store, format, width, height))
        pagesAhead->makeResident (store);
}

juce::Image ResizeSettling::scaled (const juce::Image& source, int width, int height, juce::Image& store,
                                    const juce::RectangleList<int>& areas) const
{
    // pagesAhead->finish is called on the store before scaledQuickly uses it as the target.
    pagesAhead->finish (store);
    return scaledQuickly (source, width, height, store, areas);
}

void ResizeSettling::sizeChanged()
{
    resizing = true;
    // Each call restarts the timer, so the settled callback fires settleMs after the last change,
    // not the first.
    startTimer (settleMs);
}

void ResizeSettling::timerCallback()
{
    stopTimer();
    // resizing is cleared before onSettled runs, so the callback already sees isResizing() as
    // false.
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
        {
            // Both dimensions are kept at least 1 so an empty target never reaches the scaler.
            const juce::Rectangle<int> scaledBounds (juce::jmax (1, imageBounds.getWidth()), juce::jmax (1, imageBounds.getHeight()));
            scaledInked = scaledTiles (inked, image.getBounds(), scaledBounds);

            // Only the pixels that are drawn are scaled.
            scaledImage = settling.scaled (image, scaledBounds.getWidth(), scaledBounds.getHeight(), scaledStore, scaledInked);
        }

        // Returning here skips drawSharp, so the owner is not painted at all during the resize.
        drawInked (g, scaledImage, scaledInked, paintScale);
        return;
    }

    drawSharp (paintScale);
    drawInked (g, image, inked, paintScale);
}

void ResizeTolerantImage::drawInked (juce::Graphics& g, const juce::Image& drawn, const juce::RectangleList<int>& tiles, float paintScale) const
{
    const auto compBounds = owner.getLocalBounds();
    // The colour's alpha sets the opacity of the image draws below, so the owner's fade carries
    // over to them.
    g.setColour (juce::Colours::black.withAlpha (owner.getAlpha()));

    // At a pixel scale of 1 or 2 each pixel of the drawing lands on one screen pixel: only the
    // inked tiles are copied, each on the same screen pixels as in a copy of the whole (when the
    // owner is drawn at full alpha; a faded copy is drawn whole).
    const bool wholePixels = wholePixelScale (paintScale) != 0
                             && drawn.getBounds() == compBounds * paintScale && owner.getAlpha() >= 1.0f;

    if (! wholePixels)
    {
        // The whole image is scaled to the component. For example, a 300-pixel-wide image on a
        // 150-wide owner is drawn at 0.5.
        g.drawImageTransformed (drawn, juce::AffineTransform::scale ((float) compBounds.getWidth() / (float) drawn.getWidth(),
                                                                     (float) compBounds.getHeight() / (float) drawn.getHeight()), false);
        return;
    }

    // Tile positions are in image pixels, so a tile at x = 64 drawn at scale 2 lands at logical x
    // = 32.
    for (const auto& tile : tiles)
        g.drawImageTransformed (drawn.getClippedImage (tile),
                                juce::AffineTransform::translation ((float) tile.getX(), (float) tile.getY()).scaled (1.0f / paintScale), false);
}

void ResizeTolerantImage::drawAhead()
{
    // The cache is filled in advance only outside a resize, at the last pixel scale recorded.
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

    // The image is a clipped view of imageStore at the exact size; clearing validArea forces a
    // full repaint into it.
    if (image.isNull() || image.getBounds() != imageBounds)
    {
        // Drawn in a store that the sizes of a resize share: new memory is slow to write the
        // first time.
        const juce::Rectangle<int> size (juce::jmax (1, imageBounds.getWidth()), juce::jmax (1, imageBounds.getHeight()));
        prepareQuickStore (imageStore, owner.isOpaque() ? juce::Image::RGB : juce::Image::ARGB, size.getWidth(), size.getHeight());
        image = imageStore.getClippedImage (size);
        validArea.clear();
    }

    if (! validArea.containsRectangle (compBounds))
    {
        juce::RectangleList<int> repainted (compBounds);
        repainted.subtract (validArea);

        juce::Graphics imG (image);
        auto& lg = imG.getInternalContext();
        lg.addTransform (juce::AffineTransform::scale (scale));

        // Valid parts are excluded from the clip, so only the invalid region is painted again.
        for (auto& i : validArea)
            lg.excludeClipRectangle (i);

        // A transparent owner is first cleared to transparent black, since its paint may leave
        // pixels untouched.
        if (! owner.isOpaque())
        {
            lg.setFill (juce::Colours::transparentBlack);
            lg.fillRect (compBounds, true);
            lg.setFill (juce::Colours::black);
        }

        owner.paintEntireComponent (imG, true);
        // Ink is rescanned over the repainted region in image pixels, widened by one pixel to
        // cover rounding at the edges.
        findInk ((repainted.getBounds().toFloat() * scale).getSmallestIntegerContainer().expanded (1));
        settling.prepareStore (scaledStore, image.getFormat(), image.getWidth(), image.getHeight());
    }

    validArea = compBounds;
}

void ResizeTolerantImage::findInk (juce::Rectangle<int> repainted)
{
    // Rounding up means a partial last tile still gets its own column; were inkTile 32, a width of
    // 100 would give 4 columns.
    const int columns = (image.getWidth() + inkTile - 1) / inkTile;
    const int rows = (image.getHeight() + inkTile - 1) / inkTile;

    // When the grid changes size, every flag starts as inked and the whole image is rescanned.
    if (tileInked.size() != (size_t) (columns * rows))
    {
        tileInked.assign ((size_t) (columns * rows), true);
        repainted = image.getBounds();
    }

    repainted = repainted.getIntersection (image.getBounds());
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    // Without alpha every tile counts as inked, so the byte scan is skipped.
    const bool opaque = data.pixelFormat != juce::Image::ARGB;

    for (int row = repainted.getY() / inkTile; row * inkTile < repainted.getBottom(); ++row)
        for (int column = repainted.getX() / inkTile; column * inkTile < repainted.getRight(); ++column)
        {
            const auto tile = juce::Rectangle<int> (column * inkTile, row * inkTile, inkTile, inkTile).getIntersection (image.getBounds());
            bool any = opaque;

            for (int y = tile.getY(); y < tile.getBottom() && ! any; ++y)
            {
                const auto* line = data.getPixelPointer (tile.getX(), y);
                // Any nonzero byte across the tile's row, at pixelStride bytes per pixel, marks
                // the tile as inked.
                for (int i = 0; i < tile.getWidth() * data.pixelStride && ! any; ++i)
                    any = line[i] != 0;
            }

            tileInked[(size_t) (row * columns + column)] = any;
        }

    // The list is rebuilt from every tile flag, not only from the tiles rescanned above.
    inked.clear();
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            if (tileInked[(size_t) (row * columns + column)])
                inked.addWithoutMerging (juce::Rectangle<int> (column * inkTile, row * inkTile, inkTile, inkTile).getIntersection (image.getBounds()));
    inked.consolidate();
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
    imageStore = juce::Image();
    scaledImage = juce::Image();
    scaledStore = juce::Image();
    tileInked.clear();
    inked.clear();
    scaledInked.clear();
}

} // namespace DrellowUI
