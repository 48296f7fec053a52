// Preset files: the format, the load rules, hostile files, and the load and save dialogs.
#include "PresetTestSupport.h"

#include "presets/PresetFile.h"

#include <sys/stat.h>

using namespace PresetTests;
using Browser = juce::FileBrowserComponent;

namespace
{
    // The path is joined to DRELLOW_SOURCE_DIR by literal concatenation at compile time, so
    // fixtures are read from the source tree.
    const juce::File fixtureFolder { DRELLOW_SOURCE_DIR "/tests/presets/fixtures" };

    // FakeDialogs takes its results from answers, which are queued before each call. It records
    // every dialog opened in requests. Replace prompts are recorded in replaceQuestions and
    // answered with replaceAnswer.
    struct PresetFiles : public ::testing::Test
    {
        ScopedPresetsRoot root;
        DrellowAudioProcessor processor;
        ZibPresetMenu::Presets& presets = *processor.presets;
        FakeDialogs dialogs { presets };

        juce::File factory (const juce::String& relativePath) const
        {
            // Callers pass the path without the extension, subfolders included, for example
            // "Reverse/Fading Memories".
            return root.factoryFolder().getChildFile (relativePath + ".drellowpreset");
        }

        // One value per id in paramIds. Comparing two snapshots catches a change to any parameter.
        std::map<juce::String, float> parameterSnapshot()
        {
            std::map<juce::String, float> values;
            for (const auto& id : processor.genWrapper->paramIds)
                values[id] = parameterValue (processor, id);
            return values;
        }

        float defaultOf (const juce::String& id)
        {
            auto* parameter = processor.genWrapper->apvts.getParameter (id);
            // getDefaultValue is normalised to 0..1, so it is converted back to the parameter's
            // own range before being compared with parameterValue.
            return parameter->convertFrom0to1 (parameter->getDefaultValue());
        }
    };

// A fixture is copied into the user folder, loaded, then saved under another name. The saved bytes
// must equal the fixture's exactly, including header and line endings.
TEST_F (PresetFiles, SavedPresetIsByteForByteTheLoadedFile)
{
    const auto fixture = fixtureFolder.getChildFile ("UserPreset.drellowpreset");
    const auto source = root.presetsFolder().getChildFile ("Mine/UserPreset.drellowpreset");
    ASSERT_TRUE (source.getParentDirectory().createDirectory());
    ASSERT_TRUE (fixture.copyFileTo (source));

    presets.loadCurrentStateFromPreset (source, true);
    EXPECT_EQ (presets.currentPreset, source);
    EXPECT_FLOAT_EQ (parameterValue (processor, "feedback"), 42.0f);
    EXPECT_FLOAT_EQ (parameterValue (processor, "tape1gain"), -2.5f);
    EXPECT_FLOAT_EQ (parameterValue (processor, "tape2speed"), 2.0f);

    const auto saved = root.presetsFolder().getChildFile ("Mine/Copy.drellowpreset");
    dialogs.answers.add (saved);
    presets.saveCurrentStateAsPreset();

    juce::MemoryBlock expected, written;
    ASSERT_TRUE (fixture.loadFileAsData (expected));
    ASSERT_TRUE (saved.loadFileAsData (written));
    // MemoryBlock equality compares byte by byte. On failure the written text is printed for
    // comparison.
    EXPECT_EQ (written, expected) << saved.loadFileAsString();

    // The save is followed by a load of the saved file.
    EXPECT_TRUE (pumpUntil ([&] { return presets.currentPreset == saved; }));
    // The load after the save clears the modified flag and adds the new file's full path to
    // presetList.
    EXPECT_FALSE (presets.currentPresetModified.load());
    EXPECT_TRUE (presets.presetList.contains (saved.getFullPathName()));
}

TEST_F (PresetFiles, WriterWrapsLongAttributeListsAfterTheTagName)
{
    juce::XmlElement rootElement ("Root");
    auto* child = rootElement.createNewChildElement ("Foo");
    child->setAttribute ("paramIndex", "3");
    child->setAttribute ("paramType", "slider");
    child->setAttribute ("paramInterval", "0.1");
    child->setAttribute ("paramMin", "0.0");
    child->setAttribute ("paramMax", "100.0");
    child->setAttribute ("value", "50.0");

    // root.root is the scoped root folder itself, outside the presets folder, so the file plays no
    // part in any preset list.
    const auto file = root.root.getChildFile ("wrapped.xml");
    ASSERT_TRUE (ZibPresetMenu::PresetFile::write (rootElement, file));
    // The expected layout uses CRLF line endings, a blank line after the header and a two-space
    // indent. The attributes that no longer fit continue on a new line indented 7 spaces, under
    // the first attribute after "  <Foo ".
    EXPECT_EQ (file.loadFileAsString(),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<Root>\r\n"
               "  <Foo paramIndex=\"3\" paramType=\"slider\" paramInterval=\"0.1\" paramMin=\"0.0\"\r\n"
               "       paramMax=\"100.0\" value=\"50.0\"/>\r\n"
               "</Root>\r\n");
}

TEST_F (PresetFiles, FactoryEntriesFollowTheLoadRules)
{
    // Three parameters are first moved off their file values, so the test can see which ones a
    // preset leaves alone.
    setParameterValue (processor, "feedback", 33.0f);
    setParameterValue (processor, "spread", 44.0f);
    setParameterValue (processor, "tape1gain", 7.0f);

    // "Drellow Classic" has only "feedbackamount" and "tapespread": Feedback and Spread stay.
    presets.loadCurrentStateFromPreset (factory ("Drellow Magic/Drellow Classic"), true);
    EXPECT_FLOAT_EQ (parameterValue (processor, "feedback"), 33.0f);
    EXPECT_FLOAT_EQ (parameterValue (processor, "spread"), 44.0f);
    EXPECT_FLOAT_EQ (parameterValue (processor, "tape2gain"), -2.5f);
    EXPECT_FLOAT_EQ (parameterValue (processor, "tape2reverse"), 1.0f);

    // The parameters that the file did not list are written back like every other entry, id first.
    const auto classic = root.presetsFolder().getChildFile ("Classic.drellowpreset");
    dialogs.answers.add (classic);
    // Saving right after the load writes the whole parameter state, including the two parameters
    // the file did not name.
    presets.saveCurrentStateAsPreset();
    ASSERT_TRUE (pumpUntil ([&] { return presets.currentPreset == classic; }));
    EXPECT_TRUE (classic.loadFileAsString().contains ("<PARAM id=\"feedback\" value=\"33.0\"/>"));
    EXPECT_TRUE (classic.loadFileAsString().contains ("<PARAM id=\"spread\" value=\"44.0\"/>"));

    // "In the Clouds": the old ids change nothing, "feedback" and "spread" do, the gains without
    // a value go to their defaults.
    presets.loadCurrentStateFromPreset (factory ("Feedback Loops/In the Clouds"), true);
    // feedback and spread come from the file, replacing the 33 and 44 set earlier. tape1gain loses
    // its earlier 7 to the default.
    EXPECT_FLOAT_EQ (parameterValue (processor, "feedback"), 60.0f);
    EXPECT_FLOAT_EQ (parameterValue (processor, "spread"), 75.0f);
    EXPECT_FLOAT_EQ (parameterValue (processor, "tape1gain"), defaultOf ("tape1gain"));
    EXPECT_FLOAT_EQ (parameterValue (processor, "tape2gain"), defaultOf ("tape2gain"));
    EXPECT_FLOAT_EQ (parameterValue (processor, "tape1speed"), 2.0f);
    EXPECT_FLOAT_EQ (parameterValue (processor, "timenotes"), 9.0f);
    EXPECT_FALSE (presets.currentPresetModified.load());

    // Unknown ids stay in the parameter state and are saved again; so are entries without value.
    const auto saved = root.presetsFolder().getChildFile ("Again.drellowpreset");
    dialogs.answers.add (saved);
    presets.saveCurrentStateAsPreset();
    const auto text = saved.loadFileAsString();
    // The unknown ids come back with the values read from "In the Clouds", and tape1gain is
    // written back without a value.
    EXPECT_TRUE (text.contains ("<PARAM id=\"feedbackamount\" value=\"45.0\"/>"));
    EXPECT_TRUE (text.contains ("<PARAM id=\"tapespread\" value=\"100.0\"/>"));
    EXPECT_TRUE (text.contains ("<PARAM id=\"tape1gain\"/>"));

    // "Sun Rotor": "feedback" without a value goes to its default.
    setParameterValue (processor, "feedback", 80.0f);
    presets.loadCurrentStateFromPreset (factory ("Pitch FX/Sun Rotor"), true);
    EXPECT_FLOAT_EQ (parameterValue (processor, "feedback"), defaultOf ("feedback"));
    EXPECT_FLOAT_EQ (parameterValue (processor, "timems"), 58.0f);
}

TEST_F (PresetFiles, SessionPropertiesInAPresetFileChangeNothing)
{
    int loadsReported = 0;
    // Counts load notifications, to show that the properties inside the file cause no second load.
    processor.onPresetLoaded = [&] { ++loadsReported; };

    const auto other = factory ("Reverse/Whole Bar Flipper");
    const auto file = root.presetsFolder().getChildFile ("Sneaky.drellowpreset");
    const auto properties = "<ZibbyProperties currentlySelectedPreset=\"" + other.getFullPathName()
                          + "\" currentlySelectedPresetModified=\"1\"/>";
    // The properties element appears twice, naming another factory preset and a modified flag.
    // Neither copy may redirect the load or set the flag.
    ASSERT_TRUE (writeText (file, presetText ("ZibbyParamTree", { properties, properties,
                                                                  "<PARAMS><PARAM id=\"mix\" value=\"17.0\"/></PARAMS>" })));

    presets.loadCurrentStateFromPreset (file, true);

    EXPECT_EQ (loadsReported, 1);
    EXPECT_EQ (presets.currentPreset, file);
    EXPECT_FALSE (presets.currentPresetModified.load());
    EXPECT_FLOAT_EQ (parameterValue (processor, "mix"), 17.0f);
    EXPECT_FLOAT_EQ (parameterValue (processor, "timenotes"), 14.0f) << "values of the named preset must not arrive";
}

TEST_F (PresetFiles, HostileFilesHaveADefinedOutcome)
{
    const auto folder = root.presetsFolder().getChildFile ("Hostile");
    ASSERT_TRUE (folder.createDirectory());

    // 100000 opening tags with no closing tags.
    const auto deep = juce::String::repeatedString ("<a>", 100000);

    juce::MemoryBlock junk;
    juce::Random random (1234);
    for (int i = 0; i < 4096; ++i)
        junk.append (&i, 1), static_cast<char*> (junk.getData())[i] = (char) random.nextInt (256);

    struct Case { const char* name; juce::String text; };
    const Case rejected[] = {
        { "deep nesting", deep },
        { "too large", presetText ("PARAMS", { "<PARAM id=\"mix\" value=\"5.0\" pad=\"" + juce::String::repeatedString ("x", 1100000) + "\"/>" }) },
        { "not xml", "this is not a preset" },
        { "empty", {} },
        { "doctype", "<?xml version=\"1.0\"?><!DOCTYPE PARAMS [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">]>"
                     "<PARAMS><PARAM id=\"mix\" value=\"&b;\"/></PARAMS>" },
        { "truncated", "<?xml version=\"1.0\"?><PARAMS><PARAM id=\"mix\" value=\"5.0\"" },
    };

    presets.loadCurrentStateFromPreset (factory ("Initialize"), true);
    const auto before = parameterSnapshot();
    const auto current = presets.currentPreset;

    for (const auto& c : rejected)
    {
        const auto file = folder.getChildFile (juce::String (c.name) + ".drellowpreset");
        ASSERT_TRUE (writeText (file, c.text));
        // The flag is set before each load, so the check below shows that a rejected load leaves
        // it as it was rather than clearing it.
        presets.currentPresetModified = true;
        presets.loadCurrentStateFromPreset (file, true);
        EXPECT_EQ (parameterSnapshot(), before) << c.name;
        EXPECT_EQ (presets.currentPreset, current) << c.name;
        EXPECT_TRUE (presets.currentPresetModified.load()) << c.name;
    }

    // Binary junk, a folder with the extension and a FIFO (which would block a reader) alike.
    const auto junkFile = folder.getChildFile ("junk.drellowpreset");
    ASSERT_TRUE (junkFile.replaceWithData (junk.getData(), junk.getSize()));
    const auto folderPreset = folder.getChildFile ("folder.drellowpreset");
    ASSERT_TRUE (folderPreset.createDirectory());
    const auto fifo = folder.getChildFile ("fifo.drellowpreset");
    // mkfifo returns 0 once the named pipe exists. The load below must return without reading it.
    ASSERT_EQ (mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);

    // Only the parameters and the current preset are checked here, not the modified flag.
    for (const auto& file : { junkFile, folderPreset, fifo })
    {
        presets.loadCurrentStateFromPreset (file, true);
        EXPECT_EQ (parameterSnapshot(), before) << file.getFileName();
        EXPECT_EQ (presets.currentPreset, current) << file.getFileName();
    }

    // Accepted shapes whose content the state rules limit: an unknown root changes no
    // parameter; non-finite values leave their parameters as they were.
    struct Loaded { const char* name; juce::String text; };
    const Loaded accepted[] = {
        { "unknown root", presetText ("Foo", { "<PARAM id=\"mix\" value=\"3.0\"/>" }) },
        { "non finite", presetText ("PARAMS", { "<PARAM id=\"mix\" value=\"nan\"/>", "<PARAM id=\"feedback\" value=\"1e999\"/>" }) },
    };

    // In the accepted cases the file does become the current preset and the flag clears, even
    // though no parameter value changes.
    for (const auto& c : accepted)
    {
        const auto file = folder.getChildFile (juce::String (c.name) + ".drellowpreset");
        ASSERT_TRUE (writeText (file, c.text));
        presets.loadCurrentStateFromPreset (file, true);
        EXPECT_EQ (parameterSnapshot(), before) << c.name;
        EXPECT_EQ (presets.currentPreset, file) << c.name;
        EXPECT_FALSE (presets.currentPresetModified.load()) << c.name;
    }
}

TEST_F (PresetFiles, NestingCheckCountsOnlyElements)
{
    using ZibPresetMenu::PresetFile::nestingWithin;

    // Only elements add depth: a > c > d reaches 3 and b is a sibling. The '>' inside an attribute
    // value and the tags inside the comment are not counted.
    EXPECT_TRUE (nestingWithin ("<a><b/><c x='>'><d><!-- <e><f><g> --></d></c></a>", 3));
    // a > b > c > d is 4 deep, which exceeds the limit of 2.
    EXPECT_FALSE (nestingWithin ("<a><b><c><d/></c></b></a>", 2));
    // The declaration and the tags inside CDATA are not counted, so only a counts, at depth 1.
    EXPECT_TRUE (nestingWithin ("<?xml version=\"1.0\"?><a><![CDATA[<b><c><d>]]></a>", 1));
}

TEST_F (PresetFiles, LoadOfAMissingFileOpensTheLoadDialogOnlyWhenPosted)
{
    const auto missing = root.presetsFolder().getChildFile ("Gone.drellowpreset");

    // With true, a missing file opens no dialog, even after the posted messages have run.
    presets.loadCurrentStateFromPreset (missing, true);
    ASSERT_TRUE (runPostedMessages());
    EXPECT_TRUE (dialogs.requests.isEmpty());

    // Posted: the dialog opens at the presets folder; the file picked there is loaded.
    const auto picked = factory ("Reverse/Fading Memories");
    dialogs.answers.add (picked);
    presets.loadCurrentStateFromPreset (missing, false);
    // With false, nothing opens during the call; the request only appears once messages are
    // pumped.
    EXPECT_TRUE (dialogs.requests.isEmpty());
    ASSERT_TRUE (pumpUntil ([&] { return ! dialogs.requests.isEmpty(); }));

    const auto request = dialogs.requests.getFirst();
    EXPECT_EQ (request.title, "Load Preset");
    EXPECT_EQ (request.startLocation, root.presetsFolder());
    EXPECT_EQ (request.filePattern, "*.drellowpreset");
    EXPECT_EQ (request.flags, Browser::openMode | Browser::canSelectFiles | Browser::filenameBoxIsReadOnly);
    EXPECT_EQ (presets.currentPreset, picked);

    // With the current preset modified, the dialog starts at it; cancelling changes nothing.
    setParameterValue (processor, "mix", 3.0f);
    // An empty File as the answer is taken as a cancel. The dialog starts at the picked preset
    // because mix was changed after loading it.
    dialogs.answers.add (juce::File());
    presets.loadCurrentStateFromPreset (missing, false);
    ASSERT_TRUE (pumpUntil ([&] { return dialogs.requests.size() == 2; }));
    EXPECT_EQ (dialogs.requests[1].startLocation, picked);
    EXPECT_EQ (presets.currentPreset, picked);
    EXPECT_TRUE (presets.currentPresetModified.load());
}

TEST_F (PresetFiles, SaveAppendsTheExtensionAndAsksBeforeReplacingUnderIt)
{
    setParameterValue (processor, "mix", 21.0f);
    // The answer lacks the extension; the save adds it.
    dialogs.answers.add (root.presetsFolder().getChildFile ("Typed Name"));
    presets.saveCurrentStateAsPreset();

    ASSERT_EQ (dialogs.requests.size(), 1);
    EXPECT_EQ (dialogs.requests[0].title, "Save Preset");
    EXPECT_EQ (dialogs.requests[0].startLocation, root.presetsFolder());
    EXPECT_EQ (dialogs.requests[0].flags, Browser::saveMode | Browser::canSelectFiles | Browser::warnAboutOverwriting);

    const auto saved = root.presetsFolder().getChildFile ("Typed Name.drellowpreset");
    EXPECT_TRUE (saved.existsAsFile());
    // No file is created under the bare typed name.
    EXPECT_FALSE (root.presetsFolder().getChildFile ("Typed Name").exists());
    EXPECT_TRUE (presets.presetList.contains (saved.getFullPathName()));
    EXPECT_TRUE (pumpUntil ([&] { return presets.currentPreset == saved; }));

    // "Typed Name" again: the dialog knew nothing of the completed name, so the user is asked.
    setParameterValue (processor, "mix", 64.0f);
    const auto original = saved.loadFileAsString();

    dialogs.replaceAnswer = false;
    // Declining the replace question leaves the earlier file's text unchanged.
    dialogs.answers.add (root.presetsFolder().getChildFile ("Typed Name"));
    presets.saveCurrentStateAsPreset();
    ASSERT_EQ (dialogs.replaceQuestions.size(), 1);
    EXPECT_EQ (dialogs.replaceQuestions[0], saved);
    EXPECT_EQ (saved.loadFileAsString(), original);

    dialogs.replaceAnswer = true;
    dialogs.answers.add (root.presetsFolder().getChildFile ("Typed Name"));
    presets.saveCurrentStateAsPreset();
    EXPECT_TRUE (saved.loadFileAsString().contains ("<PARAM id=\"mix\" value=\"64.0\"/>"));

    // A name that has the extension is taken as chosen, without a second question.
    dialogs.answers.add (saved);
    // The count stays at 2, from the questions at the second and third saves; the name with the
    // extension raises none.
    presets.saveCurrentStateAsPreset();
    EXPECT_EQ (dialogs.replaceQuestions.size(), 2);
}

TEST_F (PresetFiles, FailedSaveChangesNothing)
{
    presets.loadCurrentStateFromPreset (factory ("Pitch FX/Oldtimer"), true);
    setParameterValue (processor, "mix", 77.0f);
    const auto current = presets.currentPreset;
    const auto listBefore = presets.presetList;

    // A preset added on disk meanwhile would show up in a refreshed list.
    ASSERT_TRUE (factory ("Initialize").copyFileTo (root.presetsFolder().getChildFile ("Newcomer.drellowpreset")));

    // A regular file stands where the folder should be, so no path under it can be created and the
    // write fails.
    const auto blocker = root.presetsFolder().getChildFile ("not a folder");
    ASSERT_TRUE (writeText (blocker, "x"));
    dialogs.answers.add (blocker.getChildFile ("Lost.drellowpreset"));
    presets.saveCurrentStateAsPreset();
    // Flushes anything the failed save may have posted before the checks.
    ASSERT_TRUE (runPostedMessages());

    EXPECT_FALSE (blocker.getChildFile ("Lost.drellowpreset").exists());
    EXPECT_EQ (presets.presetList, listBefore);
    EXPECT_EQ (presets.currentPreset, current);
    EXPECT_TRUE (presets.currentPresetModified.load());
    EXPECT_FLOAT_EQ (parameterValue (processor, "mix"), 77.0f);
    // The one request is the save dialog itself.
    EXPECT_EQ (dialogs.requests.size(), 1) << "no load dialog may follow a failed save";
}

TEST_F (PresetFiles, CancelledSaveDoesNothingAndModifiedSaveStartsAtThePreset)
{
    const auto preset = root.presetsFolder().getChildFile ("Own.drellowpreset");
    ASSERT_TRUE (factory ("Initialize").copyFileTo (preset));
    presets.loadCurrentStateFromPreset (preset, true);
    const auto listBefore = presets.presetList;

    // The cancel leaves the list as it was. The dialog started at the presets folder because the
    // preset was unmodified.
    dialogs.answers.add (juce::File());
    presets.saveCurrentStateAsPreset();
    ASSERT_TRUE (runPostedMessages());
    EXPECT_EQ (presets.presetList, listBefore);
    EXPECT_EQ (dialogs.requests[0].startLocation, root.presetsFolder());

    setParameterValue (processor, "feedback", 12.0f);
    dialogs.answers.add (preset);
    presets.saveCurrentStateAsPreset();
    // Once feedback changes, the save dialog starts at the current preset file instead.
    EXPECT_EQ (dialogs.requests[1].startLocation, preset);
    // The file is overwritten in place, with the root ZibbyParamTree holding PARAMS first.
    EXPECT_TRUE (preset.loadFileAsString().startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<ZibbyParamTree>\r\n  <PARAMS>\r\n"));
    EXPECT_TRUE (preset.loadFileAsString().contains ("<PARAM id=\"feedback\" value=\"12.0\"/>"));
    // The load after the save clears the modified flag and keeps the same file current.
    EXPECT_TRUE (pumpUntil ([&] { return ! presets.currentPresetModified.load(); }));
    EXPECT_EQ (presets.currentPreset, preset);
}

} // namespace
