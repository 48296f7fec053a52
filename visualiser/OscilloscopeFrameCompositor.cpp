/*
 * Composes display refreshes with SSE2 and resamples images into them. composeFrame copies the
 * precomposed RGB base into each output row, then blends only over the trace's rectangle: the
 * trace over the underlay and the gloss over that, four pixels per step with a scalar tail. The
 * trace's columns are read rotated by split, in two runs per row. scaleColumns fills a range of
 * destination columns by bilinear sampling, with taps for each axis computed by tapFor in 1/256ths
 * of a source pixel.
 */
#include "OscilloscopeFrameCompositor.h"

#include <cmath>
#include <cstring>
#include <vector>
#include <emmintrin.h>

namespace ZibAudio::Oscilloscope
{
    namespace
    {
        // Two premultiplied pixels (16-bit channels) over two others, per channel
        // min (255, s + ((d * (256 - alpha)) >> 8)) as juce::PixelRGB::blend does; unpacked result.
        inline __m128i blendHalf (__m128i d, __m128i s) noexcept
        {
            // Pixels are b, g, r, a in memory, so word 3 of each four-word group is alpha; both
            // shuffles copy it into all four channels of its pixel.
            const __m128i alpha = _mm_shufflehi_epi16 (_mm_shufflelo_epi16 (s, 0xff), 0xff);
            // With d and keep at most 255 and 256, the 16-bit product fits unsigned and the
            // logical shift is exact. Example: s 100 with alpha 128 over d 200 gives 100 + (200 *
            // 128 >> 8) = 200.
            const __m128i keep = _mm_sub_epi16 (_mm_set1_epi16 (256), alpha);
            return _mm_add_epi16 (s, _mm_srli_epi16 (_mm_mullo_epi16 (d, keep), 8));
        }

        // Four pixels: the trace over the underlay, then the gloss over that (packed, saturated).
        inline __m128i blendFour (__m128i under, __m128i trace, const juce::uint32* gloss) noexcept
        {
            const __m128i zero = _mm_setzero_si128();
            // Widens the low two and high two pixels to 16-bit channels so that the products fit.
            __m128i lo = blendHalf (_mm_unpacklo_epi8 (under, zero), _mm_unpacklo_epi8 (trace, zero));
            __m128i hi = blendHalf (_mm_unpackhi_epi8 (under, zero), _mm_unpackhi_epi8 (trace, zero));

            if (gloss != nullptr)
            {
                // The first blend's sums may exceed 255: saturate before blending again.
                const __m128i once = _mm_packus_epi16 (lo, hi);
                const __m128i g = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (gloss));
                lo = blendHalf (_mm_unpacklo_epi8 (once, zero), _mm_unpacklo_epi8 (g, zero));
                hi = blendHalf (_mm_unpackhi_epi8 (once, zero), _mm_unpackhi_epi8 (g, zero));
            }

            return _mm_packus_epi16 (lo, hi);
        }

        // Four 32-bit pixels (b, g, r, a in memory) to twelve bytes of packed RGB (b, g, r).
        inline void storeRgb (juce::uint8* out, __m128i pixels) noexcept
        {
            juce::uint64 two[2];
            _mm_storeu_si128 (reinterpret_cast<__m128i*> (two), pixels);
            // Each 64-bit half holds two pixels; the mask keeps the first pixel's b, g, r (bytes 0
            // to 2), and the shifted mask moves the second's bytes 4 to 6 down to 3 to 5, leaving
            // six bytes.
            const auto pack = [] (juce::uint64 p) { return (p & 0xffffffu) | ((p >> 8) & 0xffffff000000u); };
            const juce::uint64 a = pack (two[0]), b = pack (two[1]);
            // The first eight bytes are a's six and b's first two; the remaining four of b follow
            // in second, twelve bytes in all.
            const juce::uint64 first = a | (b << 48);
            const juce::uint32 second = (juce::uint32) (b >> 16);
            std::memcpy (out, &first, 8);
            std::memcpy (out + 8, &second, 4);
        }

        // An ARGB image row's pixel, read as the framework reads its own image rows.
        inline const juce::PixelARGB& pixelAt (const juce::uint32* row, int x) noexcept
        {
            return reinterpret_cast<const juce::PixelARGB*> (row)[x];
        }

        // One output row's pointers; trace already points at the trace row for this y and is
        // indexed by trace column, the others by output column.
        struct Row
        {
            juce::uint8* out;              // RGB
            const juce::uint32* underlay;  // ARGB
            const juce::uint32* trace;     // ARGB, the trace's own columns
            const juce::uint32* gloss;     // ARGB, or null
        };

        // Output columns [from, from + count) from trace columns [traceFrom, ...).
        void composeSpan (const Row& row, int from, int count, int traceFrom) noexcept
        {
            int i = 0;

            for (; i + 4 <= count; i += 4)
            {
                const int x = from + i;
                // Unaligned loads, since from can be any column.
                const __m128i trace = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (row.trace + traceFrom + i));

                // Clear trace pixels show the base, which out already holds.
                if (_mm_movemask_epi8 (_mm_cmpeq_epi32 (trace, _mm_setzero_si128())) == 0xffff)
                    continue;

                const __m128i under = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (row.underlay + x));
                // Writes exactly twelve bytes, the three-byte pixels x to x + 3.
                storeRgb (row.out + 3 * x, blendFour (under, trace, row.gloss != nullptr ? row.gloss + x : nullptr));
            }

            // The count mod 4 columns left over (count 10 leaves 2), blended with the framework's
            // own pixel blend.
            for (; i < count; ++i)
            {
                const int x = from + i;
                const auto trace = pixelAt (row.trace, traceFrom + i);
                const auto under = pixelAt (row.underlay, x);

                juce::PixelRGB pixel;
                pixel.set (under);
                pixel.blend (trace);

                if (row.gloss != nullptr)
                    pixel.blend (pixelAt (row.gloss, x));

                // Same byte order as storeRgb: blue, green, red.
                row.out[3 * x] = pixel.getBlue();
                row.out[3 * x + 1] = pixel.getGreen();
                row.out[3 * x + 2] = pixel.getRed();
            }
        }
    }

    void composeFrame (juce::Image& out, const FrameLayers& layers, const juce::Image& trace,
                       juce::Point<int> traceOrigin, int split)
    {
        const bool hasGloss = layers.gloss.isValid();

        if (out.getFormat() != juce::Image::RGB || layers.base.getFormat() != juce::Image::RGB
            || layers.underlay.getFormat() != juce::Image::ARGB || trace.getFormat() != juce::Image::ARGB
            || (hasGloss && layers.gloss.getFormat() != juce::Image::ARGB))
        {
            // Debug builds stop here; otherwise out is left untouched.
            jassertfalse;
            return;
        }

        // Clips to every layer so that no row or column is read past any image.
        auto bounds = out.getBounds().getIntersection (layers.base.getBounds()).getIntersection (layers.underlay.getBounds());

        if (hasGloss)
            bounds = bounds.getIntersection (layers.gloss.getBounds());

        // Only this rectangle of out is written; outside it out keeps its earlier contents, so it
        // must already hold the base there.
        const auto area = trace.getBounds().withPosition (traceOrigin).getIntersection (bounds);

        if (area.isEmpty())
            return;

        const int tw = trace.getWidth();
        // A split of 0 or tw leaves one run empty and shows the trace unrotated.
        split = juce::jlimit (0, tw, split);

        const juce::Image::BitmapData outData (out, juce::Image::BitmapData::readWrite);
        const juce::Image::BitmapData baseData (layers.base, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData underData (layers.underlay, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData traceData (trace, juce::Image::BitmapData::readOnly);
        std::unique_ptr<juce::Image::BitmapData> glossData;

        if (hasGloss)
            glossData = std::make_unique<juce::Image::BitmapData> (layers.gloss, juce::Image::BitmapData::readOnly);

        // Rows are indexed as packed pixels: RGB three bytes, ARGB four.
        if (outData.pixelStride != 3 || baseData.pixelStride != 3 || underData.pixelStride != 4 || traceData.pixelStride != 4
            || (glossData != nullptr && glossData->pixelStride != 4))
        {
            jassertfalse;
            return;
        }

        for (int y = area.getY(); y < area.getBottom(); ++y)
        {
            auto* outLine = outData.getLinePointer (y);
            // The base is copied first; the blend then overwrites only blocks where the trace is
            // not fully clear.
            std::memcpy (outLine + 3 * area.getX(), baseData.getLinePointer (y) + 3 * area.getX(), (size_t) (3 * area.getWidth()));

            // y - traceOrigin.y is a valid trace row because area lies within the trace's
            // rectangle.
            const Row row { outLine,
                            reinterpret_cast<const juce::uint32*> (underData.getLinePointer (y)),
                            reinterpret_cast<const juce::uint32*> (traceData.getLinePointer (y - traceOrigin.y)),
                            glossData != nullptr ? reinterpret_cast<const juce::uint32*> (glossData->getLinePointer (y)) : nullptr };

            // Output column x shows trace column (x - origin + split) mod width, in two runs.
            const auto run = [&] (int firstColumn, int count, int traceColumn)
            {
                // Clips the run to area; when its left end is cut, the trace column advances by as
                // much.
                const int from = juce::jmax (firstColumn, area.getX());
                const int to = juce::jmin (firstColumn + count, area.getRight());

                if (to > from)
                    composeSpan (row, from, to - from, traceColumn + (from - firstColumn));
            };

            // Example: tw 100, split 30, origin x 10: output columns 10 to 79 show trace columns
            // 30 to 99, then 80 to 109 show 0 to 29.
            run (traceOrigin.x, tw - split, split);
            run (traceOrigin.x + tw - split, split, 0);
        }
    }

    namespace
    {
        // Where one output pixel samples a source axis: two neighbours and the second's weight
        // out of 256. Outside the inner pixels the nearest edge pixel counts alone.
        struct Tap
        {
            int first = 0, second = 0;
            juce::uint32 weight = 0;
        };

        // Example, 2 source pixels to 4: outIndex 1 has centre 0.75, hiRes 64, so {0, 1, 64};
        // outIndex 0 gives hiRes -64, lo -1, clamped to {0, 0, 0}; outIndex 3 gives lo 1, the last
        // pixel, so {1, 1, 0}.
        Tap tapFor (int outIndex, int outSize, int sourceSize) noexcept
        {
            // The centre of the output pixel in source pixels, in 1/256ths, from the centre of source pixel 0.
            const double centre = ((double) outIndex + 0.5) * (double) sourceSize / (double) outSize;
            const int hiRes = (int) std::floor (centre * 256.0) - 128;
            // An arithmetic shift, so negative positions floor: -64 gives -1.
            const int lo = hiRes >> 8;

            if (lo >= 0 && lo < sourceSize - 1)
                return { lo, lo + 1, (juce::uint32) (hiRes & 255) };

            const int edge = juce::jlimit (0, sourceSize - 1, lo);
            return { edge, edge, 0 };
        }
    }

    bool scaleColumns (const juce::Image& source, juce::Image& dest, int fromX, int toX)
    {
        if (source.getFormat() != juce::Image::ARGB || dest.getFormat() != juce::Image::ARGB)
            return false;

        const int sw = source.getWidth(), sh = source.getHeight(), dw = dest.getWidth(), dh = dest.getHeight();
        // The range is clipped to dest; an empty range or an empty image returns true having
        // written nothing.
        fromX = juce::jmax (0, fromX);
        toX = juce::jmin (dw, toX);

        if (toX <= fromX || sw < 1 || sh < 1 || dh < 1)
            return true;

        const juce::Image::BitmapData from (source, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData to (dest, juce::Image::BitmapData::readWrite);

        // False when rows are not packed four-byte pixels, before anything is written.
        if (from.pixelStride != 4 || to.pixelStride != 4)
            return false;

        // Column taps depend only on x, so they are computed once and reused for every row.
        std::vector<Tap> columns ((size_t) (toX - fromX));

        for (int x = fromX; x < toX; ++x)
            columns[(size_t) (x - fromX)] = tapFor (x, dw, sw);

        for (int y = 0; y < dh; ++y)
        {
            const Tap row = tapFor (y, dh, sh);
            const juce::uint8* upper = from.getLinePointer (row.first);
            const juce::uint8* lower = from.getLinePointer (row.second);
            juce::uint8* out = to.getLinePointer (y) + 4 * fromX;
            // fy weights the lower source row, gy the upper; they sum to 256, as fx and gx do.
            const juce::uint32 fy = row.weight, gy = 256 - fy;

            for (const auto& column : columns)
            {
                const juce::uint32 fx = column.weight, gx = 256 - fx;
                const juce::uint8* a = upper + 4 * column.first;
                const juce::uint8* b = upper + 4 * column.second;
                const juce::uint8* c = lower + 4 * column.first;
                const juce::uint8* d = lower + 4 * column.second;

                // The four weights' products, summed with rounding, as one 16.16 fixed-point value.
                for (int channel = 0; channel < 4; ++channel)
                {
                    const juce::uint32 top = a[channel] * gx + b[channel] * fx;
                    const juce::uint32 bottom = c[channel] * gx + d[channel] * fx;
                    // The weights total 65536, so 32768 rounds to nearest and the result stays
                    // within 0 to 255; four samples of 200 give (32768 + 200 * 65536) >> 16 = 200.
                    out[channel] = (juce::uint8) ((256u * 128u + top * gy + bottom * fy) >> 16);
                }

                out += 4;
            }
        }

        return true;
    }
}
