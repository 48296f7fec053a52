// The panel art preloader: what it prepares on its worker is what the message thread would have
// made itself, and it covers the art the first editor needs.
#include "ArtTheLooksAskFor.h"
#include "product_ui/DrellowAudioProcessorEditor.h"
#include "product_ui/PanelArtCache.h"
#include "product_ui/PanelArtPreloader.h"
#include "product_ui/ProductPanel.h"

#include <BinaryData.h>

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace
{
    bool samePixels (const juce::Image& a, const juce::Image& b)
    {
        if (a.getBounds() != b.getBounds() || a.getFormat() != b.getFormat())
            return false;

        const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData db (b, juce::Image::BitmapData::readOnly);

        for (int y = 0; y < a.getHeight(); ++y)
            if (std::memcmp (da.getLinePointer (y), db.getLinePointer (y), (size_t) (a.getWidth() * da.pixelStride)) != 0)
                return false;

        return true;
    }

    juce::Image drawn (juce::Drawable& drawable)
    {
        juce::Image image (juce::Image::ARGB, 120, 80, true);
        juce::Graphics g (image);
        drawable.drawWithin (g, image.getBounds().toFloat(), juce::RectanglePlacement::stretchToFit, 1.0f);
        return image;
    }
}

// Every SVG the looks and widgets ask for, and the panel's own lines, logo and label frames,
// is among the ones the worker parses: the first editor parses nothing itself.
TEST (PanelArtPreloader, ParsesEverySvgThePanelAsksFor)
{
    std::set<std::string> asked { "Freeze_Line_On_Normal_svg", "Freeze_Line_Off_Click_svg", "Note_Line_Hover_svg",
                                  "Drellow_Normal_svg", "Drellow_Click_svg", "Number_Frame_Off_Normal_svg",
                                  "Number_Frame_MS_On_Click_svg" };
    ArtRequests::recordArtTheLooksAskFor (asked);

    const auto preparsed = DrellowUI::PanelArtPreloader::drawableNames();
    int svgs = 0;

    for (const auto& name : asked)
    {
        if (! juce::String (name).endsWith ("_svg"))
            continue;

        ++svgs;
        EXPECT_TRUE (preparsed.contains (juce::String (name))) << name;
    }

    EXPECT_GT (svgs, 80);

    // Nothing of the other subsystems' art.
    for (const auto& name : preparsed)
        EXPECT_FALSE (name.startsWith ("Notification_") || name.startsWith ("WindowSize_") || name.startsWith ("Waiting_")) << name;
}

// The worker's results equal what the message thread makes: the same decoded pixels, the
// background reduced to the default size exactly as a first paint reduces it, and drawables
// that draw the same as ones parsed here. Each drawable is handed over once.
TEST (PanelArtPreloader, HandsOverWhatTheMessageThreadWouldHaveMade)
{
    DrellowUI::PanelArtPreloader::start();

    for (const auto* name : { "Background_png", "Display_BG_png", "Display_Glanz_png", "ziblogo000_png" })
    {
        SCOPED_TRACE (name);
        const auto preloaded = DrellowUI::PanelArtPreloader::take (name);
        int size = 0;
        const auto* data = BinaryData::getNamedResource (name, size);
        ASSERT_NE (data, nullptr);
        EXPECT_TRUE (preloaded.isValid());
        EXPECT_TRUE (samePixels (preloaded, juce::ImageFileFormat::loadFrom (data, (size_t) size)));
    }

    EXPECT_FALSE (DrellowUI::PanelArtPreloader::take ("Gain_BG_svg").isValid());

    const auto background = DrellowUI::PanelArtPreloader::take ("Background_png");
    const auto [width, height] = DrellowAudioProcessorEditor::defaultSizeFor (background.getWidth(), background.getHeight());
    EXPECT_EQ (std::make_pair (width, height), std::make_pair (983, 400));
    const auto pixels = DrellowUI::UI::backgroundPixelSize (width, height, background.getWidth(), background.getHeight(), 1.0f);
    const auto reduced = DrellowUI::PanelArtPreloader::takeReduced ("Background_png", pixels.x, pixels.y);
    ASSERT_TRUE (reduced.isValid());
    // Reductions are the same every time (no pixel blends with uncleared memory).
    EXPECT_TRUE (samePixels (DrellowUI::PanelArtCache::reduce (background, pixels.x, pixels.y),
                             DrellowUI::PanelArtCache::reduce (background, pixels.x, pixels.y)));
    EXPECT_TRUE (samePixels (reduced, DrellowUI::PanelArtCache::reduce (background, pixels.x, pixels.y)));
    EXPECT_FALSE (DrellowUI::PanelArtPreloader::takeReduced ("Background_png", pixels.x * 2, pixels.y * 2).isValid());

    // A piece no look asked for yet in this process (the preview art is not used by the panel).
    const char* name = "Spread_Dot_Indicator_0_svg";
    auto parsed = DrellowUI::PanelArtPreloader::takeDrawable (name);
    ASSERT_NE (parsed.kept, nullptr);
    ASSERT_NE (parsed.copy, nullptr);
    EXPECT_NE (parsed.kept.get(), parsed.copy.get());

    int size = 0;
    const auto* data = BinaryData::getNamedResource (name, size);
    auto here = juce::Drawable::createFromImageData (data, (size_t) size);
    ASSERT_NE (here, nullptr);
    EXPECT_TRUE (samePixels (drawn (*parsed.kept), drawn (*here)));
    EXPECT_TRUE (samePixels (drawn (*parsed.copy), drawn (*here)));
    EXPECT_EQ (parsed.kept->getParentComponent(), nullptr);

    EXPECT_EQ (DrellowUI::PanelArtPreloader::takeDrawable (name).kept, nullptr);
    EXPECT_EQ (DrellowUI::PanelArtPreloader::takeDrawable ("No_Such_Art_svg").kept, nullptr);
}
