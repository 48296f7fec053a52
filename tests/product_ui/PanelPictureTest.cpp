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

#include "support/ReferencePictures.h"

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
