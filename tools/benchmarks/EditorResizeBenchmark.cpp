// Dragging the corner of Drellow's editor: the time of each resize step (the new size laid out and
// the whole editor painted at it), and the time from the drag's end until the panel is drawn at
// full quality again. Each drag runs in a fresh process: the editor opens as in a host (the
// processor made and its art prepared first) at the drag's start width, is painted until its art
// is sharp, and 200 ms later the drag starts: 30 steps of 8 pixels in width (the height following
// the panel's proportions), one step per 16 ms frame. The drags start at the default width (983)
// and at the large widths a 4K screen allows (1920 at 1x and 2x, 2900 at 1x). At 2x the editor is
// painted at twice its size, as at a desktop scale factor of 2. Reported: the first step's time
// and the slowest later step of each drag, as median and worst of the drags, and the time until
// the panel is sharp again. The arguments (in the benchmark's name): start width, scale.
//
// Run under a virtual display: xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ./EditorResizeBenchmark
#include "engine/DrellowAudioProcessor.h"
#include "product_ui/DrellowAudioProcessorEditor.h"
#include "product_ui/ProductArt.h"
#include "support/VirtualDisplay.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace juce
{
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
    constexpr const char* oneDragFlag = "--drag-once";
    constexpr int steps = 30;
    constexpr int stepWidth = 8;
    constexpr double frameMs = 16.0;
    constexpr int drags = 10;

    double now() { return juce::Time::getMillisecondCounterHiRes(); }

    // The editor's height at a width: the panel's proportions.
    int heightFor (int width) { return juce::roundToInt (width * 400.0 / 983.0); }

    // Delivers what is waiting, and goes on delivering until `end`.
    void runMessagesUntil (double end)
    {
        for (int i = 0; i < 50 && juce::dispatchNextMessageOnSystemQueue (true); ++i) {}
        while (now() < end)
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
    }

    // The window's pixels: like a window's backing image, made once and painted over.
    juce::Image windowImage;

    // A full paint of the editor at its size, as a window paints it after a resize.
    void paintWindow (juce::Component& c, float scale)
    {
        juce::Graphics g (windowImage);
        g.reduceClipRegion ((c.getLocalBounds().toFloat() * scale).getSmallestIntegerContainer());
        g.addTransform (juce::AffineTransform::scale (scale));
        c.paintEntireComponent (g, true);
    }

    // One step: the new size, the messages it posted, and a full paint at that size.
    [[gnu::noinline]] double resizeStep (DrellowAudioProcessorEditor& editor, int width, float scale)
    {
        const auto start = now();
        editor.setSize (width, heightFor (width));
        for (int i = 0; i < 50 && juce::dispatchNextMessageOnSystemQueue (true); ++i) {}
        paintWindow (editor, scale);
        return now() - start;
    }

    // The child process: one drag from this width at this scale. Prints "step <ms>" per step and
    // "sharp <ms>".
    int dragOnce (int startWidth, float scale)
    {
        TestSupport::prepareVirtualDisplay();
        juce::ScopedJuceInitialiser_GUI gui;
        juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_VST3;

        // Every drag opens the editor at its start width, as a user's last size is stored,
        // whatever the drag before saved.
        const auto settings = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                                  .getChildFile ("Application Support/Zib Audio/Drellow");
        (void) settings.deleteRecursively();
        (void) settings.createDirectory();
        (void) settings.getChildFile ("WindowSettings")
                   .replaceWithText ("0 0 " + juce::String (startWidth) + " " + juce::String (heightFor (startWidth)));

        {
            DrellowAudioProcessor processor;
            processor.prepareToPlay (44100.0, 512);
            DrellowUI::ArtSource::finishPreparing();

            std::unique_ptr<DrellowAudioProcessorEditor> editor (
                dynamic_cast<DrellowAudioProcessorEditor*> (processor.createEditorIfNeeded()));
            if (editor == nullptr)
                return 1;

            if (editor->getWidth() != startWidth)
            {
                std::printf ("opened at %d, not %d\n", editor->getWidth(), startWidth);
                return 1;
            }

            const int widest = startWidth + stepWidth * steps;
            windowImage = juce::Image (juce::Image::ARGB, juce::roundToInt ((float) widest * scale),
                                       juce::roundToInt ((float) widest * 400.0f / 983.0f * scale) + 2, true);
            // Open, painted, and settled at its size.
            const auto opened = now();
            do
            {
                paintWindow (*editor, scale);
                runMessagesUntil (now() + frameMs);
            }
            while (! editor->panel.isArtSharp() && now() - opened < 2000.0);
            runMessagesUntil (now() + 200.0);

            for (int i = 0; i < steps; ++i)
            {
                const auto start = now();
                std::printf ("step %.3f\n", resizeStep (*editor, startWidth + stepWidth * (i + 1), scale));
                runMessagesUntil (start + frameMs);
            }

            // The drag stopped: frames go on until the panel says its art is sharp again.
            const auto stopped = now();
            double sharp = -1.0;
            while (now() - stopped < 2000.0)
            {
                const auto frame = now();
                paintWindow (*editor, scale);
                if (editor->panel.isArtSharp())
                {
                    sharp = now() - stopped;
                    break;
                }
                runMessagesUntil (frame + frameMs);
            }
            std::printf ("sharp %.3f\n", sharp);
            std::fflush (stdout);

            processor.editorBeingDeleted (editor.get());
            editor.reset();
            windowImage = {};
        }
        return 0;
    }

    double median (std::vector<double> v)
    {
        if (v.empty())
            return -1.0;
        std::sort (v.begin(), v.end());
        return v.size() % 2 == 1 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2.0;
    }

    double worst (const std::vector<double>& v) { return v.empty() ? -1.0 : *std::max_element (v.begin(), v.end()); }

    // Arguments: the start width and the scale (1 or 2). Ten drags, each in a process of its own.
    void BM_DragTheCorner (benchmark::State& state)
    {
        const auto startWidth = (int) state.range (0);
        const auto scale = (int) state.range (1);
        std::vector<double> firsts, laters, sharps;

        for (auto _ : state)
        {
            for (int d = 0; d < drags; ++d)
            {
                juce::ChildProcess child;
                const juce::StringArray command { juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName(),
                                                  oneDragFlag, juce::String (startWidth), juce::String (scale) };
                if (! child.start (command, juce::ChildProcess::wantStdOut))
                    continue;

                std::vector<double> stepTimes;
                for (auto line : juce::StringArray::fromLines (child.readAllProcessOutput()))
                {
                    const auto values = juce::StringArray::fromTokens (line, false);
                    if (values.size() != 2)
                        continue;
                    if (values[0] == "step")
                        stepTimes.push_back (values[1].getDoubleValue());
                    else if (values[0] == "sharp")
                        sharps.push_back (values[1].getDoubleValue());
                }

                if (stepTimes.size() == (size_t) steps)
                {
                    firsts.push_back (stepTimes.front());
                    laters.push_back (*std::max_element (stepTimes.begin() + 1, stepTimes.end()));
                }
            }

            state.SetIterationTime (median (firsts) / 1000.0);
        }

        if (firsts.size() != (size_t) drags || sharps.size() != (size_t) drags
            || *std::min_element (sharps.begin(), sharps.end()) < 0.0)
        {
            state.SkipWithError ("a drag did not finish, or the panel did not become sharp within 2 s");
            return;
        }

        state.SetLabel ("from " + std::to_string (startWidth) + " at " + std::to_string (scale) + "x, " + std::to_string (drags) + " drags of " + std::to_string (steps) + " steps");
        state.counters["first_step_median_ms"] = median (firsts);
        state.counters["first_step_worst_ms"] = worst (firsts);
        state.counters["later_step_median_ms"] = median (laters);
        state.counters["later_step_worst_ms"] = worst (laters);
        state.counters["sharp_after_median_ms"] = median (sharps);
        state.counters["sharp_after_worst_ms"] = worst (sharps);
    }
}

BENCHMARK (BM_DragTheCorner)
    ->ArgNames ({ "from", "scale" })
    ->Args ({ 983, 1 })->Args ({ 983, 2 })
    ->Args ({ 1920, 1 })->Args ({ 1920, 2 })
    ->Args ({ 2900, 1 })
    ->UseManualTime()->Iterations (1)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    if (argc == 4 && juce::String (argv[1]) == oneDragFlag)
        return dragOnce (juce::String (argv[2]).getIntValue(), (float) juce::String (argv[3]).getIntValue());

    // The editor keeps its window size under the user's settings folder: the drags use a scratch
    // one, shared by the children.
    const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("drellow-bench-home", {}, false);
    (void) home.createDirectory();
    ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    ::unsetenv ("XDG_CONFIG_HOME");

    benchmark::Initialize (&argc, argv);
    if (! benchmark::ReportUnrecognizedArguments (argc, argv))
        benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    (void) home.deleteRecursively();
    return 0;
}
