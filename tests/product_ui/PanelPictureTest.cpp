// The whole editor as a picture: rendered with fixed input (tools/screenshot/PanelPictures.h) in
// its default state and in a second state, at 1x and 2x, and compared pixel by pixel with the
// reference pictures in tests/product_ui/references. A wrong look, art, name, colour, stacking
// order or layout changes far more pixels than the tolerance lets through.
//
// A failing comparison writes the rendered picture and a difference picture (differing pixels in
// red over the dimmed rendering) to <build>/tests/panel-pictures. After an intended change of
// the panel, tools/screenshot/update-panel-references.sh renders the references again; look at
// every changed picture before committing it.
#include "tools/screenshot/PanelPictures.h"

#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace PanelPictureCheck
{
    // The plain and the sanitizer build (optimised and not) render the same pixels today; the
    // tolerance only leaves room for a rounding step in antialiasing: a channel may differ by
    // this much without counting, and this many pixels may differ beyond it. The faintest real
    // fault tried (a resting name, drawn at a quarter of its opacity, changed by one character)
    // changes some 460 pixels at 1x by up to 36.
    constexpr int channelTolerance = 8;
    constexpr int maxDifferingPixels = 16;

    const juce::File referenceFolder { DRELLOW_SOURCE_DIR "/tests/product_ui/references" };
    const juce::File outputFolder { DRELLOW_BINARY_DIR "/tests/panel-pictures" };

    struct Comparison
    {
        int differing = 0;
        int largest = 0;
        juce::Image picture; // differing pixels in red over the dimmed rendering
    };

    Comparison compare (const juce::Image& rendered, const juce::Image& reference)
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

    juce::Image opaque (const juce::Image& image) { return image.convertedToFormat (juce::Image::RGB); }
}

TEST (PanelPicture, TheEditorLooksAsItsReferencePictures)
{
    using namespace PanelPictureCheck;

    const auto pictures = PanelPictures::renderAll();
    ASSERT_EQ (pictures.size(), 4u);

    // tools/screenshot/update-panel-references.sh sets this to write the references instead.
    if (std::getenv ("DRELLOW_WRITE_PANEL_REFERENCES") != nullptr)
    {
        for (const auto& picture : pictures)
            ASSERT_TRUE (PanelPictures::writePng (opaque (picture.image), referenceFolder.getChildFile (picture.name + ".png")));
        GTEST_SKIP() << "references written to " << referenceFolder.getFullPathName();
    }

    for (const auto& picture : pictures)
    {
        SCOPED_TRACE (picture.name.toStdString());
        const auto file = referenceFolder.getChildFile (picture.name + ".png");
        const auto reference = juce::ImageFileFormat::loadFrom (file);
        ASSERT_TRUE (reference.isValid()) << "no reference picture " << file.getFullPathName();
        ASSERT_EQ (picture.image.getBounds(), reference.getBounds());

        const auto result = compare (picture.image, reference);
        std::cout << picture.name << ": " << result.differing << " pixels differ by more than " << channelTolerance
                  << ", largest difference " << result.largest << std::endl;

        if (result.differing > maxDifferingPixels)
        {
            PanelPictures::writePng (opaque (picture.image), outputFolder.getChildFile (picture.name + ".png"));
            PanelPictures::writePng (result.picture, outputFolder.getChildFile (picture.name + "-difference.png"));
            ADD_FAILURE() << result.differing << " pixels differ from " << file.getFullPathName() << "; see "
                          << outputFolder.getChildFile (picture.name + "-difference.png").getFullPathName();
        }
    }
}

// A drag of the corner draws the panel's kept drawings scaled while the size changes; once it
// has stood still, the art is made sharp again: back at the default size after a drag the
// editor looks exactly like its reference picture, at 1x and at 2x, but for the display, whose
// trace starts again at a new size.
TEST (PanelPicture, AfterADragTheArtIsSharpAgain)
{
    using namespace PanelPictureCheck;

    for (const float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale == 1.0f ? "1x" : "2x");
        PanelPictures::Session session;
        ASSERT_TRUE (session.isOpen());
        session.feedDisplay (3.0);
        auto& editor = *session.editor;
        auto paintUntilSharp = [&]
        {
            return TestSupport::runMessageLoopUntil ([&]
            {
                (void) editor.createComponentSnapshot (editor.getLocalBounds(), true, scale);
                return editor.panel.isArtSharp();
            }, 5000);
        };

        // The drag starts at a larger size, with the drawings kept at that size.
        editor.setSize (1250, 509);
        ASSERT_TRUE (paintUntilSharp());

        for (const int width : { 1200, 1100, 1000, PanelPictures::width })
        {
            editor.setSize (width, juce::roundToInt (width * 400.0 / 983.0));
            (void) editor.createComponentSnapshot (editor.getLocalBounds(), true, scale);
        }
        ASSERT_EQ (editor.getWidth(), PanelPictures::width);
        EXPECT_FALSE (editor.panel.isArtSharp()) << "the drag's steps drew from the kept drawings";
        ASSERT_TRUE (paintUntilSharp());

        const auto reference = juce::ImageFileFormat::loadFrom (referenceFolder.getChildFile (scale == 1.0f ? "panel.png" : "panel@2x.png"));
        ASSERT_TRUE (reference.isValid());
        auto picture = session.render (scale);
        ASSERT_EQ (picture.getBounds(), reference.getBounds());
        {
            const auto display = (editor.panel.display.getBounds().toFloat() * scale).getSmallestIntegerContainer();
            juce::Graphics g (picture);
            g.drawImage (reference.getClippedImage (display), display.toFloat());
        }
        const auto result = compare (picture, reference);
        EXPECT_LE (result.differing, maxDifferingPixels) << "largest difference " << result.largest;
    }
}
