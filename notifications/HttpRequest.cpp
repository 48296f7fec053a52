#include "notifications/HttpRequest.h"

namespace ZibAudio::PluginNotifications
{

bool HttpResult::isSuccess() const
{
    return error.isEmpty() && isSuccessStatus (status);
}

HttpRequest::HttpRequest (const juce::URL& u, const juce::String& headers, bool post)
    : url (u), extraHeaders (headers), usePost (post)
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

        if (cancelled)
            return failure (HttpResult::noResponseStatus, "Request cancelled");

        activeStream = &stream;
    }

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

    if (cancelled)
        return failure (HttpResult::noResponseStatus, "Request cancelled");

    const int status = connected ? stream.getStatusCode() : 0;

    if (! connected || stream.isError() || status <= 0)
    {
        if (juce::Time::getMillisecondCounterHiRes() - started >= connectionTimeoutMs)
            return failure (HttpResult::noResponseStatus, "Request timed out");

        return failure (HttpResult::noResponseStatus, "No response from " + describeAddress());
    }

    statusCode = status;

    juce::MemoryOutputStream body;
    char buffer[16384];

    for (;;)
    {
        if (cancelled)
            return failure (status, "Request cancelled");

        const auto got = stream.read (buffer, (int) sizeof (buffer));

        if (got <= 0)
            break;

        if (body.getDataSize() + (size_t) got > (size_t) maxBodyBytes)
            return failure (status, "Response body larger than " + juce::String (maxBodyBytes) + " bytes");

        body.write (buffer, (size_t) got);
    }

    if (cancelled)
        return failure (status, "Request cancelled");

    if (stream.isError())
        return failure (status, "Connection to " + describeAddress() + " lost while reading the response");

    HttpResult result;
    result.status = status;
    result.body = body.toString();
    return result;
}

} // namespace ZibAudio::PluginNotifications
