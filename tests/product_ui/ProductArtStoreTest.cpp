// The embedded art's store: what its workers prepare is what the message thread would have made
// itself, they cover the art the first editor needs, and images are decoded only on first use.
#include "ArtTheLooksAskFor.h"
#include "product_ui/DrellowAudioProcessorEditor.h"
#include "product_ui/ProductArt.h"
#include "product_ui/ProductArtImages.h"
#include "product_ui/ProductArtPreparation.h"
#include "product_ui/ProductPanel.h"
#include "support/MessageLoop.h"
#include "support/SamePixels.h"

#include <BinaryData.h>

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace
{
    // The mean difference of two images' colour channels, in levels of 255.
    double meanDifference (const juce::Image& a, const juce::Image& b)
    {
        double sum = 0.0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
            {
                const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
                sum += std::abs ((int) p.getRed() - (int) q.getRed()) + std::abs ((int) p.getGreen() - (int) q.getGreen())
                     + std::abs ((int) p.getBlue() - (int) q.getBlue());
            }
        return sum / (3.0 * a.getWidth() * a.getHeight());
    }

    juce::Image drawn (juce::Drawable& drawable)
    {
        juce::Image image (juce::Image::ARGB, 120, 80, true);
        juce::Graphics g (image);
        drawable.drawWithin (g, image.getBounds().toFloat(), juce::RectanglePlacement::stretchToFit, 1.0f);
        return image;
    }

    juce::Image decodedHere (const char* name)
    {
        int size = 0;
        const auto* data = BinaryData::getNamedResource (name, size);
        return data != nullptr ? juce::ImageFileFormat::loadFrom (data, (size_t) size) : juce::Image();
    }
}

// Every SVG the looks and widgets ask for, and the panel's own lines, logo and label frames,
// is among the ones the workers parse; nothing of the other subsystems' art.
TEST (ProductArtStore, PreparesEverySvgThePanelAsksFor)
{
    std::set<std::string> asked { "Freeze_Line_On_Normal_svg", "Freeze_Line_Off_Click_svg", "Note_Line_Hover_svg",
                                  "Drellow_Normal_svg", "Drellow_Click_svg", "Number_Frame_Off_Normal_svg",
                                  "Number_Frame_MS_On_Click_svg" };
    ArtRequests::recordArtTheLooksAskFor (asked);

    const auto prepared = DrellowUI::ArtPreparation::svgNames();
    int svgs = 0;

    for (const auto& name : asked)
    {
        if (! juce::String (name).endsWith ("_svg"))
            continue;

        ++svgs;
        EXPECT_TRUE (prepared.contains (juce::String (name))) << name;
    }

    EXPECT_GT (svgs, 80);

    for (const auto& name : prepared)
        EXPECT_FALSE (name.startsWith ("Notification_") || name.startsWith ("WindowSize_") || name.startsWith ("Waiting_")) << name;
}

// Images are handed out at their size and format before their pixels are decoded, and decode to
// the pixels the framework's decoder gives, whether a worker decoded them or the first user did.
TEST (ProductArtStore, ImagesDecodeOnFirstUseToTheSamePixels)
{
    const auto& art = DrellowUI::ArtSource::embedded();

    // One each of the images the workers decode, before and after they have run.
    for (const auto* name : { "Gain_Shadow_png", "Background_png", "Display_BG_png", "ziblogo000_png", "Display_Glanz_png" })
    {
        SCOPED_TRACE (name);
        const auto here = decodedHere (name);
        ASSERT_TRUE (here.isValid());

        const auto image = art.image (name);
        EXPECT_EQ (image.getBounds(), here.getBounds());
        EXPECT_EQ (image.getFormat(), here.getFormat());
        EXPECT_TRUE (TestSupport::samePixels (image, here));
        EXPECT_TRUE (art.image (name) == image) << "decoded once, then shared";

        if (juce::String (name) == "Background_png")
        {
            DrellowUI::ArtSource::processorMade();
            DrellowUI::ArtSource::finishPreparing();
            DrellowUI::ArtSource::processorGone();
        }
    }

    EXPECT_FALSE (art.image ("No_Such_Art_png").isValid());
    EXPECT_FALSE (art.image (nullptr).isValid());

    // The header reader: a PNG's size and alpha; anything else is no PNG.
    int size = 0;
    const auto* data = BinaryData::getNamedResource ("Display_BG_png", size);
    const auto header = DrellowUI::ProductArtImages::readPngHeader ({ data, size });
    EXPECT_EQ (std::make_tuple (header.width, header.height, header.hasAlpha), std::make_tuple (1050, 613, true));
    static const char notPng[] = "\x89PNG not really an image header at all";
    EXPECT_EQ (DrellowUI::ProductArtImages::readPngHeader ({ notPng, (int) sizeof (notPng) }).width, 0);
    EXPECT_EQ (DrellowUI::ProductArtImages::readPngHeader ({ data, 20 }).width, 0);
}

// The framework's image cache is a timer of the message thread's: the workers only decode the
// knobs' shadows, and the message thread puts them in the cache once an editor is built, before
// it draws a knob.
TEST (ProductArtStore, OnlyTheMessageThreadPutsTheShadowsInTheImageCache)
{
    const char* shadows[] = { "Age_Shadow_png", "Bright_Shadow_Symbol_png", "Gain_Shadow_png" };
    const auto cached = [] (const char* name)
    {
        int size = 0;
        const auto* data = BinaryData::getNamedResource (name, size);
        return juce::ImageCache::getFromHashCode ((juce::int64) (juce::pointer_sized_int) data);
    };

    if (cached ("Gain_Shadow_png").isValid())
        GTEST_SKIP() << "an earlier test in this process opened an editor";

    DrellowUI::ArtSource::processorMade();
    DrellowUI::ArtPreparation::finish();

    for (const auto* name : shadows)
    {
        SCOPED_TRACE (name);
        EXPECT_TRUE (DrellowUI::ArtPreparation::decoded (name).isValid());
        EXPECT_FALSE (cached (name).isValid()) << "not yet in the cache";
    }

    DrellowUI::ArtSource::editorBuilt();
    DrellowUI::ArtSource::editorBuilt();
    DrellowUI::ArtSource::processorGone();

    for (const auto* name : shadows)
    {
        SCOPED_TRACE (name);
        int size = 0;
        const auto* data = BinaryData::getNamedResource (name, size);
        EXPECT_TRUE (cached (name) == DrellowUI::ArtPreparation::decoded (name)) << "the decoded image itself";
        EXPECT_TRUE (juce::ImageCache::getFromMemory (data, size) == cached (name)) << "what a look draws";
    }

    // Nothing lets them go: the preparation holds them.
    juce::ImageCache::releaseUnusedImages();
    EXPECT_TRUE (cached ("Gain_Shadow_png").isValid());
}

// The first paint at the default size draws the reduction made at build time: exactly the size it
// asks for, and close to the reduction the panel makes of the full image at any other size.
TEST (ProductArtStore, TheDefaultSizeDrawsTheReductionPreparedAtBuildTime)
{
    const auto& art = DrellowUI::ArtSource::embedded();
    const auto background = art.image ("Background_png");
    const auto [width, height] = DrellowAudioProcessorEditor::defaultSizeFor (background.getWidth(), background.getHeight());
    EXPECT_EQ (std::make_pair (width, height), std::make_pair (983, 400));
    const auto pixels = DrellowUI::UI::backgroundPixelSize (width, height, background.getWidth(), background.getHeight(), 1.0f);

    const auto prepared = art.reducedImage ("Background_png", pixels.x, pixels.y);
    EXPECT_TRUE (TestSupport::samePixels (prepared, decodedHere ("Background_Reduced_png")));
    EXPECT_TRUE (art.reducedImage ("Background_png", pixels.x, pixels.y) == prepared) << "kept for the next editor";

    const auto madeHere = DrellowUI::ArtSource::reduce (background, pixels.x, pixels.y);
    EXPECT_TRUE (TestSupport::samePixels (madeHere, DrellowUI::ArtSource::reduce (background, pixels.x, pixels.y))) << "reductions are repeatable";
    EXPECT_LT (meanDifference (prepared, madeHere), 1.0);

    const auto larger = art.reducedImage ("Background_png", pixels.x * 2, pixels.y * 2);
    EXPECT_TRUE (TestSupport::samePixels (larger, DrellowUI::ArtSource::reduce (background, pixels.x * 2, pixels.y * 2)));
}

// A reduction made ahead by the store's worker, as a resize asks for it, is the one the message
// thread would have made, so the panel at rest looks the same either way.
TEST (ProductArtStore, AReductionMadeAheadIsTheOneMadeHere)
{
    const auto& art = DrellowUI::ArtSource::embedded();
    const auto background = art.image ("Background_png");

    art.reduceAhead ("Background_png", 1201, 489);
    EXPECT_TRUE (TestSupport::samePixels (art.reducedImage ("Background_png", 1201, 489), DrellowUI::ArtSource::reduce (background, 1201, 489)));
}

// Drawables made from the XML a worker parsed draw as ones parsed here, and every request gets
// a copy of its own.
TEST (ProductArtStore, DrawablesFromPreparedXmlDrawAsParsedOnes)
{
    DrellowUI::ArtSource::processorMade();
    DrellowUI::ArtSource::finishPreparing();

    // A piece no look asked for yet in this process (the panel does not use it).
    const char* name = "Spread_Dot_Indicator_0_svg";
    const auto& art = DrellowUI::ArtSource::embedded();
    auto first = art.drawable (name);
    auto second = art.drawable (name);
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);
    EXPECT_NE (first.get(), second.get());

    int size = 0;
    const auto* data = BinaryData::getNamedResource (name, size);
    auto here = juce::Drawable::createFromImageData (data, (size_t) size);
    ASSERT_NE (here, nullptr);
    EXPECT_TRUE (TestSupport::samePixels (drawn (*first), drawn (*here)));
    EXPECT_TRUE (TestSupport::samePixels (drawn (*second), drawn (*here)));
    DrellowUI::ArtSource::processorGone();
}

// An outline is made once from the store's drawable and then handed out as copies: the same path
// as the outline of the SVG parsed anew; nothing for art that is missing.
TEST (ProductArtStore, OutlinesAreTheParsedSvgsOutlines)
{
    const auto& art = DrellowUI::ArtSource::embedded();
    const DrellowUI::ArtSource parsedEachTime ([] (const char* name)
    {
        DrellowUI::EmbeddedResource resource;
        resource.data = BinaryData::getNamedResource (name, resource.size);
        return resource.data != nullptr ? resource : DrellowUI::EmbeddedResource {};
    });

    for (const auto* name : { "Spread_Dots_Mask_svg", "Spread_Knob_Mask_svg", "Bright_Symbol_Mask_svg", "Age_Symbol_Mask_svg" })
    {
        SCOPED_TRACE (name);
        const auto expected = parsedEachTime.outline (name);
        ASSERT_FALSE (expected.isEmpty());

        auto first = art.outline (name);
        EXPECT_TRUE (first == expected);
        first.clear();
        EXPECT_TRUE (art.outline (name) == expected) << "a copy: changing one changes nothing kept";
    }

    EXPECT_TRUE (art.outline ("No_Such_Art_svg").isEmpty());
    EXPECT_TRUE (art.outline (nullptr).isEmpty());
}

// Once the message thread has made the drawables ahead, it makes the looks' outlines too: the
// looks built afterwards make none.
TEST (ProductArtStore, TheLooksOutlinesAreMadeAheadWithTheDrawables)
{
    DrellowUI::ArtSource::processorMade();
    DrellowUI::ArtSource::finishPreparing();

    EXPECT_TRUE (TestSupport::runMessageLoopUntil ([] { return DrellowUI::ArtSource::outlinesMade() >= 4; }, 60000));
    TestSupport::runMessageLoopFor (200);
    const int madeAhead = DrellowUI::ArtSource::outlinesMade();

    ArtRequests::buildTheLooks (DrellowUI::ArtSource::embedded());
    EXPECT_EQ (DrellowUI::ArtSource::outlinesMade(), madeAhead);
    DrellowUI::ArtSource::processorGone();
}
