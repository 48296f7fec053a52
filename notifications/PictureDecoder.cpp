#include "notifications/PictureDecoder.h"

#include <png.h>
#include <turbojpeg.h>

#include <climits>
#include <cstring>

namespace ZibAudio::PluginNotifications
{

namespace
{
    bool hasSignature (const std::uint8_t* data, std::size_t size, const char* signature, std::size_t length)
    {
        return size >= length && std::memcmp (data, signature, length) == 0;
    }

    // The framework's premultiplication, so that pictures look as they did through its loaders.
    void premultiplyRows (std::uint8_t* pixels, int width, int height, std::size_t rowBytes)
    {
        for (int y = 0; y < height; ++y)
        {
            auto* p = pixels + (std::size_t) y * rowBytes;

            for (int x = 0; x < width; ++x, p += 4)
            {
                const unsigned alpha = p[3];

                if (alpha == 0xff)
                    continue;

                for (int c = 0; c < 3; ++c)
                    p[c] = (std::uint8_t) ((p[c] * alpha + 0x7f) >> 8);
            }
        }
    }

    // Frees the reader's memory on every way out.
    struct PngImage
    {
        PngImage()  { std::memset (&image, 0, sizeof (image)); image.version = PNG_IMAGE_VERSION; }
        ~PngImage() { png_image_free (&image); }
        png_image image;
    };

    struct JpegHandle
    {
        ~JpegHandle() { if (handle != nullptr) tjDestroy (handle); }
        tjhandle handle = tjInitDecompress();
    };
}

PictureResult checkPictureSize (std::int64_t width, std::int64_t height, const PictureLimits& limits)
{
    if (width <= 0 || height <= 0 || width > limits.maxSide || height > limits.maxSide)
        return PictureResult::failed;

    return width * height > limits.maxPixels ? PictureResult::tooLarge : PictureResult::decoded;
}

PictureResult decodePicture (const std::uint8_t* data, std::size_t size, const PictureLimits& limits,
                             PictureTarget& target)
{
    if (data == nullptr)
        return PictureResult::failed;

    if (hasSignature (data, size, "\x89PNG\r\n\x1a\n", 8))
        return decodePngPicture (data, size, limits, target);

    if (hasSignature (data, size, "\xff\xd8", 2))
        return decodeJpegPicture (data, size, limits, target);

    if (hasSignature (data, size, "GIF87a", 6) || hasSignature (data, size, "GIF89a", 6))
        return decodeGifPicture (data, size, limits, target);

    return PictureResult::failed;
}

PictureResult decodePngPicture (const std::uint8_t* data, std::size_t size, const PictureLimits& limits,
                                PictureTarget& target)
{
    PngImage png;

    // The reader returns zero on any error (it keeps its own jump buffer).
    if (png_image_begin_read_from_memory (&png.image, data, size) == 0)
        return PictureResult::failed;

    const auto width = (int) png.image.width, height = (int) png.image.height;
    const auto verdict = checkPictureSize (png.image.width, png.image.height, limits);

    if (verdict != PictureResult::decoded)
        return verdict;

    png.image.format = PNG_FORMAT_BGRA;
    std::size_t rowBytes = 0;
    auto* pixels = target.allocate (width, height, rowBytes);

    // One byte per component: the stride in components is the stride in bytes.
    if (pixels == nullptr || rowBytes > (std::size_t) INT_MAX
        || png_image_finish_read (&png.image, nullptr, pixels, (png_int_32) rowBytes, nullptr) == 0)
        return PictureResult::failed;

    premultiplyRows (pixels, width, height, rowBytes);
    return PictureResult::decoded;
}

PictureResult decodeJpegPicture (const std::uint8_t* data, std::size_t size, const PictureLimits& limits,
                                 PictureTarget& target)
{
    JpegHandle jpeg;
    int width = 0, height = 0, subsampling = 0, colourSpace = 0;

    // TurboJPEG returns -1 on any error (it keeps its own jump buffer).
    if (jpeg.handle == nullptr || size > ULONG_MAX
        || tjDecompressHeader3 (jpeg.handle, data, (unsigned long) size, &width, &height, &subsampling, &colourSpace) != 0)
        return PictureResult::failed;

    const auto verdict = checkPictureSize (width, height, limits);

    if (verdict != PictureResult::decoded)
        return verdict;

    std::size_t rowBytes = 0;
    auto* pixels = target.allocate (width, height, rowBytes);

    if (pixels == nullptr || rowBytes > (std::size_t) INT_MAX)
        return PictureResult::failed;

    // Progressive data may not spend more than a bounded number of scans. A warning (damaged
    // entropy data, a missing end) still leaves a whole picture, as the framework's loader did.
    const auto flags = TJFLAG_LIMITSCANS;

    if (tjDecompress2 (jpeg.handle, data, (unsigned long) size, pixels, width, (int) rowBytes, height, TJPF_BGRA, flags) != 0
        && tjGetErrorCode (jpeg.handle) != TJERR_WARNING)
        return PictureResult::failed;

    return PictureResult::decoded;
}

} // namespace ZibAudio::PluginNotifications
