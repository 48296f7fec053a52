/*
 * Keeps the embedded art decoded once per process in a singleton that is deleted at framework
 * shutdown. image() fills a name-keyed map, first from the preloader's finished image and
 * otherwise by decoding the resource bytes. reducedImage() keeps a short most-recent-last list of
 * resized copies, taking the preloader's reduction before making its own. Both touch the singleton
 * without a lock, so they assert the message thread; reduce() and its helper share no state.
 */
#include "PanelArtCache.h"

#include "PanelArtPreloader.h"
#include "ProductArt.h"

#include "widgets/ZibLogo.h"

#include <BinaryData.h>

#include <map>
#include <string>
#include <vector>

namespace DrellowUI::PanelArtCache
{
namespace
{
    // Parsed art of this process, released when the framework shuts down.
    class Cache : public juce::DeletedAtShutdown
    {
    public:
        // Clearing the instance pointer lets a framework started again in the same process make a
        // new Cache instead of reaching a deleted one.
        ~Cache() override { clearSingletonInstance(); }

        std::map<std::string, juce::Image> images;

        struct Reduced
        {
            std::string name;
            int width, height;
            juce::Image image;
        };
        std::vector<Reduced> reduced; // most recent last
        // At most four reductions are kept; the front one, the least recently used, is dropped
        // first.
        static constexpr size_t reducedKept = 4;

        JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (Cache)
    };

    JUCE_IMPLEMENT_SINGLETON (Cache)
}

Bytes bytes (const char* resourceName)
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource (resourceName, size);
    if (data == nullptr || size <= 0)
        return {};
    return { data, size };
}

std::unique_ptr<juce::Drawable> drawable (const char* resourceName)
{
    // One parse per process, shared with the looks.
    return ArtSource::embedded().drawable (resourceName);
}

namespace
{
    // As juce::Image::rescaled, but into a cleared image: the framework leaves an image without
    // alpha uncleared, and the partly covered edge pixels would blend with whatever memory held.
    juce::Image rescaled (const juce::Image& source, int width, int height)
    {
        // The true argument clears the new image, which has the source's pixel-data type and
        // format.
        juce::Image result (source.getPixelData()->createType()->create (source.getFormat(), width, height, true));
        juce::Graphics g (result);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.drawImageTransformed (source, juce::AffineTransform::scale ((float) width / (float) source.getWidth(),
                                                                      (float) height / (float) source.getHeight()), false);
        return result;
    }
}

juce::Image reduce (const juce::Image& source, int width, int height)
{
    auto result = source;
    if (! result.isValid() || width <= 0 || height <= 0)
        return result;

    // Example: 3256 x 1324 towards 700 x 300 halves to 1628 x 662, then 814 x 331, stops because
    // 407 < 700, then scales once to 700 x 300.
    while (result.getWidth() / 2 >= width && result.getHeight() / 2 >= height)
        result = rescaled (result, result.getWidth() / 2, result.getHeight() / 2);

    if (result.getWidth() != width || result.getHeight() != height)
        result = rescaled (result, width, height);

    return result;
}

juce::Image reducedImage (const char* resourceName, int width, int height)
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto& kept = Cache::getInstance()->reduced;

    for (auto it = kept.begin(); it != kept.end(); ++it)
    {
        if (it->name == resourceName && it->width == width && it->height == height)
        {
            // Moving the hit to the back marks it as most recent, so eviction below drops the
            // oldest use.
            auto entry = std::move (*it);
            kept.erase (it);
            kept.push_back (std::move (entry));
            return kept.back().image;
        }
    }

    auto result = PanelArtPreloader::takeReduced (resourceName, width, height);
    if (! result.isValid())
        result = reduce (image (resourceName), width, height);

    if (kept.size() >= Cache::reducedKept)
        kept.erase (kept.begin());
    kept.push_back ({ resourceName, width, height, result });
    return result;
}

juce::Array<juce::Image> makerLogoFrames()
{
    juce::Array<juce::Image> frames;
    auto names = ZibLogo::frameResourceNames();
    // The frames come out in the names' ascending order.
    names.sort (false);

    for (auto& name : names)
        frames.add (image (name.toRawUTF8()));

    return frames;
}

juce::Image image (const char* resourceName)
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto& decoded = Cache::getInstance()->images;
    auto found = decoded.find (resourceName);

    // A missing or undecodable resource is stored as an invalid image too, so it is not tried
    // again.
    if (found == decoded.end())
    {
        auto made = PanelArtPreloader::take (resourceName);
        const auto resource = bytes (resourceName);
        if (! made.isValid() && resource.data != nullptr)
            made = juce::ImageCache::getFromMemory (resource.data, resource.size);
        found = decoded.emplace (resourceName, made).first;
    }

    return found->second;
}
}
