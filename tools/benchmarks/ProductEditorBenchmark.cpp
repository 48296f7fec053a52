// Drellow's own editor: opening it (construction to first paint, the first time in a process
// and again), a full repaint at the default size at 1x and 2x, and the message thread's share
// of a core while the editor is open on screen and the audio runs.
//
// Run under a virtual display: xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ./ProductEditorBenchmark
#include "engine/DrellowAudioProcessor.h"
#include "product_ui/DrellowAudioProcessorEditor.h"
#include "product_ui/ProductArt.h"
#include "support/VirtualDisplay.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <thread>

namespace juce
{
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
    DrellowAudioProcessor* processorInUse = nullptr;

    void dispatchPendingMessages()
    {
        while (juce::dispatchNextMessageOnSystemQueue (true)) {}
    }

    void paintInto (juce::Component& c, juce::Image& image, float scale)
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        c.paintEntireComponent (g, true);
    }

    std::unique_ptr<DrellowAudioProcessorEditor> open()
    {
        return std::unique_ptr<DrellowAudioProcessorEditor> (
            dynamic_cast<DrellowAudioProcessorEditor*> (processorInUse->createEditor()));
    }

    void openAndPaint (benchmark::State& state)
    {
        juce::Image image (juce::Image::ARGB, 983, 400, true);

        for (auto _ : state)
        {
            auto editor = open();
            editor->setSize (983, 400);
            paintInto (*editor, image, 1.0f);
            benchmark::DoNotOptimize (image.getPixelData());

            state.PauseTiming();
            editor.reset();
            dispatchPendingMessages();
            state.ResumeTiming();
        }
    }

    // Registered first: fonts and drawings are made here, as on a host's first opening.
    void firstOpen (benchmark::State& state) { openAndPaint (state); }
    void laterOpen (benchmark::State& state) { openAndPaint (state); }

    void fullRepaint (benchmark::State& state)
    {
        const auto scale = (float) state.range (0);
        auto editor = open();
        editor->setSize (983, 400);
        dispatchPendingMessages();
        juce::Image image (juce::Image::ARGB, (int) (983 * scale), (int) (400 * scale), true);
        paintInto (*editor, image, scale);

        for (auto _ : state)
        {
            paintInto (*editor, image, scale);
            benchmark::DoNotOptimize (image.getPixelData());
        }
        state.SetLabel ("983x400 at " + std::to_string ((int) scale) + "x");
    }

    double threadSeconds()
    {
        timespec t {};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
        return (double) t.tv_sec + (double) t.tv_nsec * 1.0e-9;
    }

    // One second with the editor on screen, the audio running on its own thread in real time:
    // the 66 ms poll, the display's refreshes (render steps and repaints) and the names' timers.
    // Reports the message thread's CPU time as a share of one core.
    void openWithAudioRunning (benchmark::State& state)
    {
        auto& processor = *processorInUse;
        processor.prepareToPlay (44100.0, 512);
        std::atomic<bool> stop { false };
        std::thread audio ([&]
        {
            juce::AudioBuffer<float> buffer (2, 512);
            juce::MidiBuffer midi;
            juce::int64 n = 0;
            while (! stop.load())
            {
                for (int i = 0; i < 512; ++i, ++n)
                {
                    const auto v = 0.3f * std::sin ((float) n * 0.05f);
                    buffer.setSample (0, i, v);
                    buffer.setSample (1, i, v);
                }
                processor.processBlock (buffer, midi);
                std::this_thread::sleep_for (std::chrono::microseconds (11600));
            }
        });

        auto editor = open();
        editor->setSize (983, 400);
        editor->addToDesktop (0);
        editor->setVisible (true);
        const auto settle = juce::Time::getMillisecondCounter() + 300;
        while (juce::Time::getMillisecondCounter() < settle)
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);

        double share = 0.0, fps = 0.0;
        editor->panel.display.paintCounter.onCallsPerSecond = [&fps] (double rate) { fps = rate; };
        for (auto _ : state)
        {
            const double cpuStart = threadSeconds();
            const auto end = juce::Time::getMillisecondCounter() + 1000;
            while (juce::Time::getMillisecondCounter() < end)
                if (! juce::dispatchNextMessageOnSystemQueue (true))
                    juce::Thread::sleep (1);
            share = (threadSeconds() - cpuStart) / 1.0;
        }
        state.counters["core_percent"] = share * 100.0;
        state.counters["display_fps"] = fps;

        editor->removeFromDesktop();
        editor.reset();
        stop = true;
        audio.join();
        dispatchPendingMessages();
    }
}

BENCHMARK (firstOpen)->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK (laterOpen)->Unit (benchmark::kMillisecond);
BENCHMARK (fullRepaint)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
BENCHMARK (openWithAudioRunning)->Iterations (1)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    // The editor keeps its window size under the user's settings folder: use a scratch one.
    const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("drellow-bench-home-" + juce::Uuid().toString());
    (void) home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    unsetenv ("XDG_CONFIG_HOME");

    TestSupport::prepareVirtualDisplay();
    {
        juce::ScopedJuceInitialiser_GUI gui;

        // As the VST3 wrapper marks it before it makes the plug-in (so the art workers also make
        // the fonts, as they do in a host).
        juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_VST3;
        auto processor = std::make_unique<DrellowAudioProcessor>();
        processorInUse = processor.get();

        // A host makes the plug-in well before the user opens its editor; meanwhile the panel's
        // art is prepared on the art workers. Their time is reported apart.
        const auto preloadStart = juce::Time::getMillisecondCounterHiRes();
        DrellowUI::ArtSource::finishPreparing();
        std::printf ("panel art preparation (once per process, before the editors open): %.1f ms\n",
                     juce::Time::getMillisecondCounterHiRes() - preloadStart);

        benchmark::Initialize (&argc, argv);
        if (! benchmark::ReportUnrecognizedArguments (argc, argv))
            benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        processor.reset();
    }

    (void) home.deleteRecursively();
    return 0;
}
