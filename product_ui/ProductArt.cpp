#include "product_ui/ProductArt.h"

#include <BinaryData.h>

namespace DrellowUI
{

ArtSource::ArtSource (Finder finderToUse) : finder (std::move (finderToUse)) {}

const ArtSource& ArtSource::embedded()
{
    static const ArtSource source ([] (const char* resourceName)
    {
        EmbeddedResource resource;
        resource.data = BinaryData::getNamedResource (resourceName, resource.size);

        if (resource.data == nullptr)
            resource.size = 0;

        return resource;
    });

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
    const auto resource = find (resourceName);

    if (! resource.exists())
        return {};

    return juce::Drawable::createFromImageData (resource.data, (size_t) resource.size);
}

juce::Path ArtSource::outline (const char* resourceName) const
{
    if (auto parsed = drawable (resourceName))
        return parsed->getOutlineAsPath();

    return {};
}

} // namespace DrellowUI
