#include "notifications/NotificationManager.h"

#include "notifications/BlockFile.h"

#include <unordered_map>
#include <unordered_set>

namespace ZibAudio::PluginNotifications
{

namespace
{
    // The storable records of a list (a usable id, every field within its bound), at most
    // `limit` of them.
    juce::Array<Notification> usableNotifications (const juce::Array<Notification>& list, int limit)
    {
        juce::Array<Notification> usable;

        for (auto& n : list)
        {
            if (usable.size() >= limit)
                break;

            if (n.isStorable())
                usable.add (n);
        }

        return usable;
    }

    // The same notifications in the same order, each serialised alike.
    bool sameInOrder (const juce::Array<Notification>& a, const juce::Array<Notification>& b)
    {
        if (a.size() != b.size())
            return false;

        for (int i = 0; i < a.size(); ++i)
            if (! sameNotification (a.getReference (i), b.getReference (i)))
                return false;

        return true;
    }
}

NotificationManager::NotificationManager (const ClientConfig& c)
    : filter (c), config (c), localSync (c)
{
    // Temporary files of writes that a crash cut short would otherwise stay for good.
    (void) removeStaleReplacements (filter.getFilterFile());
    (void) removeStaleReplacements (localSync.getSyncFile());

    filter.addListener (this);
    filterChanged (filter.load());

    localSync.addListener (this);
    setNotifications (localSync.readSyncFile());
    publish();

    startTimer (fetchDelayMs);
}

NotificationManager::~NotificationManager()
{
    stopTimer();
    localSync.removeListener (this);
    filter.removeListener (this);
    masterReference.clear();
}

juce::int64 NotificationManager::systemNowMs()
{
    return juce::Time::currentTimeMillis();
}

void NotificationManager::addListener (Listener* listener)
{
    if (listener == nullptr)
        return;

    listeners.add (listener);

    // A list view looks up the flags of every notification: one read of the file for all of them.
    const LocalFilter::ReadBatch batch (filter);
    listener->visibleNotificationsChanged (visibleNotifications);
}

void NotificationManager::removeListener (Listener* listener)
{
    listeners.remove (listener);
}

void NotificationManager::timerCallback()
{
    stopTimer();
    fetchNotifications();
}

juce::URL NotificationManager::requestUrlFor (juce::int64 nowMs) const
{
    juce::StringPairArray parameters;
    parameters.set ("startTime", juce::String (nowMs - requestWindowMs));
    parameters.set ("endTime", juce::String (nowMs));
    parameters.set ("productId", config.productId);

    return config.baseUrl.getChildURL ("listNotifications").withParameters (parameters);
}

void NotificationManager::fetchNotifications()
{
    const auto noExtraHeaders = juce::StringArray().joinIntoString ("\r\n");

    helpers.add (new HttpHelper (requestUrlFor (clock()), noExtraHeaders, false,
                                 [weakThis = juce::WeakReference<NotificationManager> (this)] (bool ok, juce::String text, HttpHelper*)
                                 {
                                     if (auto* self = weakThis.get())
                                         self->handleAnswer (ok, text);
                                 }));
}

juce::Array<Notification> NotificationManager::parseAnswer (const juce::String& text, bool* isList)
{
    return parseNotificationList (text, maxNotifications, isList);
}

void NotificationManager::handleAnswer (bool ok, const juce::String& text)
{
    if (! ok)
        return; // the cached list stays

    bool isList = false;
    auto fetched = parseAnswer (text, &isList); // storable objects, at most maxNotifications

    // Anything but a list keeps the cached list, and leaves the shared file alone: another
    // instance may have stored a newer list there.
    if (! isList)
        return;

    // Shown at once when it differs from what is shown: the file may already hold this list
    // (stored by another instance), and then the worker has nothing to tell.
    localSync.submit (fetched);

    if (! LocalSync::sameNotifications (fetched, notifications))
    {
        notifications = std::move (fetched);
        publish();
    }
}

void NotificationManager::notificationsChanged (const juce::Array<Notification>& list)
{
    auto usable = usableNotifications (list, maxNotifications);

    // The worker tells the list it stored; usually that is what is shown already.
    if (sameInOrder (usable, notifications))
        return;

    notifications = std::move (usable);
    publish();
}

void NotificationManager::filterChanged (const juce::Array<FilterEntry>&)
{
    publish();
}

void NotificationManager::setNotifications (const juce::Array<Notification>& list)
{
    notifications = usableNotifications (list, maxNotifications);
}

void NotificationManager::pruneFlags (juce::Array<FilterEntry>& entries)
{
    // Entries are appended in the order notifications are first met, so the first ones are the
    // oldest. Another instance may know notifications this one does not list yet (it fetched
    // later), so an entry is never dropped only because this list lacks it: only the oldest
    // entries of unlisted notifications go, and only while the file holds more than
    // maxFlagEntries.
    auto excess = entries.size() - maxFlagEntries;

    if (excess <= 0)
        return;

    std::unordered_set<juce::String> listed;

    for (auto& n : notifications)
        listed.insert (n.getId());

    juce::Array<FilterEntry> kept;

    for (auto& entry : entries)
    {
        if (excess > 0 && listed.count (entry.id) == 0)
            --excess;
        else
            kept.add (entry);
    }

    entries = filter.save (kept);
}

void NotificationManager::publish()
{
    // Every view looks up the flags of every notification: one read of the file for the pass.
    const LocalFilter::ReadBatch batch (filter);
    auto entries = filter.load();

    if (! notifications.isEmpty())
        pruneFlags (entries);

    std::unordered_map<juce::String, bool> dismissedById; // first entry of each id

    for (auto& entry : entries)
        dismissedById.emplace (entry.id, entry.dismissed);

    // Every notification met for the first time gets an all-false entry, all in one write.
    juce::Array<FilterEntry> fresh;

    for (auto& n : notifications)
    {
        const auto id = n.getId();

        if (dismissedById.count (id) == 0)
        {
            FilterEntry entry;
            entry.id = id;
            fresh.add (entry);
            dismissedById.emplace (id, false);
        }
    }

    (void) filter.addAll (fresh);

    juce::Array<Notification> visible;

    for (auto& n : notifications)
        if (! dismissedById[n.getId()])
            visible.add (n);

    visibleNotifications = std::move (visible);
    listeners.call ([this] (Listener& l) { l.visibleNotificationsChanged (visibleNotifications); });
}

} // namespace ZibAudio::PluginNotifications
