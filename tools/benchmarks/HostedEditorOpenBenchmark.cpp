// Opening a plug-in's editor as a host does, through JUCE's own VST3 hosting of a built bundle:
// the time from asking the instance for its editor until the editor's window shows its first
// painted frame on the screen, and apart the time until the view is made and attached to its
// window (createView and attached, without waiting for pixels). Three cases, each in fresh
// processes so that a first open is the first of its process: the first editor opened right
// after the instance is made (as hosts that open the editor on insertion do), the first editor
// opened about three seconds after, and later opens of the same instance. Drellow is compared
// with ZamDelay's VST3 (Debian's zam-plugins), measured in the same run; it is skipped when that
// package is not installed. Each case also runs with every core kept busy by spinning threads of
// normal priority, as in a heavy session.
//
// Run under a virtual display: xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ./HostedEditorOpenBenchmark
#include <juce_audio_processors/juce_audio_processors.h>

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <thread>
#include <vector>

namespace juce
{
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr int laterOpens = 5;
    constexpr const char* oneRunFlag = "--open-once";
    const juce::Point<int> windowPosition { 20, 20 };

    // The built bundle, or the one DRELLOW_BENCH_VST3 names (to compare two builds in turn).
    juce::File drellowBundle()
    {
        if (const char* other = std::getenv ("DRELLOW_BENCH_VST3"))
            return juce::File (other);

        // .../Drellow.vst3/Contents/x86_64-linux/Drellow.so
        return juce::File (DRELLOW_VST3_BINARY).getParentDirectory().getParentDirectory().getParentDirectory();
    }

    juce::File zamDelayBundle() { return juce::File ("/usr/lib/vst3/ZamDelay.vst3"); }

    double millisecondsSince (std::chrono::steady_clock::time_point start)
    {
        return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
    }

    //==============================================================================
    // The child process: one instance, its editor opened once after the given pause, then again.

    // Whether the screen shows a painted editor in this area: three rows across it hold more than
    // a few colours (an unpainted window is one fill).
    bool looksPainted (Display* display, juce::Rectangle<int> area)
    {
        std::set<unsigned long> colours;

        for (int row = 1; row <= 3; ++row)
        {
            auto* image = XGetImage (display, DefaultRootWindow (display), area.getX(), area.getY() + area.getHeight() * row / 4,
                                     (unsigned) area.getWidth(), 1, AllPlanes, ZPixmap);
            if (image == nullptr)
                continue;

            for (int x = 0; x < area.getWidth(); x += 2)
                colours.insert (XGetPixel (image, x, 0) & 0xffffff);

            XDestroyImage (image);
        }

        return colours.size() >= 8;
    }

    int ignoreXError (Display*, XErrorEvent*) { return 0; }

    void runMessagesFor (int milliseconds)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
        while (juce::Time::getMillisecondCounter() < end)
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
    }

    struct OpenTimes
    {
        double attached = -1.0; // the view made and attached to its window (createView, attached)
        double painted = -1.0;  // the window shows the painted editor
    };

    // Milliseconds from the request until the view is attached, and until the window shows a
    // painted editor; a negative value when it did not within five seconds. The editor is closed
    // (as hosts close a view) afterwards.
    OpenTimes openOnce (juce::AudioPluginInstance& instance, Display* display)
    {
        OpenTimes times;
        const auto start = std::chrono::steady_clock::now();
        std::unique_ptr<juce::AudioProcessorEditor> editor (instance.createEditorIfNeeded());

        if (editor == nullptr)
            return times;

        editor->setTopLeftPosition (windowPosition.x, windowPosition.y);
        editor->addToDesktop (0);
        editor->setVisible (true);  // the host's window attaches the view here
        times.attached = millisecondsSince (start);

        double& elapsed = times.painted;
        while (millisecondsSince (start) < 5000.0)
        {
            while (juce::dispatchNextMessageOnSystemQueue (true)) {}

            XSync (display, False);
            if (looksPainted (display, editor->getScreenBounds()))
            {
                elapsed = millisecondsSince (start);
                break;
            }

            juce::Thread::sleep (1);
        }

        editor.reset();
        runMessagesFor (100);
        return times;
    }

    int runOnce (const juce::File& descriptionFile, int pauseMs)
    {
        juce::ScopedJuceInitialiser_GUI gui;
        Display* display = XOpenDisplay (nullptr);
        if (display == nullptr)
            return 1;
        XSetErrorHandler (ignoreXError);

        juce::PluginDescription description;
        if (auto xml = juce::parseXML (descriptionFile); xml == nullptr || ! description.loadFromXml (*xml))
            return 1;

        // A host has its own window on the screen before any plug-in is inserted: the host side's
        // first window (its display connection, the desktop's settings) is not part of an open.
        // DRELLOW_BENCH_COLD_HOST=1 leaves it out, so that the first open pays for it as well.
        juce::Component hostWindow;
        if (std::getenv ("DRELLOW_BENCH_COLD_HOST") == nullptr)
        {
            hostWindow.setBounds (windowPosition.x, windowPosition.y, 200, 100);
            hostWindow.addToDesktop (0);
            hostWindow.setVisible (true);
            runMessagesFor (50);
        }

        juce::VST3PluginFormat format;
        juce::String error;
        auto instance = format.createInstanceFromDescription (description, sampleRate, blockSize, error);
        if (instance == nullptr)
            return 1;

        instance->prepareToPlay (sampleRate, blockSize);
        instance->prepareToPlay (sampleRate, blockSize);
        runMessagesFor (pauseMs);

        const auto first = openOnce (*instance, display);
        std::printf ("first %.2f %.2f\n", first.painted, first.attached);
        for (int i = 0; i < laterOpens; ++i)
        {
            const auto later = openOnce (*instance, display);
            std::printf ("later %.2f %.2f\n", later.painted, later.attached);
        }
        std::fflush (stdout);

        instance.reset();
        runMessagesFor (50);
        XCloseDisplay (display);
        return 0;
    }

    //==============================================================================
    // The benchmark process: describes each plug-in once (as a host's scan does, before any
    // session), then starts one child per sample.

    struct Plugin
    {
        const char* name;
        juce::File descriptionFile;
    };

    // Drellow, then ZamDelay; a plug-in that did not load has no description file.
    std::vector<Plugin> plugins;
    juce::File scratchFolder;

    void describe (const char* name, const juce::File& bundle)
    {
        plugins.push_back ({ name, {} });

        if (! bundle.exists())
            return;

        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> found;
        format.findAllTypesForFile (found, bundle.getFullPathName());

        if (found.isEmpty())
            return;

        const auto file = scratchFolder.getChildFile (juce::String (name) + ".xml");
        if (found.getFirst()->createXml()->writeTo (file))
            plugins.back().descriptionFile = file;
    }

    // Threads of normal priority spinning on every core while they live.
    struct BusyCores
    {
        explicit BusyCores (bool busy)
        {
            for (unsigned i = 0; busy && i < std::thread::hardware_concurrency(); ++i)
                threads.emplace_back ([this] { volatile unsigned long n = 0; while (! stop.load (std::memory_order_relaxed)) n = n + 1; });
        }

        ~BusyCores()
        {
            stop = true;
            for (auto& t : threads)
                t.join();
        }

        std::atomic<bool> stop { false };
        std::vector<std::thread> threads;
    };

    double median (std::vector<double> v)
    {
        if (v.empty())
            return -1.0;
        std::sort (v.begin(), v.end());
        return v.size() % 2 == 1 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2.0;
    }

    // Arguments: the plug-in (0 Drellow, 1 ZamDelay), the pause before the first open in ms,
    // whether every core is busy, and the number of processes (samples).
    void BM_EditorOpen (benchmark::State& state)
    {
        const auto index = (size_t) state.range (0);
        const auto pauseMs = (int) state.range (1);
        const bool busy = state.range (2) != 0;
        const auto samples = (int) state.range (3);

        if (index >= plugins.size() || plugins[index].descriptionFile == juce::File())
        {
            state.SkipWithError (index == 1 ? "ZamDelay's VST3 not found (it comes with Debian's zam-plugins)"
                                            : "could not load the built Drellow.vst3");
            return;
        }

        const auto& plugin = plugins[index];
        std::vector<double> firsts, laters, firstsAttached, latersAttached;

        for (auto _ : state)
        {
            BusyCores load (busy);

            for (int i = 0; i < samples; ++i)
            {
                juce::ChildProcess child;
                const juce::StringArray command { juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName(),
                                                  oneRunFlag, plugin.descriptionFile.getFullPathName(), juce::String (pauseMs) };
                if (! child.start (command, juce::ChildProcess::wantStdOut))
                    continue;

                for (auto line : juce::StringArray::fromLines (child.readAllProcessOutput()))
                {
                    const auto values = juce::StringArray::fromTokens (line, false);
                    if (values.size() != 3)
                        continue;

                    if (values[0] == "first")
                    {
                        firsts.push_back (values[1].getDoubleValue());
                        firstsAttached.push_back (values[2].getDoubleValue());
                    }
                    else if (values[0] == "later")
                    {
                        laters.push_back (values[1].getDoubleValue());
                        latersAttached.push_back (values[2].getDoubleValue());
                    }
                }
            }

            state.SetIterationTime (median (firsts) / 1000.0);
        }

        if (firsts.empty() || *std::min_element (firsts.begin(), firsts.end()) < 0.0)
        {
            state.SkipWithError ("an editor did not open or did not paint");
            return;
        }

        state.SetLabel ((juce::String (plugin.name) + (pauseMs > 0 ? ", first open " + juce::String (pauseMs) + " ms after creation" : ", first open at creation")
                        + (busy ? ", every core busy" : ", idle")).toStdString());
        state.counters["first_min_ms"] = *std::min_element (firsts.begin(), firsts.end());
        state.counters["first_median_ms"] = median (firsts);
        state.counters["first_max_ms"] = *std::max_element (firsts.begin(), firsts.end());
        state.counters["later_min_ms"] = laters.empty() ? -1.0 : *std::min_element (laters.begin(), laters.end());
        state.counters["later_median_ms"] = median (laters);
        // The same opens, up to the view made and attached (without waiting for its pixels).
        state.counters["first_attached_min_ms"] = *std::min_element (firstsAttached.begin(), firstsAttached.end());
        state.counters["first_attached_median_ms"] = median (firstsAttached);
        state.counters["first_attached_max_ms"] = *std::max_element (firstsAttached.begin(), firstsAttached.end());
        state.counters["later_attached_median_ms"] = median (latersAttached);
    }
}

// Drellow and ZamDelay side by side: at creation, about three seconds later, idle and busy.
BENCHMARK (BM_EditorOpen)
    ->Args ({ 0, 0, 0, 7 })->Args ({ 1, 0, 0, 7 })
    ->Args ({ 0, 3000, 0, 3 })->Args ({ 1, 3000, 0, 3 })
    ->Args ({ 0, 0, 1, 7 })->Args ({ 1, 0, 1, 7 })
    ->Args ({ 0, 3000, 1, 3 })->Args ({ 1, 3000, 1, 3 })
    ->UseManualTime()->Iterations (1)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    // The plug-ins keep presets and settings under the home folder: the runs use a fresh one,
    // shared by the children so each finds the same (default) settings.
    if (argc == 4 && juce::String (argv[1]) == oneRunFlag)
        return runOnce (juce::File (juce::String (argv[2])), juce::String (argv[3]).getIntValue());

    // DRELLOW_BENCH_HOME keeps the folder and the plug-ins' descriptions in it, for profiling one
    // child by hand: HostedEditorOpenBenchmark --open-once <folder>/Drellow.xml <pause in ms>
    const char* keptHome = std::getenv ("DRELLOW_BENCH_HOME");
    scratchFolder = keptHome != nullptr ? juce::File (keptHome)
                                        : juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("drellow-bench-home", {}, false);
    (void) scratchFolder.createDirectory();
    ::setenv ("HOME", scratchFolder.getFullPathName().toRawUTF8(), 1);
    ::unsetenv ("XDG_CONFIG_HOME");

    {
        juce::ScopedJuceInitialiser_GUI gui;
        describe ("Drellow", drellowBundle());
        describe ("ZamDelay", zamDelayBundle());
    }

    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    if (keptHome == nullptr)
        (void) scratchFolder.deleteRecursively();
    return 0;
}
