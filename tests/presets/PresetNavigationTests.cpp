// The preset list and stepping through it with previous and next.
#include "PresetTestSupport.h"

using namespace PresetTests;

namespace
{
    // Each test gets its own fixture. Members are built in declaration order, so root redirects
    // the application-data root before the processor is created and before folder is computed from
    // it. presets is a reference into processor and must stay declared after it.
    struct PresetNavigation : public ::testing::Test
    {
        ScopedPresetsRoot root;
        DrellowAudioProcessor processor;
        ZibPresetMenu::Presets& presets = *processor.presets;
        // Installs the fake file dialog and replace question on presets. Nothing is queued in
        // answers, so any dialog these tests open is recorded in requests and stays unanswered.
        FakeDialogs dialogs { presets };
        juce::File folder = root.presetsFolder();

        void SetUp() override
        {
            // Removes the factory presets so that the list holds only the files each test adds.
            ASSERT_TRUE (root.factoryFolder().deleteRecursively());
        }

        juce::File addPreset (const juce::String& relativePath)
        {
            const auto file = folder.getChildFile (relativePath);
            // Every preset gets the same body, because only file names and paths matter to
            // ordering and stepping.
            EXPECT_TRUE (writeText (file, presetText ("PARAMS", { "<PARAM id=\"mix\" value=\"50.0\"/>" })));
            return file;
        }

        // Turns the listed absolute paths into paths relative to the presets folder, so
        // expectations can name files the way addPreset did.
        juce::StringArray listedNames()
        {
            juce::StringArray names;
            for (const auto& path : presets.presetList)
                names.add (juce::File (path).getRelativePathFrom (folder));
            return names;
        }
    };

// The expected list shows these rules. Hidden files are kept. A ".bak" suffix and a directory with
// the preset extension are left out. Order compares characters ignoring case, not numbers, so "A"
// < "b", "Preset 10" < "Preset 2" ('1' < '2'), and "Sub/c" comes after both because 'S' > 'P'.
TEST_F (PresetNavigation, ListIsSortedByFullPathIgnoringCase)
{
    addPreset ("b.drellowpreset");
    addPreset ("A.drellowpreset");
    addPreset ("Sub/c.drellowpreset");
    addPreset ("Preset 10.drellowpreset");
    addPreset ("Preset 2.drellowpreset");
    addPreset (".hidden.drellowpreset");
    addPreset ("x.drellowpreset.bak");
    ASSERT_TRUE (folder.getChildFile ("y.drellowpreset").createDirectory());

    presets.refreshPresetList();
    EXPECT_EQ (listedNames(), juce::StringArray ({ ".hidden.drellowpreset", "A.drellowpreset", "b.drellowpreset",
                                                   "Preset 10.drellowpreset", "Preset 2.drellowpreset", "Sub/c.drellowpreset" }));

    // Stepping follows the list, not the browser: next from "Preset 10" is "Preset 2".
    presets.currentPreset = folder.getChildFile ("Preset 10.drellowpreset");
    // Stepping completes through the message loop, so the result is awaited with pumpUntil rather
    // than checked at once.
    presets.loadNextPreset();
    EXPECT_TRUE (pumpUntil ([&] { return presets.currentPreset == folder.getChildFile ("Preset 2.drellowpreset"); }));
}

TEST_F (PresetNavigation, SteppingTable)
{
    // current uses -1 for an empty file and -2 for a real preset outside the list. next and
    // previous are indices into the files created for the case.
    struct Case
    {
        const char* name;
        int listSize;
        int current;   // index of the current preset; -1 none, -2 a file outside the list
        int next, previous;
    };

    // Stepping wraps: from the last entry next gives 0, and from the first previous gives the
    // last. With no current preset, or one outside the list, the expectations match starting from
    // index 0: with 3 entries next is 1 and previous is 2. A single entry always steps to itself.
    const Case cases[] = {
        { "one entry, current", 1, 0, 0, 0 },
        { "one entry, none", 1, -1, 0, 0 },
        { "middle", 4, 2, 3, 1 },
        { "first", 4, 0, 1, 3 },
        { "second", 4, 1, 2, 0 },
        { "last", 4, 3, 0, 2 },
        { "none", 3, -1, 1, 2 },
        { "outside the list", 3, -2, 1, 2 },
    };

    for (const auto& c : cases)
    {
        // Clears the previous case's presets, so a 4-entry list cannot leak into a following
        // 3-entry case.
        folder.deleteRecursively();
        juce::Array<juce::File> files;
        for (int i = 0; i < c.listSize; ++i)
            files.add (addPreset ("P" + juce::String (i) + ".drellowpreset"));
        // A real, loadable preset that refreshPresetList does not list, for the "outside the list"
        // case.
        const auto outsider = root.root.getChildFile ("Elsewhere.drellowpreset");
        writeText (outsider, presetText ("PARAMS", {}));
        presets.refreshPresetList();

        for (const bool forward : { true, false })
        {
            presets.currentPreset = c.current >= 0 ? files[c.current] : (c.current == -2 ? outsider : juce::File());
            if (forward)
                presets.loadNextPreset();
            else
                presets.loadPreviousPreset();

            const auto expected = files[forward ? c.next : c.previous];
            EXPECT_TRUE (pumpUntil ([&] { return presets.currentPreset == expected; }))
                << c.name << (forward ? " next" : " previous") << ": " << presets.currentPreset.getFileName();
        }
    }

    // Every list was non-empty and every file existed, so no step may have fallen back to the load
    // dialog.
    EXPECT_TRUE (dialogs.requests.isEmpty());
}

// With an empty list, both next and previous open the load dialog. No answer is queued, so the
// current preset stays unset.
TEST_F (PresetNavigation, EmptyListOrVanishedEntryOpensTheLoadDialog)
{
    presets.refreshPresetList();
    ASSERT_TRUE (presets.presetList.isEmpty());

    presets.loadNextPreset();
    ASSERT_TRUE (pumpUntil ([&] { return dialogs.requests.size() == 1; }));
    presets.loadPreviousPreset();
    ASSERT_TRUE (pumpUntil ([&] { return dialogs.requests.size() == 2; }));
    // requests[1] came from loadPreviousPreset, the second call.
    EXPECT_EQ (dialogs.requests[1].title, "Load Preset");

    // An entry deleted after the last refresh stays listed; stepping onto it opens the dialog.
    const auto first = addPreset ("1.drellowpreset");
    const auto second = addPreset ("2.drellowpreset");
    presets.refreshPresetList();
    // Makes "1" the current preset, so that next targets "2", which is deleted on disk but still
    // listed.
    presets.loadCurrentStateFromPreset (first, true);
    ASSERT_TRUE (second.deleteFile());

    presets.loadNextPreset();
    ASSERT_TRUE (pumpUntil ([&] { return dialogs.requests.size() == 3; }));
    // Stepping onto a missing file leaves the current preset unchanged and does not refresh the
    // list, which still has both entries.
    EXPECT_EQ (presets.currentPreset, first);
    EXPECT_EQ (presets.presetList.size(), 2);
}

TEST_F (PresetNavigation, CurrentPresetIsFoundByFileEquality)
{
    const auto lower = addPreset ("a.drellowpreset");
    addPreset ("b.drellowpreset");
    presets.refreshPresetList();

    presets.currentPreset = folder.getChildFile ("b.drellowpreset");
    EXPECT_EQ (presets.indexOfCurrentPreset(), 1);

    // A path differing only in letter case names the same file only where the file system
    // ignores case.
    presets.currentPreset = folder.getChildFile ("B.drellowpreset");
    EXPECT_EQ (presets.indexOfCurrentPreset(), juce::File::areFileNamesCaseSensitive() ? 0 : 1);

    presets.currentPreset = juce::File();
    EXPECT_EQ (presets.indexOfCurrentPreset(), 0);
    // lower is only named for clarity, and ignoreUnused keeps the compiler from warning about it.
    juce::ignoreUnused (lower);
}

} // namespace
