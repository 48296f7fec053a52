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
        ~Cache() override { clearSingletonInstance(); }

        std::map<std::string, juce::Image> images;

        struct Reduced
        {
            std::string name;
            int width, height;
            juce::Image image;
        };
        std::vector<Reduced> reduced; // most recent last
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

juce::Image reducedImage (const char* resourceName, int width, int height)
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto& kept = Cache::getInstance()->reduced;

    for (auto it = kept.begin(); it != kept.end(); ++it)
    {
        if (it->name == resourceName && it->width == width && it->height == height)
        {
            auto entry = std::move (*it);
            kept.erase (it);
            kept.push_back (std::move (entry));
            return kept.back().image;
        }
    }

    auto result = image (resourceName);
    if (! result.isValid() || width <= 0 || height <= 0)
        return result;

    while (result.getWidth() / 2 >= width && result.getHeight() / 2 >= height)
        result = result.rescaled (result.getWidth() / 2, result.getHeight() / 2, juce::Graphics::highResamplingQuality);

    if (result.getWidth() != width || result.getHeight() != height)
        result = result.rescaled (width, height, juce::Graphics::highResamplingQuality);

    if (kept.size() >= Cache::reducedKept)
        kept.erase (kept.begin());
    kept.push_back ({ resourceName, width, height, result });
    return result;
}

juce::Array<juce::Image> makerLogoFrames()
{
    juce::Array<juce::Image> frames;
    auto names = ZibLogo::frameResourceNames();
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
