/*
 * Builds the test pictures at run time: png and jpeg fill every pixel from channel and hand the
 * rows to libpng's simplified writer or to libjpeg compressing into memory, while gif drives
 * giflib's encoder, whose output writeGifBytes gathers into a Bytes buffer. handMadePng, gifFrame
 * and segment let hostile splice headers, frames and truncations byte by byte onto those
 * encodings. toBase64 turns any result into the text form the notification carries.
 */
#include "PictureSamples.h"

#include <gif_lib.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
// libjpeg's header wants the standard types declared first.
#include <jpeglib.h>

namespace PictureSamples
{
namespace
{
    // A fixed mix of position and channel, wrapped to 0..255 by the mask; x = 1, y = 0, c = 0
    // gives 37.
    std::uint8_t channel (int x, int y, int c) { return (std::uint8_t) ((x * 37 + y * 91 + c * 70) & 0xff); }

    // Most significant byte first, as PNG lengths and header fields require: 16 becomes 00 00 00
    // 10.
    void appendBigEndian32 (Bytes& out, std::uint32_t v)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back ((std::uint8_t) (v >> shift));
    }

    // A PNG chunk: length, type, data, CRC of type and data.
    void appendChunk (Bytes& out, const char* type, const Bytes& data)
    {
        appendBigEndian32 (out, (std::uint32_t) data.size());
        // The CRC covers type and data but not the length, so its range starts after the length
        // was written.
        const auto start = out.size();
        out.insert (out.end(), type, type + 4);
        out.insert (out.end(), data.begin(), data.end());
        appendBigEndian32 (out, (std::uint32_t) crc32 (0, out.data() + start, (uInt) (out.size() - start)));
    }

    // A PNG written chunk by chunk: RGBA, 8 bits, the given image data (filter bytes included).
    Bytes handMadePng (std::uint32_t width, std::uint32_t height, const Bytes& rawRows)
    {
        Bytes out { 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a };
        Bytes header;
        appendBigEndian32 (header, width);
        appendBigEndian32 (header, height);
        // Bit depth 8, colour type 6 (RGBA), then compression, filter and interlace method all 0.
        header.insert (header.end(), { 8, 6, 0, 0, 0 });
        appendChunk (out, "IHDR", header);

        // compressBound is the worst case, so compress2 has room; length comes back as the bytes
        // written. rawRows is not checked against the header, so hostile can give 16 MB of zeros
        // to a 16 x 16 header that needs 16 * (1 + 64) = 1040 bytes.
        Bytes compressed (compressBound ((uLong) rawRows.size()));
        auto length = (uLongf) compressed.size();
        compress2 (compressed.data(), &length, rawRows.data(), (uLong) rawRows.size(), 9);
        compressed.resize (length);
        appendChunk (out, "IDAT", compressed);
        appendChunk (out, "IEND", {});
        return out;
    }

    // UserData is the Bytes handed to EGifOpen; returning length tells giflib every byte was
    // taken.
    int writeGifBytes (GifFileType* gif, const GifByteType* data, int length)
    {
        auto& out = *static_cast<Bytes*> (gif->UserData);
        out.insert (out.end(), data, data + length);
        return length;
    }

    Bytes concat (Bytes a, const Bytes& b)
    {
        a.insert (a.end(), b.begin(), b.end());
        return a;
    }

    void putLittleEndian16 (Bytes& data, std::size_t at, int v)
    {
        data[at] = (std::uint8_t) (v & 0xff);
        data[at + 1] = (std::uint8_t) (v >> 8);
    }

    // A GIF image descriptor at (0, 0) with an image of one clear code and the end code.
    Bytes gifFrame (int width, int height)
    {
        // Image separator 0x2c, left and top 0, width at offset 5 and height at 7 (little-endian),
        // packed byte 0: no local colour table, not interlaced.
        Bytes frame { 0x2c, 0, 0, 0, 0, 0, 0, 0, 0, 0x00 };
        putLittleEndian16 (frame, 5, width);
        putLittleEndian16 (frame, 7, height);
        // Minimum code size 2: clear (4) and end (5) as two 3-bit codes; then the block terminator.
        frame.insert (frame.end(), { 0x02, 0x01, 0x2c, 0x00 });
        return frame;
    }

    // The offset of the first JPEG marker of this type, or 0.
    std::size_t findMarker (const Bytes& data, std::uint8_t marker)
    {
        // The search starts after the start-of-image marker, so 0 cannot be a real find.
        for (std::size_t i = 2; i + 1 < data.size(); ++i)
            if (data[i] == 0xff && data[i + 1] == marker)
                return i;

        return 0;
    }

    Bytes segment (const Bytes& data, std::uint8_t marker)
    {
        const auto at = findMarker (data, marker);
        // The length counts its own two bytes but not the marker's, so the segment ends at at + 2
        // + length; the marker must be in data.
        const auto length = (std::size_t) ((data[at + 2] << 8) | data[at + 3]);
        return Bytes (data.begin() + (long) at, data.begin() + (long) (at + 2 + length));
    }
}

Bytes png (int width, int height)
{
    // Packed RGBA without filter bytes, as the simplified writer takes them; alpha is 255 - x *
    // 255 / width, so at width 24 it runs from 255 at x = 0 to 11 at x = 23.
    Bytes pixels ((std::size_t) (width * height * 4));

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 4; ++c)
                pixels[(std::size_t) ((y * width + x) * 4 + c)] = c == 3 ? (std::uint8_t) (255 - x * 255 / width) : channel (x, y, c);

    png_image image;
    std::memset (&image, 0, sizeof (image));
    image.version = PNG_IMAGE_VERSION;
    image.width = (png_uint_32) width;
    image.height = (png_uint_32) height;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no buffer the call only reports the needed size; the second call writes into out, and
    // the resize keeps what was written.
    png_image_write_to_memory (&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
    Bytes out (size);
    png_image_write_to_memory (&image, out.data(), &size, 0, pixels.data(), 0, nullptr);
    out.resize (size);
    return out;
}

Bytes jpeg (int width, int height, JpegKind kind)
{
    jpeg_compress_struct info {};
    jpeg_error_mgr errors {};
    info.err = jpeg_std_error (&errors);
    jpeg_create_compress (&info);

    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates buffer and sets size when compression finishes; it is copied out and
    // released with free below.
    jpeg_mem_dest (&info, &buffer, &size);
    info.image_width = (JDIMENSION) width;
    info.image_height = (JDIMENSION) height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // libjpeg takes the colour space before jpeg_set_defaults, which picks its defaults from it.
    jpeg_set_defaults (&info);
    jpeg_set_quality (&info, 90, TRUE);

    // The simple progression script splits the picture into several scans; the tests repeat the
    // first of them.
    if (kind == JpegKind::progressive)
        jpeg_simple_progression (&info);

    if (kind == JpegKind::arithmetic)
        info.arith_code = TRUE;

    jpeg_start_compress (&info, TRUE);
    Bytes row ((std::size_t) width * 3);

    // Each jpeg_write_scanlines call advances next_scanline by one, so the row is refilled for
    // that y.
    while (info.next_scanline < info.image_height)
    {
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                row[(std::size_t) (x * 3 + c)] = channel (x, (int) info.next_scanline, c);

        JSAMPROW rows[] = { row.data() };
        jpeg_write_scanlines (&info, rows, 1);
    }

    jpeg_finish_compress (&info);
    jpeg_destroy_compress (&info);
    Bytes out (buffer, buffer + size);
    std::free (buffer);
    return out;
}

Bytes gif (int width, int height, bool interlaced)
{
    Bytes out;
    auto* file = EGifOpen (&out, writeGifBytes, nullptr);
    // Requests GIF89a, which the graphic control extension below needs.
    EGifSetGifVersion (file, true);

    GifColorType colours[4];
    for (int i = 0; i < 4; ++i)
        colours[i] = { (GifByteType) (gifPixel (i, 0) >> 16), (GifByteType) (gifPixel (i, 0) >> 8), (GifByteType) gifPixel (i, 0) };
    auto* map = GifMakeMapObject (4, colours);
    // Colour resolution 8, background 0, the 4-colour map as global table; map is freed only after
    // the file is closed.
    EGifPutScreenDesc (file, width, height, 8, 0, map);
    // Four bytes as the graphic control block has: flags with the transparency bit, a delay of 0,
    // the transparent index.
    const GifByteType control[] = { 0x01, 0, 0, 0 }; // colour 0 is transparent
    EGifPutExtension (file, GRAPHICS_EXT_FUNC_CODE, 4, control);
    EGifPutImageDesc (file, 0, 0, width, height, interlaced, nullptr);

    std::vector<GifPixelType> line ((std::size_t) width);

    // Interlaced data goes in the order of its passes.
    std::vector<int> rows;
    if (interlaced)
    {
        // The four GIF interlace passes; height 13 gives rows 0, 8, 4, 12, 2, 6, 10, 1, 3, 5, 7,
        // 9, 11.
        const int starts[] = { 0, 4, 2, 1 }, steps[] = { 8, 8, 4, 2 };
        for (int pass = 0; pass < 4; ++pass)
            for (int y = starts[pass]; y < height; y += steps[pass])
                rows.push_back (y);
    }
    else
    {
        for (int y = 0; y < height; ++y)
            rows.push_back (y);
    }

    for (const auto y : rows)
    {
        for (int x = 0; x < width; ++x)
            line[(std::size_t) x] = (GifPixelType) ((x + y) % 4); // see gifPixel

        EGifPutLine (file, line.data(), width);
    }

    // Closing writes the trailer byte 0x3b, which hostile removes to append a second frame.
    EGifCloseFile (file, nullptr);
    GifFreeMapObject (map);
    return out;
}

std::uint32_t gifPixel (int x, int y)
{
    // Colour 0 is the transparent one.
    static const std::uint32_t colours[4] = { 0x00000000, 0xffff0000, 0xff00c800, 0xff1428ff };
    // The index gif writes at (x, y), so tests compare decoded pixels with it.
    return colours[(x + y) % 4];
}

std::vector<Sample> valid()
{
    return {
        { "PNG with alpha", png (24, 16), true, 24, 16 },
        { "baseline JPEG", jpeg (24, 16, JpegKind::baseline), true, 24, 16 },
        { "progressive JPEG", jpeg (40, 24, JpegKind::progressive), true, 40, 24 },
        { "arithmetic-coded JPEG", jpeg (24, 16, JpegKind::arithmetic), true, 24, 16 },
        { "GIF", gif (24, 16), true, 24, 16 },
        { "interlaced GIF", gif (20, 13, true), true, 20, 13 },
    };
}

std::vector<Sample> hostile()
{
    std::vector<Sample> samples;
    const auto baseline = jpeg (24, 16, JpegKind::baseline);

    // Start of image, application header, frame header, scan header, then garbage.
    {
        Bytes broken { 0xff, 0xd8 };
        broken = concat (broken, segment (baseline, 0xe0));
        broken = concat (broken, segment (baseline, 0xc0));
        broken = concat (broken, segment (baseline, 0xda));
        // Garbage where entropy-coded data and an end marker belong; the sample is expected not to
        // decode.
        for (int i = 0; i < 64; ++i)
            broken.push_back ((std::uint8_t) (i * 53 + 7));
        samples.push_back ({ "JPEG breaking after its scan header", broken, false });
    }

    {
        // Cut in the middle of its entropy-coded data: decoded with a warning, the rest grey.
        auto cut = baseline;
        const auto scan = findMarker (cut, 0xda);
        // Keeps the scan header and half of what follows it; the sample still decodes at 24 x 16.
        cut.resize (scan + (cut.size() - scan) / 2);
        samples.push_back ({ "JPEG cut inside its scan", cut, true, 24, 16 });
    }

    {
        auto zero = baseline;
        const auto frame = findMarker (zero, 0xc0);
        // After marker (2), length (2) and precision (1), the frame's height takes bytes 5 and 6.
        zero[frame + 5] = 0;
        zero[frame + 6] = 0; // height 0
        samples.push_back ({ "JPEG of height 0", zero, false });
    }

    // Logical screen 1 x 1, image descriptor 65535 x 65535.
    {
        // GIF89a, screen 1 x 1, packed 0x80 for a global table of 2 colours, background and aspect
        // 0, then those two colours of three bytes.
        Bytes lying { 'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255 };
        lying = concat (lying, gifFrame (65535, 65535));
        lying.push_back (0x3b);
        samples.push_back ({ "GIF whose frame is 65535 x 65535 on a 1 x 1 screen", lying, false });
    }

    {
        auto two = gif (16, 16);
        // The first 16 x 16 frame still decodes; only the appended frame is oversized.
        two.pop_back(); // the trailer
        two = concat (two, gifFrame (65535, 65535));
        two.push_back (0x3b);
        samples.push_back ({ "GIF with a 65535 x 65535 second frame", two, true, 16, 16 });
    }

    {
        auto zero = gif (8, 8);
        // Offsets 6 and 8 are the logical screen's width and height.
        putLittleEndian16 (zero, 6, 0);
        putLittleEndian16 (zero, 8, 0);
        samples.push_back ({ "GIF with a 0 x 0 screen", zero, false });
    }

    {
        auto noFrame = gif (8, 8);
        // Dropping the last 8 bytes removes the trailer and the end of the frame's image data.
        samples.push_back ({ "GIF cut inside its frame", Bytes (noFrame.begin(), noFrame.end() - 8), false });
    }

    {
        auto cut = png (32, 32);
        cut.resize (cut.size() / 2);
        samples.push_back ({ "PNG cut in half", cut, false });
    }

    // A 16 x 16 header over image data that inflates to 16 MB.
    samples.push_back ({ "PNG whose data expands far past its header", handMadePng (16, 16, Bytes (16 << 20)), true, 16, 16 });
    samples.push_back ({ "PNG of 0 x 0", handMadePng (0, 0, Bytes (1)), false });
    // 5000 is past the 4096 side cap; 20001 bytes is one filter byte plus 5000 * 4.
    samples.push_back ({ "PNG of 5000 x 1", handMadePng (5000, 1, Bytes (20001)), false });

    return samples;
}

std::string toBase64 (const Bytes& data)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;

    for (std::size_t i = 0; i < data.size(); i += 3)
    {
        // Three bytes into 24 bits, missing ones as zero; one byte 0x4d yields "TQ==".
        const std::uint32_t n = (std::uint32_t) data[i] << 16
                              | (i + 1 < data.size() ? (std::uint32_t) data[i + 1] << 8 : 0u)
                              | (i + 2 < data.size() ? (std::uint32_t) data[i + 2] : 0u);
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += i + 1 < data.size() ? alphabet[(n >> 6) & 63] : '=';
        out += i + 2 < data.size() ? alphabet[n & 63] : '=';
    }

    return out;
}
}
