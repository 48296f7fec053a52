// Opening the preset browser over the factory presets plus many user presets in nested folders:
// the list scan and tree rebuild, the first paint, and the repaints that follow.
#include "engine/DrellowAudioProcessor.h"
#include "presets/PresetLocations.h"
#include "presets/Presets.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

namespace
{
    // Makes one temp folder per process on the first call. getNonexistentChildFile picks a fresh
    // name if an earlier run left one behind, and main deletes the folder at exit.
    juce::File benchmarkRoot()
    {
        static const juce::File root = []
        {
            auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                              .getNonexistentChildFile ("drellow-preset-benchmark", "", false);
            folder.createDirectory();
            return folder;
        }();
        return root;
    }

    // User presets below "User": 10 groups of 5 sets of 10 presets per 500.
    void writeUserPresets (const juce::File& presetsFolder, int count)
    {
        // Every user preset gets the same minimal file, which sets only the mix parameter.
        const auto text = juce::String ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PARAMS>\r\n"
                                        "  <PARAM id=\"mix\" value=\"50.0\"/>\r\n</PARAMS>\r\n");
        for (int i = 0; i < count; ++i)
        {
            // For example, i = 123 gives Group 3 (123 / 50 + 1), Set 3 (12 % 5 + 1) and Preset 4
            // (3 % 10 + 1). A count of 2000 spreads over 40 groups.
            const auto file = presetsFolder.getChildFile ("User")
                                  .getChildFile ("Group " + juce::String (i / 50 + 1))
                                  .getChildFile ("Set " + juce::String ((i / 10) % 5 + 1))
                                  .getChildFile ("Preset " + juce::String (i % 10 + 1) + ".drellowpreset");
            file.getParentDirectory().createDirectory();
            file.replaceWithText (text);
        }
    }

    // A processor whose presets folder holds the factory presets plus `userPresets` more, shown
    // in an editor-sized parent with the product's header strip.
    struct Scene
    {
        explicit Scene (int userPresets)
        {
            // Each preset count gets its own root, deleted first, so files left by an earlier
            // Scene with the same count cannot inflate the list.
            const auto root = benchmarkRoot().getChildFile ("users" + juce::String (userPresets));
            root.deleteRecursively();
            // The root is set before the processor is made. The user presets are written after it
            // exists, into the folder PresetLocations reports for that root.
            ZibPresetMenu::PresetLocations::setApplicationDataRoot (root);
            processor = std::make_unique<DrellowAudioProcessor>();
            writeUserPresets (ZibPresetMenu::PresetLocations::presetsFolder(), userPresets);

            auto& presets = *processor->presets;
            editor.setSize (983, 400);
            editor.addAndMakeVisible (presets);
            presets.headerHeight = 41;
            presets.setBounds (260, 8, 462, 25);
        }

        // The browser is closed and the presets component detached here because the members are
        // destroyed in reverse order. The processor, which owns the presets component, goes before
        // the editor; without this, the editor would still list a destroyed child.
        ~Scene()
        {
            processor->presets->showPresetBrowser (false);
            editor.removeChildComponent (processor->presets.get());
        }

        juce::Component editor;
        std::unique_ptr<DrellowAudioProcessor> processor;
    };

    void paintEditor (juce::Component& editor, juce::Image& image)
    {
        juce::Graphics g (image);
        editor.paintEntireComponent (g, true);
    }

    void BM_OpenBrowser (benchmark::State& state)
    {
        Scene scene ((int) state.range (0));
        auto& presets = *scene.processor->presets;

        for (auto _ : state)
        {
            // Only the opening is timed. Closing runs with the clock paused, so every iteration
            // starts with the browser closed.
            presets.showPresetBrowser (true);
            state.PauseTiming();
            presets.showPresetBrowser (false);
            state.ResumeTiming();
        }

        // These counters are read after the loop, so runs at 0, 500 and 2000 user presets report
        // the list size and the number of row components built.
        state.counters["presets"] = (double) presets.presetList.size();
        state.counters["rows"] = (double) presets.presetBrowser.elementContainer.getNumChildComponents();
    }

    void BM_OpenBrowserAndFirstPaint (benchmark::State& state)
    {
        Scene scene ((int) state.range (0));
        auto& presets = *scene.processor->presets;
        juce::Image image (juce::Image::ARGB, 983, 400, true);

        for (auto _ : state)
        {
            presets.showPresetBrowser (true);
            // The first paint of the whole editor is inside the timed region, together with the
            // opening.
            paintEditor (scene.editor, image);
            state.PauseTiming();
            presets.showPresetBrowser (false);
            state.ResumeTiming();
        }
    }

    // With the browser open and one group expanded: a repaint of the whole editor, and of the bar
    // alone (what every mouse move over the bar and every parameter change causes).
    void BM_RepaintOpenBrowser (benchmark::State& state)
    {
        Scene scene ((int) state.range (0));
        auto& presets = *scene.processor->presets;
        presets.showPresetBrowser (true);
        // Every child of the root element is marked expanded. resized() then lays the presets
        // component out again, so the newly shown rows exist before the timed paints.
        for (auto* row : presets.presetBrowser.elementContainer.rootElement.children)
            row->expanded = true;
        presets.resized();

        juce::Image image (juce::Image::ARGB, 983, 400, true);
        for (auto _ : state)
            paintEditor (scene.editor, image);
    }

    void BM_RepaintBar (benchmark::State& state)
    {
        Scene scene ((int) state.range (0));
        auto& presets = *scene.processor->presets;
        // The bar is given a modified state and a factory preset path as its current preset, so it
        // paints a name and the modified state rather than an empty bar.
        presets.currentPresetModified = true;
        presets.currentPreset = ZibPresetMenu::PresetLocations::presetsFolder()
                                    .getChildFile ("Factory Presets/Reverse/Fading Memories.drellowpreset");

        // The image matches the bar's 462 by 25 bounds, and only the bar is painted, not the
        // editor.
        juce::Image image (juce::Image::ARGB, 462, 25, true);
        for (auto _ : state)
        {
            juce::Graphics g (image);
            presets.paintEntireComponent (g, true);
        }
    }
}

// Each browser benchmark runs with 0, 500 and 2000 user presets on top of the factory set.
// RepaintBar runs only at 0 and 500.
BENCHMARK (BM_OpenBrowser)->Arg (0)->Arg (500)->Arg (2000)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_OpenBrowserAndFirstPaint)->Arg (0)->Arg (500)->Arg (2000)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_RepaintOpenBrowser)->Arg (0)->Arg (500)->Arg (2000)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_RepaintBar)->Arg (0)->Arg (500)->Unit (benchmark::kMicrosecond);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The data root is pointed away from the benchmark folder before that folder and every Scene's
    // files under it are deleted.
    ZibPresetMenu::PresetLocations::setApplicationDataRoot (benchmarkRoot().getChildFile ("unused"));
    benchmarkRoot().deleteRecursively();
    return 0;
}
