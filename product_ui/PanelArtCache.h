#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The panel's embedded art, found by resource name ("Background_png", "Number_Frame_On_Hover_svg").
// Each piece is parsed or decoded once per process and kept until the framework shuts down:
// later editors get copies of the parsed drawables (through the looks' ArtSource) and share the
// decoded images, so opening the editor again parses nothing, and painting never parses.
// Message thread only, but for reduce().
namespace DrellowUI::PanelArtCache
{
    // The embedded bytes of a resource; nullptr and 0 when there is none of that name.
    struct Bytes
    {
        const void* data = nullptr;
        int size = 0;
    };

    Bytes bytes (const char* resourceName);

    // A new copy of the parsed SVG; nullptr when the resource is missing or does not parse.
    std::unique_ptr<juce::Drawable> drawable (const char* resourceName);

    // The decoded image; an invalid image when the resource is missing or does not decode.
    juce::Image image (const char* resourceName);

    // The image reduced to this size: halved while that stays at least as large, then scaled the
    // rest of the way. Any thread.
    juce::Image reduce (const juce::Image& source, int width, int height);

    // The resource's image reduced as above (by the preloader when it made this size). The last
    // few sizes are kept, so reopening an editor reduces nothing.
    juce::Image reducedImage (const char* resourceName, int width, int height);

    // The maker logo's animation frames, in frame order (invalid images for missing frames).
    juce::Array<juce::Image> makerLogoFrames();
}
