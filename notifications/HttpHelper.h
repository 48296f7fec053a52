#pragma once

#include "notifications/HttpRequest.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

namespace ZibAudio::PluginNotifications
{

// One HTTP request on a thread of its own ("HttpPostHelper"), started by the constructor; the
// result is handed to `onComplete` on the message thread. Every request gets a new helper; the
// owner keeps it until it deletes it, the helper never deletes itself.
//
// Deleting a helper never waits for its request: the connection is cancelled and, when the
// thread has not ended yet, the thread is handed to a process-wide keeper that frees it once it
// has ended (at the latest when the framework shuts down). After the destructor no callback runs.
//
// Message thread: constructor, destructor, deliveries. Any thread: getStatusCode.
class HttpHelper
{
public:
    // ok: a whole response with a status from 200 to 298. text: the body when a response arrived,
    // else what went wrong ("No response from host:port", "Request timed out", ...).
    using Completion = std::function<void (bool ok, juce::String text, HttpHelper* helper)>;

    HttpHelper (const juce::URL& url, const juce::String& extraHeaders, bool usePost, Completion onComplete);
    ~HttpHelper();

    // -1 until a response arrived, then its status; HttpResult::noResponseStatus when none came.
    int getStatusCode() const noexcept { return request->getStatusCode(); }

    // The result delivered last (on the message thread); status -1 before the delivery.
    const HttpResult& getResult() const noexcept { return result; }

    bool isRequestRunning() const;

    static constexpr const char* threadName = "HttpPostHelper";

    // Runs on the request's thread once its request has returned, before the result is posted;
    // each helper takes a copy when it is made (for tests: they hold the thread there to show that
    // deleting its helper does not wait for it). Message thread only.
    static inline std::function<void()> afterRequest;

    Completion onComplete; // when empty, the result is dropped

private:
    class RequestThread;

    void deliver (const HttpResult&);

    std::shared_ptr<HttpRequest> request;
    std::unique_ptr<RequestThread> thread;
    HttpResult result;

    JUCE_DECLARE_WEAK_REFERENCEABLE (HttpHelper)
    JUCE_DECLARE_NON_COPYABLE (HttpHelper)
};

} // namespace ZibAudio::PluginNotifications
