/*
 * Runs one bounded HTTP request and turns every outcome into an HttpResult. perform drives the
 * stream on the calling thread and publishes its address in activeStream only while it uses it.
 * cancel, called from another thread, sets the flag and cancels that stream under streamLock.
 * Every failure path returns through failure, which also records the status that getStatusCode
 * reports.
 */
#include "notifications/HttpRequest.h"

#include <vector>

namespace ZibAudio::PluginNotifications
{

bool HttpResult::isSuccess() const
{
    // A response with status 200 can still fail here: when the body was over the limit, the error
    // is set even though the status is in range.
    return error.isEmpty() && isSuccessStatus (status);
}

HttpRequest::HttpRequest (const juce::URL& u, const juce::String& headers, bool post, int limit)
    : url (u), extraHeaders (headers), usePost (post), bodyLimit (limit)
{
}

void HttpRequest::cancel()
{
    const std::lock_guard<std::mutex> lock (streamLock);
    cancelled = true;

    if (activeStream != nullptr)
        activeStream->cancel();
}

juce::String HttpRequest::describeAddress() const
{
    auto address = url.getDomain();

    if (url.getPort() > 0)
        address << ":" << url.getPort();

    return address;
}

HttpResult HttpRequest::failure (int status, const juce::String& error)
{
    statusCode = status;
    HttpResult result;
    result.status = status;
    result.error = error;
    return result;
}

HttpResult HttpRequest::perform()
{
    const auto scheme = url.getScheme().toLowerCase();

    if (scheme != "http" && scheme != "https")
        return failure (HttpResult::noResponseStatus, "Unsupported address: \"" + url.toString (false) + "\"");

    juce::WebInputStream stream (url, usePost);
    stream.withExtraHeaders (extraHeaders)
          .withConnectionTimeout (connectionTimeoutMs)
          .withNumRedirectsToFollow (maxRedirects);

    {
        const std::lock_guard<std::mutex> lock (streamLock);

        // A cancel that came before this point found no stream to close. Checking the flag under
        // the same lock makes sure such a cancel is not lost.
        if (cancelled)
            return failure (HttpResult::noResponseStatus, "Request cancelled");

        activeStream = &stream;
    }

    // Clears activeStream on every return below, before the stream on this stack frame is
    // destroyed, so that cancel never reaches a destroyed stream.
    struct Detach
    {
        HttpRequest& owner;
        ~Detach()
        {
            const std::lock_guard<std::mutex> lock (owner.streamLock);
            owner.activeStream = nullptr;
        }
    } detach { *this };

    const auto started = juce::Time::getMillisecondCounterHiRes();
    const bool connected = stream.connect (nullptr);

    // Checked before the status, so a connect cut short by cancel is reported as a cancellation
    // rather than as no response.
    if (cancelled)
        return failure (HttpResult::noResponseStatus, "Request cancelled");

    int status = 0;
    bool failed = ! connected;

    if (connected)
    {
        // The framework's stream reads its connection unguarded in isError (getStatusCode asks
        // isError too) while a cancel from another thread frees it: they are asked only under
        // streamLock, which `cancel` holds while it cancels.
        const std::lock_guard<std::mutex> lock (streamLock);
        status = stream.getStatusCode();
        failed = stream.isError();
    }

    if (failed || status <= 0)
    {
        // A time-out is told apart from a refusal by the elapsed time alone: a failure after
        // 240003 ms counts as timed out, one after 50 ms as no response.
        if (juce::Time::getMillisecondCounterHiRes() - started >= connectionTimeoutMs)
            return failure (HttpResult::noResponseStatus, "Request timed out");

        return failure (HttpResult::noResponseStatus, "No response from " + describeAddress());
    }

    statusCode = status;

    juce::MemoryOutputStream body;
    // Large reads: the stream moves what is left of its own buffer down after every read.
    std::vector<char> buffer (256 * 1024);

    for (;;)
    {
        if (cancelled)
            return failure (status, "Request cancelled");

        const auto got = stream.read (buffer.data(), (int) buffer.size());

        if (got <= 0)
            break;

        // Checked before writing, so the body never grows past bodyLimit. With the default limit,
        // 4194300 stored bytes plus a read of 10 fail, while exactly 4194304 bytes are kept.
        if (body.getDataSize() + (size_t) got > (size_t) bodyLimit)
            return failure (status, "Response body larger than " + juce::String (bodyLimit) + " bytes");

        body.write (buffer.data(), (size_t) got);
    }

    if (cancelled)
        return failure (status, "Request cancelled");

    // When the connection breaks, a read of zero bytes also ends the loop; asking isError
    // afterwards tells a lost connection from the real end of the body.
    bool lost = false;

    {
        const std::lock_guard<std::mutex> lock (streamLock);
        lost = stream.isError();
    }

    if (lost)
        return failure (status, "Connection to " + describeAddress() + " lost while reading the response");

    HttpResult result;
    result.status = status;
    result.body = body.toString();
    return result;
}

} // namespace ZibAudio::PluginNotifications
