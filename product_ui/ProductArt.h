#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace DrellowUI
{

// Bytes of one embedded resource; empty when there is no resource of that name.
struct EmbeddedResource
{
    const void* data = nullptr;
    int size = 0;

    bool exists() const noexcept { return data != nullptr && size > 0; }
};

// Where the panel's looks and widgets take their art from: the plug-in's embedded resources,
// looked up by resource name ("Gain_BG_svg"), or any other finder (tests hand in their own).
// Looks take their art when they are built; nothing here is touched while painting, except
// that PNG bytes found here are decoded through juce::ImageCache at paint time (the panel art
// preloader keeps the embedded ones there). The embedded source parses each SVG once per
// process, or takes it from the preloader that parsed it already, and hands out copies (message
// thread only); other sources parse on every request. The bytes a finder returns must outlive every look built
// from them.
class ArtSource
{
public:
    using Finder = std::function<EmbeddedResource (const char* resourceName)>;

    explicit ArtSource (Finder finderToUse);

    // The embedded resources of the plug-in.
    static const ArtSource& embedded();

    EmbeddedResource find (const char* resourceName) const;

    // The parsed SVG, or null when the resource is missing or does not parse.
    std::unique_ptr<juce::Drawable> drawable (const char* resourceName) const;

    // The outline of the parsed SVG (non-zero winding, as the drawable gives it); empty when
    // the resource is missing or does not parse.
    juce::Path outline (const char* resourceName) const;

private:
    ArtSource (Finder finderToUse, bool keepParsedArt);

    Finder finder;
    bool keepsParsedArt = false;
};

} // namespace DrellowUI
