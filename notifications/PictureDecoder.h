#pragma once

#include <cstddef>
#include <cstdint>

namespace ZibAudio::PluginNotifications
{

// Decodes a PNG, JPEG or GIF held in memory into 32-bit pixels, through libraries whose errors
// return to the caller: libpng's simplified reader, TurboJPEG, and giflib's record-by-record
// reader. Every size the data gives (a GIF's logical screen and the image descriptor of its
// frame, a JPEG's frame header, a PNG's header) is checked against the limits before any pixel
// memory is asked for; a GIF shows its first frame only, and nothing after it is read.
//
// Independent of the framework, so that it can be run and fuzzed on its own. Any thread; no state.

// Where the pixels go. `allocate` is called at most once, after every check passed, with the
// picture's size; it returns the first byte of the top row (rows `rowBytes` apart, at least
// width * 4 bytes each, all bytes zero) or nullptr to give up. Pixels are written as B, G, R, A
// bytes with the colour premultiplied by the alpha (the framework's ARGB layout on this platform).
class PictureTarget
{
public:
    virtual ~PictureTarget() = default;
    virtual std::uint8_t* allocate (int width, int height, std::size_t& rowBytes) = 0;
};

struct PictureLimits
{
    int maxSide = 4096;             // widest and tallest picture, and frame of a GIF
    std::int64_t maxPixels = 4096 * 4096; // most pixels of a picture, and of a GIF's frame
};

enum class PictureResult
{
    decoded,
    tooLarge, // the data is a picture whose size passes maxSide but not maxPixels
    failed    // not a PNG, JPEG or GIF, damaged, zero-sized, or over maxSide
};

// Decodes `size` bytes at `data`. When the result is not `decoded`, whatever the target was given
// holds no meaningful picture.
PictureResult decodePicture (const std::uint8_t* data, std::size_t size, const PictureLimits& limits,
                             PictureTarget& target);

// The decoders of each format, which decodePicture picks by the data's signature.
PictureResult decodePngPicture (const std::uint8_t* data, std::size_t size, const PictureLimits&, PictureTarget&);
PictureResult decodeJpegPicture (const std::uint8_t* data, std::size_t size, const PictureLimits&, PictureTarget&);
PictureResult decodeGifPicture (const std::uint8_t* data, std::size_t size, const PictureLimits&, PictureTarget&);

// The verdict on a picture's size: decoded when it may be decoded at all.
PictureResult checkPictureSize (std::int64_t width, std::int64_t height, const PictureLimits&);

} // namespace ZibAudio::PluginNotifications
