/*
 * Turns a notification's Base64 picture text into pixels in two stages: it reads the width and
 * height straight from the PNG, GIF or JPEG header without decoding, then passes the bytes to
 * decodePicture only when that size passes both the fixed caps and the caller's pixel budget. Each
 * header reader checks its own signature and the bytes it needs, and writes the size only when it
 * returns true.
 */
#include "notifications/PictureText.h"

namespace ZibAudio::PluginNotifications
{

namespace
{
    int bigEndian16 (const juce::uint8* p)    { return (p[0] << 8) | p[1]; }
    // Widened before shifting, so that a first byte of 0x80 or more cannot overflow an int; the
    // result ranges from 0 to 2^32 - 1.
    juce::int64 bigEndian32 (const juce::uint8* p)
    {
        return ((juce::int64) p[0] << 24) | ((juce::int64) p[1] << 16) | ((juce::int64) p[2] << 8) | p[3];
    }

    bool pngDimensions (const juce::uint8* d, size_t n, juce::int64& w, juce::int64& h)
    {
        static const juce::uint8 signature[] = { 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a };

        // Signature, then the IHDR chunk: length (4), type (4), width (4), height (4).
        if (n < 24 || memcmp (d, signature, 8) != 0 || memcmp (d + 12, "IHDR", 4) != 0)
            return false;

        w = bigEndian32 (d + 16);
        h = bigEndian32 (d + 20);
        return true;
    }

    bool gifDimensions (const juce::uint8* d, size_t n, juce::int64& w, juce::int64& h)
    {
        if (n < 10 || (memcmp (d, "GIF87a", 6) != 0 && memcmp (d, "GIF89a", 6) != 0))
            return false;

        w = d[6] | (d[7] << 8);
        h = d[8] | (d[9] << 8);
        return true;
    }

    bool jpegDimensions (const juce::uint8* d, size_t n, juce::int64& w, juce::int64& h)
    {
        if (n < 4 || d[0] != 0xff || d[1] != 0xd8)
            return false;

        // Walk the marker segments to the first start-of-frame, which holds the size.
        size_t pos = 2;

        // Each pass needs the two marker bytes and a two-byte length; data that ends, or reaches a
        // byte other than 0xff, before any frame header gives no size.
        while (pos + 4 <= n)
        {
            if (d[pos] != 0xff)
                return false;

            const auto marker = d[pos + 1];

            if (marker == 0xff) { ++pos; continue; }                      // fill byte
            // These markers carry no length field and are stepped over as two bytes.
            if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) { pos += 2; continue; }

            const auto length = (size_t) bigEndian16 (d + pos + 2);

            // The length counts its own two bytes, so anything smaller is damaged; the check also
            // keeps pos moving forward.
            if (length < 2)
                return false;

            const bool startOfFrame = marker >= 0xc0 && marker <= 0xcf
                                   && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;

            if (startOfFrame)
            {
                // length (2), precision (1), height (2), width (2)
                if (pos + 9 > n)
                    return false;

                h = bigEndian16 (d + pos + 5);
                w = bigEndian16 (d + pos + 7);
                return true;
            }

            pos += 2 + length;
        }

        return false;
    }
}

bool PictureText::readDimensions (const juce::MemoryBlock& data, int& width, int& height)
{
    const auto* d = static_cast<const juce::uint8*> (data.getData());
    const auto n = data.getSize();
    juce::int64 w = 0, h = 0;

    if (! (pngDimensions (d, n, w, h) || gifDimensions (d, n, w, h) || jpegDimensions (d, n, w, h)))
        return false;

    // Clamped to int; a PNG claiming up to 2^32 - 1 still lands over maxSide and is refused by the
    // size check that follows.
    width = (int) juce::jmin (w, (juce::int64) std::numeric_limits<int>::max());
    height = (int) juce::jmin (h, (juce::int64) std::numeric_limits<int>::max());
    return true;
}

PictureResult PictureText::decode (const juce::String& base64, juce::int64 pixelLimit, PictureTarget& target)
{
    if (base64.isEmpty() || base64.length() > maxBase64Length)
        return PictureResult::failed;

    juce::MemoryOutputStream bytes;

    if (! juce::Base64::convertFromBase64 (bytes, base64) || bytes.getDataSize() < 5)
        return PictureResult::failed;

    const auto data = bytes.getMemoryBlock();
    int width = 0, height = 0;

    // The header's size first: over the caps it is no picture to show, over this list's budget
    // it is refused as too large, and neither is decoded.
    if (! readDimensions (data, width, height)
        || checkPictureSize (width, height, { maxSide, maxPixels }) != PictureResult::decoded)
        return PictureResult::failed;

    // The caller's budget is held between 0 and maxPixels, and a negative budget becomes 0, which
    // makes every picture tooLarge. Example: 3000 x 3000 is 9,000,000 pixels, under maxPixels
    // (16,777,216), but a pixelLimit of 4,000,000 returns tooLarge.
    const PictureLimits limits { maxSide, juce::jlimit ((juce::int64) 0, maxPixels, pixelLimit) };

    if (checkPictureSize (width, height, limits) != PictureResult::decoded)
        return PictureResult::tooLarge;

    return decodePicture (static_cast<const std::uint8_t*> (data.getData()), data.getSize(), limits, target);
}

} // namespace ZibAudio::PluginNotifications
