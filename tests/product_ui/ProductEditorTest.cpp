// The product editor: what the processor opens, its default size, the preset bar in the header
// strip and the Spread rule by bus layout.
#include "engine/DrellowAudioProcessor.h"
#include "presets/Presets.h"
#include "product_ui/DrellowAudioProcessorEditor.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    using Editor = DrellowAudioProcessorEditor;
    using UI = DrellowUI::UI;

    std::unique_ptr<Editor> openEditor (DrellowAudioProcessor& processor)
    {
        // The raw editor is owned at once, so a failed cast below still deletes it when this
        // pointer goes out of scope.
        std::unique_ptr<juce::AudioProcessorEditor> created (processor.createEditor());
        auto* editor = dynamic_cast<Editor*> (created.get());
        EXPECT_NE (editor, nullptr) << "the processor must open the product editor";
        // On a failed cast the EXPECT above has already recorded the failure, and the caller's
        // ASSERT_NE stops on the empty pointer returned here.
        if (editor == nullptr)
            return {};
        // Ownership is released before rewrapping as the derived type, so the editor is never
        // owned by two pointers.
        created.release();
        return std::unique_ptr<Editor> (editor);
    }
}

TEST (ProductEditor, TheProcessorOpensTheProductEditorAtItsDefaultSize)
{
    DrellowAudioProcessor processor;
    auto editor = openEditor (processor);
    ASSERT_NE (editor, nullptr);

    EXPECT_EQ (editor->getDefaultSize(), std::make_pair (983, 400));
    // The generic editor exists but is neither shown nor given a parent.
    EXPECT_FALSE (editor->genEditor->isVisible());
    EXPECT_EQ (editor->genEditor->getParentComponent(), nullptr);

    // Sized as it is made (a host asks for the size as soon as it has the editor).
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 983, 400));
    EXPECT_EQ (editor->panel.getBounds(), editor->getLocalBounds());
    // Index 0 makes the panel the back-most child, so anything added later draws in front of it.
    EXPECT_EQ (editor->getIndexOfChildComponent (&editor->panel), 0);
}

TEST (ProductEditor, ThePresetBarSitsInTheHeaderStripInFrontOfThePanel)
{
    // Each row gives an editor size, the header strip height expected for that height, and the
    // preset bar's expected bounds; the 10 x 5 row checks that tiny sizes give a zero-height strip
    // and bar.
    struct Row { int w, h, strip; juce::Rectangle<int> bar; };
    const Row rows[] = {
        { 983, 400, 41, { 260, 8, 462, 25 } },
        { 1628, 662, 68, { 432, 13, 765, 42 } },
        { 10, 5, 0, { 3, 0, 4, 0 } },
    };
    for (const auto& r : rows)
    {
        EXPECT_EQ (Editor::headerHeight (r.h), r.strip) << r.w << " x " << r.h;
        EXPECT_EQ (Editor::presetBarBounds (r.w, r.h), r.bar) << r.w << " x " << r.h;
    }

    DrellowAudioProcessor processor;
    auto* bar = processor.presets.get();
    ASSERT_NE (bar, nullptr);

    // Opening twice checks that each new editor takes the same bar, which is left parentless after
    // the previous editor was destroyed.
    for (int opening = 0; opening < 2; ++opening)
    {
        // Reset to 1.0 before each opening, so reading 0.8 below proves this editor set it.
        bar->backgroundAlpha = 1.0f;
        auto editor = openEditor (processor);
        ASSERT_NE (editor, nullptr);
        editor->setSize (983, 400);

        EXPECT_EQ (bar->getParentComponent(), editor.get());
        // A higher child index than the panel's means the bar is drawn in front of it.
        EXPECT_GT (editor->getIndexOfChildComponent (bar), editor->getIndexOfChildComponent (&editor->panel));
        EXPECT_EQ (bar->getBounds(), juce::Rectangle<int> (260, 8, 462, 25));
        EXPECT_EQ (bar->headerHeight, 41);
        EXPECT_FLOAT_EQ (bar->backgroundAlpha, 0.8f);

        editor.reset();
        // The bar belongs to the processor and survives every editor.
        EXPECT_EQ (bar->getParentComponent(), nullptr);
        EXPECT_EQ (processor.presets.get(), bar);
    }
}

TEST (ProductEditor, SpreadIsUsableOnlyWithATwoChannelMainOutput)
{
    using Set = juce::AudioChannelSet;
    struct Row { const char* name; juce::AudioProcessor::BusesLayout layout; bool usable; };

    // The layout named none has no buses at all; the stereo-input, mono-output layout shows that
    // only the output counts.
    juce::AudioProcessor::BusesLayout none, mono, stereo, surround, stereoInMonoOut;
    mono.inputBuses.add (Set::mono());          mono.outputBuses.add (Set::mono());
    stereo.inputBuses.add (Set::stereo());      stereo.outputBuses.add (Set::stereo());
    surround.outputBuses.add (Set::create5point1());
    stereoInMonoOut.inputBuses.add (Set::stereo()); stereoInMonoOut.outputBuses.add (Set::mono());

    const Row rows[] = {
        { "no output bus", none, false },
        { "mono", mono, false },
        { "stereo", stereo, true },
        { "5.1", surround, false },
        { "stereo in, mono out", stereoInMonoOut, false },
    };
    for (const auto& r : rows)
        EXPECT_EQ (Editor::isSpreadUsable (r.layout), r.usable) << r.name;

    // A mono instance opens with Spread disabled and its label hidden; the state is made when
    // the editor opens, and a later layout change shows only in the next editor.
    DrellowAudioProcessor processor;
    // The layout is set before the editor opens, because the editor reads it only when it is made.
    ASSERT_TRUE (processor.setBusesLayout (mono));
    auto editor = openEditor (processor);
    ASSERT_NE (editor, nullptr);
    EXPECT_FALSE (editor->panel.sliders[UI::spreadSlider]->isEnabled());
    EXPECT_FALSE (editor->panel.spreadLabel->isVisible());

    ASSERT_TRUE (processor.setBusesLayout (stereo));
    // Switching to stereo leaves this editor's slider disabled, since the state is not updated
    // after opening.
    EXPECT_FALSE (editor->panel.sliders[UI::spreadSlider]->isEnabled());

    // The old editor is destroyed first, so the new one is made against the stereo layout.
    editor.reset();
    editor = openEditor (processor);
    ASSERT_NE (editor, nullptr);
    EXPECT_TRUE (editor->panel.sliders[UI::spreadSlider]->isEnabled());
    EXPECT_TRUE (editor->panel.spreadLabel->isVisible());
}

TEST (ProductEditor, ClosingEmptiesThePrepareHook)
{
    DrellowAudioProcessor processor;
    auto editor = openEditor (processor);
    ASSERT_NE (editor, nullptr);
    // The hook is set after the editor opens, so only the editor's destruction can have emptied
    // it.
    processor.onPrepared = [] (double, int) {};
    editor.reset();
    EXPECT_FALSE ((bool) processor.onPrepared);
}
