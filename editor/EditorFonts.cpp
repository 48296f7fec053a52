#include "EditorFonts.h"
#include "EmbeddedTypeface.h"

#include <BinaryData.h>

#include <juce_events/juce_events.h>

namespace
{
    juce::Font makeEmbeddedFont (const void* data, int size, float extraKerning)
    {
        auto typeface = makeEmbeddedTypeface (data, (size_t) size);
        return juce::Font (typeface).withExtraKerningFactor (extraKerning);
    }

    // Holds the two fonts from their first use until the framework shuts down, and then lets them
    // go with the framework's other shared objects: a typeface kept in a plain static would
    // outlive the framework that made it.
    class EditorFontHolder : public juce::DeletedAtShutdown
    {
    public:
        EditorFontHolder() = default;
        ~EditorFontHolder() override { clearSingletonInstance(); }

        const juce::Font caption = makeEmbeddedFont (BinaryData::CaptionFont_ttf, BinaryData::CaptionFont_ttfSize, -0.1f);
        const juce::Font display = makeEmbeddedFont (BinaryData::DisplayFont_ttf, BinaryData::DisplayFont_ttfSize, 0.0f);

        JUCE_DECLARE_SINGLETON (EditorFontHolder, false)
    };

    JUCE_IMPLEMENT_SINGLETON (EditorFontHolder)
}

const juce::Font& getCaptionFont()
{
    return EditorFontHolder::getInstance()->caption;
}

const juce::Font& getDisplayFont()
{
    return EditorFontHolder::getInstance()->display;
}
