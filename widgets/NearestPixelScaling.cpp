#include "NearestPixelScaling.h"

#include <cstring>
#include <vector>

namespace DrellowUI
{

namespace
{
    // Each target pixel of `area` takes the source pixel under its centre. Near a scale of 1 (the
    // steps of a drag) most neighbouring target pixels take neighbouring source pixels: such runs
    // are copied in one go, and a target line that takes the same source line as the one before
    // is a copy of it.
    void copyNearest (const juce::Image::BitmapData& from, juce::Image::BitmapData& to,
                      int sourceWidth, int sourceHeight, int width, int height, juce::Rectangle<int> area)
    {
        struct Run { int from, to, bytes; };
        std::vector<Run> runs;
        const auto stride = from.pixelStride;

        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto column = juce::jmin (sourceWidth - 1, (int) (((juce::int64) x * 2 + 1) * sourceWidth / (2 * width)));

            if (! runs.empty() && runs.back().from + runs.back().bytes == column * stride)
                runs.back().bytes += stride;
            else
                runs.push_back ({ column * stride, x * to.pixelStride, stride });
        }

        int lastLine = -1;
        for (int y = area.getY(); y < area.getBottom(); ++y)
        {
            const auto line = juce::jmin (sourceHeight - 1, (int) (((juce::int64) y * 2 + 1) * sourceHeight / (2 * height)));
            auto* out = to.getLinePointer (y);

            if (line == lastLine)
            {
                const auto offset = area.getX() * to.pixelStride;
                std::memcpy (out + offset, to.getLinePointer (y - 1) + offset, (size_t) (area.getWidth() * to.pixelStride));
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
    // A size without pixels (a component laid out at 0 or 1 pixel, a host's window shrunk for a
    // moment) asks for nothing: the store is kept for the next real size.
    if (width <= 0 || height <= 0)
        return false;

    // A quarter larger than asked, so that the steps of a drag do not outgrow it; one over four
    // times the size asked for (the panel made much smaller) is made anew, to give memory back.
    const auto area = [] (int w, int h) { return (juce::int64) juce::jmax (1, w) * juce::jmax (1, h); };
    if (store.isValid() && store.getFormat() == format && store.getWidth() >= width && store.getHeight() >= height
        && area (store.getWidth(), store.getHeight()) <= 4 * area (width, height))
        return false;

    if (store.isValid() && store.getFormat() == format && area (store.getWidth(), store.getHeight()) > 4 * area (width, height))
        store = {};

    store = juce::Image (format, juce::jmax (width, store.getWidth()) * 5 / 4, juce::jmax (height, store.getHeight()) * 5 / 4, true);
    return true;
}

int wholePixelScale (float pixelScale) noexcept
{
    for (const int whole : { 1, 2 })
        if (juce::approximatelyEqual (pixelScale, (float) whole))
            return whole;

    return 0;
}

juce::Image scaledQuickly (const juce::Image& source, int width, int height, juce::Image& store)
{
    return scaledQuickly (source, width, height, store, juce::RectangleList<int> ({ width, height }));
}

juce::Image scaledQuickly (const juce::Image& source, int width, int height, juce::Image& store,
                           const juce::RectangleList<int>& areas)
{
    if (! source.isValid() || source.getWidth() <= 0 || source.getHeight() <= 0 || width <= 0 || height <= 0)
        return {};

    prepareQuickStore (store, source.getFormat(), width, height);

    auto result = store.getClippedImage ({ width, height });
    const juce::Image::BitmapData from (source, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData to (result, juce::Image::BitmapData::writeOnly);

    if (from.pixelStride != to.pixelStride)
        return source.rescaled (width, height, juce::Graphics::lowResamplingQuality);

    for (const auto& area : areas)
        copyNearest (from, to, source.getWidth(), source.getHeight(), width, height, area.getIntersection ({ width, height }));

    return result;
}

} // namespace DrellowUI
