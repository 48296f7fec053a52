#include "notifications/BlockFile.h"

#include <cstdio>

namespace ZibAudio::PluginNotifications
{

namespace
{
    constexpr size_t blockLengthBytes = 8;
    constexpr int fileBufferBytes = 16384;
}

juce::Array<juce::MemoryBlock> splitBlocks (const juce::MemoryBlock& data)
{
    juce::Array<juce::MemoryBlock> blocks;
    const auto* bytes = static_cast<const juce::uint8*> (data.getData());
    const size_t size = data.getSize();
    size_t position = 0;

    while (position < size)
    {
        if (size - position < blockLengthBytes)
            break;

        const auto length = juce::ByteOrder::littleEndianInt64 (bytes + position);
        position += blockLengthBytes;

        if ((juce::uint64) length > (juce::uint64) (size - position))
            break;

        blocks.add (juce::MemoryBlock (bytes + position, (size_t) length));
        position += (size_t) length;
    }

    return blocks;
}

juce::MemoryBlock joinBlocks (const juce::Array<juce::MemoryBlock>& payloads)
{
    juce::MemoryOutputStream out;

    for (auto& payload : payloads)
    {
        out.writeInt64 ((juce::int64) payload.getSize()); // little-endian
        out.write (payload.getData(), payload.getSize());
    }

    return out.getMemoryBlock();
}

bool readNotificationFile (const juce::File& file, juce::MemoryBlock& data)
{
    data.reset();

    if (! file.existsAsFile())
        return false;

    juce::FileInputStream in (file);

    if (! in.openedOk())
        return false;

    // Read from the opened file until its end. (The framework's stream copy sizes the read by
    // the length of the file now at that path: when another instance has just replaced it, that
    // is the new file's length, and the read would mix the old file's bytes with the new size.)
    juce::MemoryOutputStream out;
    char buffer[fileBufferBytes];

    while (out.getDataSize() < maxNotificationFileBytes)
    {
        const auto wanted = juce::jmin (sizeof (buffer), (size_t) maxNotificationFileBytes - out.getDataSize());
        const auto got = in.read (buffer, (int) wanted);

        if (got <= 0)
            break;

        out.write (buffer, (size_t) got);
    }

    data = out.getMemoryBlock();
    return true;
}

bool replaceNotificationFile (const juce::File& file, const juce::MemoryBlock& data)
{
    if (file.isDirectory() || ! file.getParentDirectory().isDirectory())
        return false;

    juce::TemporaryFile temporary (file, juce::TemporaryFile::useHiddenFile);

    {
        juce::FileOutputStream out (temporary.getFile(), fileBufferBytes);

        if (! out.openedOk())
            return false;

        if (data.getSize() > 0 && ! out.write (data.getData(), data.getSize()))
            return false;

        out.flush();

        if (out.getStatus().failed())
            return false;
    }

    // The stream does not report a short write when it flushes its buffer (a full disk, a file
    // size limit): only a temporary file of the whole size replaces the old one.
    if (temporary.getFile().getSize() != (juce::int64) data.getSize())
        return false;

    // A rename within the folder replaces the old file in one step for every reader (the
    // framework's moveFileTo deletes the target first, which would show readers no file at all).
    return std::rename (temporary.getFile().getFullPathName().toRawUTF8(),
                        file.getFullPathName().toRawUTF8()) == 0;
}

int removeStaleReplacements (const juce::File& file, juce::RelativeTime minimumAge)
{
    const auto folder = file.getParentDirectory();

    if (! folder.isDirectory())
        return 0;

    // The framework names the temporary of a hidden replacement "." + name + "_temp" + a random
    // hexadecimal number (with a further number after it, when that name was taken) + extension.
    const auto prefix = "." + file.getFileNameWithoutExtension() + "_temp";
    const auto extension = file.getFileExtension();
    const auto staleBefore = juce::Time::getCurrentTime() - minimumAge;
    int removed = 0;

    for (const auto& candidate : folder.findChildFiles (juce::File::findFiles, false, prefix + "*" + extension))
    {
        const auto name = candidate.getFileName();
        const auto tail = name.substring (prefix.length(), name.length() - extension.length());

        if (! name.startsWith (prefix) || ! name.endsWith (extension) || tail.isEmpty()
            || ! tail.containsOnly ("0123456789abcdefABCDEF_"))
            continue;

        if (candidate.getLastModificationTime() < staleBefore && candidate.deleteFile())
            ++removed;
    }

    return removed;
}

} // namespace ZibAudio::PluginNotifications
