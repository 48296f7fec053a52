/*
 * Runs the notification manager against a local HTTP server whose answer each test can swap under
 * a lock, and against a folder under a temporary home where the manager keeps its sync cache and
 * its filter of flags. Each manager gets a clock fixed at 1700000000000 ms, so request URLs are
 * exact. Its timer sends the request about a second after it is made, and a worker handles the
 * answer and posts results back, so the tests run the message loop until the request, the helpers'
 * results and the posted calls have all finished. Files are seeded and read back in the block
 * format the manager itself uses.
 */
#include "editor/TemporaryHome.h"
#include "notifications/LocalHttpServer.h"
#include "notifications/NotificationTestSupport.h"
#include "notifications/ThreadWaits.h"
#include "support/MessageLoop.h"

#include "notifications/BlockFile.h"
#include "notifications/NotificationManager.h"

#include <gtest/gtest.h>

using namespace NotificationTest;
using TestHttp::LocalHttpServer;
using TestHttp::Reply;

namespace
{
    constexpr juce::int64 fixedNow = 1700000000000;

    // Records the ids of every list handed to the listener, in order, including the one
    // addListener delivers at once.
    struct VisibleRecorder : NotificationManager::Listener
    {
        std::vector<juce::StringArray> calls;
        void visibleNotificationsChanged (juce::Array<Notification> visible) override { calls.push_back (idsOf (visible)); }
    };

    FilterEntry flags (const juce::String& id, bool read = false, bool dismissed = false)
    {
        FilterEntry e;
        e.id = id;
        e.read = read;
        e.dismissed = dismissed;
        return e;
    }

    class NotificationManagerTest : public ::testing::Test
    {
    protected:
        TemporaryHome home;
        std::mutex answerLock;
        // Starts as an empty JSON array; the server's handler copies it under answerLock, since
        // answerWith may change it while a request is being served.
        Reply answer = Reply::ok ("[]");
        LocalHttpServer server { [this] (const TestHttp::Request&) { const std::lock_guard<std::mutex> l (answerLock); return answer; } };
        juce::File folder = notificationsFolder ("Zib Audio", "drellow");

        void answerWith (Reply reply)
        {
            const std::lock_guard<std::mutex> l (answerLock);
            answer = std::move (reply);
        }

        void answerWith (const juce::Array<Notification>& list) { answerWith (Reply::ok (answerFor (list).toStdString())); }

        std::unique_ptr<NotificationManager> open (const juce::String& baseUrl = {})
        {
            auto manager = std::make_unique<NotificationManager> (
                configFor (folder, baseUrl.isNotEmpty() ? baseUrl : juce::String (server.baseUrl())));
            manager->clock = [] { return fixedNow; };
            return manager;
        }

        // Waits for the timer's request and its answer, then lets the worker and the posted calls run.
        void waitForFetch (NotificationManager& manager, size_t requests = 1)
        {
            // The server's count runs across every manager of the test, so callers pass the total
            // they expect, not one per manager.
            ASSERT_TRUE (TestSupport::runMessageLoopUntil ([&] { return server.requestCount() >= requests; }, 10000));
            waitForAnswer (manager);
        }

        static void waitForAnswer (NotificationManager& manager)
        {
            ASSERT_TRUE (TestSupport::runMessageLoopUntil ([&]
            {
                // A helper is busy while its request runs or while its result status is still -1;
                // the 300 ms afterwards let the calls posted to the message thread run.
                for (auto* helper : manager.helpers)
                    if (helper->isRequestRunning() || helper->getResult().status == -1)
                        return false;

                return true;
            }, 20000));
            TestSupport::runMessageLoopFor (300);
        }

        // Runs the message loop until the condition holds (the worker's writes on a loaded machine).
        static bool eventually (const std::function<bool()>& condition)
        {
            // The worker writes files after the answer is delivered, so file checks wait up to 20
            // s for them.
            return TestSupport::runMessageLoopUntil (condition, 20000);
        }

        juce::File syncFile() const { return folder.getChildFile ("sync"); }
        juce::File filterFile() const { return folder.getChildFile ("filter"); }

        // One serialised block per notification, joined into the single cache file the manager
        // reads.
        void seedCache (const juce::Array<Notification>& list)
        {
            juce::Array<juce::MemoryBlock> blocks;

            for (auto& n : list)
                blocks.add (serialiseNotification (n));

            (void) folder.createDirectory();
            ASSERT_TRUE (replaceNotificationFile (syncFile(), joinBlocks (blocks)));
        }

        void seedFlags (const juce::Array<FilterEntry>& entries)
        {
            juce::Array<juce::MemoryBlock> blocks;

            for (auto& e : entries)
                blocks.add (LocalFilter::payloadOf (e));

            (void) folder.createDirectory();
            ASSERT_TRUE (replaceNotificationFile (filterFile(), joinBlocks (blocks)));
        }

        juce::Array<FilterEntry> storedFlags() const
        {
            juce::MemoryBlock data;
            (void) readNotificationFile (filterFile(), data);
            juce::Array<FilterEntry> entries;

            for (auto& block : splitBlocks (data))
                entries.add (LocalFilter::entryOf (block));

            return entries;
        }

        juce::MemoryBlock syncBytes() const
        {
            juce::MemoryBlock data;
            (void) readNotificationFile (syncFile(), data);
            return data;
        }
    };

TEST_F (NotificationManagerTest, TheOneRequestAsksForSixtyDaysOfTheProductASecondAfterOpeningAndNeverAgain)
{
    const auto opened = std::chrono::steady_clock::now();
    auto manager = open();
    waitForFetch (*manager);
    const auto requests = server.requests();
    ASSERT_EQ (requests.size(), 1u);
    // The framework's timers count whole milliseconds: one may end up to a millisecond short
    // of its time.
    const auto waited = std::chrono::duration<double, std::milli> (requests[0].arrival - opened).count();
    EXPECT_GE (waited, 999.0) << "the request arrived " << waited << " ms after the manager was made";
    EXPECT_EQ (requests[0].method, "GET");
    // endTime is fixedNow and startTime is 5184000000 ms earlier (1700000000000 − 1694816000000),
    // exactly 60 days.
    EXPECT_EQ (requests[0].target, "/listNotifications?startTime=1694816000000&endTime=1700000000000&productId=drellow");

    // Any header besides host, user-agent and accept fails the test.
    for (auto& [name, value] : requests[0].headers)
        EXPECT_TRUE (name == "host" || name == "user-agent" || name == "accept") << name << ": " << value;

    // 1.5 s more without a second request shows the timer fires only once.
    TestSupport::runMessageLoopFor (1500);
    EXPECT_EQ (server.requestCount(), 1u);

    struct Case { juce::String base; juce::int64 now; juce::String url; };
    const Case cases[] = {
        { "https://service.example/api/", 1000, "https://service.example/api/listNotifications?startTime=-5183999000&endTime=1000&productId=drellow" },
        { "https://service.example", fixedNow, "https://service.example/listNotifications?startTime=1694816000000&endTime=1700000000000&productId=drellow" },
    };

    for (auto& c : cases)
    {
        NotificationManager other (configFor (folder, c.base));
        EXPECT_EQ (other.requestUrlFor (c.now).toString (true), c.url);
    }
}

TEST_F (NotificationManagerTest, TheCachedListShowsAtOnceAndAnUnchangedAnswerInAnotherOrderCallsNoListener)
{
    seedCache (notifications ({ "a", "b" }));
    const auto before = syncBytes();
    answerWith (notifications ({ "b", "a" }));

    auto manager = open();
    VisibleRecorder recorder;
    manager->addListener (&recorder);
    // addListener hands over the cached list at once, before any request.
    ASSERT_EQ (recorder.calls.size(), 1u);
    EXPECT_EQ (recorder.calls[0], juce::StringArray ({ "a", "b" }));

    waitForFetch (*manager);
    // The answer holds the same ids in another order: no further call, and the cache bytes stay as
    // they were.
    EXPECT_EQ (recorder.calls.size(), 1u);
    EXPECT_EQ (syncBytes(), before);

    // A listener added later gets the list at once; adding it twice registers it once.
    manager->addListener (&recorder);
    EXPECT_EQ (recorder.calls.size(), 2u);
    manager->filter.update (flags ("a", true), true);
    // The flag change brings one call, not two, so the second addListener did not register the
    // recorder again.
    EXPECT_EQ (recorder.calls.size(), 3u);
    manager->removeListener (&recorder);
}

TEST_F (NotificationManagerTest, NewNotificationsGetOneAllFalseFlagsEntryEachAndOnePublication)
{
    answerWith (notifications ({ "a", "b", "c" }));
    auto manager = open();
    VisibleRecorder recorder;
    manager->addListener (&recorder);

    waitForFetch (*manager);
    // The first call is the empty list given on adding; the second is the fetched one.
    ASSERT_EQ (recorder.calls.size(), 2u);
    EXPECT_EQ (recorder.calls[1], juce::StringArray ({ "a", "b", "c" }));

    const auto entries = storedFlags();
    ASSERT_EQ (entries.size(), 3);

    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (entries[i].id, juce::String::charToString ((juce::juce_wchar) ('a' + i)));
        // Each new id gets one entry, in answer order, with shown, read and dismissed all false.
        EXPECT_FALSE (entries[i].shown || entries[i].read || entries[i].dismissed);
    }

    EXPECT_EQ (idsOf (manager->getNotifications()), juce::StringArray ({ "a", "b", "c" }));
    // The cache file is written later by the worker, so the test waits for its three blocks.
    EXPECT_TRUE (eventually ([&] { return splitBlocks (syncBytes()).size() == 3; }));
    manager->removeListener (&recorder);
}

TEST_F (NotificationManagerTest, DismissedNotificationsStayListedButHiddenAndAnEmptyAnswerKeepsTheFlags)
{
    seedFlags ({ flags ("b", false, true) });
    answerWith (notifications ({ "a", "b", "c" }));
    auto manager = open();
    VisibleRecorder recorder;
    manager->addListener (&recorder);
    waitForFetch (*manager);

    // b's seeded dismissed flag hides it from visibleNotifications while getNotifications still
    // lists it.
    EXPECT_EQ (idsOf (manager->visibleNotifications), juce::StringArray ({ "a", "c" }));
    EXPECT_EQ (idsOf (manager->getNotifications()), juce::StringArray ({ "a", "b", "c" }));

    // A view dismisses "a".
    auto entry = manager->filter.get (notification ("a"));
    entry.dismissed = true;
    manager->filter.update (entry, true);
    EXPECT_EQ (recorder.calls.back(), juce::StringArray ({ "c" }));

    // The next answer is empty: the cache empties, the flags stay.
    answerWith (Reply::ok ("[]"));
    // Asks again at once, so the server sees a second request in total.
    manager->fetchNotifications();
    waitForFetch (*manager, 2);
    EXPECT_TRUE (recorder.calls.back().isEmpty());
    // The cache file empties, while the flag entries of a, b and c all stay.
    EXPECT_TRUE (eventually ([&] { return syncFile().getSize() == 0; }));
    EXPECT_EQ (storedFlags().size(), 3);
    manager->removeListener (&recorder);
}

TEST_F (NotificationManagerTest, AFailedOrUnusableAnswerKeepsTheCacheAndTellsNobody)
{
    // 100000 opening brackets make an array nested far too deep to be used.
    const auto deep = std::string (100000, '[');

    struct Case { const char* what; Reply reply; };
    const Case cases[] = {
        { "status 404 with a list", Reply::withStatus (404, answerFor (notifications ({ "x" })).toStdString()) },
        { "an object", Reply::ok ("{\"id\": \"x\"}") },
        { "not JSON", Reply::ok ("<html>") },
        { "nested too deep", Reply::ok (deep) },
        { "a closed connection", Reply::close() },
    };

    seedCache (notifications ({ "a" }));
    const auto before = syncBytes();

    for (auto& c : cases)
    {
        answerWith (c.reply);
        const auto requestsBefore = server.requestCount();
        // A fresh manager per case loads the seeded a; waiting for requestsBefore + 1 targets this
        // case's own request.
        auto manager = open();
        VisibleRecorder recorder;
        manager->addListener (&recorder);

        manager->fetchNotifications();
        waitForFetch (*manager, requestsBefore + 1);

        // Only the call made by addListener: a failed or unusable answer publishes nothing and
        // leaves the cache bytes alone.
        EXPECT_EQ (recorder.calls.size(), 1u) << c.what;
        EXPECT_EQ (idsOf (manager->visibleNotifications), juce::StringArray ({ "a" })) << c.what;
        EXPECT_EQ (syncBytes(), before) << c.what;
        manager->removeListener (&recorder);
    }
}

TEST_F (NotificationManagerTest, AHugeAnswerIsCappedAndElementsWithoutAnIdAreDropped)
{
    // Six elements come before the 3000 valid ones: two that are not objects, one without an id,
    // one with an empty id, and two whose ids are an object and an array.
    juce::Array<juce::var> elements;
    elements.add (juce::var (7));
    elements.add (juce::var ("text"));
    elements.add (juce::JSON::parse ("{\"title\": \"no id\"}"));
    elements.add (juce::JSON::parse ("{\"id\": \"\", \"title\": \"empty id\"}"));
    // Ids that are no name: an object's text is its address (another at every reading), an array's "[Array]".
    elements.add (juce::JSON::parse ("{\"id\": {\"n\": 1}, \"title\": \"object id\"}"));
    elements.add (juce::JSON::parse ("{\"id\": [1], \"title\": \"array id\"}"));

    for (int i = 0; i < 3000; ++i)
        elements.add (notificationJson ("n" + juce::String (i)));

    answerWith (Reply::ok (juce::JSON::toString (juce::var (elements)).toStdString()));
    auto manager = open();
    waitForFetch (*manager);
    EXPECT_TRUE (eventually ([&] { return splitBlocks (syncBytes()).size() == (size_t) NotificationManager::maxNotifications; }));

    // The size is exactly maxNotifications and the first id is n0, so the six bad elements were
    // dropped before the cap and did not use up any of it.
    EXPECT_EQ (manager->getNotifications().size(), NotificationManager::maxNotifications);
    EXPECT_EQ (manager->getNotifications().getFirst().getId(), "n0");
    EXPECT_EQ (manager->visibleNotifications.size(), NotificationManager::maxNotifications);
    EXPECT_EQ (storedFlags().size(), NotificationManager::maxNotifications);

    // The cache, written by another instance, goes through the same rule.
    manager.reset();
    // A cached record whose id is an object is dropped on load, leaving only kept.
    seedCache ({ Notification (juce::JSON::parse ("{\"id\": {\"n\": 1}}")), notification ("kept") });
    auto reopened = open();
    EXPECT_EQ (idsOf (reopened->getNotifications()), juce::StringArray ({ "kept" }));
}

TEST_F (NotificationManagerTest, RecordsBeyondTheFieldBoundsAreRefusedFromTheServiceAndFromTheCache)
{
    // Each is one character over its limit: FieldLimits::id for the id, FieldLimits::title for the
    // title.
    const auto longId = juce::String::repeatedString ("i", (int) FieldLimits::id + 1);
    const auto bigTitle = notification ("big", juce::String::repeatedString ("t", (int) FieldLimits::title + 1));

    answerWith (Reply::ok (answerFor ({ notification ("a"), notification (longId), bigTitle }).toStdString()));
    auto manager = open();
    waitForFetch (*manager);
    // Both oversized records are refused; only a reaches the list, the cache and the flags.
    EXPECT_EQ (idsOf (manager->getNotifications()), juce::StringArray ({ "a" }));
    EXPECT_TRUE (eventually ([&] { return splitBlocks (syncBytes()).size() == 1; }));
    EXPECT_EQ (storedFlags().size(), 1);

    // Files written by something else: the records are left out, and so is an entry whose id no
    // stored record can have, which the next write of the flags then drops from the file.
    manager.reset();
    seedCache ({ notification ("a"), notification (longId), bigTitle });
    seedFlags ({ flags ("a"), flags (longId, true) });
    auto reopened = open();
    EXPECT_EQ (idsOf (reopened->getNotifications()), juce::StringArray ({ "a" }));
    // The entry with the over-long id can belong to no stored record, so load leaves it out.
    EXPECT_EQ (reopened->filter.load().size(), 1);

    auto entry = reopened->filter.get (notification ("a"));
    entry.read = true;
    (void) reopened->filter.update (entry, true);
    // Writing a's read flag rewrites the file without the left-out entry.
    ASSERT_EQ (storedFlags().size(), 1);
    EXPECT_TRUE (storedFlags().getFirst().read);
}

TEST_F (NotificationManagerTest, StaleTemporaryFilesOfCutShortWritesAreRemovedAtStart)
{
    ASSERT_TRUE (folder.createDirectory());
    // Two minutes old is stale here; a file written just now is not.
    const auto old = juce::Time::getCurrentTime() - juce::RelativeTime::minutes (2);

    struct Case { const char* name; bool aged; bool removed; };
    // Only hidden names with the sync or filter temporary prefix that are also old go; a recent
    // one, one without the leading dot, one with an extension, another prefix or the suffix notes
    // stays.
    const Case cases[] = {
        { ".sync_temp1a2b3c4d",     true,  true },
        { ".filter_tempDEADBEEF_2", true,  true },
        { ".sync_temp7f00",         false, false }, // may be another instance's write under way
        { "sync_temp1a2b",          true,  false }, // not ours: not hidden
        { ".sync_temp1a2b.bak",     true,  false },
        { ".synced_temp1a2b",       true,  false },
        { ".sync_tempnotes",        true,  false },
    };

    for (auto& c : cases)
    {
        const auto file = folder.getChildFile (c.name);
        ASSERT_TRUE (file.replaceWithText ("partial"));
        if (c.aged)
        {
            ASSERT_TRUE (file.setLastModificationTime (old));
        }
    }

    // Opening alone cleans up; no fetch is awaited.
    auto manager = open();

    for (auto& c : cases)
        EXPECT_EQ (folder.getChildFile (c.name).exists(), ! c.removed) << c.name;
}

TEST_F (NotificationManagerTest, AFlagsFileThatCannotBeWrittenNeitherLoopsNorHidesTheList)
{
    seedCache (notifications ({ "a" }));
    // A file inside makes filter a folder, so every write of the flags fails.
    ASSERT_TRUE (filterFile().getChildFile ("inside").create()); // "filter" is a folder

    answerWith (notifications ({ "a", "b" }));
    auto manager = open();
    // The cached a shows at once although the flags cannot be read.
    EXPECT_EQ (idsOf (manager->visibleNotifications), juce::StringArray ({ "a" }));

    waitForFetch (*manager);
    EXPECT_EQ (idsOf (manager->visibleNotifications), juce::StringArray ({ "a", "b" }));
    // b is listed and has an entry in memory although it could not be stored.
    EXPECT_EQ (manager->filter.get (notification ("b")).id, "b");
}

TEST_F (NotificationManagerTest, TheFreshListShowsEvenWhenAnotherInstanceStoredItFirst)
{
    seedCache (notifications ({ "a" }));
    answerWith (notifications ({ "a", "b" }));
    auto manager = open();
    VisibleRecorder recorder;
    manager->addListener (&recorder);

    // The cache already holds the answer's list when it arrives, yet the manager must still
    // publish it.
    seedCache (notifications ({ "a", "b" })); // stored by another instance meanwhile
    waitForFetch (*manager);

    EXPECT_EQ (recorder.calls.back(), juce::StringArray ({ "a", "b" }));
    manager->removeListener (&recorder);
}

TEST_F (NotificationManagerTest, TwoInstancesOnOneFolderKeepEachOthersFlags)
{
    // A second server lists a and n, so only the newest instance knows n.
    LocalHttpServer newer ([] (const TestHttp::Request&) { return Reply::ok (answerFor (notifications ({ "a", "n" })).toStdString()); });
    answerWith (notifications ({ "a" }));

    auto older = open();
    waitForFetch (*older);

    auto newest = open (newer.baseUrl());
    ASSERT_TRUE (TestSupport::runMessageLoopUntil ([&] { return newer.requestCount() == 1; }, 10000));
    waitForAnswer (*newest);
    EXPECT_EQ (idsOf (newest->visibleNotifications), juce::StringArray ({ "a", "n" }));

    auto entry = newest->filter.get (notification ("n"));
    entry.dismissed = true;
    newest->filter.update (entry, true);

    // The older instance, which does not list "n", republishes after a flag change.
    auto read = older->filter.get (notification ("a"));
    read.read = true;
    // The older instance's write must keep n's entry although it does not list n.
    older->filter.update (read, true);
    TestSupport::runMessageLoopFor (200);

    const auto entries = storedFlags();
    // Both instances' changes are in the one file: a read, n dismissed.
    ASSERT_EQ (entries.size(), 2);
    EXPECT_EQ (entries[0].id, "a");
    EXPECT_TRUE (entries[0].read);
    EXPECT_EQ (entries[1].id, "n");
    EXPECT_TRUE (entries[1].dismissed);
    EXPECT_EQ (idsOf (newest->visibleNotifications), juce::StringArray ({ "a" }));

    older.reset();
    newest.reset();
    auto reopened = open();
    EXPECT_EQ (idsOf (reopened->visibleNotifications), juce::StringArray ({ "a" }));
}

TEST_F (NotificationManagerTest, OnlyTheOldestFlagsOfUnlistedNotificationsArePrunedAndOnlyBeyondTheLimit)
{
    juce::Array<FilterEntry> entries;

    // Seeded from old0 upwards, so lower numbers are the oldest; even ones are marked read.
    for (int i = 0; i < NotificationManager::maxFlagEntries + 100; ++i)
        entries.add (flags ("old" + juce::String (i), i % 2 == 0));

    seedFlags (entries);
    answerWith (notifications ({ "old0", "new" }));
    auto manager = open();
    EXPECT_EQ (storedFlags().size(), NotificationManager::maxFlagEntries + 100); // an empty list prunes nothing

    waitForFetch (*manager);
    const auto pruned = storedFlags();
    // Seeded maxFlagEntries + 100 plus new makes maxFlagEntries + 101; dropping old1 to old100
    // leaves maxFlagEntries + 1, with the listed old0 first, still read, and new last.
    ASSERT_EQ (pruned.size(), NotificationManager::maxFlagEntries + 1);
    EXPECT_EQ (pruned[0].id, "old0");   // listed: kept
    EXPECT_TRUE (pruned[0].read);
    EXPECT_EQ (pruned[1].id, "old101"); // the 100 oldest unlisted ones went
    EXPECT_EQ (pruned.getLast().id, "new");
}

TEST_F (NotificationManagerTest, ClosingWhileTheRequestHangsReturnsAtOnceAndDeliversNothing)
{
    // The server never answers, so the request stays open until it is cancelled.
    answerWith (Reply::never());
    auto manager = open();
    VisibleRecorder recorder;
    manager->addListener (&recorder);

    // The request's thread is held once its cancelled request has returned, until the manager is
    // gone: a close that waited for the thread would wait out the hold.
    NotificationTest::HeldRequestThreads held;
    manager->fetchNotifications();
    ASSERT_TRUE (TestSupport::runMessageLoopUntil ([&] { return server.requestCount() == 1; }, 10000));

    manager->removeListener (&recorder);
    // The reset comes before release, so a close that waited for the request's thread would be
    // counted by outlasted.
    manager.reset();
    held.release();
    EXPECT_EQ (held.outlasted(), 0) << "the close waited for the request's thread";
    TestSupport::runMessageLoopFor (100);
    // Nothing arrives after the close: the recorder keeps only the call from addListener.
    EXPECT_EQ (recorder.calls.size(), 1u);
}

} // namespace
