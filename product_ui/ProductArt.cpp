#include "product_ui/ProductArt.h"

#include "product_ui/ProductArtImages.h"
#include "product_ui/ProductArtPreparation.h"
#include "product_ui/ReductionAhead.h"
#include "product_ui/StrokeSharingDrawable.h"

#include "widgets/ZibLogo.h"

#include <BinaryData.h>

#include <map>
#include <string>
#include <vector>

namespace DrellowUI
{

namespace
{
    EmbeddedResource embeddedBytes (const char* resourceName)
    {
        EmbeddedResource resource;
        resource.data = BinaryData::getNamedResource (resourceName, resource.size);

        if (resource.data == nullptr)
            resource.size = 0;

        return resource;
    }

    std::unique_ptr<juce::Drawable> parse (const EmbeddedResource& resource)
    {
        if (! resource.exists())
            return {};

        return juce::Drawable::createFromImageData (resource.data, (size_t) resource.size);
    }

    // What the message thread has taken from the embedded art so far: the parsed drawables (null
    // for art that did not parse), whose copies the looks get; the images, shared; the last few
    // reductions. Released when the framework shuts down.
    class EmbeddedStore : public juce::DeletedAtShutdown,
                          private juce::Timer
    {
    public:
        ~EmbeddedStore() override
        {
            stopTimer();
            clearSingletonInstance();
        }

        // The first request of a piece gets the drawable made for it; the one kept for the later
        // copies is made from the same XML when the message thread has time (or at the next
        // request, when that comes first), so a first editor makes each piece once.
        std::unique_ptr<juce::Drawable> drawable (const char* name)
        {
            if (auto found = drawables.find (name); found != drawables.end())
                return found->second != nullptr ? found->second->createCopy() : nullptr;

            if (auto waiting = awaitingKeep.find (name); waiting != awaitingKeep.end())
            {
                keep (waiting);
                return drawable (name);
            }

            auto xml = ArtPreparation::takeXml (name);
            if (xml == nullptr)
                xml = parseXml (name);

            auto made = xml != nullptr && xml->hasTagName ("svg") ? juce::Drawable::createFromSVG (*xml) : nullptr;

            if (made == nullptr)
            {
                drawables.emplace (name, nullptr);
                return nullptr;
            }

            awaitingKeep.emplace (name, std::move (xml));
            startTimer (keepInterval);
            return made;
        }

        int numOutlines() const { return (int) outlines.size(); }

        // Made from the piece's drawable on the first request, then copied.
        juce::Path outline (const char* name)
        {
            auto found = outlines.find (name);

            if (found == outlines.end())
            {
                const auto piece = drawable (name);
                found = outlines.emplace (name, piece != nullptr ? piece->getOutlineAsPath() : juce::Path()).first;
            }

            return found->second;
        }

        juce::Image image (const char* name)
        {
            auto found = images.find (name);

            if (found == images.end())
                found = images.emplace (name, ProductArtImages::decodedOnFirstUse (name, embeddedBytes (name))).first;

            return found->second;
        }

        juce::Image reducedImage (const char* name, int width, int height)
        {
            for (auto it = reduced.begin(); it != reduced.end(); ++it)
            {
                if (it->name == name && it->width == width && it->height == height)
                {
                    auto entry = std::move (*it);
                    reduced.erase (it);
                    reduced.push_back (std::move (entry));
                    return reduced.back().image;
                }
            }

            auto result = preparedReduction (name, width, height);

            if (! result.isValid())
                result = reductionsAhead.take (name, width, height);

            if (! result.isValid())
                result = ArtSource::reduce (image (name), width, height);

            if (reduced.size() >= reducedKept)
                reduced.erase (reduced.begin());
            reduced.push_back ({ name, width, height, result });
            return result;
        }

        // A worker makes the reduction when it is not kept or prepared at build time.
        void reduceAhead (const char* name, int width, int height)
        {
            for (const auto& r : reduced)
                if (r.name == name && r.width == width && r.height == height)
                    return;

            if (! preparedReduction (name, width, height).isValid())
                reductionsAhead.request (name, image (name), width, height);
        }

        // Makes the drawables of the SVGs the workers parse, a few at a time while the message
        // thread has nothing else to do, once the workers are through them: an editor opened
        // later then only copies them.
        void makeDrawablesAhead()
        {
            if (ahead.isEmpty())
                ahead = ArtPreparation::svgNames();

            aheadTicksLeft = aheadPatience;
            startTimer (keepInterval);
        }

        // Makes the drawables of the panel's SVGs that the panel has not taken yet, one per call,
        // for an editor waiting for its fonts. False when none is ready.
        bool makeNextForEditor()
        {
            if (! editorOrderTaken)
            {
                editorOrder = ArtPreparation::svgNames();
                editorOrderTaken = true;
            }

            return makeFirstOf (editorOrder, ! ArtPreparation::svgsParsed());
        }

        JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (EmbeddedStore)

    private:
        using AwaitingKeep = std::map<std::string, std::unique_ptr<juce::XmlElement>, std::less<>>;

        // The reduction of "<name>_png" prepared at build time, when it has this size.
        juce::Image preparedReduction (const char* name, int width, int height)
        {
            const auto prepared = juce::String (name).upToLastOccurrenceOf ("_png", false, false) + "_Reduced_png";

            if (juce::String (name).endsWith ("_png") && embeddedBytes (prepared.toRawUTF8()).exists())
                if (const auto candidate = image (prepared.toRawUTF8()); candidate.getWidth() == width && candidate.getHeight() == height)
                    return candidate;

            return {};
        }

        static std::unique_ptr<juce::XmlElement> parseXml (const char* name)
        {
            const auto resource = embeddedBytes (name);
            if (! resource.exists())
                return {};
            return juce::XmlDocument (juce::String::createStringFromData (resource.data, resource.size)).getDocumentElement();
        }

        // The drawable kept for the copies the looks get: copies of it take its stroke outlines.
        static std::unique_ptr<juce::Drawable> keptForCopies (const juce::XmlElement& svg)
        {
            return withStrokesSharedByCopies (juce::Drawable::createFromSVG (svg));
        }

        // Makes the drawable of the first of these names that has none yet, from its parsed XML,
        // and keeps it for the copies. Names that have one leave the list, and so do names without
        // XML when no more is awaited (art that does not parse is left to its first request).
        // False when nothing was made: the list is through, or its first name's XML is awaited.
        bool makeFirstOf (juce::StringArray& names, bool moreXmlAwaited)
        {
            for (; ! names.isEmpty(); names.remove (0))
            {
                const auto name = names[0].toStdString();
                if (drawables.find (name) != drawables.end() || awaitingKeep.find (name) != awaitingKeep.end())
                    continue;

                auto xml = ArtPreparation::takeXml (name.c_str());
                if (xml == nullptr)
                {
                    if (! moreXmlAwaited)
                        continue;
                    return false;
                }

                drawables.emplace (name, xml->hasTagName ("svg") ? keptForCopies (*xml) : nullptr);
                names.remove (0);
                return true;
            }

            return false;
        }

        void keep (AwaitingKeep::iterator waiting)
        {
            drawables.emplace (waiting->first, keptForCopies (*waiting->second));
            awaitingKeep.erase (waiting);
        }

        // A few pieces per tick, so the message thread stays free for the editor.
        void timerCallback() override
        {
            int made = 0;
            for (; made < keptPerTick && ! awaitingKeep.empty(); ++made)
                keep (awaitingKeep.begin());

            if (! ahead.isEmpty() && aheadTicksLeft > 0 && ! ArtPreparation::svgsParsed())
            {
                --aheadTicksLeft;
                return;
            }

            for (; made < keptPerTick && makeFirstOf (ahead, false); ++made) {}

            // The looks' outlines once the drawables are made, one per tick (each copies a
            // drawable and walks all its paths).
            const bool drawablesAheadMade = ahead.isEmpty() && aheadTicksLeft > 0;
            if (const auto* name = nextOutlineAhead(); drawablesAheadMade && made < keptPerTick && name != nullptr)
                (void) outline (name);

            if (awaitingKeep.empty() && (ahead.isEmpty() || aheadTicksLeft <= 0)
                && (! drawablesAheadMade || nextOutlineAhead() == nullptr))
            {
                ahead.clear();
                stopTimer();
            }
        }

        // The outlines the looks take (their masks): made ahead with the drawables, so that the
        // editor opened later only copies them.
        static constexpr const char* outlinesAhead[] = { "Spread_Dots_Mask_svg", "Spread_Knob_Mask_svg",
                                                         "Bright_Symbol_Mask_svg", "Age_Symbol_Mask_svg" };

        // The first of them not made yet; null when all are.
        const char* nextOutlineAhead() const
        {
            for (const auto* name : outlinesAhead)
                if (outlines.find (name) == outlines.end())
                    return name;
            return nullptr;
        }

        static constexpr int keepInterval = 40;
        static constexpr int keptPerTick = 6;
        static constexpr int aheadPatience = 250; // ticks to wait for the workers' XML (10 s)
        juce::StringArray ahead, editorOrder;
        bool editorOrderTaken = false;
        int aheadTicksLeft = 0;
        AwaitingKeep awaitingKeep;
        struct Reduced
        {
            std::string name;
            int width, height;
            juce::Image image;
        };

        static constexpr size_t reducedKept = 4;

        std::map<std::string, std::unique_ptr<juce::Drawable>, std::less<>> drawables;
        std::map<std::string, juce::Path, std::less<>> outlines;
        std::map<std::string, juce::Image, std::less<>> images;
        std::vector<Reduced> reduced; // most recent last
        ReductionAhead reductionsAhead { &ArtSource::reduce };
    };

    JUCE_IMPLEMENT_SINGLETON (EmbeddedStore)

    // As juce::Image::rescaled, but into a cleared image: the framework leaves an image without
    // alpha uncleared, and the partly covered edge pixels would blend with whatever memory held.
    juce::Image rescaled (const juce::Image& source, int width, int height)
    {
        juce::Image result (source.getPixelData()->createType()->create (source.getFormat(), width, height, true));
        juce::Graphics g (result);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.drawImageTransformed (source, juce::AffineTransform::scale ((float) width / (float) source.getWidth(),
                                                                      (float) height / (float) source.getHeight()), false);
        return result;
    }
}

ArtSource::ArtSource (Finder finderToUse) : finder (std::move (finderToUse)) {}

const ArtSource& ArtSource::embedded()
{
    static const ArtSource source = []
    {
        ArtSource s (embeddedBytes);
        s.isEmbedded = true;
        return s;
    }();

    return source;
}

EmbeddedResource ArtSource::find (const char* resourceName) const
{
    if (finder == nullptr || resourceName == nullptr)
        return {};

    auto resource = finder (resourceName);
    return resource.exists() ? resource : EmbeddedResource {};
}

std::unique_ptr<juce::Drawable> ArtSource::drawable (const char* resourceName) const
{
    if (! isEmbedded || resourceName == nullptr)
        return parse (find (resourceName));

    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED
    return EmbeddedStore::getInstance()->drawable (resourceName);
}

juce::Path ArtSource::outline (const char* resourceName) const
{
    if (isEmbedded && resourceName != nullptr)
    {
        JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED
        return EmbeddedStore::getInstance()->outline (resourceName);
    }

    if (auto parsed = drawable (resourceName))
        return parsed->getOutlineAsPath();

    return {};
}

juce::Image ArtSource::image (const char* resourceName) const
{
    if (resourceName == nullptr)
        return {};

    if (isEmbedded)
    {
        JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED
        return EmbeddedStore::getInstance()->image (resourceName);
    }

    const auto resource = find (resourceName);
    return resource.exists() ? juce::ImageCache::getFromMemory (resource.data, resource.size) : juce::Image();
}

juce::Image ArtSource::reducedImage (const char* resourceName, int width, int height) const
{
    if (resourceName == nullptr)
        return {};

    if (isEmbedded)
    {
        JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED
        return EmbeddedStore::getInstance()->reducedImage (resourceName, width, height);
    }

    return reduce (image (resourceName), width, height);
}

void ArtSource::reduceAhead (const char* resourceName, int width, int height) const
{
    if (! isEmbedded || resourceName == nullptr || width <= 0 || height <= 0)
        return;

    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED
    EmbeddedStore::getInstance()->reduceAhead (resourceName, width, height);
}

juce::Image ArtSource::reduce (const juce::Image& source, int width, int height)
{
    auto result = source;
    if (! result.isValid() || width <= 0 || height <= 0)
        return result;

    while (result.getWidth() / 2 >= width && result.getHeight() / 2 >= height)
        result = rescaled (result, result.getWidth() / 2, result.getHeight() / 2);

    if (result.getWidth() != width || result.getHeight() != height)
        result = rescaled (result, width, height);

    return result;
}

juce::Array<juce::Image> ArtSource::makerLogoFrames() const
{
    juce::Array<juce::Image> frames;
    auto names = ZibLogo::frameResourceNames();
    names.sort (false);

    for (auto& name : names)
        frames.add (image (name.toRawUTF8()));

    return frames;
}

void ArtSource::processorMade()
{
    ArtPreparation::processorMade();

    juce::MessageManager::callAsync ([] { EmbeddedStore::getInstance()->makeDrawablesAhead(); });
}

void ArtSource::processorGone()    { ArtPreparation::processorGone(); }
void ArtSource::prepareForEditor()
{
    ArtPreparation::waitForFonts ([] { return EmbeddedStore::getInstance()->makeNextForEditor(); });
}

void ArtSource::editorBuilt()      { ArtPreparation::putShadowsInImageCache(); }

int ArtSource::outlinesMade()
{
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED
    return EmbeddedStore::getInstance()->numOutlines();
}

void ArtSource::finishPreparing()
{
    ArtPreparation::finish();
    ArtPreparation::putShadowsInImageCache();
}

} // namespace DrellowUI
