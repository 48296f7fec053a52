#include "notifications/LocalHttpServer.h"
#include "notifications/NotificationTestSupport.h"
#include "support/MessageLoop.h"

#include "notifications/HttpHelper.h"
#include "notifications/LocalSync.h"
#include "notifications/NotificationManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

// The notification client's threads (requests, their cancellation and the keeper of cancelled
// ones, the sync worker) against the message thread. Run under ThreadSanitizer in CI; bounded by
// counts, never by time.

using namespace NotificationTest;
using TestHttp::LocalHttpServer;
using TestHttp::Reply;

namespace
{
    // Answers at once, a little later, or never, by the request's path.
    Reply replyFor (const TestHttp::Request& r)
    {
        const auto path = r.path();

        if (path.rfind ("/never", 0) == 0)
            return Reply::never();

        auto reply = Reply::ok (answerFor (notifications ({ "a", "b" })).toStdString());
        reply.delayMs = path.rfind ("/slow", 0) == 0 ? 30 : 0;
        return reply;
    }
}

TEST (NotificationThreads, RequestsDeliverOrAreCancelledWhileOthersRunAndEndedThreadsAreFreed)
{
    LocalHttpServer server (replyFor);
    const char* paths[] = { "/now", "/slow", "/never" };

    std::map<int, int> deliveries;            // helper number -> calls
    std::map<int, int> deliveriesWhenDeleted; // helper number -> calls before its deletion
    std::vector<std::pair<int, std::unique_ptr<HttpHelper>>> kept;

    // Status codes are read from another thread while the requests run.
    std::atomic<bool> stop { false };
    std::vector<std::shared_ptr<HttpHelper>> watched;

    for (int i = 0; i < 3; ++i)
        watched.push_back (std::make_shared<HttpHelper> (juce::URL (server.baseUrl() + "/slow"), juce::String(), false,
                                                         [] (bool, juce::String, HttpHelper*) {}));

    std::thread watcher ([&]
    {
        while (! stop.load())
            for (auto& h : watched)
                (void) h->getStatusCode();
    });

    for (int round = 0; round < 12; ++round)
    {
        std::vector<std::pair<int, std::unique_ptr<HttpHelper>>> fresh;

        for (int i = 0; i < 3; ++i)
        {
            const int number = round * 3 + i;
            fresh.emplace_back (number, std::make_unique<HttpHelper> (
                juce::URL (server.baseUrl() + paths[i]), juce::String(), false,
                [&deliveries, number] (bool, juce::String, HttpHelper*) { ++deliveries[number]; }));
        }

        TestSupport::runMessageLoopFor (round % 3 == 0 ? 0 : 5);

        // Every other round: the helpers go at once, in flight or not (the keeper takes the
        // threads still running); otherwise the answering ones stay to deliver.
        for (auto& [number, helper] : fresh)
        {
            if (round % 2 == 0 || number % 3 == 2)
            {
                deliveriesWhenDeleted[number] = deliveries[number];
                helper.reset();
            }
            else
            {
                kept.emplace_back (number, std::move (helper));
            }
        }
    }

    ASSERT_TRUE (TestSupport::runMessageLoopUntil ([&]
    {
        for (auto& [number, helper] : kept)
            if (deliveries[number] != 1)
                return false;

        for (auto& h : watched)
            if (h->getResult().status == -1)
                return false;

        return true;
    }, 60000));

    stop = true;
    watcher.join();

    TestSupport::runMessageLoopFor (50);

    for (auto& [number, calls] : deliveries)
        EXPECT_LE (calls, 1) << number;

    for (auto& [number, calls] : deliveriesWhenDeleted)
        EXPECT_EQ (deliveries[number], calls) << number; // nothing reaches a deleted helper

    EXPECT_FALSE (deliveriesWhenDeleted.empty());
}

TEST (NotificationThreads, SyncWorkersOnOneFileTakeListsAndStopWhileBusy)
{
    ScratchFolder scratch;
    const auto config = configFor (scratch.folder);

    struct Recorder : LocalSync::Listener
    {
        juce::Array<Notification> last;
        int calls = 0;
        void notificationsChanged (const juce::Array<Notification>& list) override { last = list; ++calls; }
    };

    const auto listFor = [] (int round)
    {
        juce::Array<Notification> list;

        for (int i = 0; i < 40; ++i)
            list.add (notification ("n" + juce::String (i), "round " + juce::String (round)));

        return list;
    };

    Recorder recorder;
    auto first = std::make_unique<LocalSync> (config);
    auto second = std::make_unique<LocalSync> (config); // another instance on the same file
    first->addListener (&recorder);

    for (int round = 0; round < 30; ++round)
    {
        first->submit (listFor (round));
        second->submit (listFor (round + 1000));
        (void) first->readSyncFile();
        TestSupport::runMessageLoopFor (round % 4 == 0 ? 2 : 0);
    }

    // The last list wins once the other worker stops writing, and its worker tells the listener.
    second.reset();
    const auto last = listFor (99);
    first->submit (last);
    ASSERT_TRUE (TestSupport::runMessageLoopUntil ([&]
    {
        return LocalSync::sameNotifications (recorder.last, last) && LocalSync::sameNotifications (first->readSyncFile(), last);
    }, 60000));

    // Stopped in the middle of a comparison or a write: the destructor waits for the worker.
    for (int round = 0; round < 5; ++round)
    {
        auto busy = std::make_unique<LocalSync> (config);
        busy->submit (listFor (200 + round));
        TestSupport::runMessageLoopFor (round);
        busy.reset();
    }

    first->removeListener (&recorder);
    first.reset();
    TestSupport::runMessageLoopFor (20);
    EXPECT_GT (recorder.calls, 0);
}

// Managers on one folder, one after another: some close at once or in the middle of their
// fetch, some as soon as their answer arrives. Once a manager has had its answer (round 1 waits
// for it), every later one starts with the cached list, also those whose service never answers.
TEST (NotificationThreads, ManagersFetchStoreAndCloseWhileTheirThreadsRun)
{
    LocalHttpServer server (replyFor);
    ScratchFolder scratch;

    for (int round = 0; round < 8; ++round)
    {
        SCOPED_TRACE ("round " + std::to_string (round));
        const auto path = round % 3 == 2 ? "/never" : (round % 2 == 0 ? "/now" : "/slow");
        NotificationManager manager (configFor (scratch.folder, server.baseUrl() + path));

        if (round >= 2)
        {
            EXPECT_EQ (manager.getNotifications().size(), 2) << "the list cached by the managers before";
        }

        manager.fetchNotifications();
        manager.fetchNotifications();

        if (round % 2 == 1)
            ASSERT_TRUE (TestSupport::runMessageLoopUntil ([&] { return manager.getNotifications().size() == 2; }, 20000));
        else
            TestSupport::runMessageLoopFor (round);
    }

    TestSupport::runMessageLoopFor (50);
}
