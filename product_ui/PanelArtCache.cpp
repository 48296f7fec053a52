#include "PanelArtCache.h"

#include <BinaryData.h>

#include <map>
#include <string>

namespace DrellowUI::PanelArtCache
{
namespace
{
    // Parsed art of this process, released when the framework shuts down.
    class Cache : public juce::DeletedAtShutdown
    {
    public:
        ~Cache() override { clearSingletonInstance(); }

        std::map<std::string, std::unique_ptr<juce::Drawable>> drawables;
        std::map<std::string, juce::Image> images;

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
    JUCE_ASSERT_MESSAGE_THREAD
    auto& parsed = Cache::getInstance()->drawables;
    auto found = parsed.find (resourceName);

    if (found == parsed.end())
    {
        const auto resource = bytes (resourceName);
        std::unique_ptr<juce::Drawable> made;
        if (resource.data != nullptr)
            made = juce::Drawable::createFromImageData (resource.data, (size_t) resource.size);
        found = parsed.emplace (resourceName, std::move (made)).first;
    }

    return found->second != nullptr ? found->second->createCopy() : nullptr;
}

juce::Image image (const char* resourceName)
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto& decoded = Cache::getInstance()->images;
    auto found = decoded.find (resourceName);

    if (found == decoded.end())
    {
        const auto resource = bytes (resourceName);
        juce::Image made;
        if (resource.data != nullptr)
            made = juce::ImageCache::getFromMemory (resource.data, resource.size);
        found = decoded.emplace (resourceName, made).first;
    }

    return found->second;
}
}
