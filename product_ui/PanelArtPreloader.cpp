#include "PanelArtPreloader.h"

#include "DrellowAudioProcessorEditor.h"
#include "PanelArtCache.h"
#include "ProductPanel.h"

#include "editor/EditorFonts.h"
#include "presets/Presets.h"
#include "widgets/ZibLogo.h"

#include <BinaryData.h>
#include <juce_audio_processors/juce_audio_processors.h>

#if JUCE_LINUX || JUCE_BSD
 #include <sys/resource.h>
 #include <sys/syscall.h>
 #include <unistd.h>
#endif

#include <atomic>
#include <map>
#include <string>
#include <functional>
#include <tuple>
#include <vector>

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

    constexpr int backgroundNice = 10;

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

    // Inside a plug-in format's wrapper this copy of the framework draws no text before the
    // editor opens, and the editor waits for the worker first: only there may the worker make the
    // fonts (their first typeface scans the system's fonts into the framework's font list, which
    // has no lock of its own). Elsewhere (a standalone window, a test) other text may be drawn
    // meanwhile, so the message thread makes them as before.
    bool mayMakeFonts()
    {
        const auto loadedAs = juce::PluginHostType::getPluginLoadedAs();
        return loadedAs != juce::AudioProcessor::wrapperType_Undefined
            && loadedAs != juce::AudioProcessor::wrapperType_Standalone;
    }

    // The preparation as a list of small tasks. The worker runs them in order; a caller that
    // needs the art before the worker is through runs the ones still waiting itself, so the first
    // editor is never held up by a worker that yields to the host (see run()).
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

            if (mayMakeFonts())
                tasks.push_back ([] { (void) getCaptionFont(); (void) getDisplayFont(); (void) ZibPresetMenu::Presets::nameFont(); });

            for (auto& name : imageNames)
                tasks.push_back ([this, name] { decodeImage (name); });

            // Held here until the framework shuts down, so the cache never lets them go and a
            // knob's paint never decodes one again.
            for (const auto* name : knobShadowNames)
                tasks.push_back ([this, name] { holdInImageCache (name); });

            for (auto& name : drawableNames)
                tasks.push_back ([this, name] { parseDrawable (name); });

            claimed = std::make_unique<std::atomic<bool>[]> (tasks.size());
        }

        ~Worker() override
        {
            stopThread (5000);
            clearSingletonInstance();
        }

        void run() override
        {
           #if JUCE_LINUX || JUCE_BSD
            // Yields to the host's own work: a thread of nice 10 gets about a tenth of a busy core.
            (void) setpriority (PRIO_PROCESS, (id_t) syscall (SYS_gettid), backgroundNice);
           #endif

            runTasks (true);
        }

        // Runs the tasks nobody took yet, then waits for the one the worker may be running. The
        // message thread only (a worker stopped early leaves the rest to this caller too).
        void waitUntilDone()
        {
            runTasks (false);
            waitForThreadToExit (-1);
        }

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

        // The worker runs while processors live (or until the tasks are done). It is stopped
        // when the last one goes: a host that makes a plug-in only to describe it shuts the
        // framework down right after, and objects the worker was making then (the font list,
        // the image cache) would be deleted under its feet. A later processor starts it again.
        void processorMade()
        {
            const juce::ScopedLock sl (lifeLock);

            if (++processors == 1 && ! isThreadRunning() && ! allClaimed())
                startThread (juce::Thread::Priority::low);
        }

        void processorGone()
        {
            const juce::ScopedLock sl (lifeLock);

            if (--processors == 0)
                stopThread (-1);
        }

        juce::StringArray imageNames, drawableNames;

    private:
        bool allClaimed() const
        {
            for (size_t i = 0; i < tasks.size(); ++i)
                if (! claimed[i].load())
                    return false;
            return true;
        }

        void runTasks (bool onWorker)
        {
            for (size_t i = 0; i < tasks.size(); ++i)
            {
                if (onWorker && threadShouldExit())
                    return;

                if (! claimed[i].exchange (true))
                    tasks[i]();
            }
        }

        void decodeImage (const juce::String& name)
        {
            const auto image = decode (name);

            if (name == "Background_png")
                reduceToDefaultSize (name, image);

            const juce::ScopedLock sl (lock);
            images[name.toStdString()] = image;
        }

        void holdInImageCache (const char* name)
        {
            int size = 0;
            if (const auto* data = BinaryData::getNamedResource (name, size); data != nullptr && size > 0)
            {
                const auto image = juce::ImageCache::getFromMemory (data, size);
                const juce::ScopedLock sl (lock);
                heldInImageCache.add (image);
            }
        }

        void parseDrawable (const juce::String& name)
        {
            auto parsed = parse (name);
            const juce::ScopedLock sl (lock);
            drawables[name.toStdString()] = std::move (parsed);
        }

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

            const auto result = PanelArtCache::reduce (image, size.x, size.y);
            const juce::ScopedLock sl (lock);
            reduced[{ name.toStdString(), size.x, size.y }] = result;
        }

        juce::CriticalSection lock;
        std::map<std::string, juce::Image> images;
        std::map<std::tuple<std::string, int, int>, juce::Image> reduced;
        std::map<std::string, ParsedArt> drawables;
        juce::Array<juce::Image> heldInImageCache;
        juce::CriticalSection lifeLock;
        int processors = 0;
        std::vector<std::function<void()>> tasks;
        std::unique_ptr<std::atomic<bool>[]> claimed;
    };

    JUCE_IMPLEMENT_SINGLETON (Worker)
}

void start()
{
    // A framework started again in the same process gets a new worker.
    Worker::getInstance()->processorMade();
}

void processorGone()
{
    if (auto* worker = Worker::getInstanceWithoutCreating())
        worker->processorGone();
}

void waitUntilDone()
{
    if (auto* worker = Worker::getInstanceWithoutCreating())
        worker->waitUntilDone();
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
