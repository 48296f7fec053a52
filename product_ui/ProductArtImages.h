#pragma once

#include "product_ui/ProductArt.h"

// Images of the embedded art that are decoded on the first use of their pixels, not when they are
// handed out: a look, the panel or the logo can hold and measure an image that no paint has
// needed yet (the full-size background while the editor draws the reduced one, the logo's frames
// before it animates) at no cost. Internal to ProductArt.
namespace DrellowUI::ProductArtImages
{
    // An image of the PNG's size and format whose pixels are decoded at their first use (taken
    // from the art workers when one has decoded it, else decoded then, on the thread that uses
    // them). Other data, or a PNG whose header does not read, is decoded at once. An invalid
    // image when there are no bytes.
    juce::Image decodedOnFirstUse (const char* resourceName, const EmbeddedResource& bytes);

    struct PngHeader
    {
        int width = 0, height = 0;
        bool hasAlpha = false;
    };

    // The size and alpha of a PNG as its header gives them; width and height 0 when the bytes
    // are no PNG.
    PngHeader readPngHeader (const EmbeddedResource& bytes);
}
