#pragma once

#include "notifications/Notification.h"
#include "notifications/NotificationsConfig.h"

#include <juce_events/juce_events.h>

#include <functional>

namespace ZibAudio::PluginNotifications
{

// Keeps the "sync" file: the last list of notifications received from the service, shared by
// every instance of the plug-in on the machine. A worker thread ("ZibPNServiceLocalSyncWorker",
// low priority) compares each submitted list with the file; only when they differ does it rewrite
// the file and tell the listeners, on the message thread, the list as read back from the file.
//
// The file holds one block (see BlockFile.h) per notification: the UTF-8 text of
// serialiseNotification. It is always replaced whole through a temporary file and a rename.
//
// Threads: the constructor, the destructor, addListener, removeListener and submit run on the
// message thread; readSyncFile and writeSyncFile on either thread. `lock` guards `incoming`,
// `unstored` and every access to the file by this object. The destructor waits for the worker to
// end (it is never killed); the worker ends promptly once told to, and the destructor then stores
// the last submitted list when the worker did not.
class LocalSync : private juce::Thread,
                  private juce::WaitableEvent
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void notificationsChanged (const juce::Array<Notification>& notifications) = 0;
    };

    explicit LocalSync (const ClientConfig& config);
    ~LocalSync() override;

    void addListener (Listener*);
    void removeListener (Listener*);

    // Hands the latest list to the worker, which compares and, when it differs, stores it.
    void submit (const juce::Array<Notification>& notifications);

    // The list the file holds: one notification per complete block, in order; an empty list
    // for a missing, empty or unreadable file. A block that is not a JSON object (or nests too
    // deep) gives a notification with no properties.
    juce::Array<Notification> readSyncFile();

    // Replaces the file's content with the list and returns the list read back. `written` (when
    // given) tells whether the file was replaced; when it was not, the file is unchanged.
    juce::Array<Notification> writeSyncFile (const juce::Array<Notification>& notifications,
                                             bool* written = nullptr);

    // Same notifications: every id of each list is found in the other, and the first notification
    // with that id there serialises to the same bytes. Order and repeats do not matter.
    static bool sameNotifications (const juce::Array<Notification>& a, const juce::Array<Notification>& b);

    juce::File getSyncFile() const { return syncFile; }

    // Runs on the worker at the end of each pass over a submitted list, whatever the pass did
    // (for tests: they wait for the worker's pass before they look at the file and the
    // listeners). Set it before the first submit.
    std::function<void()> afterPass;

    static constexpr const char* threadName = "ZibPNServiceLocalSyncWorker";

private:
    void run() override;
    // Compares the list with the file and, when they differ, stores it and tells the listeners.
    // False when told to stop before the list was compared and stored (worker only).
    bool store (const juce::Array<Notification>& latest);
    // True when the worker was asked to stop (only ever on the worker's own thread).
    bool stopping() const;

    ClientConfig config;
    juce::CriticalSection lock;
    juce::Array<Notification> incoming;
    bool unstored = false; // `incoming` was submitted and the worker has not dealt with it
    juce::ListenerList<Listener> listeners;
    juce::File syncFile;
    juce::WeakReference<LocalSync> selfReference;

    JUCE_DECLARE_WEAK_REFERENCEABLE (LocalSync)
    JUCE_DECLARE_NON_COPYABLE (LocalSync)
};

} // namespace ZibAudio::PluginNotifications
