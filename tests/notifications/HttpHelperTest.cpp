/*
 * Tests HttpHelper and HttpRequest against a LocalHttpServer on this machine. The tests cover
 * which statuses count as success, how many redirects are followed and what a failure without a
 * response reports. They also cover how a GET query and a POST body are sent, what deleting a
 * helper does, and the cap on a response body. A helper starts its request when it is constructed,
 * and its completion arrives while the test runs the message loop through TestSupport. Completions
 * records every call in order, so a test can also check that exactly one arrived.
 */
#include "notifications/LocalHttpServer.h"
#include "notifications/ThreadWaits.h"
#include "support/MessageLoop.h"

#include "notifications/HttpHelper.h"

#include <gtest/gtest.h>

using namespace ZibAudio::PluginNotifications;
using TestHttp::LocalHttpServer;
using TestHttp::Reply;

namespace
{
    // Every completion a helper made, in order.
    struct Completions
    {
        // One completion: whether the helper reported success, and the text it passed.
        struct Call { bool ok; juce::String text; };
        std::vector<Call> calls;

        // The completion ignores the helper pointer and captures this, so the Completions must
        // outlive any helper that can still deliver to it.
        HttpHelper::Completion recorder()
        {
            return [this] (bool ok, juce::String text, HttpHelper*) { calls.push_back ({ ok, text }); };
        }

        // Runs the message loop until at least count completions have arrived. It returns false if
        // timeoutMs passes first, which is 10 s by default.
        bool waitForCalls (size_t count, int timeoutMs = 10000)
        {
            return TestSupport::runMessageLoopUntil ([&] { return calls.size() >= count; }, timeoutMs);
        }
    };

    juce::URL urlOf (const LocalHttpServer& server, const juce::String& path)
    {
        // The path is appended to baseUrl as text, so it must start with a slash.
        return juce::URL (juce::String (server.baseUrl()) + path);
    }

    bool threadNamedExists (const juce::String& name)
    {
        // Linux lists each thread of the process under /proc/self/task, with the thread's name in
        // comm. The kernel keeps at most 15 characters of a name, so a longer name would never
        // match.
        for (auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
            if (task.getChildFile ("comm").loadFileAsString().trim() == name)
                return true;

        return false;
    }
}

TEST (HttpHelper, OnlyStatusesFrom200To298CountAsSuccessAndEveryStatusBringsItsBody)
{
    LocalHttpServer server ([] (const TestHttp::Request& r)
    {
        // The path is the status: "/404" answers 404 with "body of 404".
        const auto status = std::stoi (r.path().substr (1));
        return Reply::withStatus (status, status == 204 ? "" : "body of " + std::to_string (status));
    });

    struct Case { int status; bool ok; };
    const Case cases[] = { { 200, true }, { 298, true }, { 299, false }, { 300, false }, { 404, false }, { 500, false } };

    for (auto& c : cases)
    {
        Completions done;
        HttpHelper helper (urlOf (server, "/" + juce::String (c.status)), {}, false, done.recorder());

        // Waits for the first completion, then runs the loop 20 ms more so that a second
        // completion would show up in the count.
        ASSERT_TRUE (done.waitForCalls (1)) << c.status;
        TestSupport::runMessageLoopFor (20);
        ASSERT_EQ (done.calls.size(), 1u) << c.status;
        EXPECT_EQ (done.calls[0].ok, c.ok) << c.status;
        // Failing statuses still pass their body as the text.
        EXPECT_EQ (done.calls[0].text, "body of " + juce::String (c.status)) << c.status;
        // The status, and an empty error, stay on the helper after delivery.
        EXPECT_EQ (helper.getStatusCode(), c.status);
        EXPECT_EQ (helper.getResult().status, c.status);
        EXPECT_TRUE (helper.getResult().error.isEmpty());
    }
}

// The statuses the server above cannot send as a final answer (1xx are interim to the client).
TEST (HttpHelper, TheSuccessRangeHasNothingBelow200OrAbove298)
{
    // -1 and 0 are not HTTP statuses, and neither counts as success.
    const std::pair<int, bool> cases[] = { { -1, false }, { 0, false }, { 100, false }, { 199, false }, { 200, true },
                                           { 250, true }, { 298, true }, { 299, false }, { 408, false } };
    for (auto [status, ok] : cases)
        EXPECT_EQ (HttpResult::isSuccessStatus (status), ok) << status;
}

// A chain of five redirects is followed to its answer; a sixth redirect is not followed.
TEST (HttpHelper, FiveRedirectsAreFollowedAndASixthIsRefused)
{
    // /<length>/<hop>: redirects to the next hop until hop reaches length, which answers.
    LocalHttpServer server ([] (const TestHttp::Request& r)
    {
        const auto path = r.path();
        const auto slash = path.find ('/', 1);
        // For "/5/2", slash is 2, substr (1, 1) gives length 5 and substr (3) gives hop 2, so the
        // reply redirects to "/5/3".
        const int length = std::stoi (path.substr (1, slash - 1));
        const int hop = std::stoi (path.substr (slash + 1));
        if (hop < length)
            return Reply::redirectTo ("/" + std::to_string (length) + "/" + std::to_string (hop + 1));
        return Reply::ok ("arrived after " + std::to_string (hop));
    });

    struct Case { int redirects; bool ok; };
    // "/5/0" redirects at hops 0 to 4 and answers at hop 5, which is six requests. "/6/0" makes
    // the same six requests for hops 0 to 5, and the redirect from hop 5 is not followed, so it
    // fails.
    for (const auto& c : { Case { 5, true }, Case { 6, false } })
    {
        SCOPED_TRACE (c.redirects);
        // Counts only this case's requests, since both cases share the server.
        const auto before = server.requestCount();
        Completions done;
        HttpHelper helper (urlOf (server, "/" + juce::String (c.redirects) + "/0"), {}, false, done.recorder());

        ASSERT_TRUE (done.waitForCalls (1));
        EXPECT_EQ (done.calls[0].ok, c.ok);
        if (c.ok)
        {
            EXPECT_EQ (done.calls[0].text, "arrived after 5");
        }
        EXPECT_EQ (server.requestCount() - before, 6u) << "the first request and five redirects";
    }
}

TEST (HttpHelper, AnEmptyBodyWithStatus200IsSuccessWithEmptyText)
{
    LocalHttpServer server ([] (const TestHttp::Request&) { return Reply::ok (""); });
    Completions done;
    HttpHelper helper (urlOf (server, "/empty"), {}, false, done.recorder());

    ASSERT_TRUE (done.waitForCalls (1));
    EXPECT_TRUE (done.calls[0].ok);
    EXPECT_TRUE (done.calls[0].text.isEmpty());
}

TEST (HttpHelper, FailuresWithoutAResponseSayWhatHappenedOnceAndLeaveStatus408)
{
    // Three failures with no response: a port nothing listens on, a server that closes the
    // connection, and an address scheme the helper refuses.
    LocalHttpServer closing ([] (const TestHttp::Request&) { return Reply::close(); });
    const auto closedPort = LocalHttpServer::unusedPort();

    struct Case { juce::String address; juce::String text; };
    const Case cases[] = {
        { "http://127.0.0.1:" + juce::String (closedPort) + "/x", "No response from 127.0.0.1:" + juce::String (closedPort) },
        { juce::String (closing.baseUrl()) + "/x", "No response from 127.0.0.1:" + juce::String (closing.port()) },
        { "file:///etc/passwd", "Unsupported address: \"file:///etc/passwd\"" },
    };

    for (auto& c : cases)
    {
        Completions done;
        HttpHelper helper (juce::URL (c.address), {}, false, done.recorder());

        ASSERT_TRUE (done.waitForCalls (1)) << c.address;
        // Runs the loop 50 ms more so that a second completion would be counted.
        TestSupport::runMessageLoopFor (50);
        ASSERT_EQ (done.calls.size(), 1u) << c.address;
        EXPECT_FALSE (done.calls[0].ok);
        EXPECT_EQ (done.calls[0].text, c.text);
        // Every case, the refused address included, leaves noResponseStatus.
        EXPECT_EQ (helper.getStatusCode(), HttpResult::noResponseStatus);
    }
}

TEST (HttpHelper, TheQueryOfAGetAndTheBodyOfAPostReachTheServer)
{
    LocalHttpServer server ([] (const TestHttp::Request&) { return Reply::ok ("fine"); });
    // The value "x y" checks that the space is sent as %20.
    const auto url = urlOf (server, "/echo").withParameter ("a", "1").withParameter ("b", "x y");

    Completions done;
    HttpHelper get (url, {}, false, done.recorder());
    ASSERT_TRUE (done.waitForCalls (1));
    // Sends the same url as a POST with an extra header line. The shared Completions holds the GET
    // at index 0 and the POST at index 1.
    HttpHelper post (url, "X-Extra: yes", true, done.recorder());
    ASSERT_TRUE (done.waitForCalls (2));

    const auto requests = server.requests();
    ASSERT_EQ (requests.size(), 2u);
    EXPECT_EQ (requests[0].method, "GET");
    // A GET carries the parameters in its target.
    EXPECT_EQ (requests[0].target, "/echo?a=1&b=x%20y");
    EXPECT_TRUE (requests[0].body.empty());
    EXPECT_EQ (requests[1].method, "POST");
    // A POST moves the parameters into its body and sends the bare path.
    EXPECT_EQ (requests[1].target, "/echo");
    EXPECT_EQ (requests[1].body, "a=1&b=x%20y");
    // The header name is looked up in lower case.
    EXPECT_EQ (requests[1].headers.at ("x-extra"), "yes");
    EXPECT_TRUE (done.calls[0].ok && done.calls[1].ok);
}

TEST (HttpHelper, AHelperDeletedBeforeItsDeliveryCallsNothingAndAnEmptyCompletionIsFine)
{
    LocalHttpServer server ([] (const TestHttp::Request&) { return Reply::ok ("late"); });
    Completions done;

    auto helper = std::make_unique<HttpHelper> (urlOf (server, "/a"), juce::String(), false, done.recorder());
    // The request's thread posts the result and ends; the message loop does not run meanwhile.
    for (int i = 0; i < 1000 && helper->isRequestRunning(); ++i)
        juce::Thread::sleep (10);

    // The request has ended, so its result is waiting on the message queue when the helper is
    // deleted.
    ASSERT_FALSE (helper->isRequestRunning());
    helper.reset();

    // An empty completion is allowed: the helper still runs its request and keeps its status.
    HttpHelper silent (urlOf (server, "/b"), {}, false, {});
    ASSERT_TRUE (TestSupport::runMessageLoopUntil ([&] { return ! silent.isRequestRunning(); }, 10000));
    // 100 ms more of message loop gives any delivery still queued for the deleted helper the
    // chance to run, and none may reach done.
    TestSupport::runMessageLoopFor (100);

    EXPECT_TRUE (done.calls.empty());
    EXPECT_EQ (silent.getStatusCode(), 200);
}

TEST (HttpHelper, DeletingAHelperWhoseServerNeverAnswersReturnsAtOnceOnAThreadNamedHttpPostHelper)
{
    LocalHttpServer server ([] (const TestHttp::Request&) { return Reply::never(); });
    Completions done;

    // The request's thread is held once its cancelled request has returned, until the helper is
    // gone: a deletion that waited for the thread would wait out the hold.
    NotificationTest::HeldRequestThreads held;
    auto helper = std::make_unique<HttpHelper> (urlOf (server, "/never"), juce::String(), false, done.recorder());
    // Waits until the server has the request, so the helper's thread is inside it when the helper
    // is deleted.
    ASSERT_TRUE (TestSupport::runMessageLoopUntil ([&] { return server.requestCount() == 1; }, 10000));
    EXPECT_TRUE (threadNamedExists (HttpHelper::threadName));

    // reset must return while the hold is still on. outlasted counts the threads that the deletion
    // had to wait for.
    helper.reset();
    held.release();
    EXPECT_EQ (held.outlasted(), 0) << "the deletion waited for the request's thread";

    // The cancelled request's thread ends by itself soon after.
    EXPECT_TRUE (TestSupport::runMessageLoopUntil ([] { return ! threadNamedExists (HttpHelper::threadName); }, 20000));
    // The one held thread went through the hold exactly once.
    EXPECT_EQ (held.passed(), 1);
    EXPECT_TRUE (done.calls.empty());
}

TEST (HttpHelper, ABodyLargerThanTheCapIsAFailureThatSaysSoAndOneAtTheCapIsTaken)
{
    // The product's cap is HttpRequest::maxBodyBytes (4 MiB); a small one keeps this quick.
    constexpr int cap = 64 * 1024;
    LocalHttpServer server ([&] (const TestHttp::Request& r)
    {
        // Answers exactly cap bytes, or one more for "/over".
        return Reply::ok (std::string ((size_t) cap + (r.path() == "/over" ? 1 : 0), 'x'));
    });

    // HttpRequest is used directly with its own cap. perform returns the result to the caller,
    // with no completion or message loop involved.
    HttpRequest over (urlOf (server, "/over"), {}, false, cap);
    const auto failed = over.perform();
    EXPECT_FALSE (failed.isSuccess());
    // 65536 is the cap, 64 × 1024, and the text names it.
    EXPECT_EQ (failed.text(), "Response body larger than 65536 bytes");
    // The status is kept and the partial body is dropped.
    EXPECT_EQ (failed.status, 200);
    EXPECT_TRUE (failed.body.isEmpty());

    HttpRequest atCap (urlOf (server, "/at"), {}, false, cap);
    const auto taken = atCap.perform();
    EXPECT_TRUE (taken.isSuccess());
    // A body of exactly cap bytes is taken whole.
    EXPECT_EQ (taken.body.length(), cap);

    EXPECT_EQ (HttpRequest::maxBodyBytes, 4 * 1024 * 1024);
}
