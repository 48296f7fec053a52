/*
 * Wraps another image's pixel memory in a second pixel-data object, so a second juce::Image writes
 * straight into the owner's pixels while keeping its own listener list. The constructor opens the
 * owner once for read-write to learn its base pointer and strides. After that, every bitmap
 * request and graphics context on the wrapper works from that pointer alone. The owner is held by
 * value.
 */
#include "SharedPixelsImage.h"

namespace DrellowUI
{
namespace
{
    class SharedPixels final : public juce::ImagePixelData
    {
    public:
        explicit SharedPixels (const juce::Image& ownerToShare)
            : juce::ImagePixelData (ownerToShare.getFormat(), ownerToShare.getWidth(), ownerToShare.getHeight()),
              owner (ownerToShare)
        {
            const juce::Image::BitmapData data (owner, juce::Image::BitmapData::readWrite);
            pixels = data.data;
            lineStride = data.lineStride;
            pixelStride = data.pixelStride;
        }

        std::unique_ptr<juce::LowLevelGraphicsContext> createLowLevelContext() override
        {
            // Listeners hear of the change before the context is handed out, since anything drawn
            // through it alters the pixels.
            sendDataChangeMessage();
            return std::make_unique<juce::LowLevelGraphicsSoftwareRenderer> (juce::Image (*this));
        }

        void initialiseBitmapData (juce::Image::BitmapData& bitmap, int x, int y, juce::Image::BitmapData::ReadWriteMode mode) override
        {
            // Byte offset of pixel (x, y): for x 2, y 3, pixelStride 4 and lineStride 400, that is
            // 8 + 1200 = 1208.
            const auto offset = (size_t) x * (size_t) pixelStride + (size_t) y * (size_t) lineStride;
            bitmap.data = pixels + offset;
            // Counts from the requested pixel to the end of the last row's pixels: for 100 x 50 at
            // (0, 0) with strides 4 and 400, that is 49 x 400 + 400 = 20000 bytes.
            bitmap.size = (size_t) (height - 1) * (size_t) lineStride + (size_t) width * (size_t) pixelStride - offset;
            bitmap.pixelFormat = pixelFormat;
            bitmap.lineStride = lineStride;
            bitmap.pixelStride = pixelStride;

            // Read-only access leaves this image's listeners untold.
            if (mode != juce::Image::BitmapData::readOnly)
                sendDataChangeMessage();
        }

        // A clone gets its own copy of the owner's pixels and no longer shares them.
        Ptr clone() override                                     { return owner.createCopy().getPixelData(); }
        std::unique_ptr<juce::ImageType> createType() const override { return owner.getPixelData()->createType(); }

    private:
        const juce::Image owner;
        juce::uint8* pixels = nullptr;
        int lineStride = 0, pixelStride = 0;
    };
}

juce::Image sharedPixelsImage (const juce::Image& owner)
{
    if (! owner.isValid())
        return {};

    return juce::Image (juce::ImagePixelData::Ptr (new SharedPixels (owner)));
}

} // namespace DrellowUI
