#pragma once

#include <juce_graphics/juce_graphics.h>

// Decodes the panel's large bitmaps (the background and the maker logo's frames) on a worker
// thread, started when the first processor is made, so that opening the first editor of a
// process finds them ready instead of decoding them on the message thread. Once per process;
// the worker is stopped when the framework shuts down.
namespace DrellowUI::PanelArtPreloader
{
    // Starts the worker unless it ran already. Any thread.
    void start();

    // The preloaded image of this resource, waiting for the worker when it is still decoding;
    // an invalid image when the resource is not preloaded (or the worker never started).
    juce::Image take (const char* resourceName);
}
