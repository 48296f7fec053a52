// Session state with a preset: the processor's state reader goes through the preset loader.
#include "PresetTestSupport.h"

#include "engine/StateIdentifiers.h"

using namespace PresetTests;

namespace
{
    // Only the presets root is shared. Each test builds the processors it needs, so a saved and a
    // restored instance never share state apart from the files on disk.
    struct SessionRestore : public ::testing::Test
    {
        ScopedPresetsRoot root;

        juce::File factory (const juce::String& relativePath) const
        {
            // Factory presets are looked up by category path without the extension. Unlike the
            // navigation fixture, the factory folder is left in place here.
            return root.factoryFolder().getChildFile (relativePath + ".drellowpreset");
        }

        // The block the host would store in its session.
        static juce::MemoryBlock stateOf (ZibAudioProcessor& processor)
        {
            juce::MemoryBlock block;
            processor.getStateInformation (block);
            return block;
        }

        static void restore (ZibAudioProcessor& processor, const juce::MemoryBlock& block)
        {
            processor.setStateInformation (block.getData(), (int) block.getSize());
        }

        // Reads every parameter, so comparing two of these maps checks all parameter values at
        // once.
        static std::map<juce::String, float> values (ZibAudioProcessor& processor)
        {
            std::map<juce::String, float> result;
            for (const auto& id : processor.genWrapper->paramIds)
                result[id] = parameterValue (processor, id);
            return result;
        }
    };

// The session carries the preset path, the modified flag and the values. Restoring loads the
// preset exactly once and then applies the session values over it, so mix stays at 31 and the name
// shows "*".
TEST_F (SessionRestore, ModifiedPresetComesBackWithTheSessionsValues)
{
    DrellowAudioProcessor saved;
    const auto preset = factory ("Feedback Loops/Neverending Story");
    saved.presets->loadCurrentStateFromPreset (preset, true);
    setParameterValue (saved, "mix", 31.0f);
    ASSERT_TRUE (saved.presets->currentPresetModified.load());
    const auto session = stateOf (saved);

    DrellowAudioProcessor restored;
    int loads = 0;
    restored.onPresetLoaded = [&] { ++loads; };
    restore (restored, session);

    EXPECT_EQ (loads, 1);
    EXPECT_EQ (restored.presets->currentPreset, preset);
    EXPECT_TRUE (restored.presets->currentPresetModified.load());
    EXPECT_EQ (values (restored), values (saved));
    EXPECT_FLOAT_EQ (parameterValue (restored, "mix"), 31.0f);
    EXPECT_FALSE (restored.presets->loadDefaultPreset.load());
    EXPECT_EQ (restored.presets->nameText(), "Neverending Story*");
}

TEST_F (SessionRestore, UnmodifiedPresetEditedSinceEndsModified)
{
    DrellowAudioProcessor saved;
    const auto preset = root.presetsFolder().getChildFile ("Edited.drellowpreset");
    // The preset is copied into the user folder so it can be edited on disk after the session is
    // taken.
    ASSERT_TRUE (factory ("Initialize").copyFileTo (preset));

    saved.presets->loadCurrentStateFromPreset (preset, true);
    ASSERT_FALSE (saved.presets->currentPresetModified.load());
    const auto session = stateOf (saved);

    // mix changes from 100 to 10 only in the file. The session still brings back 100, which now
    // differs from the file, so the restored preset ends up modified.
    ASSERT_TRUE (preset.replaceWithText (preset.loadFileAsString().replace ("<PARAM id=\"mix\" value=\"100.0\"/>",
                                                                               "<PARAM id=\"mix\" value=\"10.0\"/>"), false, false, "\r\n"));

    DrellowAudioProcessor restored;
    restore (restored, session);
    EXPECT_EQ (restored.presets->currentPreset, preset);
    EXPECT_FLOAT_EQ (parameterValue (restored, "mix"), 100.0f);
    EXPECT_TRUE (restored.presets->currentPresetModified.load());
}

// Covers two sessions: one saved with no preset loaded, and one whose preset was deleted after
// saving. Neither has a usable preset, so restoring applies only the values. The restored instance
// keeps its earlier preset and fires no load callback.
TEST_F (SessionRestore, SessionWithoutUsablePresetRestoresOnlyValues)
{
    struct Case { const char* name; bool deleteAfterSaving; };

    for (auto c : { Case { "no preset", false }, Case { "preset deleted", true } })
    {
        DrellowAudioProcessor saved;
        const auto preset = root.presetsFolder().getChildFile ("Passing.drellowpreset");
        if (c.deleteAfterSaving)
        {
            ASSERT_TRUE (factory ("Pitch FX/Wild Bees").copyFileTo (preset));
            saved.presets->loadCurrentStateFromPreset (preset, true);
        }
        setParameterValue (saved, "timems", 777.0f);
        const auto session = stateOf (saved);
        if (c.deleteAfterSaving)
        {
            ASSERT_TRUE (preset.deleteFile());
        }

        DrellowAudioProcessor restored;
        const auto earlier = factory ("Reverse/Quarter Reverser");
        // An earlier preset is loaded, to show that such a restore neither replaces nor clears it.
        restored.presets->loadCurrentStateFromPreset (earlier, true);
        int loads = 0;
        restored.onPresetLoaded = [&] { ++loads; };

        restore (restored, session);
        EXPECT_EQ (loads, 0) << c.name;
        EXPECT_EQ (restored.presets->currentPreset, earlier) << c.name;
        EXPECT_FLOAT_EQ (parameterValue (restored, "timems"), 777.0f) << c.name;
        EXPECT_EQ (values (restored), values (saved)) << c.name;
    }
}

// State that is a bare PARAMS tree, with no session properties, only sets parameters. The current
// preset and loadDefaultPreset keep their previous values. currentPresetModified ends up true
// after mix is set to 12.
TEST_F (SessionRestore, BareParamsTreeSetsOnlyParameters)
{
    DrellowAudioProcessor processor;
    const auto preset = factory ("Reverse/Entering Tokyo");
    processor.presets->loadCurrentStateFromPreset (preset, true);
    // Set so the test can show that a bare tree leaves this flag alone.
    processor.presets->loadDefaultPreset = true;

    juce::ValueTree params (StateIds::PARAMS);
    juce::ValueTree mix (StateIds::PARAM);
    mix.setProperty (StateIds::id, "mix", nullptr);
    mix.setProperty (StateIds::value, 12.0, nullptr);
    params.appendChild (mix, nullptr);
    juce::MemoryOutputStream block;
    params.writeToStream (block);

    processor.setStateInformation (block.getData(), (int) block.getDataSize());
    EXPECT_EQ (processor.presets->currentPreset, preset);
    EXPECT_TRUE (processor.presets->loadDefaultPreset.load());
    EXPECT_FLOAT_EQ (parameterValue (processor, "mix"), 12.0f);
    EXPECT_TRUE (processor.presets->currentPresetModified.load());
}

TEST_F (SessionRestore, PresetNamingItselfIsLoadedOnce)
{
    // A preset file carrying session properties that name the file itself: the restore loads it
    // once, and neither the loader nor the nested state read starts another load.
    const auto preset = root.presetsFolder().getChildFile ("Looping.drellowpreset");
    // The same properties element is written twice, so a second self-reference in the file can be
    // checked not to trigger another load.
    const auto properties = "<ZibbyProperties currentlySelectedPreset=\"" + preset.getFullPathName()
                          + "\" currentlySelectedPresetModified=\"1\"/>";
    ASSERT_TRUE (writeText (preset, presetText ("ZibbyParamTree", { properties, properties,
                                                                    "<PARAMS><PARAM id=\"feedback\" value=\"55.0\"/></PARAMS>" })));

    DrellowAudioProcessor saved;
    saved.presets->loadCurrentStateFromPreset (preset, true);
    EXPECT_FALSE (saved.presets->currentPresetModified.load());
    const auto session = stateOf (saved);

    DrellowAudioProcessor restored;
    int loads = 0;
    restored.onPresetLoaded = [&] { ++loads; };
    restore (restored, session);

    EXPECT_EQ (loads, 1);
    EXPECT_EQ (restored.presets->currentPreset, preset);
    EXPECT_FALSE (restored.presets->currentPresetModified.load());
    EXPECT_FLOAT_EQ (parameterValue (restored, "feedback"), 55.0f);
}

// Writing and reading the state in one instance must not change any value, the preset or the
// modified flag set by changing spread.
TEST_F (SessionRestore, WriteThenReadInOneInstanceKeepsEverything)
{
    DrellowAudioProcessor processor;
    processor.presets->loadCurrentStateFromPreset (factory ("Drellow Magic/Night Rider"), true);
    setParameterValue (processor, "spread", 5.0f);

    const auto before = values (processor);
    const auto preset = processor.presets->currentPreset;
    restore (processor, stateOf (processor));

    EXPECT_EQ (values (processor), before);
    EXPECT_EQ (processor.presets->currentPreset, preset);
    EXPECT_TRUE (processor.presets->currentPresetModified.load());
}

TEST_F (SessionRestore, RestoreOnAnotherThreadLeavesComponentsToTheMessageThread)
{
    DrellowAudioProcessor saved;
    saved.presets->loadCurrentStateFromPreset (factory ("Pitch FX/Oldtimer"), true);
    const auto session = stateOf (saved);

    DrellowAudioProcessor restored;
    TestEditor editor (*restored.presets);

    // The undo button's state is refreshed on the message thread only.
    setParameterValue (restored, "mix", 3.0f);
    // Opens a transaction so the mix change can be undone, and refreshes the buttons to match
    // before the restore runs.
    restored.genWrapper->undoManager.beginNewTransaction();
    restored.presets->updateUndoRedoButtons();

    // The restore runs on a plain thread standing in for a host thread. join() ensures the restore
    // has finished before any check.
    std::thread host ([&] { restore (restored, session); });
    host.join();

    EXPECT_EQ (restored.presets->currentPreset, saved.presets->currentPreset);
    ASSERT_TRUE (runPostedMessages()); // the refresh the restore posted
    // Once the posted refresh has run, the undo button follows the undo manager again.
    EXPECT_EQ (restored.presets->undoButton.isEnabled(), restored.genWrapper->undoManager.canUndo());
}

// "Drellow Classic" lists neither Feedback nor Spread: values set around loading it must survive a
// save and a reload, through a preset file and through a host session, into a fresh instance.
TEST_F (SessionRestore, ValuesAFactoryPresetLeavesOutSurviveSaveAndReload)
{
    // Covers values set both after and before loading the preset, so neither a load that skips
    // unlisted parameters nor a load that resets them may lose the values.
    struct Case { const char* what; bool setBeforeLoading; };

    for (auto c : { Case { "set after loading the preset", false }, Case { "set before loading the preset", true } })
    {
        SCOPED_TRACE (c.what);
        DrellowAudioProcessor edited;
        FakeDialogs dialogs { *edited.presets };
        const auto setValues = [&] { setParameterValue (edited, "feedback", 33.0f); setParameterValue (edited, "spread", 44.0f); };

        if (c.setBeforeLoading)
            setValues();
        edited.presets->loadCurrentStateFromPreset (factory ("Drellow Magic/Drellow Classic"), true);
        if (! c.setBeforeLoading)
            setValues();
        const auto session = stateOf (edited);

        const auto saved = root.presetsFolder().getChildFile (juce::String ("Classic ") + (c.setBeforeLoading ? "before" : "after")
                                                              + ".drellowpreset");
        // Queues the answer to the save dialog. The save then finishes through the message loop,
        // which pumpUntil waits for.
        dialogs.answers.add (saved);
        edited.presets->saveCurrentStateAsPreset();
        ASSERT_TRUE (pumpUntil ([&] { return edited.presets->currentPreset == saved; }));

        // Three routes must keep 33 and 44: loading the saved file, restoring the session, and
        // restoring a session taken from that restored instance.
        DrellowAudioProcessor fromFile;
        fromFile.presets->loadCurrentStateFromPreset (saved, true);
        EXPECT_FLOAT_EQ (parameterValue (fromFile, "feedback"), 33.0f);
        EXPECT_FLOAT_EQ (parameterValue (fromFile, "spread"), 44.0f);

        DrellowAudioProcessor fromSession;
        restore (fromSession, session);
        EXPECT_FLOAT_EQ (parameterValue (fromSession, "feedback"), 33.0f);
        EXPECT_FLOAT_EQ (parameterValue (fromSession, "spread"), 44.0f);

        // A second round from the restored session: its state and its saved preset keep them.
        DrellowAudioProcessor again;
        restore (again, stateOf (fromSession));
        EXPECT_FLOAT_EQ (parameterValue (again, "feedback"), 33.0f);
        EXPECT_FLOAT_EQ (parameterValue (again, "spread"), 44.0f);
    }
}

// The editor empties the callback under hookLock, possibly while holding a lock of its own that
// the callback takes too: the loader calls it with hookLock free, so that neither waits for the other.
TEST_F (SessionRestore, PresetLoadedCallbackRunsWithTheHookLockFree)
{
    DrellowAudioProcessor processor;
    int calls = 0;
    bool freeForOtherThreads = false;
    // The callback checks hookLock from another thread, because a recursive lock taken on the
    // calling thread would succeed even while held. tryEnter succeeds only if no thread holds the
    // lock.
    processor.onPresetLoaded = [&]
    {
        ++calls;
        std::thread other ([&]
        {
            freeForOtherThreads = processor.hookLock.tryEnter();
            if (freeForOtherThreads)
                processor.hookLock.exit();
        });
        // join() makes freeForOtherThreads final before the callback returns.
        other.join();
    };

    processor.presets->loadCurrentStateFromPreset (factory ("Initialize"), true);
    EXPECT_EQ (calls, 1);
    EXPECT_TRUE (freeForOtherThreads);
}

} // namespace
