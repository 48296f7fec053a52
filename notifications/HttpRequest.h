#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <mutex>

namespace ZibAudio::PluginNotifications
{

// What one HTTP request came to, as a value.
struct HttpResult
{
    int status = -1;    // the response's status; noResponseStatus when no response came
    juce::String body;  // the response body as text; empty when the request failed
    juce::String error; // empty when a whole response arrived; otherwise what went wrong

    // A whole response with a status from 200 to 298.
    bool isSuccess() const;

    // The text a completion receives: the body when a response arrived, else the error.
    juce::String text() const { return error.isEmpty() ? body : error; }

    static bool isSuccessStatus (int status) noexcept { return (unsigned int) (status - 200) < 99u; }

    static constexpr int noResponseStatus = 408;
};

// One blocking HTTP request (GET with the URL's parameters in the query, or POST with them in the
// body), performed by `perform` on the calling thread through the framework's web stream (libcurl).
// `cancel` may be called from any other thread at any time: it closes the connection, so that
// `perform` returns soon, and a `perform` that has not begun yet returns at once.
//
// Bounds: a connection time-out of 240 s, at most 5 redirects, a body of at most maxBodyBytes.
// Only http and https addresses are requested; anything else fails without a connection.
class HttpRequest
{
public:
    static constexpr int connectionTimeoutMs = 240000;
    static constexpr int maxRedirects = 5;
    static constexpr int maxBodyBytes = 4 * 1024 * 1024;

    // `bodyLimit`: the largest body accepted; a longer one makes the request fail.
    HttpRequest (const juce::URL& url, const juce::String& extraHeaders, bool usePost,
                 int bodyLimit = maxBodyBytes);

    HttpResult perform();
    void cancel();

    bool isCancelled() const noexcept { return cancelled.load(); }

    // The status of the last response, or -1 before one; noResponseStatus when none came.
    // Written by the thread that performs the request, readable from any thread.
    int getStatusCode() const noexcept { return statusCode.load(); }

private:
    HttpResult failure (int status, const juce::String& error);
    juce::String describeAddress() const;

    const juce::URL url;
    const juce::String extraHeaders;
    const bool usePost;
    const int bodyLimit;

    std::mutex streamLock; // guards `activeStream` against `cancel`
    juce::WebInputStream* activeStream = nullptr;
    std::atomic<bool> cancelled { false };
    std::atomic<int> statusCode { -1 };

    JUCE_DECLARE_NON_COPYABLE (HttpRequest)
};

} // namespace ZibAudio::PluginNotifications
