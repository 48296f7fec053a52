#include "editor/ZibAudioProcessorEditor.h"

#include "editor/TemporaryHome.h"
#include "engine/DrellowAudioProcessor.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <memory>
#include <vector>

namespace
{
    // A product-style editor: brings its own face and its own default size.
    struct ProductEditor : ZibAudioProcessorEditor
    {
        explicit ProductEditor (ZibAudioProcessor& p) : ZibAudioProcessorEditor (p, this) { createWindowHandler(); }
        std::pair<int, int> getDefaultSize() override { return { 983, 400 }; }
        int getFallbackControlParameterIndex (juce::Component&) override { return 42; }
        void visualiserValueChanged (int index, float value) override { polled.emplace_back (index, value); }

        std::vector<std::pair<int, float>> polled;
    };

    struct EditorBase : ::testing::Test
    {
        TemporaryHome home;
        DrellowAudioProcessor processor;

        juce::File settingsFile() const { return home.settingsFolder().getChildFile ("WindowSettings"); }
    };

TEST_F (EditorBase, TheBaseProcessorMakesAPlainEditorShowingTheGenericEditor)
{
    // The product processor opens its own editor; the base's plain editor is the fallback of
    // every other processor on the base.
    std::unique_ptr<juce::AudioProcessorEditor> created (processor.ZibAudioProcessor::createEditor());
    auto* editor = dynamic_cast<ZibAudioProcessorEditor*> (created.get());
    ASSERT_NE (editor, nullptr);

    // Sized by its window handler before anything else can ask: the default 500 x 500 on a first start.
    ASSERT_NE (editor->windowHandler, nullptr);
    EXPECT_EQ (editor->getWidth(), 500);
    EXPECT_EQ (editor->getHeight(), 500);
    EXPECT_EQ (editor->genEditor->getParentComponent(), editor);
    EXPECT_EQ (editor->genEditor->getBounds(), juce::Rectangle<int> (0, 0, 500, 500));
    EXPECT_EQ (editor->windowHandler->positionFile, settingsFile());
    EXPECT_TRUE (settingsFile().loadFileAsString().endsWith (" 500 500"));

    // Once the handler has applied its size again and started its worker (one turn later),
    // resizes are saved through the handler's timer.
    ASSERT_TRUE (TestSupport::runMessageLoopUntil ([&] { return editor->windowHandler->isThreadRunning(); }, 60000));
    editor->setSize (600, 600);
    EXPECT_TRUE (TestSupport::runMessageLoopUntil ([&] { return settingsFile().loadFileAsString().endsWith (" 600 600"); }, 60000));
}

TEST_F (EditorBase, ProductEditorKeepsTheGenericEditorHidden)
{
    ProductEditor editor (processor);
    EXPECT_EQ (editor.genEditor->getParentComponent(), nullptr);
    EXPECT_FALSE (editor.genEditor->isVisible());
    TestSupport::runMessageLoopFor (30);
    EXPECT_EQ (editor.genEditor->getWidth(), 0);
    EXPECT_EQ (editor.genEditor->sliders.size(), 11);
}

// Hosts size their window from the view's size and resizability when they attach it, which may
// be at once after the editor is made: the editor has its restored size, its resizability, its
// limits and its proportions when its construction returns.
TEST_F (EditorBase, IsMadeWithItsRestoredSizeAndLimits)
{
    {
        ProductEditor editor (processor);
        EXPECT_EQ (editor.getBounds().toString(), "0 0 983 400");
        EXPECT_TRUE (editor.isResizable());
        auto* limits = editor.getConstrainer();
        ASSERT_NE (limits, nullptr);
        EXPECT_EQ (juce::String (limits->getMinimumWidth()) + " " + juce::String (limits->getMinimumHeight()) + " "
                       + juce::String (limits->getMaximumWidth()) + " " + juce::String (limits->getMaximumHeight()),
                   "393 160 3932 1600");
        EXPECT_DOUBLE_EQ (limits->getFixedAspectRatio(), 983.0 / 400.0);
        EXPECT_TRUE (settingsFile().loadFileAsString().endsWith (" 983 400"));

        ASSERT_TRUE (TestSupport::runMessageLoopUntil ([&] { return editor.windowHandler->isThreadRunning(); }, 60000));
        editor.setSize (1100, 448);
        ASSERT_TRUE (TestSupport::runMessageLoopUntil ([&] { return settingsFile().loadFileAsString().endsWith (" 1100 448"); }, 60000));
    }

    ProductEditor again (processor);
    EXPECT_EQ (again.getBounds().toString(), "0 0 1100 448");
}

TEST_F (EditorBase, ControlParameterIndexByExactName)
{
    ProductEditor editor (processor);
    auto& names = processor.genWrapper->paramNames;

    juce::Component c;
    struct Row { const char* name; int expected; };
    const Row rows[] = {
        { "Feedback", names.indexOf ("Feedback") },
        { "Tape1 Speed", 0 },
        { "feedback", 42 },   // another letter case: the fallback answers
        { "", 42 },
    };
    for (const auto& row : rows)
    {
        c.setName (row.name);
        EXPECT_EQ (editor.getControlParameterIndex (c), row.expected) << row.name;
    }

    // Two parameters with one display name: the lower index wins.
    names.set (5, "Mix");
    c.setName ("Mix");
    EXPECT_EQ (editor.getControlParameterIndex (c), juce::jmin (5, names.indexOf ("Mix")));

    // The generic editor's controls map back to their parameters; the base's fallback is -1.
    std::unique_ptr<juce::AudioProcessorEditor> plain (processor.ZibAudioProcessor::createEditor());
    auto& base = dynamic_cast<ZibAudioProcessorEditor&> (*plain);
    EXPECT_EQ (base.getControlParameterIndex (*base.genEditor->comboBoxes[1]), 1);
    c.setName ("no such parameter");
    EXPECT_EQ (base.getControlParameterIndex (c), -1);
}

TEST_F (EditorBase, PollsTheSixOutputsEvery66ms)
{
    for (size_t i = 0; i < 6; ++i)
        processor.genWrapper->outputValues[i].store (0.5f + (float) i);

    ProductEditor editor (processor);
    EXPECT_TRUE (TestSupport::runMessageLoopUntil ([&] { return editor.polled.size() >= 12; }, 60000));

    ASSERT_EQ (editor.polled.size() % 6, 0u);
    for (size_t i = 0; i < editor.polled.size(); ++i)
    {
        EXPECT_EQ (editor.polled[i].first, (int) (i % 6));
        EXPECT_EQ (editor.polled[i].second, 0.5f + (float) (i % 6));
    }
}

    // A plug-in leaves X error handling to its host; without a window manager some window
    // properties are refused, which the default Xlib handler would turn into an exit.
    void tolerateXErrors()
    {
        using Handler = int (*) (void*, void*);
        if (auto* lib = dlopen ("libX11.so.6", RTLD_NOW | RTLD_NOLOAD))
            if (auto setHandler = (Handler (*) (Handler)) dlsym (lib, "XSetErrorHandler"))
                setHandler ([] (void*, void*) { return 0; });
    }

TEST_F (EditorBase, GrabsTheFocusOnceShowing)
{
    ProductEditor editor (processor);
    EXPECT_FALSE (editor.initDone);
    TestSupport::runMessageLoopFor (150);
    EXPECT_FALSE (editor.initDone); // not showing yet: still retrying

    (void) juce::Desktop::getInstance().getDisplays(); // connects to the display
    tolerateXErrors();
    editor.setVisible (true);
    editor.addToDesktop (0);
    EXPECT_TRUE (TestSupport::runMessageLoopUntil ([&] { return editor.initDone; }, 60000));
    editor.removeFromDesktop();
}

// A plug-in wrapper holds the editor in a window component of its own before the host shows it,
// and passes every size change of the editor on to the host's window. The editor comes with its
// size; the handler's later step (which applies that size again and starts the saving worker)
// waits for the window to reach the screen and runs one turn after it got there. Nothing asks
// the window for another size on the way.
TEST_F (EditorBase, InAWindowNotYetOnTheScreenTheHandlersLaterStepWaitsForTheWindowToBeShown)
{
    struct WrapperWindow : juce::Component
    {
        void childBoundsChanged (juce::Component* child) override { sizesAsked.push_back (child->getBounds()); }
        std::vector<juce::Rectangle<int>> sizesAsked;
    } window;

    ProductEditor editor (processor);
    window.addAndMakeVisible (editor);
    window.setBounds (editor.getBounds());
    TestSupport::runMessageLoopFor (150);
    ASSERT_TRUE (editor.windowHandler != nullptr);
    EXPECT_FALSE (editor.windowHandler->isThreadRunning());
    EXPECT_EQ (editor.getBounds().toString().toStdString(), "0 0 983 400");

    (void) juce::Desktop::getInstance().getDisplays(); // connects to the display
    tolerateXErrors();
    window.addToDesktop (0);
    EXPECT_FALSE (editor.windowHandler->isThreadRunning()); // one turn later, not while the window is being shown
    EXPECT_TRUE (TestSupport::runMessageLoopUntil ([&] { return editor.windowHandler->isThreadRunning(); }, 60000));
    EXPECT_EQ (editor.getBounds().toString().toStdString(), "0 0 983 400");
    EXPECT_TRUE (window.sizesAsked.empty());

    window.removeFromDesktop();
    window.removeChildComponent (&editor);
}

TEST_F (EditorBase, DestructorClearsThePresetHook)
{
    processor.onPresetLoaded = [] {};
    {
        ProductEditor editor (processor);
    }
    EXPECT_FALSE ((bool) processor.onPresetLoaded);
}

TEST (EditorFonts, MadeOnceFromTheEmbeddedTypefaces)
{
    const auto& caption = getCaptionFont();
    const auto& display = getDisplayFont();
    EXPECT_EQ (&caption, &getCaptionFont());
    EXPECT_EQ (&display, &getDisplayFont());
    EXPECT_FLOAT_EQ (caption.getExtraKerningFactor(), -0.1f);
    EXPECT_FLOAT_EQ (display.getExtraKerningFactor(), 0.0f);
    EXPECT_FLOAT_EQ (caption.getHeight(), 14.0f);

    // The glyphs come from the embedded data, not a system fallback.
    EXPECT_EQ (caption.getTypefaceName(), "Roboto Condensed");
    EXPECT_EQ (caption.getTypefaceStyle(), "Medium");
    EXPECT_EQ (display.getTypefaceName(), "Roboto Condensed");
    EXPECT_EQ (display.getTypefaceStyle(), "Regular");
    for (auto* text : { "Feedback", "Tape I", "Time Mode" })
        EXPECT_GT (caption.getStringWidthFloat (text), 0.0f);
    EXPECT_GT (display.getStringWidthFloat ("-12.5 0123456789 %"), 0.0f);
}

} // namespace
