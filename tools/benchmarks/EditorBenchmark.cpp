// Opening the plain editor and repainting its generic parameter editor.
#include "editor/ZibAudioProcessorEditor.h"
#include "engine/DrellowAudioProcessor.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <cstdlib>
#include <memory>

namespace juce
{
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
    // Made and destroyed in main, while the framework is initialised.
    DrellowAudioProcessor* processorInUse = nullptr;

    DrellowAudioProcessor& sharedProcessor()
    {
        return *processorInUse;
    }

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

    // Constructor to first paint of the plain editor (its generic parameter editor).
    void openEditor (benchmark::State& state)
    {
        auto& processor = sharedProcessor();
        juce::Image image (juce::Image::ARGB, 800, 500, true);

        for (auto _ : state)
        {
            auto editor = std::make_unique<ZibAudioProcessorEditor> (processor, nullptr);
            paintInto (*editor, image, 1.0f);
            benchmark::DoNotOptimize (image.getPixelData());

            state.PauseTiming();
            editor.reset();
            dispatchPendingMessages(); // the posted window-handler creation finds the editor gone
            state.ResumeTiming();
        }
    }

    // One full repaint of the generic editor at a display scale.
    void repaintGenericEditor (benchmark::State& state)
    {
        const auto scale = (float) state.range (0);
        ZibAudioProcessorEditor editor (sharedProcessor(), nullptr);
        dispatchPendingMessages();
        juce::Image image (juce::Image::ARGB, (int) (editor.getWidth() * scale), (int) (editor.getHeight() * scale), true);
        paintInto (editor, image, scale);

        for (auto _ : state)
        {
            paintInto (editor, image, scale);
            benchmark::DoNotOptimize (image.getPixelData());
        }
        state.SetLabel ((juce::String (editor.getWidth()) + "x" + juce::String (editor.getHeight())
                         + " at " + juce::String (scale) + "x").toStdString());
    }
}

BENCHMARK (openEditor)->Unit (benchmark::kMillisecond);
BENCHMARK (repaintGenericEditor)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    // The editor keeps its window size under the user's settings folder: use a scratch one.
    const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("drellow-bench-home-" + juce::Uuid().toString());
    (void) home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    unsetenv ("XDG_CONFIG_HOME");

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI gui;
        auto processor = std::make_unique<DrellowAudioProcessor>();
        processorInUse = processor.get();
        benchmark::Initialize (&argc, argv);
        if (! benchmark::ReportUnrecognizedArguments (argc, argv))
            benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }

    (void) home.deleteRecursively();
    return result;
}
