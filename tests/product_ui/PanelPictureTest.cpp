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

#include "product_ui/PanelColours.h"

#include "support/MessageLoop.h"
#include "support/ReferencePictures.h"
#include "support/SamePixels.h"

#include <gtest/gtest.h>

namespace PanelPictureCheck
{
    // The plain and the sanitizer build (optimised and not) render the same pixels today; the
    // tolerance only leaves room for a rounding step in antialiasing: a channel may differ by
    // this much without counting, and this many pixels may differ beyond it. The faintest real
    // fault tried (a resting name, drawn at a quarter of its opacity, changed by one character)
    // changes some 460 pixels at 1x by up to 36.
    constexpr TestSupport::ReferencePictures::Tolerance tolerance { 8, 16 };

    const juce::File referenceFolder { DRELLOW_SOURCE_DIR "/tests/product_ui/references" };
    const juce::File outputFolder { DRELLOW_BINARY_DIR "/tests/panel-pictures" };

    // Paints the editor as a window does until its art is sharp. A paint at a large size takes
    // long in the sanitizer build on a loaded machine: the bound is only reached on a failure.
    static bool paintsUntilSharp (DrellowAudioProcessorEditor& editor, float scale)
    {
        return TestSupport::runMessageLoopUntil ([&]
        {
            (void) editor.createComponentSnapshot (editor.getLocalBounds(), true, scale);
            return editor.panel.isArtSharp();
        }, 60000);
    }

    // The editor at the default size, rendered at 1x or 2x, is its reference picture but for the
    // display, whose trace lives its own time in every session.
    static void expectLikeTheReferenceButForTheDisplay (PanelPictures::Session& session, float scale)
    {
        const juce::String name = scale == 1.0f ? "panel" : "panel@2x";
        const auto reference = juce::ImageFileFormat::loadFrom (referenceFolder.getChildFile (name + ".png"));
        ASSERT_TRUE (reference.isValid());
        auto picture = session.render (scale);
        ASSERT_EQ (picture.getBounds(), reference.getBounds());
        {
            const auto display = (session.editor->panel.display.getBounds().toFloat() * scale).getSmallestIntegerContainer();
            juce::Graphics g (picture);
            g.drawImage (reference.getClippedImage (display), display.toFloat());
        }
        TestSupport::ReferencePictures::expectLikeReferences ({ { name, picture } }, referenceFolder,
                                                              outputFolder, tolerance);
    }
}

TEST (PanelPicture, TheEditorLooksAsItsReferencePictures)
{
    using namespace PanelPictureCheck;
    namespace References = TestSupport::ReferencePictures;

    std::vector<References::Picture> pictures;
    for (auto& picture : PanelPictures::renderAll())
        pictures.push_back ({ picture.name, picture.image });
    ASSERT_EQ (pictures.size(), 4u);

    // tools/screenshot/update-panel-references.sh sets this to write the references instead.
    if (References::writingReferences ("DRELLOW_WRITE_PANEL_REFERENCES"))
    {
        References::writeReferences (pictures, referenceFolder);
        GTEST_SKIP() << "references written to " << referenceFolder.getFullPathName();
    }

    References::expectLikeReferences (pictures, referenceFolder, outputFolder, tolerance);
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
        auto paintUntilSharp = [&] { return paintsUntilSharp (editor, scale); };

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

        expectLikeTheReferenceButForTheDisplay (session, scale);
    }
}

// Where the art is drawn enlarged (at 2x wider than the art's own pixels), the drag's steps draw
// a nearest-pixel stand-in for it; once the size has settled, the editor is pixel for pixel the
// editor opened at that size, but for the display's trace, which lives its own time in each.
TEST (PanelPicture, AfterADragAtALargeSizeTheEditorIsAsOneOpenedThere)
{
    constexpr float scale = 2.0f;
    constexpr int width = 1700; // 3400 screen pixels: the background (3257 wide) is enlarged
    auto heightOf = [] (int w) { return juce::roundToInt (w * 400.0 / 983.0); };

    auto openedAt = [&] (std::initializer_list<int> widths)
    {
        PanelPictures::Session session;
        if (! session.isOpen())
            return juce::Image();

        auto& editor = *session.editor;
        auto paintUntilSharp = [&] { return PanelPictureCheck::paintsUntilSharp (editor, scale); };

        auto first = widths.begin();
        editor.setSize (*first, heightOf (*first));
        if (! paintUntilSharp())
            return juce::Image();

        for (auto w = std::next (first); w != widths.end(); ++w)
        {
            editor.setSize (*w, heightOf (*w));
            (void) editor.createComponentSnapshot (editor.getLocalBounds(), true, scale);
            EXPECT_FALSE (editor.panel.isArtSharp()) << "the step to " << *w << " drew a stand-in";
        }

        if (! paintUntilSharp())
            return juce::Image();

        auto picture = session.render (scale);
        juce::Graphics g (picture);
        g.setColour (juce::Colours::black);
        g.fillRect ((editor.panel.display.getBounds().toFloat() * scale).getSmallestIntegerContainer());
        return picture;
    };

    const auto dragged = openedAt ({ 1650, 1675, width });
    const auto opened = openedAt ({ width });
    ASSERT_TRUE (dragged.isValid());
    ASSERT_TRUE (opened.isValid());
    ASSERT_EQ (dragged.getBounds(), opened.getBounds());

    juce::RectangleList<int> differing;
    for (int y = 0; y < opened.getHeight(); ++y)
        for (int x = 0; x < opened.getWidth(); ++x)
            if (dragged.getPixelAt (x, y) != opened.getPixelAt (x, y))
                differing.addWithoutMerging ({ x, y, 1, 1 });

    EXPECT_TRUE (differing.isEmpty()) << differing.getNumRectangles() << " pixels differ, within "
                                      << differing.getBounds().toString() << " of " << opened.getBounds().toString();
}

// A host may shrink its window to a pixel for a moment while it embeds the editor (and a layout
// may give a side of 0): the editor then paints the panel's fill and nothing else, at 1x and 2x,
// whatever its first paint was. At the next real size the art is sharp again and the editor looks
// as its reference picture, but for the display's trace.
TEST (PanelPicture, AtASizeWithoutRoomForThePanelsPartsTheEditorPaintsItsFillAlone)
{
    using namespace PanelPictureCheck;
    struct Size { int width, height; };
    const Size sizes[] = { { 1, 1 }, { 0, 0 }, { 1, 400 }, { 983, 1 }, { 0, 400 }, { 983, 0 }, { 3, 2 }, { -5, -5 }, { 1, 1 } };
    const juce::Colour fill (DrellowUI::PanelColours::panelFill);

    for (const float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale == 1.0f ? "1x" : "2x");
        PanelPictures::Session session;
        ASSERT_TRUE (session.isOpen());
        session.feedDisplay (1.0);
        auto& editor = *session.editor;

        // The first paint of all is at the first of these sizes, as in a host. The editor is
        // painted whole (the sanitizer build reports a write outside an image); the panel's part
        // of it is looked at (the editor's resize grip, drawn in its corner, covers all of an
        // editor this small).
        for (const auto size : sizes)
        {
            SCOPED_TRACE (juce::String (size.width) + " x " + juce::String (size.height));
            editor.setSize (size.width, size.height);
            (void) editor.createComponentSnapshot ({ 1, 1 }, true, scale);

            const auto panel = editor.panel.getLocalBounds();
            juce::Image image (juce::Image::RGB, juce::jmax (1, panel.getWidth() * (int) scale), juce::jmax (1, panel.getHeight() * (int) scale), true);
            image.clear (image.getBounds(), juce::Colours::red);
            {
                juce::Graphics g (image);
                g.addTransform (juce::AffineTransform::scale (scale));
                g.reduceClipRegion (panel);
                editor.panel.paintEntireComponent (g, true);
            }

            for (int y = 0; y < panel.getHeight() * (int) scale; ++y)
                for (int x = 0; x < panel.getWidth() * (int) scale; ++x)
                    EXPECT_EQ (image.getPixelAt (x, y), fill) << "at " << x << ", " << y << " of a panel of " << panel.toString();
        }

        editor.setSize (PanelPictures::width, PanelPictures::height);
        ASSERT_TRUE (paintsUntilSharp (editor, scale));

        expectLikeTheReferenceButForTheDisplay (session, scale);
    }
}
