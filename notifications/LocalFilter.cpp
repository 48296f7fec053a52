/*
 * Keeps per-notification user flags in the shared filter file, reading the file whole for each
 * lookup and rewriting it whole for each change. payloadOf encodes each entry as a block and
 * entryOf decodes it; readFile parses the file, and save writes it and then reads it back. Lookups
 * go through current, which, while a ReadBatch is alive, serves one cached copy filled at the
 * first read and refreshed by save. Listeners always receive the entries as read back from the
 * file, not the entries that were passed in.
 */
#include "notifications/LocalFilter.h"

#include "notifications/BlockFile.h"

namespace ZibAudio::PluginNotifications
{

namespace
{
    // An id, its terminating zero and the three flags.
    constexpr size_t maxPayloadBytes = FieldLimits::id + 1 + 3;

    // A linear search that returns the first match or -1. When ids repeat, no lookup here ever
    // reaches the later entries.
    int indexOfId (const juce::Array<FilterEntry>& entries, const juce::String& id)
    {
        for (int i = 0; i < entries.size(); ++i)
            if (entries.getReference (i).id == id)
                return i;

        return -1;
    }
}

LocalFilter::LocalFilter (const ClientConfig& c) : config (c)
{
    if (! config.folder.isDirectory())
        (void) config.folder.createDirectory();

    filterFile = config.folder.getChildFile ("filter");

    if (! filterFile.exists())
        (void) filterFile.create();
}

void LocalFilter::addListener (Listener* listener)
{
    listeners.add (listener);
}

void LocalFilter::removeListener (Listener* listener)
{
    listeners.remove (listener);
}

// For the id "ab" with only shown set, the payload is the six bytes a, b, 0, 1, 0, 0, in the order
// entryOf reads them back.
juce::MemoryBlock LocalFilter::payloadOf (const FilterEntry& entry)
{
    juce::MemoryOutputStream out;
    out.writeString (entry.id);
    out.writeBool (entry.shown);
    out.writeBool (entry.read);
    out.writeBool (entry.dismissed);
    return out.getMemoryBlock();
}

FilterEntry LocalFilter::entryOf (const juce::MemoryBlock& payload)
{
    juce::MemoryInputStream in (payload, false);
    FilterEntry entry;
    entry.id = in.readString();
    entry.shown = in.readBool();
    entry.read = in.readBool();
    entry.dismissed = in.readBool();
    return entry;
}

LocalFilter::ReadBatch::~ReadBatch()
{
    // Only the outermost batch drops the cache, so nested batches share one read; the first lookup
    // after the batch reads the file again.
    if (--filter.batchDepth == 0)
        filter.batchEntries.reset();
}

const juce::Array<FilterEntry>& LocalFilter::current (juce::Array<FilterEntry>& scratch) const
{
    if (batchDepth > 0)
    {
        // The cache is filled at the first lookup of the batch, not when the batch starts, so a
        // batch that makes no lookups reads nothing.
        if (! batchEntries.has_value())
            batchEntries = readFile();

        return *batchEntries;
    }

    scratch = readFile();
    return scratch;
}

juce::Array<FilterEntry> LocalFilter::load() const
{
    juce::Array<FilterEntry> scratch;
    return current (scratch);
}

juce::Array<FilterEntry> LocalFilter::readFile() const
{
    ++fileReads;
    juce::MemoryBlock data;

    if (! readNotificationFile (filterFile, data))
        return {};

    juce::Array<FilterEntry> entries;

    // An entry whose id is longer than any stored notification's can match none: it is left out
    // (and so dropped at the next write), which also heals a file a service once bloated.
    for (auto& block : splitBlocks (data))
        if (block.getSize() <= maxPayloadBytes)
            entries.add (entryOf (block));

    return entries;
}

juce::Array<FilterEntry> LocalFilter::save (const juce::Array<FilterEntry>& entries, bool* written)
{
    juce::Array<juce::MemoryBlock> payloads;

    for (auto& entry : entries)
        payloads.add (payloadOf (entry));

    const bool replaced = replaceNotificationFile (filterFile, joinBlocks (payloads));

    if (written != nullptr)
        *written = replaced;

    // The file's content is returned rather than the input, so entries with over-long ids are
    // already gone from it. When the write failed, this is the old content.
    auto stored = readFile();

    // Keeps a live batch's cache in step with this write, so later lookups in the batch see the
    // change without another read.
    if (batchDepth > 0)
        batchEntries = stored;

    return stored;
}

void LocalFilter::tellListeners (const juce::Array<FilterEntry>& entries)
{
    // The framework's listener iterator puts its own address into the list and takes it out again
    // when it ends; GCC 12 sees only the first half and calls it a dangling pointer.
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdangling-pointer")
    listeners.call ([&] (Listener& l) { l.filterChanged (entries); });
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
}

FilterEntry LocalFilter::get (const Notification& notification)
{
    const auto id = notification.getId();
    const auto entries = load();
    const auto index = indexOfId (entries, id);

    if (index >= 0)
        return entries.getReference (index);

    // A missing id costs a write: the new all-false entry is appended through add, which tells the
    // listeners.
    FilterEntry fresh;
    fresh.id = id;
    return add (fresh);
}

FilterEntry LocalFilter::add (const FilterEntry& entry)
{
    auto entries = load();
    entries.add (entry);

    bool written = false;
    const auto stored = save (entries, &written);

    if (written)
        tellListeners (stored);

    return entry;
}

bool LocalFilter::addAll (const juce::Array<FilterEntry>& newEntries)
{
    // There is nothing to write, so an empty list counts as taken and the file is not touched.
    if (newEntries.isEmpty())
        return true;

    auto entries = load();
    entries.addArray (newEntries);

    bool written = false;
    (void) save (entries, &written);
    return written;
}

FilterEntry LocalFilter::update (const FilterEntry& entry, bool notify)
{
    auto entries = load();
    const auto index = indexOfId (entries, entry.id);

    // A new id goes through add, which tells the listeners whenever the file was written, whatever
    // notify says.
    if (index < 0)
        return add (entry);

    auto& stored = entries.getReference (index);
    stored.shown = entry.shown;
    stored.read = entry.read;
    stored.dismissed = entry.dismissed;

    const auto saved = save (entries);

    if (notify)
        tellListeners (saved);

    return entry;
}

void LocalFilter::changeAll (const juce::Array<Notification>& notifications,
                             const std::function<void (FilterEntry&)>& change, bool notify)
{
    auto entries = load();

    for (auto& notification : notifications)
    {
        const auto id = notification.getId();
        auto index = indexOfId (entries, id);

        if (index < 0)
        {
            FilterEntry fresh;
            fresh.id = id;
            // The fresh entry joins the working copy, so a notification listed twice is changed
            // twice on the same entry.
            entries.add (fresh);
            index = entries.size() - 1;
        }

        change (entries.getReference (index));
    }

    const auto saved = save (entries);

    // With notify, the listeners are told even when the write failed; they then receive the
    // unchanged content read back from the file.
    if (notify)
        tellListeners (saved);
}

FilterEntry LocalFilter::find (const Notification& notification) const
{
    const auto id = notification.getId();
    juce::Array<FilterEntry> scratch;

    for (auto& entry : current (scratch))
        if (entry.id == id)
            return entry;

    return {};
}

} // namespace ZibAudio::PluginNotifications
