#pragma once

#include "notifications/HttpHelper.h"
#include "notifications/LocalFilter.h"
#include "notifications/LocalSync.h"

#include <functional>

namespace ZibAudio::PluginNotifications
{

// The data side of the notification client. Shows the cached list ("sync" file) from the moment
// it is built, fetches the current list from the service once, 1000 ms later, and publishes to
// its listeners the notifications the user has not dismissed ("filter" file).
//
// The request: GET <baseUrl>/listNotifications?startTime=<now - 60 days>&endTime=<now>&productId=<id>
// (times in milliseconds since 1970). The answer: a JSON array of objects carrying the keys of
// notificationKeys. Only objects with a usable "id" (a non-empty text, not an object or
// an array: see Notification::hasUsableId) and every field within its bound (FieldLimits) are
// kept, at most maxNotifications of them; the cached list is held to the same rule.
//
// Message thread only; the request and the file comparison run on threads of their own.
class NotificationManager : private LocalSync::Listener,
                            private LocalFilter::Listener,
                            private juce::Timer
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void visibleNotificationsChanged (juce::Array<Notification> visible) = 0;
    };

    // Milliseconds since 1970. Tests put their own clock in before the fetch.
    using Clock = std::function<juce::int64()>;

    explicit NotificationManager (const ClientConfig& config);
    ~NotificationManager() override;

    // Registers the listener (once) and gives it the current visible list at once.
    void addListener (Listener*);
    void removeListener (Listener*);

    // Sends the request for the current list (normally done once by the timer).
    void fetchNotifications();

    // The request's address for the time `nowMs`.
    juce::URL requestUrlFor (juce::int64 nowMs) const;

    // The notifications of a service answer: the storable objects, in order, at most
    // maxNotifications; nothing when the text is not a JSON array (or nests too deep).
    // `isList` tells whether it was an array.
    static juce::Array<Notification> parseAnswer (const juce::String& text, bool* isList = nullptr);

    // The completion of the fetch: takes the service's answer (ok: a whole response with a
    // success status; text: its body). Public so that an answer can be handled without a request.
    void handleAnswer (bool ok, const juce::String& text);

    const juce::Array<Notification>& getNotifications() const noexcept { return notifications; }

    static juce::int64 systemNowMs();

    static constexpr int fetchDelayMs = 1000;
    static constexpr juce::int64 requestWindowMs = 5184000000; // 60 days
    static constexpr int maxNotifications = 1000;
    // Flags entries of notifications not in the list are dropped only beyond this many entries,
    // oldest first (see pruneFlags).
    static constexpr int maxFlagEntries = 2 * maxNotifications;

    LocalFilter filter;
    ClientConfig config;
    juce::OwnedArray<HttpHelper> helpers;
    juce::Array<Notification> notifications;
    juce::Array<Notification> visibleNotifications;
    Clock clock = systemNowMs;

private:
    void notificationsChanged (const juce::Array<Notification>& list) override;
    void filterChanged (const juce::Array<FilterEntry>& entries) override;
    void timerCallback() override;

    void setNotifications (const juce::Array<Notification>& list);
    void pruneFlags (juce::Array<FilterEntry>& entries);
    void publish();

    LocalSync localSync;
    juce::ListenerList<Listener> listeners;

    JUCE_DECLARE_WEAK_REFERENCEABLE (NotificationManager)
    JUCE_DECLARE_NON_COPYABLE (NotificationManager)
};

} // namespace ZibAudio::PluginNotifications
