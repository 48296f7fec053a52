#include "notifications/NotificationTestSupport.h"
#include "notifications/ThreadWaits.h"
#include "support/MessageLoop.h"

#include "notifications/BlockFile.h"
#include "notifications/LocalSync.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <memory>
#include <sys/resource.h>

using namespace NotificationTest;

namespace
{
    struct SyncRecorder : LocalSync::Listener
    {
        std::vector<juce::StringArray> calls;
        void notificationsChanged (const juce::Array<Notification>& list) override { calls.push_back (idsOf (list)); }
    };

    // Counts the worker's passes over submitted lists (made before the first submit). The count
    // is shared with the worker, which may end a pass after the test has stopped looking.
    struct PassCount
    {
        explicit PassCount (LocalSync& sync) { sync.afterPass = [passes = passes] { ++*passes; }; }

        // Runs the message loop until the worker has ended its pass number `pass`, then until the
        // calls it posted meanwhile have been handled.
        bool waitForPass (int pass)
        {
            return TestSupport::runMessageLoopUntil ([&] { return passes->load() >= pass; }, 20000)
                && runPostedMessages();
        }

        std::shared_ptr<std::atomic<int>> passes = std::make_shared<std::atomic<int>> (0);
    };

    juce::MemoryBlock fileBytes (const juce::File& f)
    {
        juce::MemoryBlock data;
        (void) f.loadFileAsData (data);
        return data;
    }

    juce::StringArray nonCacheFiles (const juce::File& folder)
    {
        juce::StringArray names;

        for (auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*", juce::File::FollowSymlinks::no))
            if (f.getFileName() != "sync" && f.getFileName() != "filter")
                names.add (f.getFileName());

        return names;
    }
}

TEST (LocalSync, AWrittenListReadsBackTheSameAndASecondPassWritesNothing)
{
    ScratchFolder scratch;
    LocalSync sync (configFor (scratch.folder));
    PassCount count (sync);
    SyncRecorder recorder;
    sync.addListener (&recorder);
    EXPECT_TRUE (sync.getSyncFile().existsAsFile());

    sync.submit (notifications ({ "a", "b", "c" }));
    ASSERT_TRUE (TestSupport::runMessageLoopUntil ([&] { return recorder.calls.size() == 1; }));
    EXPECT_EQ (recorder.calls[0], juce::StringArray ({ "a", "b", "c" }));

    const auto stored = sync.readSyncFile();
    EXPECT_TRUE (LocalSync::sameNotifications (stored, notifications ({ "a", "b", "c" })));
    const auto written = fileBytes (sync.getSyncFile());
    const auto framed = splitBlocks (written);
    ASSERT_EQ (framed.size(), 3);
    EXPECT_EQ (framed[1], serialiseNotification (notification ("b")));

    sync.getSyncFile().setLastModificationTime (juce::Time (2000, 0, 1, 0, 0));
    sync.submit (notifications ({ "c", "a", "b" }));
    ASSERT_TRUE (count.waitForPass (2));
    EXPECT_EQ (recorder.calls.size(), 1u);
    EXPECT_EQ (sync.getSyncFile().getLastModificationTime(), juce::Time (2000, 0, 1, 0, 0));
    EXPECT_TRUE (nonCacheFiles (scratch.folder).isEmpty()); // no temporary file left behind

    sync.submit ({});
    ASSERT_TRUE (TestSupport::runMessageLoopUntil ([&] { return recorder.calls.size() == 2; }));
    EXPECT_TRUE (recorder.calls[1].isEmpty());
    EXPECT_EQ (sync.getSyncFile().getSize(), 0);

    sync.removeListener (&recorder);
}

// The worker may not have had a turn when its owner goes (an editor closed right after its
// answer): the last list submitted is stored all the same. A list the worker has stored already
// is not written again at the end, over a newer list another instance stored since.
TEST (LocalSync, TheLastListSubmittedIsStoredByTheEndAndNotWrittenAgain)
{
    ScratchFolder scratch;
    const auto config = configFor (scratch.folder);
    LocalSync reader (config);

    {
        LocalSync sync (config);
        sync.submit (notifications ({ "a", "b" }));
    }
    EXPECT_EQ (idsOf (reader.readSyncFile()), juce::StringArray ({ "a", "b" })) << "submitted, then gone at once";

    {
        LocalSync sync (config);
        SyncRecorder recorder;
        sync.addListener (&recorder);
        sync.submit (notifications ({ "c" }));
        ASSERT_TRUE (TestSupport::runMessageLoopUntil ([&] { return recorder.calls.size() == 1; }, 20000));
        sync.removeListener (&recorder);

        bool written = false;
        EXPECT_EQ (idsOf (reader.writeSyncFile (notifications ({ "d" }), &written)), juce::StringArray ({ "d" }));
        EXPECT_TRUE (written);
    }
    EXPECT_EQ (idsOf (reader.readSyncFile()), juce::StringArray ({ "d" })) << "stored by the worker, then a newer list by another instance";
}

TEST (LocalSync, ListsCompareByIdAndBytesRegardlessOfOrderAndRepeats)
{
    struct Case { const char* what; juce::Array<Notification> a, b; bool same; };
    const Case cases[] = {
        { "two empty lists", {}, {}, true },
        { "empty against one", {}, notifications ({ "a" }), false },
        { "reordered", notifications ({ "a", "b", "c" }), notifications ({ "c", "a", "b" }), true },
        { "a repeated id", notifications ({ "a", "a" }), notifications ({ "a" }), true },
        { "one more", notifications ({ "a", "b" }), notifications ({ "a" }), false },
        { "another id", notifications ({ "a" }), notifications ({ "b" }), false },
        { "a changed title", { notification ("a", "Old") }, { notification ("a", "New") }, false },
        { "a number against its text", { Notification (juce::JSON::parse ("{\"id\":\"a\",\"n\":1}")) },
                                       { Notification (juce::JSON::parse ("{\"id\":\"a\",\"n\":\"1\"}")) }, false },
        { "keys in another order", { Notification (juce::JSON::parse ("{\"id\":\"a\",\"n\":[1,{\"x\":true}],\"t\":\"\"}")) },
                                   { Notification (juce::JSON::parse ("{\"t\":\"\",\"id\":\"a\",\"n\":[1,{\"x\":true}]}")) }, false },
        { "equal nested values", { Notification (juce::JSON::parse ("{\"id\":\"a\",\"n\":[1.5,{\"x\":null}]}")) },
                                 { Notification (juce::JSON::parse ("{\"id\":\"a\",\"n\":[1.5,{\"x\":null}]}")) }, true },
        { "a repeat that differs", { notification ("a", "Old"), notification ("a", "New") }, { notification ("a", "Old") }, false },
    };

    for (auto& c : cases)
    {
        EXPECT_EQ (LocalSync::sameNotifications (c.a, c.b), c.same) << c.what;
        EXPECT_EQ (LocalSync::sameNotifications (c.b, c.a), c.same) << c.what;

        // The comparison decides as the serialised bytes would.
        if (c.a.size() == 1 && c.b.size() == 1)
        {
            EXPECT_EQ (serialiseNotification (c.a[0]) == serialiseNotification (c.b[0]), c.same) << c.what;
        }
    }
}

TEST (LocalSync, DamagedOrUnreadableCacheFilesReadAsWhatWasReallyThere)
{
    ScratchFolder scratch;
    LocalSync sync (configFor (scratch.folder));
    const auto file = sync.getSyncFile();

    const auto good = serialiseNotification (notification ("a"));
    const auto deep = juce::String::repeatedString ("[", 100000);

    struct Case { const char* what; juce::MemoryBlock data; juce::StringArray ids; };
    const Case cases[] = {
        { "an empty file", {}, {} },
        { "one block of length 0", bytes ({ 0, 0, 0, 0, 0, 0, 0, 0 }), { "" } },
        { "a good block, then a length past the end", [&] { auto d = joinBlocks ({ good }); d.append ("\x40\0\0\0\0\0\0\0xyz", 11); return d; }(), { "a" } },
        { "a block that is not JSON", joinBlocks ({ juce::MemoryBlock ("not json", 8), good }), { "", "a" } },
        { "a block nested too deep", joinBlocks ({ juce::MemoryBlock (deep.toRawUTF8(), deep.getNumBytesAsUTF8()), good }), { "", "a" } },
    };

    for (auto& c : cases)
    {
        ASSERT_TRUE (file.replaceWithData (c.data.getData(), c.data.getSize())) << c.what;
        EXPECT_EQ (idsOf (sync.readSyncFile()), c.ids) << c.what;
    }

    // A "sync" that is a folder holds no notifications.
    (void) file.deleteFile();
    ASSERT_TRUE (file.createDirectory());
    (void) file.getChildFile ("inside").create();
    EXPECT_TRUE (sync.readSyncFile().isEmpty());

    bool written = true;
    EXPECT_TRUE (sync.writeSyncFile (notifications ({ "a" }), &written).isEmpty());
    EXPECT_FALSE (written);
    EXPECT_TRUE (file.isDirectory());
}

TEST (LocalSync, AWriteThatFailsLeavesTheFileWholeAndTellsNobody)
{
    ScratchFolder scratch;
    LocalSync sync (configFor (scratch.folder));
    PassCount count (sync);
    SyncRecorder recorder;
    sync.addListener (&recorder);

    sync.submit (notifications ({ "a" }));
    ASSERT_TRUE (count.waitForPass (1));
    ASSERT_EQ (recorder.calls.size(), 1u);
    const auto before = fileBytes (sync.getSyncFile());

    // Files may grow to no more than a few bytes now: writing the larger list fails part-way.
    std::signal (SIGXFSZ, SIG_IGN);
    rlimit previous {};
    getrlimit (RLIMIT_FSIZE, &previous);
    rlimit small = previous;
    small.rlim_cur = 64;
    ASSERT_EQ (setrlimit (RLIMIT_FSIZE, &small), 0);

    // The worker's pass over the larger list ends (and posts what it would tell) before the
    // files may grow again.
    sync.submit (notifications ({ "a", "b", "c" }));
    const bool passed = count.waitForPass (2);
    setrlimit (RLIMIT_FSIZE, &previous);
    ASSERT_TRUE (passed);

    EXPECT_EQ (recorder.calls.size(), 1u);
    EXPECT_EQ (fileBytes (sync.getSyncFile()), before);
    EXPECT_TRUE (nonCacheFiles (scratch.folder).isEmpty());

    sync.removeListener (&recorder);
}

TEST (LocalSync, TwoWorkersWritingOneFileNeverLeaveATornFile)
{
    ScratchFolder scratch;
    LocalSync first (configFor (scratch.folder));
    LocalSync second (configFor (scratch.folder));

    juce::Array<Notification> lists[2];

    for (int i = 0; i < 80; ++i)
    {
        lists[0].add (notification ("first-" + juce::String (i), juce::String::repeatedString ("x", 200)));
        lists[1].add (notification ("second-" + juce::String (i)));
    }

    int whole = 0;

    // Each look finds the file empty (nothing stored yet) or holding one of the lists whole.
    const auto look = [&]
    {
        const auto seen = first.readSyncFile();

        if (seen.isEmpty())
            return true;

        ++whole;
        return LocalSync::sameNotifications (seen, lists[0]) || LocalSync::sameNotifications (seen, lists[1]);
    };

    for (int round = 0; round < 30; ++round)
    {
        first.submit (round % 2 == 0 ? lists[0] : lists[1]);
        second.submit (round % 2 == 0 ? lists[1] : lists[0]);

        for (int i = 0; i < 3; ++i)
        {
            ASSERT_TRUE (look()) << "round " << round;
            juce::Thread::sleep (1);
        }
    }

    // Workers kept off the processor may not have stored a list yet: the looks go on until the
    // file holds one (the last lists submitted are stored in any case).
    ASSERT_TRUE (TestSupport::runMessageLoopUntil ([&] { EXPECT_TRUE (look()) << "after the rounds"; return whole > 0; }, 20000));
    TestSupport::runMessageLoopFor (100);
}
