#include "product_ui/ProductArt.h"

#include "product_ui/PanelArtPreloader.h"

#include <BinaryData.h>

#include <map>
#include <string>

namespace DrellowUI
{

namespace
{
    // The embedded art parsed so far in this process, by resource name (null for art that did
    // not parse), released when the framework shuts down. Later looks get copies, so building
    // the panel again parses nothing.
    class ParsedEmbeddedArt : public juce::DeletedAtShutdown
    {
    public:
        ~ParsedEmbeddedArt() override { clearSingletonInstance(); }

        std::map<std::string, std::unique_ptr<juce::Drawable>> drawables;

        JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (ParsedEmbeddedArt)
    };

    JUCE_IMPLEMENT_SINGLETON (ParsedEmbeddedArt)

    std::unique_ptr<juce::Drawable> parse (const EmbeddedResource& resource)
    {
        if (! resource.exists())
            return {};

        return juce::Drawable::createFromImageData (resource.data, (size_t) resource.size);
    }
}

ArtSource::ArtSource (Finder finderToUse) : finder (std::move (finderToUse)) {}

ArtSource::ArtSource (Finder finderToUse, bool keepParsedArt)
    : finder (std::move (finderToUse)), keepsParsedArt (keepParsedArt)
{
}

const ArtSource& ArtSource::embedded()
{
    static const ArtSource source ([] (const char* resourceName)
    {
        EmbeddedResource resource;
        resource.data = BinaryData::getNamedResource (resourceName, resource.size);

        if (resource.data == nullptr)
            resource.size = 0;

        return resource;
    }, true);

    return source;
}

EmbeddedResource ArtSource::find (const char* resourceName) const
{
    if (finder == nullptr || resourceName == nullptr)
        return {};

    auto resource = finder (resourceName);
    return resource.exists() ? resource : EmbeddedResource {};
}

std::unique_ptr<juce::Drawable> ArtSource::drawable (const char* resourceName) const
{
    if (! keepsParsedArt || resourceName == nullptr)
        return parse (find (resourceName));

    JUCE_ASSERT_MESSAGE_THREAD
    auto& parsed = ParsedEmbeddedArt::getInstance()->drawables;
    auto found = parsed.find (resourceName);

    if (found == parsed.end())
    {
        // The first request of a piece the preloader parsed gets the preloader's spare copy.
        auto preloaded = PanelArtPreloader::takeDrawable (resourceName);

        if (preloaded.kept != nullptr)
        {
            parsed.emplace (resourceName, std::move (preloaded.kept));
            return std::move (preloaded.copy);
        }

        found = parsed.emplace (resourceName, parse (find (resourceName))).first;
    }

    return found->second != nullptr ? found->second->createCopy() : nullptr;
}

juce::Path ArtSource::outline (const char* resourceName) const
{
    if (auto parsed = drawable (resourceName))
        return parsed->getOutlineAsPath();

    return {};
}

} // namespace DrellowUI
