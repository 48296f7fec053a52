#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// The workers behind ArtSource::embedded() (ProductArt.h): they parse the panel's SVGs into XML,
// decode its images (the knobs' shadows among them) and make the editor's fonts. Nothing they
// make is a component: drawables are made from their XML on the message thread. The pieces a
// first paint needs come first and are made at the editor's own priority; the rest at a low one.
// A piece is handed over only once it is made: nothing here waits for a worker, except
// waitForFonts().
namespace DrellowUI::ArtPreparation
{
    void processorMade();
    void processorGone();

    // Returns once the fonts are made: made here when no worker took them yet, else waits for the
    // worker making them (which runs at the editor's own priority). Meanwhile the message thread
    // parses the next SVGs nobody took, and when there are none calls useTheWait, which does one
    // small piece of the editor's own work and returns false when it has none ready. Message thread.
    void waitForFonts (const std::function<bool()>& useTheWait = {});

    // Puts the knobs' shadows into juce::ImageCache, where the looks find them: decoded here
    // when no worker took them yet; one a worker is decoding is left out. Message thread.
    void putShadowsInImageCache();

    // Makes every piece not taken yet here and waits for the workers. Message thread.
    void finish();

    // The parsed XML of an SVG when a worker has made it; null otherwise, and on a second take.
    std::unique_ptr<juce::XmlElement> takeXml (const char* resourceName);

    // The decoded image when a worker has made it; an invalid image otherwise.
    juce::Image decoded (const char* resourceName);

    // Whether every SVG the workers parse is parsed (taken or not).
    bool svgsParsed();

    // The SVGs the workers parse: the panel's art that the looks, widgets and panel take.
    juce::StringArray svgNames();

    // The images the workers decode, in order.
    juce::StringArray imageNames();
}
