#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// Small pictures for the look tests: solid rectangles whose colour tells which drawable
// was painted, and rendering into a plain ARGB image.
namespace LooksTest
{
    inline std::unique_ptr<juce::Drawable> solid (juce::Colour colour, float w = 10.0f, float h = 10.0f)
    {
        auto drawable = std::make_unique<juce::DrawablePath>();
        juce::Path p;
        p.addRectangle (0.0f, 0.0f, w, h);
        drawable->setPath (p);
        drawable->setFill (colour);
        return drawable;
    }

    inline juce::Image blankImage (int w, int h)
    {
        return juce::Image (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
    }

    // A PNG of one colour, in memory.
    inline juce::MemoryBlock solidPng (juce::Colour colour, int w, int h)
    {
        juce::Image image (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
        image.clear (image.getBounds(), colour);
        juce::MemoryBlock block;
        juce::MemoryOutputStream out (block, false);
        juce::PNGImageFormat().writeImageToStream (image, out);
        out.flush();
        return block;
    }

    inline bool near (juce::Colour a, juce::Colour b, int tolerance = 3)
    {
        return std::abs ((int) a.getRed() - (int) b.getRed()) <= tolerance
            && std::abs ((int) a.getGreen() - (int) b.getGreen()) <= tolerance
            && std::abs ((int) a.getBlue() - (int) b.getBlue()) <= tolerance
            && std::abs ((int) a.getAlpha() - (int) b.getAlpha()) <= tolerance;
    }
}
