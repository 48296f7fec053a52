// Every limit and check the picture decoders apply before they allocate or decode, each in every
// format it applies to, with a case that gets past it when it is gone. The decoders are called
// directly, without the header pre-check of the notification's text in front of them, into a
// target that counts its allocations and keeps guard bytes after the picture's rows.
#include "notifications/NotificationPicture.h"

#include "PictureSamples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

using namespace ZibAudio::PluginNotifications;
using PictureSamples::Bytes;

namespace
{
    // Hands out zeroed rows followed by guard bytes; can refuse, or claim rows 4 GB apart.
    struct GuardedTarget final : PictureTarget
    {
        enum class Mode { plain, refuse, rowsTooFarApart };

        explicit GuardedTarget (Mode m) : mode (m) {}

        std::uint8_t* allocate (int w, int h, std::size_t& rowBytes) override
        {
            ++allocations;
            width = w;
            height = h;

            if (mode == Mode::refuse)
                return nullptr;

            pictureBytes = (std::size_t) w * 4 * (std::size_t) h;
            memory.assign (pictureBytes + guardBytes, 0);
            rowBytes = (std::size_t) w * 4 + (mode == Mode::rowsTooFarApart ? ((std::size_t) 1 << 32) : 0);
            return memory.data();
        }

        bool guardIntact() const
        {
            for (auto i = pictureBytes; i < memory.size(); ++i)
                if (memory[i] != 0)
                    return false;

            return true;
        }

        // The alpha of a pixel of the picture.
        int alphaAt (int x, int y) const { return memory[((std::size_t) y * (std::size_t) width + (std::size_t) x) * 4 + 3]; }

        static constexpr std::size_t guardBytes = 4096;
        Mode mode;
        int allocations = 0, width = 0, height = 0;
        std::size_t pictureBytes = 0;
        std::vector<std::uint8_t> memory;
    };

    void putLittleEndian16 (Bytes& data, std::size_t at, int value)
    {
        data[at] = (std::uint8_t) (value & 0xff);
        data[at + 1] = (std::uint8_t) (value >> 8);
    }

    // A GIF whose logical screen claims another size than its frame.
    Bytes gifOnScreen (int frameWidth, int frameHeight, int screenWidth, int screenHeight)
    {
        auto data = PictureSamples::gif (frameWidth, frameHeight);
        putLittleEndian16 (data, 6, screenWidth);
        putLittleEndian16 (data, 8, screenHeight);
        return data;
    }

    // The sample GIF (colours 0 to 3, 0 transparent) with a table of its first two colours only.
    Bytes gifWithPixelsBeyondItsColours()
    {
        auto data = PictureSamples::gif (4, 1);
        data[10] = (std::uint8_t) (data[10] & ~0x07); // a table of 2 colours...
        data.erase (data.begin() + 13 + 2 * 3, data.begin() + 13 + 4 * 3); // ...holding 2
        return data;
    }

    // A GIF with a frame but no colour table, neither the screen's nor the frame's.
    Bytes gifWithoutColours()
    {
        auto data = PictureSamples::gif (4, 1);
        data[10] = (std::uint8_t) (data[10] & ~0x80);
        data.erase (data.begin() + 13, data.begin() + 13 + 4 * 3);
        return data;
    }

    // The sample GIF (colour 0 transparent) whose transparency block is one byte short of the
    // transparent colour's index, after a comment whose fourth byte is 1.
    Bytes gifWithAShortTransparencyBlock()
    {
        auto data = PictureSamples::gif (4, 1);
        const std::size_t control = 13 + 4 * 3; // after the header and the colour table
        const Bytes replacement { 0x21, 0xfe, 4, 'x', 'x', 'x', 1, 0,   // comment
                                  0x21, 0xf9, 3, 0x01, 0, 0, 0 };       // graphic control, 3 bytes
        data.erase (data.begin() + (long) control, data.begin() + (long) control + 8);
        data.insert (data.begin() + (long) control, replacement.begin(), replacement.end());
        return data;
    }

    // A progressive JPEG whose first scan comes again and again: far more scans than any picture
    // needs, each one decoded in full.
    Bytes jpegWithScans (int repeats)
    {
        auto data = PictureSamples::jpeg (40, 24, PictureSamples::JpegKind::progressive);
        std::size_t start = 0;

        for (std::size_t i = 2; i + 1 < data.size() && start == 0; ++i)
            if (data[i] == 0xff && data[i + 1] == 0xda)
                start = i;

        // The scan runs to the next marker that is no stuffed byte and no restart.
        auto end = start + 2 + (std::size_t) ((data[start + 2] << 8) | data[start + 3]);

        while (end + 1 < data.size() && ! (data[end] == 0xff && data[end + 1] != 0 && (data[end + 1] < 0xd0 || data[end + 1] > 0xd7)))
            ++end;

        const Bytes scan (data.begin() + (long) start, data.begin() + (long) end);
        Bytes out (data.begin(), data.begin() + (long) end);

        for (int i = 0; i < repeats; ++i)
            out.insert (out.end(), scan.begin(), scan.end());

        out.insert (out.end(), data.begin() + (long) end, data.end());
        return out;
    }

    Bytes firstBytes (const Bytes& data, std::size_t count) { return Bytes (data.begin(), data.begin() + (long) count); }

    Bytes textBytes (const char* text) { return Bytes (text, text + std::strlen (text)); }
}

TEST (PictureLimits, EachLimitOfTheDecodersHoldsInEveryFormat)
{
    using Mode = GuardedTarget::Mode;
    const PictureLimits standard;
    const PictureLimits budget64By63 { 4096, 64 * 63 };

    struct Case
    {
        const char* name;
        Bytes data;
        PictureLimits limits;
        Mode mode;
        PictureResult result;
        int allocations; // what the target was asked for
        int width = 0, height = 0;
    };

    const Case cases[] = {
        // Within every limit.
        { "PNG", PictureSamples::png (24, 16), standard, Mode::plain, PictureResult::decoded, 1, 24, 16 },
        { "JPEG", PictureSamples::jpeg (24, 16, PictureSamples::JpegKind::baseline), standard, Mode::plain, PictureResult::decoded, 1, 24, 16 },
        { "GIF", PictureSamples::gif (24, 16), standard, Mode::plain, PictureResult::decoded, 1, 24, 16 },

        // The side cap (4096), across and down, checked before anything is allocated.
        { "PNG 4097 x 1", PictureSamples::png (4097, 1), standard, Mode::plain, PictureResult::failed, 0 },
        { "PNG 1 x 4097", PictureSamples::png (1, 4097), standard, Mode::plain, PictureResult::failed, 0 },
        { "JPEG 4097 x 8", PictureSamples::jpeg (4097, 8, PictureSamples::JpegKind::baseline), standard, Mode::plain, PictureResult::failed, 0 },
        { "JPEG 8 x 4097", PictureSamples::jpeg (8, 4097, PictureSamples::JpegKind::baseline), standard, Mode::plain, PictureResult::failed, 0 },
        { "GIF screen 4097 x 1", PictureSamples::gif (4097, 1), standard, Mode::plain, PictureResult::failed, 0 },
        { "GIF screen 1 x 4097", PictureSamples::gif (1, 4097), standard, Mode::plain, PictureResult::failed, 0 },

        // The pixel budget: refused as too large, before anything is allocated.
        { "PNG over the budget", PictureSamples::png (64, 64), budget64By63, Mode::plain, PictureResult::tooLarge, 0 },
        { "JPEG over the budget", PictureSamples::jpeg (64, 64, PictureSamples::JpegKind::baseline), budget64By63, Mode::plain, PictureResult::tooLarge, 0 },
        { "GIF screen over the budget", PictureSamples::gif (64, 64), budget64By63, Mode::plain, PictureResult::tooLarge, 0 },
        { "PNG at the budget", PictureSamples::png (64, 63), budget64By63, Mode::plain, PictureResult::decoded, 1, 64, 63 },

        // A GIF's logical screen is the picture; its first frame is checked on its own.
        { "GIF screen 0 x 8", gifOnScreen (8, 8, 0, 8), standard, Mode::plain, PictureResult::failed, 0 },
        { "GIF screen 8 x 0", gifOnScreen (8, 8, 8, 0), standard, Mode::plain, PictureResult::failed, 0 },
        { "GIF frame 4097 x 1 on a 1 x 1 screen", gifOnScreen (4097, 1, 1, 1), standard, Mode::plain, PictureResult::failed, 0 },
        { "GIF frame wider than its screen", gifOnScreen (8, 1, 1, 1), standard, Mode::plain, PictureResult::decoded, 1, 1, 1 },
        { "GIF frame taller than its screen", gifOnScreen (2, 8, 2, 1), standard, Mode::plain, PictureResult::decoded, 1, 2, 1 },
        { "GIF without a colour table", gifWithoutColours(), standard, Mode::plain, PictureResult::failed, 0 },
        { "GIF with pixels beyond its colours", gifWithPixelsBeyondItsColours(), standard, Mode::plain, PictureResult::decoded, 1, 4, 1 },
        { "PNG cut after its header", firstBytes (PictureSamples::png (8, 8), 33), standard, Mode::plain, PictureResult::failed, 0 },
        { "GIF with its header only", firstBytes (PictureSamples::gif (8, 8), 10), standard, Mode::plain, PictureResult::failed, 0 },

        // A target that cannot take the picture, or whose rows the libraries cannot address.
        { "PNG refused", PictureSamples::png (8, 8), standard, Mode::refuse, PictureResult::failed, 1 },
        { "JPEG refused", PictureSamples::jpeg (8, 8, PictureSamples::JpegKind::baseline), standard, Mode::refuse, PictureResult::failed, 1 },
        { "GIF refused", PictureSamples::gif (8, 8), standard, Mode::refuse, PictureResult::failed, 1 },
        { "PNG rows 4 GB apart", PictureSamples::png (8, 8), standard, Mode::rowsTooFarApart, PictureResult::failed, 1 },
        { "JPEG rows 4 GB apart", PictureSamples::jpeg (8, 8, PictureSamples::JpegKind::baseline), standard, Mode::rowsTooFarApart, PictureResult::failed, 1 },

        // A progressive JPEG may not spend more than a bounded number of scans.
        { "JPEG of 600 scans", jpegWithScans (600), standard, Mode::plain, PictureResult::failed, 1 },

        // Data too short for any signature (read past its end only under the sanitizers).
        { "three bytes of a PNG signature", textBytes ("\x89PN"), standard, Mode::plain, PictureResult::failed, 0 },
        { "one byte of a JPEG signature", textBytes ("\xff"), standard, Mode::plain, PictureResult::failed, 0 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        GuardedTarget target (c.mode);
        // Its own copy, exactly as long as the data: reading past it is seen by the sanitizers.
        const std::unique_ptr<std::uint8_t[]> bytes (new std::uint8_t[c.data.size()]);
        std::copy (c.data.begin(), c.data.end(), bytes.get());

        EXPECT_EQ (decodePicture (bytes.get(), c.data.size(), c.limits, target), c.result);
        EXPECT_EQ (target.allocations, c.allocations);
        EXPECT_TRUE (target.guardIntact());

        if (c.result == PictureResult::decoded)
        {
            EXPECT_EQ (target.width, c.width);
            EXPECT_EQ (target.height, c.height);
        }
    }

    GuardedTarget target (Mode::plain);
    EXPECT_EQ (decodePicture (nullptr, 8, standard, target), PictureResult::failed);

    // Pixels whose colour index lies beyond the table stay transparent: (x + y) % 4 is 2 and 3 at
    // x = 2 and 3, colour 0 is the transparent one.
    GuardedTarget beyond (Mode::plain);
    const auto data = gifWithPixelsBeyondItsColours();
    ASSERT_EQ (decodePicture (data.data(), data.size(), standard, beyond), PictureResult::decoded);
    EXPECT_EQ (beyond.alphaAt (0, 0), 0);
    EXPECT_EQ (beyond.alphaAt (1, 0), 255);
    EXPECT_EQ (beyond.alphaAt (2, 0), 0);
    EXPECT_EQ (beyond.alphaAt (3, 0), 0);

    // A transparency block too short to name a colour makes none transparent.
    GuardedTarget opaque (Mode::plain);
    const auto shortBlock = gifWithAShortTransparencyBlock();
    ASSERT_EQ (decodePicture (shortBlock.data(), shortBlock.size(), standard, opaque), PictureResult::decoded);

    for (int x = 0; x < 4; ++x)
        EXPECT_EQ (opaque.alphaAt (x, 0), 255) << x;
}

TEST (PictureLimits, TheTextIsCappedAndItsHeaderReadBeforeTheDecoders)
{
    const auto png = PictureSamples::png (8, 8);
    const auto base64 = juce::String (PictureSamples::toBase64 (png));

    // A picture followed by `total` - its size zero bytes, which the reader never looks at.
    const auto padded = [&] (std::size_t total)
    {
        auto data = png;
        data.resize (total, 0);
        return juce::String (PictureSamples::toBase64 (data));
    };

    // A JPEG with bytes between two of its segments: a library reads on past them, the header
    // check gives up on a header it cannot walk.
    auto junk = PictureSamples::jpeg (8, 8, PictureSamples::JpegKind::baseline);
    const auto applicationEnd = 4 + (std::size_t) ((junk[4] << 8) | junk[5]);
    junk.insert (junk.begin() + (long) applicationEnd, { 0x00, 0x00 });

    struct Case { const char* name; juce::String text; bool decodes; };
    const Case cases[] = {
        { "a PNG", base64, true },
        { "a PNG padded to the length cap", padded ((std::size_t) NotificationPicture::maxBase64Length / 4 * 3), true },
        { "a PNG padded past the length cap", padded ((std::size_t) NotificationPicture::maxBase64Length / 4 * 3 + 1), false },
        { "a PNG and a character that is no Base64", base64 + "%", false },
        { "a JPEG with bytes between its segments", juce::String (PictureSamples::toBase64 (junk)), false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (NotificationPicture::decode (c.text).isValid(), c.decodes);
    }

    // Headers cut short are no headers: nothing is read past the data's end.
    const auto cut = [] (const Bytes& data, std::size_t size) { return juce::MemoryBlock (data.data(), size); };
    const auto jpeg = PictureSamples::jpeg (8, 8, PictureSamples::JpegKind::baseline);
    std::size_t frame = 2;
    while (! (jpeg[frame] == 0xff && jpeg[frame + 1] == 0xc0))
        ++frame;

    const std::pair<const char*, juce::MemoryBlock> headers[] = {
        { "PNG up to its height", cut (png, 20) },
        { "GIF up to its screen's height", cut (PictureSamples::gif (8, 8), 8) },
        { "JPEG up to its frame's height", cut (jpeg, frame + 6) },
    };

    for (auto& [name, data] : headers)
    {
        SCOPED_TRACE (name);
        int width = 0, height = 0;
        EXPECT_FALSE (NotificationPicture::readDimensions (data, width, height));
    }
}
