#pragma once

#include "product_ui/ProductArt.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>
#include <string>

// Art for the look tests, found by resource name like the embedded art. Every SVG asked for
// without a shape of its own is a solid rectangle in a colour of its own, so a sampled pixel
// tells which art was drawn. Tests give shapes (masks, rings) and PNGs where they need them.
class FakeArt
{
public:
    FakeArt() = default;
    FakeArt (const FakeArt&) = delete;

    ~FakeArt()
    {
        // The image cache keys PNGs by their address; forget ours before the bytes go.
        juce::ImageCache::releaseUnusedImages();
    }

    // A solid rectangle of the canvas size.
    void solid (const std::string& name, float w = 100.0f, float h = 100.0f)
    {
        const auto colour = nextColour();
        colours[name] = colour;
        svg (name, w, h, rectangle (0, 0, w, h, colour));
    }

    // An SVG of the canvas size holding the given elements.
    void svg (const std::string& name, float w, float h, const std::string& elements)
    {
        resources[name] = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + num (w) + "\" height=\"" + num (h)
                        + "\" viewBox=\"0 0 " + num (w) + " " + num (h) + "\">" + elements + "</svg>";
    }

    void png (const std::string& name, juce::Colour colour, int w, int h)
    {
        juce::Image image (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
        image.clear (image.getBounds(), colour);
        pngImage (name, image);
    }

    void pngImage (const std::string& name, const juce::Image& image)
    {
        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream (image, out);
        resources[name].assign ((const char*) out.getData(), out.getDataSize());
    }

    // Bytes that are neither SVG nor an image.
    void broken (const std::string& name) { resources[name] = "not a picture"; }

    // The art source: unknown SVG names get a solid 100 x 100 rectangle unless `strict`.
    DrellowUI::ArtSource source (bool strict = false)
    {
        return DrellowUI::ArtSource ([this, strict] (const char* name) -> DrellowUI::EmbeddedResource
        {
            auto it = resources.find (name);

            if (it == resources.end() && ! strict && juce::String (name).endsWith ("_svg"))
            {
                solid (name);
                it = resources.find (name);
            }

            if (it == resources.end())
                return {};

            return { it->second.data(), (int) it->second.size() };
        });
    }

    // The colour of a solid art, and the art whose colour a pixel shows ("" for none).
    juce::Colour colourOf (const std::string& name) const { return colours.at (name); }

    std::string artAt (juce::Colour pixel) const
    {
        for (const auto& [name, colour] : colours)
            if (near (pixel, colour, 2))
                return name;

        return {};
    }

    static std::string rectangle (float x, float y, float w, float h, juce::Colour c)
    {
        return "<rect x=\"" + num (x) + "\" y=\"" + num (y) + "\" width=\"" + num (w) + "\" height=\"" + num (h)
             + "\" fill=\"#" + c.toDisplayString (false).toStdString() + "\"/>";
    }

    static bool near (juce::Colour a, juce::Colour b, int tolerance = 3)
    {
        return std::abs ((int) a.getRed() - (int) b.getRed()) <= tolerance
            && std::abs ((int) a.getGreen() - (int) b.getGreen()) <= tolerance
            && std::abs ((int) a.getBlue() - (int) b.getBlue()) <= tolerance
            && std::abs ((int) a.getAlpha() - (int) b.getAlpha()) <= tolerance;
    }

    static std::string num (float v) { return juce::String (v).toStdString(); }

private:
    juce::Colour nextColour()
    {
        // Well apart in hue and brightness, opaque.
        ++count;
        return juce::Colour::fromHSV (std::fmod ((float) count * 0.137f, 1.0f), 0.9f,
                                      0.45f + 0.5f * std::fmod ((float) count * 0.31f, 1.0f), 1.0f);
    }

    std::map<std::string, std::string> resources;
    std::map<std::string, juce::Colour> colours;
    int count = 0;
};

namespace LooksRender
{
    inline juce::Image blank (int w, int h)
    {
        return juce::Image (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
    }

    // Paints a component (and its children) into a fresh image of its size.
    inline juce::Image paint (juce::Component& c)
    {
        auto image = blank (c.getWidth(), c.getHeight());
        juce::Graphics g (image);
        c.paintEntireComponent (g, true);
        return image;
    }
}
