/*
 * Turns embedded PNGs into images that report their size and format at once but decode their
 * pixels only when first read or drawn. readPngHeader takes width, height and alpha from the
 * header chunks. decodedOnFirstUse uses that header to wrap the bytes in DecodedOnFirstUse, or
 * decodes at once when the header does not read. Every pixel access goes through pixels(), which
 * under a mutex takes the workers' decoded image or decodes the bytes, then forces the result to
 * the size and format already reported.
 */
#include "product_ui/ProductArtImages.h"

#include "product_ui/ProductArtPreparation.h"

#include <mutex>

namespace DrellowUI::ProductArtImages
{
namespace
{
    juce::uint32 bigEndian (const juce::uint8* p)
    {
        // PNG stores lengths and sizes as big-endian 32-bit numbers.
        return ((juce::uint32) p[0] << 24) | ((juce::uint32) p[1] << 16) | ((juce::uint32) p[2] << 8) | (juce::uint32) p[3];
    }

    // Pixel data that stands for the decoded image until its pixels are first asked for.
    class DecodedOnFirstUse : public juce::ImagePixelData
    {
    public:
        DecodedOnFirstUse (const char* name, const EmbeddedResource& b, const PngHeader& header)
            : juce::ImagePixelData (header.hasAlpha ? juce::Image::ARGB : juce::Image::RGB, header.width, header.height),
              resourceName (name), bytes (b)
        {
        }

        std::unique_ptr<juce::LowLevelGraphicsContext> createLowLevelContext() override
        {
            // A context, a clone or bitmap access each go through pixels(), so whichever comes
            // first triggers the decode.
            return pixels()->createLowLevelContext();
        }

        Ptr clone() override { return pixels()->clone(); }

        std::unique_ptr<juce::ImageType> createType() const override
        {
            return std::make_unique<juce::SoftwareImageType>();
        }

        void initialiseBitmapData (juce::Image::BitmapData& data, int x, int y, juce::Image::BitmapData::ReadWriteMode mode) override
        {
            pixels()->initialiseBitmapData (data, x, y, mode);
        }

    private:
        juce::ImagePixelData* pixels()
        {
            // Two threads touching the pixels together decode only once; the second waits and gets
            // the same result.
            const std::lock_guard<std::mutex> l (lock);

            if (decoded.isNull())
            {
                // A worker's decode, when ArtPreparation has finished one, saves decoding here.
                auto image = ArtPreparation::decoded (resourceName.toRawUTF8());
                if (! image.isValid())
                    image = juce::ImageFileFormat::loadFrom (bytes.data, (size_t) bytes.size);

                // Kept to the size and format handed out, whatever the bytes held.
                if (! image.isValid() || image.getWidth() != width || image.getHeight() != height)
                    image = juce::Image (pixelFormat, width, height, true, juce::SoftwareImageType());
                else if (image.getFormat() != pixelFormat)
                    image = image.convertedToFormat (pixelFormat);

                decoded = image;
            }

            return decoded.getPixelData();
        }

        const juce::String resourceName;
        const EmbeddedResource bytes;
        std::mutex lock;
        juce::Image decoded;
    };
}

PngHeader readPngHeader (const EmbeddedResource& bytes)
{
    static const juce::uint8 signature[] = { 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a };
    const auto* p = static_cast<const juce::uint8*> (bytes.data);
    const auto size = (size_t) juce::jmax (0, bytes.size);

    // 33 bytes is the 8-byte signature plus the whole IHDR chunk: 4 length, 4 type, 13 data and 4
    // CRC. IHDR must be the first chunk, so its type sits at offset 12.
    if (! bytes.exists() || size < 33 || std::memcmp (p, signature, sizeof (signature)) != 0
        || std::memcmp (p + 12, "IHDR", 4) != 0)
        return {};

    PngHeader header;
    const auto width = bigEndian (p + 16), height = bigEndian (p + 20);
    // A zero size, or one above 0x7fff, is treated as unreadable, so the image is decoded at once.
    if (width == 0 || height == 0 || width > 0x7fff || height > 0x7fff)
        return {};

    header.width = (int) width;
    header.height = (int) height;
    // Byte 25 is the colour type; bit 4 marks a colour type with an alpha channel.
    header.hasAlpha = (p[25] & 4) != 0;

    // A transparency chunk before the image data gives a palette or grey image alpha too.
    for (size_t offset = 8; offset + 8 <= size;)
    {
        const auto length = (size_t) bigEndian (p + offset);
        if (std::memcmp (p + offset + 4, "tRNS", 4) == 0)
            header.hasAlpha = true;
        // The scan stops at the image data, and when a length exceeds the whole resource.
        if (std::memcmp (p + offset + 4, "IDAT", 4) == 0 || length > size)
            break;
        // Each chunk is its data plus 12 bytes of length, type and CRC.
        offset += length + 12;
    }

    return header;
}

juce::Image decodedOnFirstUse (const char* resourceName, const EmbeddedResource& bytes)
{
    if (! bytes.exists())
        return {};

    const auto header = readPngHeader (bytes);
    if (header.width <= 0)
        return juce::ImageFileFormat::loadFrom (bytes.data, (size_t) bytes.size);

    return juce::Image (new DecodedOnFirstUse (resourceName, bytes, header));
}
}
