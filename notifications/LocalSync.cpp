#include "notifications/LocalSync.h"

#include "notifications/BlockFile.h"

#include <unordered_map>

namespace ZibAudio::PluginNotifications
{

namespace
{
    // Where each id first stands in a list.
    std::unordered_map<juce::String, int> firstIndexById (const juce::Array<Notification>& list)
    {
        std::unordered_map<juce::String, int> firstIndex;
        firstIndex.reserve ((size_t) list.size());

        for (int i = 0; i < list.size(); ++i)
            firstIndex.emplace (list.getReference (i).getId(), i); // keeps the first one

        return firstIndex;
    }

    // Every notification of `list` has a first namesake in `other` that serialises alike.
    bool allFoundIn (const juce::Array<Notification>& list, const juce::Array<Notification>& other,
                     const std::unordered_map<juce::String, int>& firstInOther)
    {
        for (auto& n : list)
        {
            const auto found = firstInOther.find (n.getId());

            if (found == firstInOther.end() || ! sameNotification (n, other.getReference (found->second)))
                return false;
        }

        return true;
    }
}

LocalSync::LocalSync (const ClientConfig& c)
    : juce::Thread (threadName),
      juce::WaitableEvent (false),
      config (c)
{
    if (! config.folder.isDirectory())
        (void) config.folder.createDirectory();

    syncFile = config.folder.getChildFile ("sync");

    if (! syncFile.exists())
        (void) syncFile.create();

    selfReference = this; // made here, on the message thread; the worker only copies it
    startThread (juce::Thread::Priority::low);
}

LocalSync::~LocalSync()
{
    // Waits for the worker to end, however long that takes: a thread stopped with a time-out
    // is killed when it runs out, and a killed worker would leave `lock` held and its files half
    // written while this object is freed under it. The wait is short: the worker looks at the
    // exit signal between notifications and between its steps, so what remains is at most one
    // read or write of a bounded local file, the same I/O the message thread does itself for
    // every flag lookup.
    signalThreadShouldExit();
    signal();
    stopThread (-1);

    // A list submitted just before the end that the worker did not get to store (it had not
    // woken yet, or was told to stop half-way) is stored here, as the worker would have: only
    // when the file holds something else. Without this, an editor closed right after its answer
    // would leave the answer out of the cache. Nobody is told: this object is going.
    juce::Array<Notification> last;
    bool lastUnstored = false;

    {
        const juce::ScopedLock sl (lock);
        last = incoming;
        lastUnstored = unstored;
    }

    if (lastUnstored && ! sameNotifications (last, readSyncFile()))
        (void) writeSyncFile (last);

    masterReference.clear();
}

void LocalSync::addListener (Listener* listener)
{
    listeners.add (listener);
}

void LocalSync::removeListener (Listener* listener)
{
    listeners.remove (listener);
}

void LocalSync::submit (const juce::Array<Notification>& notifications)
{
    {
        const juce::ScopedLock sl (lock);
        incoming = notifications;
        unstored = true;
    }

    signal();
}

bool LocalSync::stopping() const
{
    return juce::Thread::getCurrentThread() == this && threadShouldExit();
}

juce::Array<Notification> LocalSync::readSyncFile()
{
    juce::MemoryBlock data;

    {
        const juce::ScopedLock sl (lock);

        if (! readNotificationFile (syncFile, data))
            return {};
    }

    juce::Array<Notification> list;

    for (auto& block : splitBlocks (data))
    {
        if (stopping())
            return {};

        const auto text = juce::String::fromUTF8 (static_cast<const char*> (block.getData()), (int) block.getSize());
        list.add (Notification (parseJsonBounded (text)));
    }

    return list;
}

juce::Array<Notification> LocalSync::writeSyncFile (const juce::Array<Notification>& notifications, bool* written)
{
    if (written != nullptr)
        *written = false;

    juce::Array<juce::MemoryBlock> payloads;

    for (auto& n : notifications)
    {
        if (stopping())
            return {};

        payloads.add (serialiseNotification (n));
    }

    if (stopping())
        return {};

    const auto data = joinBlocks (payloads);
    bool replaced = false;

    {
        const juce::ScopedLock sl (lock);
        replaced = replaceNotificationFile (syncFile, data);
    }

    if (written != nullptr)
        *written = replaced;

    if (stopping())
        return {};

    return readSyncFile();
}

bool LocalSync::sameNotifications (const juce::Array<Notification>& a, const juce::Array<Notification>& b)
{
    return allFoundIn (a, b, firstIndexById (b)) && allFoundIn (b, a, firstIndexById (a));
}

void LocalSync::run()
{
    while (! threadShouldExit())
    {
        juce::WaitableEvent::wait (-1);

        if (threadShouldExit())
            return;

        juce::Array<Notification> latest;

        {
            const juce::ScopedLock sl (lock);
            latest = incoming;
            unstored = false;
        }

        if (! store (latest))
        {
            // Told to stop before the list was compared and stored: the destructor stores it.
            const juce::ScopedLock sl (lock);
            unstored = true;
            return;
        }

        if (afterPass)
            afterPass();
    }
}

bool LocalSync::store (const juce::Array<Notification>& latest)
{
    if (! syncFile.existsAsFile())
    {
        // Deleted since the start: store the list, tell nobody.
        bool written = false;
        (void) writeSyncFile (latest, &written);
        return written || ! threadShouldExit();
    }

    const auto stored = readSyncFile();

    if (threadShouldExit())
        return false;

    if (sameNotifications (latest, stored))
        return true;

    bool written = false;
    auto readBack = writeSyncFile (latest, &written);

    // A write that failed changed nothing: there is no change to tell.
    if (! written)
        return ! threadShouldExit();

    if (! threadShouldExit())
        juce::MessageManager::callAsync ([weakThis = selfReference, readBack]
        {
            if (auto* self = weakThis.get())
                self->listeners.call ([&] (Listener& l) { l.notificationsChanged (readBack); });
        });

    return true;
}

} // namespace ZibAudio::PluginNotifications
