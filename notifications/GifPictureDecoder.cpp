/*
 * Decodes only the first frame of a GIF held in memory through giflib, which pulls its bytes from
 * a cursor over the caller's buffer. The logical screen's size is checked against the limits
 * before any record is read. Extensions before the first image are skipped, except a graphic
 * control block, which sets the transparent colour index. The frame's rows are drawn into a
 * screen-sized buffer from the target as blue, green, red, alpha bytes. Pixels outside the frame,
 * transparent pixels and indices past the colour table are not written.
 */
#include "notifications/PictureDecoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace ZibAudio::PluginNotifications
{

namespace
{
    struct GifBytes
    {
        const std::uint8_t* data;
        std::size_t size;
        std::size_t position = 0;
    };

    // Copies at most the bytes left after the cursor and returns the count actually copied; a
    // negative request copies nothing.
    int readGifBytes (GifFileType* gif, GifByteType* out, int wanted)
    {
        auto& bytes = *static_cast<GifBytes*> (gif->UserData);
        // Example: size 10, position 8, wanted 5 copies 2 bytes and moves the cursor to 10.
        const auto count = std::min ((std::size_t) std::max (wanted, 0), bytes.size - bytes.position);
        std::memcpy (out, bytes.data + bytes.position, count);
        bytes.position += count;
        return (int) count;
    }

    struct GifFile
    {
        // Owns the library handle, which stays null when the header cannot be opened; the
        // destructor closes it only when it was opened.
        explicit GifFile (GifBytes& bytes) { gif = DGifOpen (&bytes, readGifBytes, nullptr); }
        ~GifFile() { if (gif != nullptr) DGifCloseFile (gif, nullptr); }
        GifFileType* gif;
    };

    // The rows of a frame in the order its data holds them: interlaced data comes in four passes.
    std::vector<int> rowOrder (int height, bool interlaced)
    {
        std::vector<int> rows;
        rows.reserve ((std::size_t) height);

        if (! interlaced)
        {
            for (int y = 0; y < height; ++y)
                rows.push_back (y);

            return rows;
        }

        // Example: height 10 gives rows 0 and 8, then 4, then 2 and 6, then 1, 3, 5, 7 and 9, each
        // row once.
        const int starts[] = { 0, 4, 2, 1 }, steps[] = { 8, 8, 4, 2 };

        for (int pass = 0; pass < 4; ++pass)
            for (int y = starts[pass]; y < height; y += steps[pass])
                rows.push_back (y);

        return rows;
    }

    // The frame just described, drawn at its place on the logical screen (clipped to it).
    PictureResult decodeFrame (GifFileType& gif, int transparentIndex, const PictureLimits& limits, PictureTarget& target)
    {
        const auto& frame = gif.Image;

        // The frame's own size is checked too, and negative offsets are refused because they index
        // the screen buffer.
        if (checkPictureSize (frame.Width, frame.Height, limits) != PictureResult::decoded
            || frame.Left < 0 || frame.Top < 0)
            return PictureResult::failed;

        // A frame's local colour table takes precedence over the global one.
        const auto* colours = frame.ColorMap != nullptr ? frame.ColorMap : gif.SColorMap;

        if (colours == nullptr || colours->Colors == nullptr || colours->ColorCount <= 0)
            return PictureResult::failed;

        std::size_t rowBytes = 0;
        // The buffer covers the whole logical screen, not just the frame.
        auto* pixels = target.allocate (gif.SWidth, gif.SHeight, rowBytes);

        if (pixels == nullptr)
            return PictureResult::failed;

        std::vector<GifPixelType> line ((std::size_t) frame.Width);

        for (const auto y : rowOrder (frame.Height, frame.Interlace))
        {
            if (DGifGetLine (&gif, line.data(), frame.Width) == GIF_ERROR)
                return PictureResult::failed;

            const auto screenY = frame.Top + y;

            // Rows below the screen are still read from the data, so the lines after them stay in
            // step, but they are not drawn.
            if (screenY >= gif.SHeight)
                continue;

            auto* row = pixels + (std::size_t) screenY * rowBytes;
            // Example: screen width 100, left 90, frame width 20 draws 10 columns; a left edge at
            // or past the screen draws none.
            const auto visible = std::min (frame.Width, gif.SWidth - frame.Left);

            for (int x = 0; x < visible; ++x)
            {
                const int index = line[(std::size_t) x];

                if (index == transparentIndex || index >= colours->ColorCount)
                    continue; // stays transparent

                const auto& colour = colours->Colors[index];
                auto* p = row + (std::size_t) (frame.Left + x) * 4;
                p[0] = colour.Blue;
                p[1] = colour.Green;
                p[2] = colour.Red;
                p[3] = 0xff;
            }
        }

        return PictureResult::decoded;
    }

    PictureResult decodeFirstFrame (GifFileType& gif, const PictureLimits& limits, PictureTarget& target)
    {
        // The picture is the logical screen: checked before anything else is read.
        const auto verdict = checkPictureSize (gif.SWidth, gif.SHeight, limits);

        if (verdict != PictureResult::decoded)
            return verdict;

        int transparentIndex = -1;

        // Records are read until the first image; a graphic control block seen before it sets the
        // transparent index that frame uses, and a later one replaces an earlier one.
        for (;;)
        {
            GifRecordType type = UNDEFINED_RECORD_TYPE;

            if (DGifGetRecordType (&gif, &type) == GIF_ERROR)
                return PictureResult::failed;

            if (type == IMAGE_DESC_RECORD_TYPE)
            {
                if (DGifGetImageDesc (&gif) == GIF_ERROR)
                    return PictureResult::failed;

                return decodeFrame (gif, transparentIndex, limits, target);
            }

            if (type != EXTENSION_RECORD_TYPE)
                return PictureResult::failed; // the end, or junk, before any frame

            int code = 0;
            GifByteType* block = nullptr;

            if (DGifGetExtension (&gif, &code, &block) == GIF_ERROR)
                return PictureResult::failed;

            // Graphic control: length 4, flags, delay (2), transparent colour index.
            if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4)
                transparentIndex = (block[1] & 1) != 0 ? block[4] : -1;

            // The remaining sub-blocks must be consumed before the next record type can be read.
            while (block != nullptr)
                if (DGifGetExtensionNext (&gif, &block) == GIF_ERROR)
                    return PictureResult::failed;
        }
    }
}

PictureResult decodeGifPicture (const std::uint8_t* data, std::size_t size, const PictureLimits& limits,
                                PictureTarget& target)
{
    GifBytes bytes { data, size };
    GifFile file (bytes);

    if (file.gif == nullptr)
        return PictureResult::failed;

    return decodeFirstFrame (*file.gif, limits, target);
}

} // namespace ZibAudio::PluginNotifications
