// Notification pictures from their Base64 text through every check and decoder. Besides the
// sanitizers' findings, it stops at any request for pixel memory beyond the limits.
#include "fuzz/FuzzInputs.h"
#include "notifications/PictureText.h"

#include <vector>

namespace
{
    using namespace ZibAudio::PluginNotifications;

    struct CheckedTarget final : PictureTarget
    {
        explicit CheckedTarget (std::int64_t limit) : pixelLimit (limit) {}

        std::uint8_t* allocate (int width, int height, std::size_t& rowBytes) override
        {
            if (allocations++ > 0 || width <= 0 || height <= 0 || width > PictureText::maxSide
                || height > PictureText::maxSide || (std::int64_t) width * height > pixelLimit)
                __builtin_trap();

            // Rows a little longer than needed, as the framework's images may have them.
            rowBytes = (std::size_t) width * 4 + 4;
            pixels.assign (rowBytes * (std::size_t) height, 0);
            return pixels.data();
        }

        std::int64_t pixelLimit;
        int allocations = 0;
        std::vector<std::uint8_t> pixels;
    };
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    // Every other input gets a small budget, as a card late in a long list does.
    const std::int64_t limit = size > 0 && (data[0] & 2) != 0 ? 64 * 64 : PictureText::maxPixels;
    CheckedTarget target (limit);
    const auto result = PictureText::decode (FuzzInputs::pictureText (data, size), limit, target);

    if (result == PictureResult::decoded && target.allocations != 1)
        __builtin_trap();

    return 0;
}
