#pragma once

#include "notifications/Notification.h"
#include "notifications/NotificationsConfig.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <optional>

namespace ZibAudio::PluginNotifications
{

// What the user has done with one notification.
struct FilterEntry
{
    juce::String id;        // the notification's id
    bool shown = false;     // the bubble has announced it
    bool read = false;      // its card was opened
    bool dismissed = false; // removed from the visible list
};

// The "filter" file: one FilterEntry per notification the client has met, shared by every
// instance of the plug-in. Nothing is kept in memory between operations: every lookup reads the
// whole file, every change replaces it whole (temporary file and rename), so each operation sees
// what other instances wrote before it. Only within a ReadBatch (one pass of the views over the
// list) is the file read once for all the lookups of the pass.
//
// The file holds one block (see BlockFile.h) per entry: the id as UTF-8, a zero byte, then one
// byte each (1 or 0) for shown, read and dismissed. An entry whose id is longer than any stored
// notification's (FieldLimits::id) is not read, and so is dropped at the next write.
//
// Message thread only.
class LocalFilter
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void filterChanged (const juce::Array<FilterEntry>& entries) = 0;
    };

    explicit LocalFilter (const ClientConfig& config);

    void addListener (Listener*);
    void removeListener (Listener*);

    // The entries the file holds, in order; empty for a missing, empty or unreadable file.
    juce::Array<FilterEntry> load() const;

    // Replaces the file's content with the entries and returns what the file then holds. Tells
    // nobody. `written` (when given) tells whether the file was replaced.
    juce::Array<FilterEntry> save (const juce::Array<FilterEntry>& entries, bool* written = nullptr);

    // The notification's entry; a new all-false entry is added (and the listeners told) when it
    // has none.
    FilterEntry get (const Notification& notification);

    // Appends an entry. The listeners are told only when the file took it; when it could not be
    // written the entry is returned all the same and nobody is told (so that a listener that
    // looks the entry up again cannot loop for ever).
    FilterEntry add (const FilterEntry& entry);

    // Appends the entries with one write; tells nobody. Returns whether the file took them.
    bool addAll (const juce::Array<FilterEntry>& entries);

    // Sets the flags of the first entry with this id (adding it when there is none, through
    // `add`). With notify, the listeners are told.
    FilterEntry update (const FilterEntry& entry, bool notify);

    // Applies `change` to the first entry of each notification (a new all-false entry, changed,
    // for one that has none) with one read and one write of the file. With notify, the listeners
    // are told once.
    void changeAll (const juce::Array<Notification>& notifications,
                    const std::function<void (FilterEntry&)>& change, bool notify);

    // The notification's entry, or an entry with an empty id when it has none. Never writes and
    // tells nobody.
    FilterEntry find (const Notification& notification) const;

    juce::File getFilterFile() const { return filterFile; }

    // While one is alive, reads return what the file held at the first read in it (or at this
    // object's last write) instead of reading and parsing the whole file again: a pass in which
    // every view looks up the flags of every notification reads the file once, not several times
    // per notification (seconds for a long list). Other instances' writes show at the next pass.
    // Batches may nest.
    class ReadBatch
    {
    public:
        explicit ReadBatch (const LocalFilter& f) : filter (f) { ++filter.batchDepth; }
        ~ReadBatch();

    private:
        const LocalFilter& filter;
        JUCE_DECLARE_NON_COPYABLE (ReadBatch)
    };

    // How many times the file has been read.
    int getFileReadCount() const { return fileReads; }

    static juce::MemoryBlock payloadOf (const FilterEntry& entry);
    static FilterEntry entryOf (const juce::MemoryBlock& payload);

private:
    void tellListeners (const juce::Array<FilterEntry>& entries);
    juce::Array<FilterEntry> readFile() const;
    // The entries to look up in: the batch's copy, or the file read into `scratch`.
    const juce::Array<FilterEntry>& current (juce::Array<FilterEntry>& scratch) const;

    ClientConfig config;
    juce::File filterFile;
    juce::ListenerList<Listener> listeners;

    mutable int batchDepth = 0;
    mutable std::optional<juce::Array<FilterEntry>> batchEntries;
    mutable int fileReads = 0;

    JUCE_DECLARE_NON_COPYABLE (LocalFilter)
};

} // namespace ZibAudio::PluginNotifications
