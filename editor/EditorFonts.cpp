#include "EditorFonts.h"

#include <BinaryData.h>

namespace
{
    juce::Font makeEmbeddedFont (const void* data, int size, float extraKerning)
    {
        auto typeface = juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
        return juce::Font (typeface).withExtraKerningFactor (extraKerning);
    }
}

const juce::Font& getCaptionFont()
{
    static const juce::Font font = makeEmbeddedFont (BinaryData::CaptionFont_ttf, BinaryData::CaptionFont_ttfSize, -0.1f);
    return font;
}

const juce::Font& getDisplayFont()
{
    static const juce::Font font = makeEmbeddedFont (BinaryData::DisplayFont_ttf, BinaryData::DisplayFont_ttfSize, 0.0f);
    return font;
}
