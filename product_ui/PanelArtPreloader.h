#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// Prepares the panel's art on a worker thread, started when the first processor is made, so that
// opening the first editor of a process finds it ready instead of doing the work on the message
// thread: the large bitmaps (the background, the display's screen and glass, the maker logo's
// frames) are decoded, the background is reduced to the editor's default size, the knobs'
// shadows are decoded into juce::ImageCache and held there for good, and the panel's SVGs are
// parsed (into drawables that belong to no window until the message thread takes them). Inside a
// plug-in format's wrapper it also makes the editor's fonts (see waitUntilDone).
// Once per process; the worker is stopped when the framework shuts down.
//
// Each piece can be taken once by the message thread's caches (PanelArtCache, ArtSource); a
// take waits for the worker when it is still busy. Nothing is taken while painting.
namespace DrellowUI::PanelArtPreloader
{
    // A processor was made: starts the worker unless it runs or has nothing left to do. Any thread.
    void start();

    // A processor made after start() is gone: the last one stops the worker (waiting for the
    // task it is on); what it left undone is done by the first editor that needs it.
    void processorGone();

    // Waits for the worker to finish (at once when it never started). The editor calls this
    // before it makes anything that could draw or measure text: until then the worker may be
    // making the fonts.
    void waitUntilDone();

    // The preloaded image of this resource, waiting for the worker when it is still decoding;
    // an invalid image when the resource is not preloaded (or the worker never started).
    juce::Image take (const char* resourceName);

    // The resource's image reduced to exactly this size (as PanelArtCache::reduce makes it) when
    // the worker made that size; an invalid image otherwise.
    juce::Image takeReduced (const char* resourceName, int width, int height);

    // An SVG parsed on the worker: the drawable for the message thread's cache to keep and a
    // copy of it to hand out first. Both null when the worker did not parse this resource, or
    // it did not parse.
    struct ParsedArt
    {
        std::unique_ptr<juce::Drawable> kept, copy;
    };

    // Hands the parsed SVG over to the calling (message) thread; a second take gets nothing.
    ParsedArt takeDrawable (const char* resourceName);

    // The SVG resources the worker parses: the panel's art that the looks, widgets and panel
    // take from the embedded resources.
    juce::StringArray drawableNames();
}
