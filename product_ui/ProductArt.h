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

// The panel's art, by resource name ("Gain_BG_svg", "Background_png"): its bytes, its SVGs
// parsed into drawables, its PNGs decoded, and images reduced to a size. Looks and widgets take
// their art when they are built; nothing here is touched while painting, except that an image
// is decoded on its first draw and a reduction is made for a size not drawn before.
//
// The embedded art is one store for the whole process. It parses each SVG once and hands out
// copies (whose stroke outlines are made once too), and makes each outline once; it decodes each
// image once, on the first use of its pixels, and shares it; it keeps the last few reductions,
// and takes a reduction prepared at build time (resource "<name>_Reduced_png" for "<name>_png")
// when that is the size asked for. While processors live, workers prepare the art ahead of the
// first editor (see processorMade()); what they have not finished when the editor needs it, the
// editor makes itself, so no editor waits for a worker. Drawables are made, copied and handed out
// on the message thread only (or under its lock, as a plug-in wrapper makes the editor).
//
// Any other source (tests hand in their own finder) parses and decodes on every request. The bytes
// a finder returns must outlive every look built from them.
class ArtSource
{
public:
    using Finder = std::function<EmbeddedResource (const char* resourceName)>;

    explicit ArtSource (Finder finderToUse);

    // The embedded resources of the plug-in.
    static const ArtSource& embedded();

    EmbeddedResource find (const char* resourceName) const;

    // The parsed SVG, or null when the resource is missing or does not parse. Message thread.
    std::unique_ptr<juce::Drawable> drawable (const char* resourceName) const;

    // The outline of the parsed SVG (non-zero winding, as the drawable gives it); empty when
    // the resource is missing or does not parse.
    juce::Path outline (const char* resourceName) const;

    // The decoded image; an invalid image when the resource is missing or does not decode.
    // Message thread.
    juce::Image image (const char* resourceName) const;

    // The resource's image reduced to this size as reduce() makes it (or as prepared at build
    // time). Message thread.
    juce::Image reducedImage (const char* resourceName, int width, int height) const;

    // Starts making the reduction reducedImage() would make for this size on a worker, when it
    // is not at hand: a later reducedImage() for the size takes it, or waits for it when the
    // worker is making it. Only the size asked for last is made. Message thread.
    void reduceAhead (const char* resourceName, int width, int height) const;

    // The image reduced to this size: halved while that stays at least as large, then scaled the
    // rest of the way. Any thread.
    static juce::Image reduce (const juce::Image& source, int width, int height);

    // The maker logo's animation frames, in frame order (invalid images for missing frames).
    juce::Array<juce::Image> makerLogoFrames() const;

    // A processor was made: the workers start preparing the embedded art unless they run or are
    // through, and once they have parsed the SVGs the message thread makes their drawables, and
    // then the looks' outlines, a few at a time between its other messages. Any thread.
    static void processorMade();

    // A processor made after processorMade() is gone: the last one stops the workers (each
    // finishes the piece it is on); what they left undone is made when it is needed.
    static void processorGone();

    // Called by an editor before it makes anything that could draw or measure text: a worker may
    // be making the editor's fonts (at the editor's own priority); when none has started on them,
    // the editor makes them itself. While it waits it parses the panel's SVGs nobody took yet and
    // makes the drawables the panel has not taken yet. Message thread.
    static void prepareForEditor();

    // Called by an editor once it is built, before its first paint: the knobs' shadows go into
    // the framework's image cache, where the looks find them. Message thread.
    static void editorBuilt();

    // Makes whatever the workers have not made yet and waits for them to finish. For measuring
    // the preparation on its own. Message thread.
    static void finishPreparing();

    // How many outlines the embedded store holds (for tests). Message thread.
    static int outlinesMade();

private:
    Finder finder;
    bool isEmbedded = false;
};

} // namespace DrellowUI
