/*
 * Tests LocalFilter, which keeps shown, read and dismissed flags per notification id in a file of
 * framed blocks and tells its listeners when entries change. Each test works in its own scratch
 * folder. A recorder listener counts the calls and can run a callback on each one. This lets a
 * test see when and how often listeners are told, including when a listener calls back into the
 * filter.
 */
#include "notifications/NotificationTestSupport.h"

#include "notifications/BlockFile.h"
#include "notifications/LocalFilter.h"

#include <gtest/gtest.h>

using namespace NotificationTest;

namespace
{
    // Counts filterChanged calls, then runs onChange if one is set, so a callback that calls back
    // into the filter already sees the raised count.
    struct FilterRecorder : LocalFilter::Listener
    {
        int calls = 0;
        std::function<void()> onChange;
        void filterChanged (const juce::Array<FilterEntry>&) override
        {
            ++calls;

            if (onChange)
                onChange();
        }
    };

}

TEST (LocalFilter, GetAddsAMissingEntryOnceAndUpdateWritesFlagsTellingOnlyWhenAsked)
{
    ScratchFolder scratch;
    LocalFilter filter (configFor (scratch.folder));
    FilterRecorder recorder;
    filter.addListener (&recorder);

    EXPECT_TRUE (filter.getFilterFile().existsAsFile());
    // find returns an entry with an empty id for an unknown notification and stores nothing, since
    // load() later holds only the one entry added by get.
    EXPECT_EQ (filter.find (notification ("a")).id, "");

    const auto first = filter.get (notification ("a"));
    EXPECT_EQ (first.id, "a");
    EXPECT_FALSE (first.shown || first.read || first.dismissed);
    EXPECT_EQ (recorder.calls, 1);
    EXPECT_EQ (filter.get (notification ("a")).id, "a");
    // A second get finds the stored entry, so listeners are not told again and the count stays at
    // one.
    EXPECT_EQ (recorder.calls, 1);
    EXPECT_EQ (filter.load().size(), 1);

    // With the last argument false the flags are written but no listener is told.
    filter.update (filterEntry ("a", true, false, false), false);
    EXPECT_EQ (recorder.calls, 0 + 1);
    EXPECT_TRUE (filter.find (notification ("a")).shown);

    filter.update (filterEntry ("a", true, true, false), true);
    EXPECT_EQ (recorder.calls, 2);

    filter.update (filterEntry ("b", false, false, true), false); // not there yet: added, and told
    EXPECT_EQ (recorder.calls, 3);
    EXPECT_TRUE (filter.find (notification ("b")).dismissed);

    // Two entries with one id: the first one counts.
    filter.save ({ filterEntry ("c", false, true, false), filterEntry ("c", false, false, false) });
    EXPECT_TRUE (filter.get (notification ("c")).read);
    // update changes only the first of the two "c" entries; the second keeps its flags.
    filter.update (filterEntry ("c", true, true, true), false);
    const auto entries = filter.load();
    ASSERT_EQ (entries.size(), 2);
    EXPECT_TRUE (entries[0].dismissed);
    EXPECT_FALSE (entries[1].dismissed);

    filter.save ({});
    // Saving an empty list leaves the file with no bytes at all.
    EXPECT_EQ (filter.getFilterFile().getSize(), 0);

    filter.removeListener (&recorder);
}

TEST (LocalFilter, ShortOrDamagedPayloadsReadAsFalseFlags)
{
    ScratchFolder scratch;
    LocalFilter filter (configFor (scratch.folder));

    const auto data = joinBlocks ({ juce::MemoryBlock ("ab\0\1", 4),   // "read" and "dismissed" missing
                                    juce::MemoryBlock ("xyz", 3),       // no zero byte
                                    juce::MemoryBlock ("q\0\7\0\2", 5) }); // any non-zero byte is true
    // The file is written directly rather than through save, so load must cope with blocks the
    // filter never produced.
    ASSERT_TRUE (filter.getFilterFile().replaceWithData (data.getData(), data.getSize()));

    const auto entries = filter.load();
    ASSERT_EQ (entries.size(), 3);
    EXPECT_EQ (entries[0].id, "ab");
    EXPECT_TRUE (entries[0].shown);
    EXPECT_FALSE (entries[0].read || entries[0].dismissed);
    EXPECT_EQ (entries[1].id, "xyz");
    EXPECT_FALSE (entries[1].shown || entries[1].read || entries[1].dismissed);
    // The payload "q\0\7\0\2" gives id "q", then shown 7, read 0 and dismissed 2, so shown and
    // dismissed read as true.
    EXPECT_TRUE (entries[2].shown && ! entries[2].read && entries[2].dismissed);
}

TEST (LocalFilter, AFlagsFileThatCannotBeWrittenNeverMakesGetLoopThroughItsListeners)
{
    ScratchFolder scratch;
    LocalFilter filter (configFor (scratch.folder));
    (void) filter.getFilterFile().deleteFile();
    ASSERT_TRUE (filter.getFilterFile().getChildFile ("inside").create()); // "filter" is now a folder

    // A listener that looks the entry up again, as the manager's pass does.
    FilterRecorder recorder;
    // The cap of 50 bounds the re-entry, so a filter that told listeners on every failed store
    // would fail on the count instead of recursing without end.
    recorder.onChange = [&] { if (recorder.calls < 50) (void) filter.get (notification ("a")); };
    filter.addListener (&recorder);

    const auto got = filter.get (notification ("a"));
    EXPECT_EQ (got.id, "a");
    // The entry cannot be stored while a folder is in the way, yet get still returns it with the
    // requested id and tells no listener.
    EXPECT_EQ (recorder.calls, 0);
    EXPECT_TRUE (filter.load().isEmpty());

    filter.removeListener (&recorder);
}
