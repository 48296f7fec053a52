#pragma once

// Compares rendered pictures pixel by pixel with reference pictures kept in the source tree.
// A picture that differs in more pixels than the tolerance lets through fails the test and
// writes the rendered picture and a difference picture (differing pixels in red over the dimmed
// rendering) to an output folder in the build. With a named environment variable set, the
// pictures are written as the new references instead (the update scripts under
// tools/screenshot set it); look at every changed picture before committing it.
#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <vector>

namespace TestSupport::ReferencePictures
{
    struct Picture
    {
        juce::String name; // the file name without ".png"
        juce::Image image;
    };

    // How far a rendering may stray: a channel may differ by `channel` without counting, and
    // `pixels` pixels may differ beyond it. Room for a rounding step in antialiasing between
    // builds, far less than a wrong colour, text or layout changes.
    struct Tolerance
    {
        int channel = 8;
        int pixels = 16;
    };

    struct Comparison
    {
        int differing = 0;
        int largest = 0;
        juce::Image picture; // differing pixels in red over the dimmed rendering
    };

    inline Comparison compare (const juce::Image& rendered, const juce::Image& reference, int channelTolerance)
    {
        Comparison result;
        result.picture = juce::Image (juce::Image::RGB, rendered.getWidth(), rendered.getHeight(), true);
        const juce::Image::BitmapData a (rendered, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData b (reference, juce::Image::BitmapData::readOnly);
        juce::Image::BitmapData out (result.picture, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < rendered.getHeight(); ++y)
            for (int x = 0; x < rendered.getWidth(); ++x)
            {
                const auto p = a.getPixelColour (x, y), q = b.getPixelColour (x, y);
                const int difference = juce::jmax (std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                                   std::abs (p.getBlue() - q.getBlue()));
                result.largest = juce::jmax (result.largest, difference);

                if (difference > channelTolerance)
                {
                    ++result.differing;
                    out.setPixelColour (x, y, juce::Colour (0xffff2020));
                }
                else
                {
                    out.setPixelColour (x, y, p.withMultipliedBrightness (0.3f));
                }
            }

        return result;
    }

    // Without an alpha channel: what the references hold (transparent pixels become black).
    inline juce::Image opaque (const juce::Image& image) { return image.convertedToFormat (juce::Image::RGB); }

    inline bool writePng (const juce::Image& image, const juce::File& file)
    {
        (void) file.getParentDirectory().createDirectory();
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat png;
        return out.openedOk() && png.writeImageToStream (image, out);
    }

    // True when `writeVariable` is set in the environment: the caller writes the references
    // (writeReferences) instead of comparing.
    inline bool writingReferences (const char* writeVariable) { return std::getenv (writeVariable) != nullptr; }

    inline void writeReferences (const std::vector<Picture>& pictures, const juce::File& referenceFolder)
    {
        for (const auto& picture : pictures)
            EXPECT_TRUE (writePng (opaque (picture.image), referenceFolder.getChildFile (picture.name + ".png")))
                << picture.name;
    }

    // Compares each picture with <referenceFolder>/<name>.png, failing the test for each one
    // that differs beyond the tolerance (its rendering and difference go to `outputFolder`).
    inline void expectLikeReferences (const std::vector<Picture>& pictures, const juce::File& referenceFolder,
                                      const juce::File& outputFolder, Tolerance tolerance = {})
    {
        for (const auto& picture : pictures)
        {
            SCOPED_TRACE (picture.name.toStdString());
            const auto file = referenceFolder.getChildFile (picture.name + ".png");
            const auto reference = juce::ImageFileFormat::loadFrom (file);

            if (! reference.isValid())
            {
                ADD_FAILURE() << "no reference picture " << file.getFullPathName();
                continue;
            }

            if (picture.image.getBounds() != reference.getBounds())
            {
                writePng (opaque (picture.image), outputFolder.getChildFile (picture.name + ".png"));
                ADD_FAILURE() << "rendered " << picture.image.getWidth() << " x " << picture.image.getHeight()
                              << ", the reference is " << reference.getWidth() << " x " << reference.getHeight();
                continue;
            }

            const auto result = compare (picture.image, reference, tolerance.channel);
            std::cout << picture.name << ": " << result.differing << " pixels differ by more than " << tolerance.channel
                      << ", largest difference " << result.largest << std::endl;

            if (result.differing > tolerance.pixels)
            {
                writePng (opaque (picture.image), outputFolder.getChildFile (picture.name + ".png"));
                writePng (result.picture, outputFolder.getChildFile (picture.name + "-difference.png"));
                ADD_FAILURE() << result.differing << " pixels differ from " << file.getFullPathName() << "; see "
                              << outputFolder.getChildFile (picture.name + "-difference.png").getFullPathName();
            }
        }
    }
}
