// The editors' fonts are read from the plug-in's own data without the framework's typefaces: they
// must lay out and draw text exactly as the framework's typeface of the same data does.
#include "editor/EmbeddedTypeface.h"

#include <BinaryData.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    struct EmbeddedFont { const char* name; const char* data; int size; };

    const EmbeddedFont embeddedFonts[] = {
        { "caption", BinaryData::CaptionFont_ttf, BinaryData::CaptionFont_ttfSize },
        { "display", BinaryData::DisplayFont_ttf, BinaryData::DisplayFont_ttfSize },
        { "window size", BinaryData::WindowSizeFont_Roboto_ttf, BinaryData::WindowSizeFont_Roboto_ttfSize },
        { "preset bar", BinaryData::PresetBarFont_otf, BinaryData::PresetBarFont_otfSize },
        { "notification", BinaryData::NotificationFont_Medium_otf, BinaryData::NotificationFont_Medium_otfSize },
        { "notification body", BinaryData::NotificationFont_Regular_otf, BinaryData::NotificationFont_Regular_otfSize },
    };

    // Kerned pairs (AV, To, Wa), digits and signs of the value displays, and characters beyond
    // ASCII that load on first use (one of them missing from most of the fonts).
    const juce::String sample = juce::String::fromUTF8 ("AVATAR To Wave 1/4 Feedback 100% -12.5 dB Tape II: caf\xc3\xa9 \xe2\x80\x93 \xe2\x86\x92 x");

    juce::Image drawn (juce::Typeface::Ptr typeface, float height, float kerning)
    {
        juce::Image image (juce::Image::ARGB, 900, 40, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        g.setFont (juce::Font (typeface).withHeight (height).withExtraKerningFactor (kerning));
        g.drawSingleLineText (sample, 3, 30);
        return image;
    }

    int largestDifference (const juce::Image& a, const juce::Image& b)
    {
        int largest = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                largest = juce::jmax (largest, std::abs ((int) a.getPixelAt (x, y).getAlpha() - (int) b.getPixelAt (x, y).getAlpha()));
        return largest;
    }
}

TEST (EmbeddedTypeface, LaysOutAndDrawsAsTheFrameworksTypefaceOfTheSameData)
{
    for (const auto& font : embeddedFonts)
    {
        SCOPED_TRACE (font.name);
        const auto ours = makeEmbeddedTypeface (font.data, (size_t) font.size);
        const auto framework = juce::Typeface::createSystemTypefaceFor (font.data, (size_t) font.size);

        EXPECT_EQ (ours->getName(), framework->getName());
        EXPECT_EQ (ours->getStyle(), framework->getStyle());
        EXPECT_FLOAT_EQ (ours->getAscent(), framework->getAscent());
        EXPECT_FLOAT_EQ (ours->getDescent(), framework->getDescent());

        juce::Array<int> ourGlyphs, frameworkGlyphs;
        juce::Array<float> ourOffsets, frameworkOffsets;
        ours->getGlyphPositions (sample, ourGlyphs, ourOffsets);
        framework->getGlyphPositions (sample, frameworkGlyphs, frameworkOffsets);
        EXPECT_EQ (ourGlyphs, frameworkGlyphs);
        ASSERT_EQ (ourOffsets.size(), frameworkOffsets.size());
        for (int i = 0; i < ourOffsets.size(); ++i)
            EXPECT_NEAR (ourOffsets[i], frameworkOffsets[i], 1.0e-5f) << "glyph " << i;

        for (const auto height : { 11.5f, 24.0f })
            EXPECT_LE (largestDifference (drawn (ours, height, -0.1f), drawn (framework, height, -0.1f)), 2) << "height " << height;
    }
}

// Nothing to read: an empty typeface that draws nothing of its own and does not crash.
TEST (EmbeddedTypeface, DataThatIsNoFontGivesAnEmptyTypeface)
{
    const char garbage[] = "this is not a font, only a few bytes of text";
    const std::pair<const void*, size_t> cases[] = { { garbage, sizeof (garbage) }, { garbage, 0 }, { nullptr, 0 } };

    for (const auto& [data, size] : cases)
    {
        const auto typeface = makeEmbeddedTypeface (data, size);
        ASSERT_NE (typeface, nullptr);
        EXPECT_TRUE (typeface->getName().isEmpty()) << size << " bytes";
        EXPECT_FLOAT_EQ (typeface->getAscent() + typeface->getDescent(), 1.0f);
       #if defined (NDEBUG)
        // A font of a nameless typeface trips one of the framework's checks in a Debug build
        // (which reports every such check as a fault); drawing with it is tried where they are off.
        (void) drawn (typeface, 24.0f, 0.0f);
       #endif
    }
}
