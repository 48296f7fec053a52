#include "PanelArtPreloader.h"

#include "DrellowAudioProcessorEditor.h"
#include "PanelArtCache.h"
#include "ProductPanel.h"

#include "widgets/ZibLogo.h"

#include <BinaryData.h>

#include <atomic>
#include <map>
#include <string>
#include <tuple>

namespace DrellowUI::PanelArtPreloader
{
namespace
{
    // The beginnings of the names of the panel's SVG art (the rest of the embedded SVGs belong
    // to the preset bar, the notifications and the window-size menu, which parse their own).
    constexpr const char* panelArtPrefixes[] = {
        "Power_", "Reverse_", "Freeze_", "Note_", "Links_Fugen_", "Rechts_Fugen_", "Speed_", "Dot_Lines_",
        "Age_", "Bright_", "Basetime_", "Gain_", "Mix_", "Spread_", "Number_Frame_", "Drellow_"
    };

    juce::StringArray panelDrawableNames()
    {
        juce::StringArray names;

        for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
        {
            const juce::String name (BinaryData::namedResourceList[i]);

            if (! name.endsWith ("_svg"))
                continue;

            for (const auto* prefix : panelArtPrefixes)
                if (name.startsWith (prefix))
                    names.add (name);
        }

        return names;
    }

    // The knobs' shadows, which the looks draw through juce::ImageCache.
    constexpr const char* knobShadowNames[] = {
        "Age_Shadow_png", "Age_Shadow_Symbol_png", "Bright_Shadow_Symbol_png", "Basetime_Shadow_png", "Gain_Shadow_png"
    };

    juce::Image decode (const juce::String& name)
    {
        int size = 0;
        const auto* data = BinaryData::getNamedResource (name.toRawUTF8(), size);
        return data != nullptr && size > 0 ? juce::ImageFileFormat::loadFrom (data, (size_t) size) : juce::Image();
    }

    // The drawables are components that belong to no window and no parent: made and copied here,
    // then only touched by the message thread once it has taken them.
    ParsedArt parse (const juce::String& name)
    {
        int size = 0;
        const auto* data = BinaryData::getNamedResource (name.toRawUTF8(), size);
        ParsedArt parsed;

        if (data != nullptr && size > 0)
            parsed.kept = juce::Drawable::createFromImageData (data, (size_t) size);

        if (parsed.kept != nullptr)
            parsed.copy = parsed.kept->createCopy();

        return parsed;
    }

    class Worker : public juce::Thread,
                   public juce::DeletedAtShutdown
    {
    public:
        Worker() : juce::Thread ("DrellowPanelArtPreloader")
        {
            imageNames.add ("Background_png");
            imageNames.add ("Display_BG_png");
            imageNames.add ("Display_Glanz_png");
            imageNames.addArray (ZibLogo::frameResourceNames());
            drawableNames = panelDrawableNames();
        }

        ~Worker() override
        {
            stopThread (5000);
            clearSingletonInstance();
        }

        void run() override
        {
            for (auto& name : imageNames)
            {
                if (threadShouldExit())
                    return;

                const auto image = decode (name);
                const juce::ScopedLock sl (lock);
                images[name.toStdString()] = image;

                if (name == "Background_png")
                    reduceToDefaultSize (name, image);
            }

            // Held here until the framework shuts down, so the cache never lets them go and a
            // knob's paint never decodes one again.
            for (const auto* name : knobShadowNames)
            {
                if (threadShouldExit())
                    return;

                int size = 0;
                if (const auto* data = BinaryData::getNamedResource (name, size); data != nullptr && size > 0)
                {
                    const auto image = juce::ImageCache::getFromMemory (data, size);
                    const juce::ScopedLock sl (lock);
                    heldInImageCache.add (image);
                }
            }

            for (auto& name : drawableNames)
            {
                if (threadShouldExit())
                    return;

                auto parsed = parse (name);
                const juce::ScopedLock sl (lock);
                drawables[name.toStdString()] = std::move (parsed);
            }
        }

        // Waits for the worker (a worker stopped early leaves the rest to the caller).
        void waitUntilDone() { waitForThreadToExit (-1); }

        juce::Image take (const char* resourceName)
        {
            if (! imageNames.contains (resourceName))
                return {};

            waitUntilDone();
            const juce::ScopedLock sl (lock);
            const auto found = images.find (resourceName);
            return found != images.end() ? found->second : juce::Image();
        }

        juce::Image takeReduced (const char* resourceName, int width, int height)
        {
            if (! imageNames.contains (resourceName))
                return {};

            waitUntilDone();
            const juce::ScopedLock sl (lock);
            const auto found = reduced.find ({ resourceName, width, height });
            return found != reduced.end() ? found->second : juce::Image();
        }

        ParsedArt takeDrawable (const char* resourceName)
        {
            if (! drawableNames.contains (resourceName))
                return {};

            waitUntilDone();
            const juce::ScopedLock sl (lock);
            const auto found = drawables.find (resourceName);

            if (found == drawables.end())
                return {};

            auto parsed = std::move (found->second);
            drawables.erase (found);
            return parsed;
        }

        JUCE_DECLARE_SINGLETON (Worker, false)

        std::atomic<bool> started { false };
        juce::StringArray imageNames, drawableNames;

    private:
        // The background as the first editor at its default size draws it at one screen pixel
        // per point (the reduction the panel would otherwise make on its first paint).
        void reduceToDefaultSize (const juce::String& name, const juce::Image& image)
        {
            if (! image.isValid())
                return;

            const auto [panelWidth, panelHeight] = DrellowAudioProcessorEditor::defaultSizeFor (image.getWidth(), image.getHeight());
            const auto size = UI::backgroundPixelSize (panelWidth, panelHeight, image.getWidth(), image.getHeight(), 1.0f);

            if (size.x >= image.getWidth() || size.y >= image.getHeight())
                return;

            auto result = PanelArtCache::reduce (image, size.x, size.y);
            reduced[{ name.toStdString(), size.x, size.y }] = result;
        }

        juce::CriticalSection lock;
        std::map<std::string, juce::Image> images;
        std::map<std::tuple<std::string, int, int>, juce::Image> reduced;
        std::map<std::string, ParsedArt> drawables;
        juce::Array<juce::Image> heldInImageCache;
    };

    JUCE_IMPLEMENT_SINGLETON (Worker)
}

void start()
{
    // Once per worker: a framework started again in the same process gets a new one.
    auto* worker = Worker::getInstance();
    if (! worker->started.exchange (true))
        worker->startThread (juce::Thread::Priority::low);
}

juce::Image take (const char* resourceName)
{
    if (auto* worker = Worker::getInstanceWithoutCreating())
        return worker->take (resourceName);
    return {};
}

juce::Image takeReduced (const char* resourceName, int width, int height)
{
    if (auto* worker = Worker::getInstanceWithoutCreating())
        return worker->takeReduced (resourceName, width, height);
    return {};
}

ParsedArt takeDrawable (const char* resourceName)
{
    if (auto* worker = Worker::getInstanceWithoutCreating())
        return worker->takeDrawable (resourceName);
    return {};
}

juce::StringArray drawableNames()
{
    return panelDrawableNames();
}
}
