// The modified mark from any thread, its repaint on the message thread, undo and redo, and the
// default preset.
#include "AllocationCounter.h"
#include "PresetTestSupport.h"

#include <thread>

using namespace PresetTests;

namespace
{
    struct ModifiedMark : public ::testing::Test
    {
        // Declared before processor, so it is constructed first and destroyed last; the processor
        // installs presets on construction.
        ScopedPresetsRoot root;
        // Held by pointer so a test can destroy the processor while the fixture lives; presets
        // then refers to destroyed state and must not be used.
        std::unique_ptr<DrellowAudioProcessor> processor = std::make_unique<DrellowAudioProcessor>();
        ZibPresetMenu::Presets& presets = *processor->presets;

        juce::File factory (const juce::String& relativePath) const
        {
            // Paths are relative to the factory folder and given without extension: "Initialize"
            // gives its Initialize.drellowpreset.
            return root.factoryFolder().getChildFile (relativePath + ".drellowpreset");
        }
    };

TEST_F (ModifiedMark, ChangeOnAnotherThreadIsMarkedAndRepaintedLater)
{
    TestEditor editor (presets);
    presets.loadCurrentStateFromPreset (factory ("Drellow Magic/Subtle VHS"), true);
    // The load's own repaint is done first (later on a loaded machine).
    ASSERT_TRUE (pumpUntil ([&] { return ! presets.isRepaintPending(); }, 10000));
    ASSERT_FALSE (presets.currentPresetModified.load());

    int allocations = -1;
    // Built before the thread starts, so the string's own allocation is not counted.
    const juce::String id ("mix");
    std::thread audio ([&]
    {
        // Counting is per thread, so only the audio thread's allocations inside parameterChanged
        // are measured.
        AllocationCounter::start();
        presets.parameterChanged (id, 40.0f);
        allocations = AllocationCounter::stop();
    });
    audio.join();

    // Where counting is not compiled in, the count stays 0 whatever happens, so the check would
    // prove nothing.
    if (DRELLOW_COUNTS_ALLOCATIONS)
    {
        EXPECT_EQ (allocations, 0);
    }
    EXPECT_TRUE (presets.currentPresetModified.load());
    EXPECT_TRUE (presets.isRepaintPending());
    // The mark shows in the name text at once, before any repaint.
    EXPECT_EQ (presets.nameText(), "Subtle VHS*");

    // The message thread picks the change up and repaints.
    EXPECT_TRUE (pumpUntil ([&] { return ! presets.isRepaintPending(); }, 10000));

    // A host automating a real parameter from its own thread ends the same way.
    presets.loadCurrentStateFromPreset (factory ("Drellow Magic/Subtle VHS"), true);
    // Lets the load's posted work run before the host thread changes a parameter.
    pumpMessages (60);
    std::thread host ([&] { setParameterValue (*processor, "feedback", 61.0f); });
    host.join();
    EXPECT_TRUE (presets.currentPresetModified.load());
    EXPECT_TRUE (pumpUntil ([&] { return ! presets.isRepaintPending(); }, 10000));
}

TEST_F (ModifiedMark, NothingPollsWhileNoEditorShowsTheBar)
{
    // No editor exists, so the pending repaint survives all the pumped messages.
    presets.parameterChanged ("mix", 1.0f);
    pumpMessages (100);
    EXPECT_TRUE (presets.isRepaintPending());

    TestEditor editor (presets);
    EXPECT_TRUE (pumpUntil ([&] { return ! presets.isRepaintPending(); }, 10000));
}

TEST_F (ModifiedMark, InternalsChangesMarkTheShownPresetButALoadDoesNot)
{
    auto& internals = processor->genWrapper->internalsTree;
    // Added before the load, which must not mark the preset modified.
    internals.appendChild (juce::ValueTree ("Extra"), nullptr);

    presets.loadCurrentStateFromPreset (factory ("Initialize"), true);
    EXPECT_FALSE (presets.currentPresetModified.load());

    internals.getChild (0).setProperty ("value", 3.0, nullptr);
    EXPECT_TRUE (presets.currentPresetModified.load());
}

TEST_F (ModifiedMark, PostedWorkAfterTheComponentIsGoneDoesNothing)
{
    presets.loadCurrentStateFromPreset (factory ("Initialize"), false);
    // Both loads and the change post work; the processor is destroyed before any of it runs.
    presets.loadCurrentStateFromPreset (factory ("Initialize"), true);
    presets.parameterChanged ("mix", 1.0f);

    processor.reset();
    // The posted messages must then run with the processor gone.
    ASSERT_TRUE (runPostedMessages());
}

TEST_F (ModifiedMark, UndoAndRedoButtonsFollowTheUndoManager)
{
    auto& undoManager = processor->genWrapper->undoManager;
    undoManager.clearUndoHistory();
    presets.updateUndoRedoButtons();
    EXPECT_FALSE (presets.undoButton.isEnabled());
    EXPECT_FALSE (presets.redoButton.isEnabled());

    // A change reaches the undo history when the parameter tree writes it into its state.
    setParameterValue (*processor, "mix", 12.0f);
    // copyState makes the parameter tree write the change into its state, which is what puts it in
    // the undo history.
    processor->genWrapper->apvts.copyState();
    presets.updateUndoRedoButtons();
    ASSERT_TRUE (undoManager.canUndo());
    EXPECT_TRUE (presets.undoButton.isEnabled());
    EXPECT_FALSE (presets.redoButton.isEnabled());

    // Hover and press are set by hand to check that undo clears them.
    presets.undoButton.isHovered = true;
    presets.undoButton.isPressed = true;
    presets.undoChange();

    EXPECT_FALSE (undoManager.canUndo());
    EXPECT_FALSE (presets.undoButton.isEnabled());
    EXPECT_FALSE (presets.undoButton.isHovered.load());
    EXPECT_FALSE (presets.undoButton.isPressed.load());
    EXPECT_TRUE (presets.redoButton.isEnabled());
    // Undo restores an earlier mix value, and that counts as a change to the shown preset.
    EXPECT_NE (parameterValue (*processor, "mix"), 12.0f);
    EXPECT_TRUE (presets.currentPresetModified.load());

    presets.redoChange();
    EXPECT_FLOAT_EQ (parameterValue (*processor, "mix"), 12.0f);
    EXPECT_FALSE (presets.redoButton.isEnabled());

    // Nothing to redo: nothing changes, the buttons are refreshed all the same.
    presets.redoChange();
    EXPECT_TRUE (presets.undoButton.isEnabled());
}

TEST_F (ModifiedMark, DefaultPresetIsLoadedWhenNamed)
{
    EXPECT_EQ (presets.currentPreset, juce::File());

    // The third argument names a default preset relative to the presets folder; its load is
    // posted, so no preset is current right after construction.
    ZibAudioProcessor withDefault (false, nullptr, "Factory Presets/Initialize.drellowpreset");
    EXPECT_EQ (withDefault.presets->currentPreset, juce::File()) << "the default preset load is posted";
    EXPECT_TRUE (pumpUntil ([&] { return withDefault.presets->currentPreset == factory ("Initialize"); }));

    ZibAudioProcessor missingDefault (false, nullptr, "Factory Presets/Nope.drellowpreset");
    // A default preset file that does not exist leaves no preset current.
    pumpMessages (50);
    EXPECT_EQ (missingDefault.presets->currentPreset, juce::File());
}

} // namespace
