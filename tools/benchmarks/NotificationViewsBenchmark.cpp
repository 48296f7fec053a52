// Opening the notifications panel with 50 notifications with pictures, rebuilding its list of
// cards after one dismissal, and emptying it with "Clear All".
#include "notifications/BlockFile.h"
#include "notifications/NotificationDismissButton.h"
#include "notifications/NotificationsComponent.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

using namespace ZibAudio::PluginNotifications;

namespace
{
    constexpr int notificationCount = 50;

    // Each picture is a 64×64 PNG turned into base64 text. Its hue follows the index, so the 50
    // pictures differ: index 25 gives hue 0.5. The panel therefore has real images to decode.
    juce::String pictureBase64 (int index)
    {
        juce::Image image (juce::Image::ARGB, 64, 64, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        g.fillAll (juce::Colour::fromHSV ((float) index / notificationCount, 0.6f, 0.8f, 1.0f));
        g.setColour (juce::Colours::white);
        g.fillEllipse (12.0f, 12.0f, 40.0f, 40.0f);
        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream (image, out);
        return juce::Base64::toBase64 (out.getData(), out.getDataSize());
    }

    // Building the same index twice gives the same record. The dismissal benchmarks use this to
    // refer to the cached first notification without reading it back.
    Notification notification (int index)
    {
        auto* object = new juce::DynamicObject();
        object->setProperty ("id", "n" + juce::String (index));
        object->setProperty ("publicationTime", "1699920000000");
        object->setProperty ("productId", "drellow");
        object->setProperty ("title", "Drellow news number " + juce::String (index));
        object->setProperty ("body", "Smoother tape speed changes, a new Freeze mode and three factory presets.");
        object->setProperty ("url", "https://zibaudio.example/news/" + juce::String (index));
        object->setProperty ("imageBase64", pictureBase64 (index));
        return Notification (juce::var (object));
    }

    // The product's configuration over a scratch folder holding 50 cached notifications.
    ClientConfig& config()
    {
        // A function-local static, built on first use and shared by all three benchmarks, so the
        // 50 records are written only once per process. Its folder is under the user application
        // data directory, which main has moved into a fresh HOME before any benchmark runs.
        static ClientConfig c = []
        {
            ClientConfig made;
            made.productId = "drellow";
            made.companyName = "Zib Audio";
            made.panelAspectRatio = 1.7f;
            made.bubbleSizeRatio = 1.0f;
            made.folder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                              .getChildFile ("Zib Audio").getChildFile ("PNClient").getChildFile ("drellow");
            made.baseUrl = juce::URL ("http://127.0.0.1:9");
            made.folder.createDirectory();

            juce::Array<juce::MemoryBlock> blocks;
            for (int i = 0; i < notificationCount; ++i)
                blocks.add (serialiseNotification (notification (i)));
            // The 50 serialised records are joined into a single file named "sync" in the folder,
            // replacing any earlier one.
            replaceNotificationFile (made.folder.getChildFile ("sync"), joinBlocks (blocks));
            return made;
        }();
        return c;
    }

    void paintInto (juce::Component& c, juce::Image& image)
    {
        juce::Graphics g (image);
        // With true, the component and its children are painted at full opacity, whatever alpha
        // the component has.
        c.paintEntireComponent (g, true);
    }

    // Panel construction (50 cards, their pictures decoded), first layout and first paint.
    void openPanel (benchmark::State& state)
    {
        NotificationManager manager (config());
        juce::WeakReference<PluginLogo> noLogo;
        // The image is made once and reused, so its allocation is not part of the timed work.
        juce::Image image (juce::Image::ARGB, 731, 430, true);

        for (auto _ : state)
        {
            auto panel = std::make_unique<NotificationsComponent> (manager, noLogo);
            panel->setSize (731, 430);
            paintInto (*panel, image);
            // Keeps the compiler from discarding the painting as unused.
            benchmark::DoNotOptimize (image.getPixelData());

            // Destroying the panel is left out of the timing, so only construction, layout and the
            // first paint are measured.
            state.PauseTiming();
            panel.reset();
            state.ResumeTiming();
        }

        state.SetLabel (juce::String (notificationCount).toStdString() + " notifications");
    }

    // The panel open over the cached notifications, as the dismissal benchmarks start from it.
    struct OpenPanel
    {
        // Members are built in declaration order. The manager therefore exists before the panel is
        // made from it, and is destroyed after the panel.
        OpenPanel() { panel.setSize (731, 430); }

        NotificationManager manager { config() };
        juce::WeakReference<PluginLogo> noLogo;
        NotificationsComponent panel { manager, noLogo };
    };

    // One dismissal: the flags file is written and every list view rebuilds (49 cards).
    void rebuildAfterDismiss (benchmark::State& state)
    {
        OpenPanel open;
        auto& manager = open.manager;
        auto& panel = open.panel;
        const auto first = notification (0);

        for (auto _ : state)
        {
            // The timed part is the dismissal together with the list rebuild it causes.
            markNotificationDismissed (&manager, first);
            benchmark::DoNotOptimize (panel.getHolder().getNumCards());

            // Untimed: the entry's dismissed flag is cleared again through update, so the next
            // iteration also starts from 50 cards.
            state.PauseTiming();
            auto entry = manager.filter.get (first);
            entry.dismissed = false;
            manager.filter.update (entry, true);
            state.ResumeTiming();
        }

        // The count covers every decode the picture cache did over the whole run, rebuilds
        // included.
        state.SetLabel ("50 -> 49 cards, " + juce::String (panel.getHolder().getPictureCache().decodeCount()).toStdString()
                        + " pictures decoded in all");
    }

    // "Clear All": every notification dismissed and the list emptied (50 cards to none).
    void clearAll (benchmark::State& state)
    {
        OpenPanel open;
        auto& manager = open.manager;
        auto& panel = open.panel;
        const auto first = notification (0);

        for (auto _ : state)
        {
            // Calls the button's click handling directly, without any mouse events.
            panel.getClearAllButton().clicked();
            benchmark::DoNotOptimize (panel.getHolder().getNumCards());

            state.PauseTiming();
            // Untimed reset: all flags are cleared and saved together. Then the first entry goes
            // through update, as in the single-dismissal benchmark, so the next click starts from
            // the restored list.
            auto entries = manager.filter.load();
            for (auto& entry : entries)
                entry.dismissed = false;
            manager.filter.save (entries);
            manager.filter.update (manager.filter.find (first), true);
            state.ResumeTiming();
        }

        state.SetLabel ("50 -> 0 cards");
    }
}

BENCHMARK (openPanel)->Unit (benchmark::kMillisecond);
BENCHMARK (rebuildAfterDismiss)->Unit (benchmark::kMillisecond);
BENCHMARK (clearAll)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    // A Uuid in the name gives each run its own folder, so two runs never share settings.
    const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getChildFile ("drellow-bench-home-" + juce::Uuid().toString());
    (void) home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    // Without XDG_CONFIG_HOME, the application data folder resolves under the new HOME.
    unsetenv ("XDG_CONFIG_HOME");

    {
        // The GUI initialiser lives only for the runs, so JUCE shuts down before the folder is
        // deleted.
        juce::ScopedJuceInitialiser_GUI gui;
        benchmark::Initialize (&argc, argv);
        // Unrecognised arguments are reported, and nothing is run.
        if (! benchmark::ReportUnrecognizedArguments (argc, argv))
            benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }

    (void) home.deleteRecursively();
    return 0;
}
