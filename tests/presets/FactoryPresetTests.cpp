// The factory-preset archive and its installation into the presets folder.
#include "PresetTestSupport.h"

#include "presets/FactoryPresetInstaller.h"

#include <BinaryData.h>

using namespace PresetTests;
using ZibPresetMenu::FactoryInstallOutcome;

namespace
{
    // One central-directory record, holding only the fields the archive test checks; the -1 method
    // is overwritten for every record read.
    struct ZipEntryRecord
    {
        juce::String name;
        // The zip compression method: the archive test expects 0 (stored) for folder entries and 8
        // (deflate) for files.
        int method = -1;
        juce::uint32 uncompressedSize = 0;
        // The upper 16 bits carry a Unix file mode; a top nibble of 0xa marks a symbolic link,
        // which the archive test rejects.
        juce::uint32 externalAttributes = 0;
    };

    // Reads the archive's central directory directly, independent of the framework's zip reader.
    std::vector<ZipEntryRecord> centralDirectory (const void* data, size_t size)
    {
        const auto* bytes = static_cast<const juce::uint8*> (data);
        // Zip fields are little-endian, so the low byte comes first: bytes 0x34 0x12 read as
        // 0x1234; u32 joins two u16 reads the same way.
        auto u16 = [&] (size_t at) { return (juce::uint32) (bytes[at] | (bytes[at + 1] << 8)); };
        auto u32 = [&] (size_t at) { return u16 (at) | (u16 (at + 2) << 16); };

        // The end-of-central-directory record is at least 22 bytes, so the search starts at the
        // last offset where one could begin and walks back until its signature matches; an archive
        // comment at the end pushes the record further back.
        size_t end = size - 22;
        while (end > 0 && u32 (end) != 0x06054b50)
            --end;

        std::vector<ZipEntryRecord> entries;
        // Offset 16 of that record holds where the central directory starts and offset 10 how many
        // entries it has; the count is read again on each pass of the loop.
        size_t at = u32 (end + 16);
        for (juce::uint32 i = 0; i < u16 (end + 10); ++i)
        {
            // Every central-directory header must open with its signature; a mismatch is reported,
            // but the fields at that offset are still read.
            EXPECT_EQ (u32 (at), 0x02014b50u);
            ZipEntryRecord entry;
            // Fixed header offsets: method at 10, uncompressed size at 24, name length at 28 and
            // external attributes at 38; the name follows the 46-byte fixed part.
            entry.method = (int) u16 (at + 10);
            entry.uncompressedSize = u32 (at + 24);
            entry.externalAttributes = u32 (at + 38);
            const auto nameLength = u16 (at + 28);
            entry.name = juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes + at + 46), (int) nameLength);
            entries.push_back (entry);
            // The next header begins after the fixed part, the name, the extra field (length at
            // 30) and the comment (length at 32); a 40-byte name with no extra field or comment
            // advances by 86.
            at += 46 + nameLength + u16 (at + 30) + u16 (at + 32);
        }
        return entries;
    }

    // Parameter ids in the order a preset must store them, alphabetical here; a preset uses this
    // layout unless the layout test's table names 2 or 3.
    const juce::StringArray layout1 { "feedback", "freeze", "mix", "spread", "tape1", "tape1age", "tape1gain", "tape1reverse",
                                      "tape1shine", "tape1speed", "tape2", "tape2age", "tape2gain", "tape2reverse", "tape2shine",
                                      "tape2speed", "timemode", "timems", "timenotes" };
    // Adds feedbackamount and tapespread and moves feedback, spread and both gains to the end.
    const juce::StringArray layout2 { "feedbackamount", "freeze", "mix", "tape1", "tape1age", "tape1reverse", "tape1shine",
                                      "tape1speed", "tape2", "tape2age", "tape2reverse", "tape2shine", "tape2speed", "tapespread",
                                      "timemode", "timems", "timenotes", "feedback", "spread", "tape1gain", "tape2gain" };
    // Layout 2's ids with the two gains back in alphabetical place, and with neither feedback nor
    // spread.
    const juce::StringArray layout3 { "feedbackamount", "freeze", "mix", "tape1", "tape1age", "tape1gain", "tape1reverse",
                                      "tape1shine", "tape1speed", "tape2", "tape2age", "tape2gain", "tape2reverse", "tape2shine",
                                      "tape2speed", "tapespread", "timemode", "timems", "timenotes" };

    // The archive's 32 entries in central-directory order, which is not alphabetical: four folder
    // entries (trailing slash), each followed by its presets, with Initialize at the top level
    // between two folders.
    const juce::StringArray expectedEntries {
        "Factory Presets/Feedback Loops/",
        "Factory Presets/Feedback Loops/In the Clouds.drellowpreset",
        "Factory Presets/Feedback Loops/Neverending Story.drellowpreset",
        "Factory Presets/Feedback Loops/Octave Sparkle.drellowpreset",
        "Factory Presets/Feedback Loops/Drellow Glitter.drellowpreset",
        "Factory Presets/Feedback Loops/Psydelay 64.drellowpreset",
        "Factory Presets/Feedback Loops/Reversed Timeline.drellowpreset",
        "Factory Presets/Feedback Loops/Short Aged Repeater.drellowpreset",
        "Factory Presets/Initialize.drellowpreset",
        "Factory Presets/Pitch FX/",
        "Factory Presets/Pitch FX/Full Orchestra.drellowpreset",
        "Factory Presets/Pitch FX/High Pitched Wonder.drellowpreset",
        "Factory Presets/Pitch FX/Low Octave Doubler.drellowpreset",
        "Factory Presets/Pitch FX/Oldtimer.drellowpreset",
        "Factory Presets/Pitch FX/Sun Rotor.drellowpreset",
        "Factory Presets/Pitch FX/Wild Bees.drellowpreset",
        "Factory Presets/Drellow Magic/",
        "Factory Presets/Drellow Magic/Broken Stereo.drellowpreset",
        "Factory Presets/Drellow Magic/Drellow Widener.drellowpreset",
        "Factory Presets/Drellow Magic/Night Rider.drellowpreset",
        "Factory Presets/Drellow Magic/Drellow Classic.drellowpreset",
        "Factory Presets/Drellow Magic/Subtle VHS.drellowpreset",
        "Factory Presets/Drellow Magic/Synth Magic 01.drellowpreset",
        "Factory Presets/Drellow Magic/Synth Magic 02.drellowpreset",
        "Factory Presets/Drellow Magic/Vaporwave Pulse.drellowpreset",
        "Factory Presets/Drellow Magic/Vibration Chorus.drellowpreset",
        "Factory Presets/Reverse/",
        "Factory Presets/Reverse/Entering Tokyo.drellowpreset",
        "Factory Presets/Reverse/Fading Memories.drellowpreset",
        "Factory Presets/Reverse/Quarter Reverser.drellowpreset",
        "Factory Presets/Reverse/Single Tape Reverse.drellowpreset",
        "Factory Presets/Reverse/Whole Bar Flipper.drellowpreset",
    };

    // The presets' PARAM entries by name: id -> value text ("" for an entry without value).
    std::map<juce::String, std::vector<std::pair<juce::String, juce::String>>> readFactoryPresets (juce::StringArray* failures)
    {
        // Keyed by file name without folder or extension, so two presets of the same name in
        // different folders would share one list; the layout test's count of 28 rules that out.
        std::map<juce::String, std::vector<std::pair<juce::String, juce::String>>> presets;
        // The false flag makes the stream read the embedded archive in place rather than copy it.
        juce::MemoryInputStream stream (BinaryData::Factory_Presets_zip, (size_t) BinaryData::Factory_Presets_zipSize, false);
        juce::ZipFile zip (stream);

        for (int i = 0; i < zip.getNumEntries(); ++i)
        {
            // Folder entries end in a slash and hold no file.
            const auto name = zip.getEntry (i)->filename;
            if (name.endsWithChar ('/'))
                continue;

            // The unique_ptr owns the stream created for the entry and releases it at the end of
            // each pass.
            std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (i));
            juce::MemoryBlock bytes;
            in->readIntoMemoryBlock (bytes);
            const auto text = bytes.toString();

            // The file is exactly what the framework's writer makes of its own content.
            const auto element = juce::parseXML (text);
            // Parsing and writing back must give the same text, so any formatting, attribute order
            // or encoding other than the framework's own output fails the entry; failed files are
            // collected and the loop goes on.
            if (element == nullptr || element->toString() != text || ! element->hasTagName ("PARAMS"))
            {
                failures->add (name);
                continue;
            }

            // The leading slash makes the archive path absolute so File can take its name:
            // "Factory Presets/Reverse/Fading Memories.drellowpreset" gives "Fading Memories".
            auto& entries = presets[juce::File::createFileWithoutCheckingPath ("/" + name).getFileNameWithoutExtension()];
            // Each child of PARAMS adds one (id, value) pair in file order; a missing value
            // attribute is kept as an empty string, which the layout test treats as valueless
            // rather than as zero.
            for (auto* param : element->getChildIterator())
                entries.emplace_back (param->getStringAttribute ("id"),
                                      param->hasAttribute ("value") ? param->getStringAttribute ("value") : juce::String());
        }
        return presets;
    }

// Checks the raw archive rather than the framework's view of it: entry names and order, no
// symbolic-link entries, and folders stored empty while files are deflated.
TEST (FactoryArchive, HoldsItsThirtyTwoEntriesInOrder)
{
    const auto entries = centralDirectory (BinaryData::Factory_Presets_zip, (size_t) BinaryData::Factory_Presets_zipSize);
    // ASSERT ends the test on a count mismatch, so the indexed comparison below never reads past
    // expectedEntries.
    ASSERT_EQ ((int) entries.size(), expectedEntries.size());

    for (size_t i = 0; i < entries.size(); ++i)
    {
        const auto& entry = entries[i];
        EXPECT_EQ (entry.name, expectedEntries[(int) i]);
        // Top nibble of the Unix mode: 0xa marks a link.
        EXPECT_NE ((entry.externalAttributes >> 28) & 0xf, 0xau) << "no symbolic links";

        if (entry.name.endsWithChar ('/'))
        {
            EXPECT_EQ (entry.method, 0) << entry.name;
            EXPECT_EQ (entry.uncompressedSize, 0u) << entry.name;
        }
        else
        {
            EXPECT_EQ (entry.method, 8) << entry.name;
        }
    }
}

// Checks each preset's ids against its layout, each value against its parameter's range, which
// entries lack a value, and a chosen set of exact value texts.
TEST (FactoryArchive, PresetsFollowTheirLayoutsAndValues)
{
    juce::StringArray failures;
    const auto presets = readFactoryPresets (&failures);
    EXPECT_TRUE (failures.isEmpty()) << failures.joinIntoString (", ");
    // 28 is the 32 entries less the four folders; a smaller map means a parse failure or a name
    // shared by two presets.
    ASSERT_EQ (presets.size(), 28u);

    // Presets not listed here use layout 1.
    const std::map<juce::String, int> layoutOf {
        { "In the Clouds", 2 }, { "Full Orchestra", 2 }, { "Oldtimer", 2 }, { "Sun Rotor", 2 }, { "Wild Bees", 2 },
        { "Broken Stereo", 2 }, { "Drellow Widener", 2 }, { "Subtle VHS", 2 }, { "Vibration Chorus", 2 },
        { "Entering Tokyo", 2 }, { "Fading Memories", 2 }, { "Drellow Classic", 3 } };
    // Presets listed here carry exactly these ids without a value, in file order; all others must
    // give every id a value.
    const std::map<juce::String, juce::StringArray> withoutValue {
        { "In the Clouds", { "tape1gain", "tape2gain" } }, { "Sun Rotor", { "feedback" } },
        { "Broken Stereo", { "feedback", "tape1gain", "tape2gain" } }, { "Drellow Widener", { "feedback", "tape1gain", "tape2gain" } },
        { "Vibration Chorus", { "feedback", "tape1gain", "tape2gain" } }, { "Entering Tokyo", { "feedback", "tape1gain", "tape2gain" } },
        { "Fading Memories", { "tape1gain" } } };

    // whole marks parameters that must hold integral values.
    struct Range { double low, high; bool whole; };
    // Order matters: feedbackamount must match before the suffix tests, and ids matching nothing
    // (mix, spread, tapespread, the ages and shines) get 0 to 100. "-0.5999994277954102" for
    // tape2gain falls in -12 to 12 and passes; a tape1speed of "1.5" would fail the whole-number
    // check.
    auto rangeOf = [] (const juce::String& id) -> Range
    {
        if (id == "feedback" || id == "feedbackamount") return { 0, 95, false };
        if (id.endsWith ("gain")) return { -12, 12, false };
        if (id.endsWith ("speed")) return { 0, 2, true };
        if (id == "timems") return { 10, 4000, false };
        if (id == "timenotes") return { 5, 20, true };
        if (id == "freeze" || id == "tape1" || id == "tape2" || id.endsWith ("reverse") || id == "timemode") return { 0, 1, true };
        return { 0, 100, false };
    };

    for (const auto& [name, entries] : presets)
    {
        const auto found = layoutOf.find (name);
        // A name missing from layoutOf falls back to layout 1.
        const int layout = found != layoutOf.end() ? found->second : 1;
        const auto& ids = layout == 1 ? layout1 : (layout == 2 ? layout2 : layout3);

        juce::StringArray fileIds, valueless;
        for (const auto& [id, value] : entries)
        {
            fileIds.add (id);
            // Valueless entries are collected, not range-checked.
            if (value.isEmpty())
            {
                valueless.add (id);
                continue;
            }

            const auto range = rangeOf (id);
            const double v = value.getDoubleValue();
            // Text is compared as a double, so "2.0" passes a whole range of 0 to 2.
            EXPECT_TRUE (v >= range.low && v <= range.high && (! range.whole || v == std::floor (v))) << name << " " << id << " " << value;
        }

        // Compares ids in order, so the right set of ids in another order fails.
        EXPECT_EQ (fileIds, ids) << name;
        // Presets absent from withoutValue expect an empty list.
        const auto expectedValueless = withoutValue.count (name) != 0 ? withoutValue.at (name) : juce::StringArray();
        EXPECT_EQ (valueless, expectedValueless) << name;
    }

    // Returns one id's value text, or "<missing>" so that an absent id fails the comparison with a
    // readable value; presets.at throws for a preset name that was not read.
    auto value = [&] (const juce::String& preset, const juce::String& id)
    {
        for (const auto& [key, text] : presets.at (preset))
            if (key == id)
                return text;
        return juce::String ("<missing>");
    };

    // "Initialize", all of it.
    const std::pair<const char*, const char*> initialize[] = {
        { "feedback", "0.0" }, { "freeze", "0.0" }, { "mix", "100.0" }, { "spread", "75.0" }, { "tape1", "1.0" },
        { "tape1age", "0.0" }, { "tape1gain", "0.0" }, { "tape1reverse", "0.0" }, { "tape1shine", "50.0" },
        { "tape1speed", "1.0" }, { "tape2", "1.0" }, { "tape2age", "0.0" }, { "tape2gain", "0.0" },
        { "tape2reverse", "1.0" }, { "tape2shine", "50.0" }, { "tape2speed", "1.0" }, { "timemode", "1.0" },
        { "timems", "1000.0" }, { "timenotes", "14.0" } };
    // Value texts are compared as strings, so "1.0" must be written exactly so, not as "1".
    for (const auto& [id, text] : initialize)
        EXPECT_EQ (value ("Initialize", id), text) << id;

    // The telling rows of the others, and what their names promise.
    struct Row { const char* preset; const char* id; const char* text; };
    // Texts carried over from float values, such as "3.40000057220459", must match to the last
    // digit.
    const Row rows[] = {
        { "Neverending Story", "feedback", "95.0" }, { "Neverending Story", "mix", "100.0" },
        { "Neverending Story", "tape1age", "92.0" }, { "Neverending Story", "tape2age", "78.0" },
        { "Neverending Story", "tape1shine", "5.0" }, { "Neverending Story", "tape2shine", "5.0" },
        { "Neverending Story", "tape2reverse", "1.0" }, { "Neverending Story", "timems", "487.0" },
        { "Neverending Story", "timenotes", "11.0" },
        { "High Pitched Wonder", "tape1speed", "2.0" }, { "High Pitched Wonder", "tape2speed", "2.0" },
        { "High Pitched Wonder", "tape2gain", "-0.5999994277954102" }, { "High Pitched Wonder", "feedback", "0.0" },
        { "In the Clouds", "feedbackamount", "45.0" }, { "In the Clouds", "tapespread", "100.0" },
        { "In the Clouds", "feedback", "60.0" }, { "In the Clouds", "spread", "75.0" },
        { "In the Clouds", "tape1speed", "2.0" }, { "In the Clouds", "tape2speed", "2.0" },
        { "In the Clouds", "tape2reverse", "1.0" }, { "In the Clouds", "timems", "1000.0" }, { "In the Clouds", "timenotes", "9.0" },
        { "Full Orchestra", "tape1speed", "0.0" }, { "Full Orchestra", "tape2speed", "2.0" },
        { "Full Orchestra", "tape1reverse", "1.0" }, { "Full Orchestra", "tape2reverse", "1.0" },
        { "Full Orchestra", "tape1gain", "3.40000057220459" }, { "Full Orchestra", "tape2gain", "3.100000381469727" },
        { "Full Orchestra", "feedback", "30.0" }, { "Full Orchestra", "timems", "101.0" },
        { "Sun Rotor", "feedbackamount", "45.0" }, { "Sun Rotor", "timemode", "0.0" }, { "Sun Rotor", "timems", "58.0" },
        { "Sun Rotor", "tape1gain", "4.899999618530273" }, { "Sun Rotor", "tape2gain", "5.5" },
        { "Drellow Classic", "feedbackamount", "43.0" }, { "Drellow Classic", "tapespread", "100.0" },
        { "Drellow Classic", "tape2gain", "-2.5" }, { "Drellow Classic", "tape2reverse", "1.0" },
        { "Single Tape Reverse", "tape2", "0.0" }, { "Single Tape Reverse", "tape1reverse", "1.0" },
        { "Single Tape Reverse", "spread", "0.0" },
        { "Low Octave Doubler", "tape1speed", "0.0" }, { "Low Octave Doubler", "tape2speed", "0.0" },
        { "Octave Sparkle", "tape1speed", "2.0" }, { "Quarter Reverser", "timenotes", "14.0" },
        { "Quarter Reverser", "timemode", "1.0" }, { "Whole Bar Flipper", "timenotes", "19.0" },
        { "Whole Bar Flipper", "tape1reverse", "1.0" }, { "Reversed Timeline", "tape2reverse", "1.0" },
        { "Short Aged Repeater", "tape1age", "85.0" }, { "Vaporwave Pulse", "tape1speed", "0.0" },
    };
    for (const auto& row : rows)
        EXPECT_EQ (value (row.preset, row.id), row.text) << row.preset << " " << row.id;
}

//==============================================================================
    struct FactoryInstall : public ::testing::Test
    {
        // Declared first, so folder and factory below are taken from it after it is built.
        ScopedPresetsRoot root;
        juce::File folder = root.presetsFolder();
        juce::File factory = root.factoryFolder();

        FactoryInstallOutcome install()
        {
            // Runs the installer on the archive embedded in the build, into the fixture's presets
            // folder.
            return ZibPresetMenu::installFactoryPresets (folder, BinaryData::Factory_Presets_zip,
                                                         (size_t) BinaryData::Factory_Presets_zipSize);
        }

        int presetCount() const
        {
            // Counts preset files at any depth under the factory folder, user presets placed there
            // included.
            return (int) factory.findChildFiles (juce::File::findFiles, true, "*.drellowpreset").size();
        }
    };

TEST_F (FactoryInstall, FirstStartUnpacksEverything)
{
    // The folder must be absent so that the test sees the processor create it.
    ASSERT_FALSE (folder.exists());

    // The preset component installs on construction, into a folder it creates.
    DrellowAudioProcessor processor;
    ASSERT_TRUE (folder.isDirectory());

    juce::StringArray folders;
    for (const auto& entry : juce::RangedDirectoryIterator (factory, false, "*", juce::File::findDirectories))
        folders.add (entry.getFile().getFileName());
    // Sorting makes the comparison independent of the order the directory listing gives.
    folders.sort (false);
    EXPECT_EQ (folders, juce::StringArray ({ "Drellow Magic", "Feedback Loops", "Pitch FX", "Reverse" }));
    EXPECT_EQ (presetCount(), 28);
    EXPECT_TRUE (factory.getChildFile ("Initialize.drellowpreset").existsAsFile());
    // The processor's own list holds all 28 installed presets right after construction.
    EXPECT_EQ (processor.presets->presetList.size(), 28);
}

TEST_F (FactoryInstall, ExtractsOnlyWhenNoFactoryPresetIsLeft)
{
    // arrange alters a fresh extraction; outcome and presetsAfter are what the second install must
    // report and leave behind.
    struct Case
    {
        const char* name;
        std::function<void (FactoryInstall&)> arrange;
        FactoryInstallOutcome outcome;
        int presetsAfter;
    };

    // Only a factory folder with no .drellowpreset at any depth leads to a new extraction; one
    // remaining preset, even hidden, in a user subfolder, or the 27 left in "one deleted", keeps
    // the install from refilling anything.
    const Case cases[] = {
        { "all deleted, folders kept",
          [] (FactoryInstall& t) { for (auto& f : t.factory.findChildFiles (juce::File::findFiles, true, "*.drellowpreset")) f.deleteFile(); },
          FactoryInstallOutcome::extracted, 28 },
        { "one deleted",
          [] (FactoryInstall& t) { t.factory.getChildFile ("Reverse/Fading Memories.drellowpreset").deleteFile(); },
          FactoryInstallOutcome::alreadyInstalled, 27 },
        { "factory folder empty",
          [] (FactoryInstall& t) { t.factory.deleteRecursively(); t.factory.createDirectory(); },
          FactoryInstallOutcome::extracted, 28 },
        { "only other extensions",
          [] (FactoryInstall& t) { t.factory.deleteRecursively(); writeText (t.factory.getChildFile ("a.txt"), "x");
                                   writeText (t.factory.getChildFile ("b.drellowpreset.bak"), "x"); },
          FactoryInstallOutcome::extracted, 28 },
        { "user presets below the factory folder",
          [] (FactoryInstall& t) { t.factory.deleteRecursively(); writeText (t.factory.getChildFile ("Mine/Own.drellowpreset"), "x"); },
          FactoryInstallOutcome::alreadyInstalled, 1 },
        { "a hidden preset file counts",
          [] (FactoryInstall& t) { t.factory.deleteRecursively(); writeText (t.factory.getChildFile (".Hidden.drellowpreset"), "x"); },
          FactoryInstallOutcome::alreadyInstalled, 1 },
    };

    for (const auto& c : cases)
    {
        // Each case starts from a full extraction into an empty folder, so no case depends on the
        // one before.
        folder.deleteRecursively();
        ASSERT_EQ (install(), FactoryInstallOutcome::extracted) << c.name;
        c.arrange (*this);

        // A leftover "__MACOSX" goes with an extraction and stays without one.
        ASSERT_TRUE (writeText (folder.getChildFile ("__MACOSX/._Thing"), "x"));

        // The second install is the one under test.
        EXPECT_EQ (install(), c.outcome) << c.name;
        EXPECT_EQ (presetCount(), c.presetsAfter) << c.name;
        // __MACOSX survives exactly when nothing is extracted.
        EXPECT_EQ (folder.getChildFile ("__MACOSX").exists(), c.outcome != FactoryInstallOutcome::extracted) << c.name;
    }
}

TEST_F (FactoryInstall, UserPresetsElsewhereAreNeverTouched)
{
    // Both user files lie outside the factory folder; the second has a factory preset's name but
    // sits directly in the presets folder.
    ASSERT_TRUE (writeText (folder.getChildFile ("Mine/Own.drellowpreset"), "mine"));
    ASSERT_TRUE (writeText (folder.getChildFile ("Initialize.drellowpreset"), "also mine"));

    // The factory folder is still absent, so the install extracts, and it leaves both files
    // unchanged.
    EXPECT_EQ (install(), FactoryInstallOutcome::extracted);
    EXPECT_EQ (folder.getChildFile ("Mine/Own.drellowpreset").loadFileAsString(), "mine");
    EXPECT_EQ (folder.getChildFile ("Initialize.drellowpreset").loadFileAsString(), "also mine");
}

//==============================================================================
    struct Entry
    {
        // Archive path as given; folder entries end in a slash.
        juce::String path;
        juce::String text;             // file content; ignored for folders and links
        juce::File linkTo {};          // when set, the entry is a symbolic link to this
    };

    // Builds an archive from the entries in order; a link entry is made as a real symbolic link in
    // scratch and added from disk, so its archive entry comes from that link rather than from
    // text.
    juce::MemoryBlock makeZip (const std::vector<Entry>& entries, const juce::File& scratch)
    {
        juce::ZipFile::Builder builder;
        int linkNumber = 0;

        for (const auto& entry : entries)
        {
            if (entry.linkTo != juce::File())
            {
                // Each link gets its own numbered name in scratch, so links of one archive do not
                // overwrite each other.
                const auto link = scratch.getChildFile ("link" + juce::String (linkNumber++));
                link.getParentDirectory().createDirectory();
                // The true flag lets the link replace whatever already stands at that path.
                entry.linkTo.createSymbolicLink (link, true);
                builder.addFile (link, 0, entry.path);
            }
            else
            {
                // The builder owns the stream, and the true flag makes it copy the text, so
                // nothing rests on entry.text staying alive; folders are stored with level 0,
                // files compressed at level 9.
                builder.addEntry (new juce::MemoryInputStream (entry.text.toRawUTF8(), entry.text.getNumBytesAsUTF8(), true),
                                  entry.path.endsWithChar ('/') ? 0 : 9, entry.path, juce::Time::getCurrentTime());
            }
        }

        juce::MemoryOutputStream out;
        // nullptr: no progress is reported.
        builder.writeToStream (out, nullptr);
        return out.getMemoryBlock();
    }

// Every case must end in stopped, leave the outside folder as it was, and not write the entry
// after the refused one.
TEST_F (FactoryInstall, EntriesThatWouldLeaveTheFolderStopTheExtraction)
{
    // A sibling of the presets folder under the same root: the place each case tries to reach.
    const auto outside = root.root.getChildFile ("outside");
    const auto scratch = root.root.getChildFile ("scratch");

    struct Case
    {
        const char* name;
        std::function<std::vector<Entry>()> entries;
        std::function<void()> arrange;
    };

    // The first three cases carry the escape in the archive (a ".." path, an absolute path, a link
    // entry with a file written through it); the last two place it on disk beforehand (the factory
    // folder, or a subfolder, already a link to outside).
    const Case cases[] = {
        { "parent folder",
          [&] { return std::vector<Entry> { { "Factory Presets/A.drellowpreset", "a" },
                                            { "Factory Presets/../../outside/Evil.txt", "evil" },
                                            { "Factory Presets/B.drellowpreset", "b" } }; },
          [] {} },
        { "absolute path",
          [&] { return std::vector<Entry> { { "Factory Presets/A.drellowpreset", "a" },
                                            { outside.getChildFile ("Evil.txt").getFullPathName(), "evil" },
                                            { "Factory Presets/B.drellowpreset", "b" } }; },
          [] {} },
        { "link entry",
          [&] { return std::vector<Entry> { { "Factory Presets/A.drellowpreset", "a" },
                                            { "Factory Presets/Sub", {}, outside },
                                            { "Factory Presets/Sub/Evil.txt", "evil" } }; },
          [] {} },
        { "factory folder is a link to a folder outside",
          [&] { return std::vector<Entry> { { "Factory Presets/A.drellowpreset", "a" },
                                            { "Factory Presets/B.drellowpreset", "b" } }; },
          [&] { outside.createSymbolicLink (folder.getChildFile ("Factory Presets"), true); } },
        { "link already on disk",
          [&] { return std::vector<Entry> { { "Factory Presets/Sub/", {} },
                                            { "Factory Presets/Sub/Evil.txt", "evil" },
                                            { "Factory Presets/B.drellowpreset", "b" } }; },
          [&] { folder.getChildFile ("Factory Presets").createDirectory();
                outside.createSymbolicLink (folder.getChildFile ("Factory Presets/Sub"), true); } },
    };

    // Each pass rebuilds outside, folder and scratch from nothing, so links left by an earlier
    // case do not carry over.
    for (const auto& c : cases)
    {
        folder.deleteRecursively();
        outside.deleteRecursively();
        scratch.deleteRecursively();
        ASSERT_TRUE (outside.createDirectory());
        ASSERT_TRUE (folder.createDirectory());

        // A file of the same name outside must survive (a reader that deletes before it checks would lose it).
        ASSERT_TRUE (writeText (outside.getChildFile ("Evil.txt"), "precious"));
        // Runs after the folders exist, since the on-disk cases put links inside them.
        c.arrange();

        const auto zip = makeZip (c.entries(), scratch);
        EXPECT_EQ (ZibPresetMenu::installFactoryPresets (folder, zip.getData(), zip.getSize()), FactoryInstallOutcome::stopped) << c.name;

        EXPECT_EQ (outside.getChildFile ("Evil.txt").loadFileAsString(), "precious") << c.name;
        // The single child is Evil.txt, so anything else written into outside shows up here.
        EXPECT_EQ (outside.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1) << c.name;
        EXPECT_FALSE (factory.getChildFile ("B.drellowpreset").exists()) << c.name << ": extraction goes on after a refused entry";
    }

    // Entries before the refused one stay.
    EXPECT_TRUE (folder.getChildFile ("Factory Presets/Sub").isSymbolicLink());
    // The last case leaves Factory Presets/Sub as a link, and the check above shows the installer
    // keeps it; clearing the folder starts a fresh check that an entry written before the refused
    // one stays.
    folder.deleteRecursively();
    // The escaping entry comes second, so A.drellowpreset is written before the refusal.
    const auto zip = makeZip ({ { "Factory Presets/A.drellowpreset", "a" }, { "../x.drellowpreset", "x" } }, scratch);
    EXPECT_EQ (ZibPresetMenu::installFactoryPresets (folder, zip.getData(), zip.getSize()), FactoryInstallOutcome::stopped);
    EXPECT_EQ (factory.getChildFile ("A.drellowpreset").loadFileAsString(), "a");
}

// Junk bytes still report extracted; a null archive of size 0 and a presets folder that cannot be
// created report stopped.
TEST_F (FactoryInstall, UnreadableArchiveOrFolderReportsNothing)
{
    const char junk[] = "not a zip at all";
    EXPECT_EQ (ZibPresetMenu::installFactoryPresets (folder, junk, sizeof (junk)), FactoryInstallOutcome::extracted);
    EXPECT_EQ (ZibPresetMenu::installFactoryPresets (folder, nullptr, 0), FactoryInstallOutcome::stopped);

    // A presets folder that cannot be made (a file stands where a parent folder should be).
    const auto blocked = root.root.getChildFile ("file").getChildFile ("Presets");
    ASSERT_TRUE (writeText (root.root.getChildFile ("file"), "x"));
    // The presets folder would have to sit under a regular file, so it cannot be created.
    EXPECT_EQ (ZibPresetMenu::installFactoryPresets (blocked, BinaryData::Factory_Presets_zip,
                                                     (size_t) BinaryData::Factory_Presets_zipSize),
               FactoryInstallOutcome::stopped);
}

} // namespace
