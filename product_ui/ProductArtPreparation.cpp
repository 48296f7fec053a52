#include "ProductArtPreparation.h"

#include "ProductArt.h"

#include "editor/EditorFonts.h"
#include "presets/Presets.h"
#include "widgets/ZibLogo.h"

#include <BinaryData.h>

#if JUCE_LINUX || JUCE_BSD
 #include <sys/resource.h>
 #include <sys/syscall.h>
 #include <unistd.h>
#endif

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace DrellowUI::ArtPreparation
{
namespace
{
    // The beginnings of the names of the panel's SVG art, in the order in which the panel's
    // pieces take them (the rest of the embedded SVGs belong to the preset bar, the
    // notifications and the window-size menu, which parse their own).
    constexpr const char* panelArtPrefixes[] = {
        "Links_Fugen_", "Rechts_Fugen_", "Speed_", "Dot_Lines_", "Power_", "Reverse_", "Freeze_", "Note_",
        "Age_", "Bright_", "Basetime_", "Mix_", "Spread_", "Gain_", "Number_Frame_", "Drellow_"
    };

    // The knobs' shadows, which the looks draw through juce::ImageCache. The workers only decode
    // them: the cache is a timer the message thread owns, so only that thread puts them in.
    constexpr const char* knobShadowNames[] = {
        "Age_Shadow_png", "Age_Shadow_Symbol_png", "Bright_Shadow_Symbol_png", "Basetime_Shadow_png", "Gain_Shadow_png"
    };

    // Images a first paint at the default size draws, and the others (the full background for
    // other sizes, the logo's frames for its animation).
    constexpr const char* firstPaintImages[] = { "Background_Reduced_png", "Display_BG_png", "Display_Glanz_png" };
    constexpr int workerCount = 2;
    constexpr int lowNice = 10;

    EmbeddedResource bytes (const char* name)
    {
        int size = 0;
        const auto* data = BinaryData::getNamedResource (name, size);
        return data != nullptr && size > 0 ? EmbeddedResource { data, size } : EmbeddedResource {};
    }

    // The editor's fonts read only the plug-in's own font data and come back with the glyphs of
    // plain text loaded, so a worker makes them while the editor builds its art.
    void makeFonts()
    {
        (void) getCaptionFont();
        (void) getDisplayFont();
        (void) ZibPresetMenu::Presets::nameFont();
    }

    struct Task
    {
        std::function<void()> run;
        bool forFirstPaint = false;
        bool isSvg = false;
        std::atomic<int> state { 0 }; // 0 waiting, 1 running, 2 done
    };

    class Preparation;

    class Worker : public juce::Thread
    {
    public:
        Worker (Preparation& p, int index) : juce::Thread ("DrellowArtPreparation" + juce::String (index)), preparation (p) {}
        ~Worker() override { stopThread (-1); }
        void run() override;

    private:
        Preparation& preparation;
    };

    // The tasks in the order a first paint needs them; every worker, and the message thread when
    // it needs a piece, takes the next one nobody took yet.
    class Preparation : public juce::DeletedAtShutdown
    {
    public:
        Preparation()
        {
            for (const auto* prefix : panelArtPrefixes)
                for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
                    if (const juce::String name (BinaryData::namedResourceList[i]); name.endsWith ("_svg") && name.startsWith (prefix))
                        svgs.addIfNotAlreadyThere (name);

            add ([] { makeFonts(); }, true);
            fontTask = tasks.back().get();

            // The editor's constructor takes the SVGs; its first paint draws the images.
            for (const auto& name : svgs)
            {
                add ([this, name] { parseSvg (name); }, true);
                tasks.back()->isSvg = true;
            }
            lastSvgTask = tasks.back().get();

            for (const auto* name : knobShadowNames)
            {
                addImage (name, true);
                shadowTasks.push_back (tasks.back().get());
            }

            for (const auto* name : firstPaintImages)
                addImage (name, true);

            addImage ("Background_png", false);
            for (const auto& name : ZibLogo::frameResourceNames())
                addImage (name, false);

            for (int i = 0; i < workerCount; ++i)
                workers.push_back (std::make_unique<Worker> (*this, i + 1));
        }

        ~Preparation() override
        {
            stopWorkers();
            clearSingletonInstance();
        }

        // Runs the next tasks nobody took; a worker stops when told to, lowering its priority
        // before its first task that no first paint needs.
        void runTasks (juce::Thread* worker)
        {
            bool lowered = false;

            for (auto& task : tasks)
            {
                if (worker != nullptr && worker->threadShouldExit())
                    return;

                if (worker != nullptr && ! task->forFirstPaint && ! lowered && task->state.load() == 0)
                {
                   #if JUCE_LINUX || JUCE_BSD
                    (void) setpriority (PRIO_PROCESS, (id_t) syscall (SYS_gettid), lowNice);
                   #endif
                    lowered = true;
                }

                runIfWaiting (*task);
            }
        }

        void processorMade()
        {
            const std::lock_guard<std::mutex> l (lifeLock);

            if (++processors == 1 && ! allTaken())
                for (auto& w : workers)
                    if (! w->isThreadRunning())
                        w->startThread();
        }

        void processorGone()
        {
            const std::lock_guard<std::mutex> l (lifeLock);

            if (--processors == 0)
                stopWorkers();
        }

        void waitForFonts (const std::function<bool()>& useTheWait)
        {
            if (runIfWaiting (*fontTask))
                return;

            // Meanwhile the SVGs the editor takes next are parsed here, one at a time, and the
            // caller's own pieces are made.
            while (fontTask->state.load() != 2)
            {
                bool helped = false;
                for (auto& task : tasks)
                    if (task->isSvg && (helped = runIfWaiting (*task)))
                        break;

                if (! helped && ! (useTheWait != nullptr && useTheWait()))
                    juce::Thread::sleep (1);
            }
        }

        void finish()
        {
            runTasks (nullptr);
            for (auto& w : workers)
                w->waitForThreadToExit (-1);
            for (auto& task : tasks)
                while (task->state.load() != 2)
                    juce::Thread::sleep (1);
        }

        // The workers take the tasks in order: the last SVG done means all are (or are being
        // finished by whoever took them).
        bool svgsParsed() const
        {
            return lastSvgTask == nullptr || lastSvgTask->state.load() == 2;
        }

        std::unique_ptr<juce::XmlElement> takeXml (const char* name)
        {
            const std::lock_guard<std::mutex> l (resultLock);
            const auto found = xml.find (name);
            if (found == xml.end())
                return {};
            auto parsed = std::move (found->second);
            xml.erase (found);
            return parsed;
        }

        juce::Image decoded (const char* name)
        {
            const std::lock_guard<std::mutex> l (resultLock);
            const auto found = images.find (name);
            return found != images.end() ? found->second : juce::Image();
        }

        // Held here until the framework shuts down, so the cache never lets them go and a knob's
        // paint never decodes one again. A shadow nobody decodes yet is decoded here; one a
        // worker is decoding is left to the first paint. Message thread.
        void putShadowsInImageCache()
        {
            for (auto* task : shadowTasks)
                runIfWaiting (*task);

            for (const auto* name : knobShadowNames)
            {
                const auto resource = bytes (name);
                const auto hashCode = (juce::int64) (juce::pointer_sized_int) resource.data;

                if (! resource.exists() || juce::ImageCache::getFromHashCode (hashCode).isValid())
                    continue;

                if (const auto image = decoded (name); image.isValid())
                {
                    juce::ImageCache::addImageToCache (image, hashCode);
                    heldInImageCache.add (image);
                }
            }
        }

        juce::StringArray svgs, imageList;

        JUCE_DECLARE_SINGLETON (Preparation, false)

    private:
        // Runs the task here unless somebody took it already.
        static bool runIfWaiting (Task& task)
        {
            int expected = 0;
            if (! task.state.compare_exchange_strong (expected, 1))
                return false;

            task.run();
            task.state = 2;
            return true;
        }

        void add (std::function<void()> run, bool forFirstPaint)
        {
            auto task = std::make_unique<Task>();
            task->run = std::move (run);
            task->forFirstPaint = forFirstPaint;
            tasks.push_back (std::move (task));
        }

        void addImage (const juce::String& name, bool forFirstPaint)
        {
            imageList.add (name);
            add ([this, name] { decode (name.toRawUTF8()); }, forFirstPaint);
        }

        bool allTaken() const
        {
            for (auto& task : tasks)
                if (task->state.load() == 0)
                    return false;
            return true;
        }

        void stopWorkers()
        {
            for (auto& w : workers)
                w->signalThreadShouldExit();
            for (auto& w : workers)
                w->stopThread (-1);
        }

        void decode (const char* name)
        {
            const auto resource = bytes (name);
            if (! resource.exists())
                return;

            const auto image = juce::ImageFileFormat::loadFrom (resource.data, (size_t) resource.size);
            const std::lock_guard<std::mutex> l (resultLock);
            images[name] = image;
        }

        void parseSvg (const juce::String& name)
        {
            const auto resource = bytes (name.toRawUTF8());
            if (! resource.exists())
                return;

            auto parsed = juce::XmlDocument (juce::String::createStringFromData (resource.data, resource.size)).getDocumentElement();
            const std::lock_guard<std::mutex> l (resultLock);
            xml[name.toStdString()] = std::move (parsed);
        }

        std::vector<std::unique_ptr<Task>> tasks;
        Task* fontTask = nullptr;
        std::vector<Task*> shadowTasks;
        Task* lastSvgTask = nullptr;
        std::vector<std::unique_ptr<Worker>> workers;
        std::mutex lifeLock, resultLock;
        int processors = 0;
        std::map<std::string, std::unique_ptr<juce::XmlElement>, std::less<>> xml;
        std::map<std::string, juce::Image, std::less<>> images;
        juce::Array<juce::Image> heldInImageCache;
    };

    JUCE_IMPLEMENT_SINGLETON (Preparation)

    void Worker::run() { preparation.runTasks (this); }
}

// A framework started again in the same process gets new workers.
void processorMade()         { Preparation::getInstance()->processorMade(); }
void waitForFonts (const std::function<bool()>& useTheWait) { Preparation::getInstance()->waitForFonts (useTheWait); }
void putShadowsInImageCache() { Preparation::getInstance()->putShadowsInImageCache(); }
void finish()                { Preparation::getInstance()->finish(); }
juce::StringArray svgNames()   { return Preparation::getInstance()->svgs; }
bool svgsParsed()              { return Preparation::getInstance()->svgsParsed(); }
juce::StringArray imageNames() { return Preparation::getInstance()->imageList; }

void processorGone()
{
    if (auto* p = Preparation::getInstanceWithoutCreating())
        p->processorGone();
}

std::unique_ptr<juce::XmlElement> takeXml (const char* resourceName)
{
    auto* p = Preparation::getInstanceWithoutCreating();
    return p != nullptr && resourceName != nullptr ? p->takeXml (resourceName) : nullptr;
}

juce::Image decoded (const char* resourceName)
{
    auto* p = Preparation::getInstanceWithoutCreating();
    return p != nullptr && resourceName != nullptr ? p->decoded (resourceName) : juce::Image();
}
}
