#pragma once

// How the fuzzers read their inputs, shared with the ordinary tests that run every input that
// once crashed a fuzzer (tests/fuzz/regressions/). Needs only the framework's core.
#include "notifications/BlockFile.h"
#include "notifications/Notification.h"

namespace FuzzInputs
{
    // A picture input: a mode byte, then the rest. An even mode takes the rest as the picture's
    // bytes and gives their Base64 text; an odd one takes the rest as the text itself, so that
    // the Base64 reader is fuzzed too.
    inline juce::String pictureText (const std::uint8_t* data, std::size_t size)
    {
        if (size == 0)
            return {};

        if ((data[0] & 1) == 0)
            return juce::Base64::toBase64 (data + 1, size - 1);

        return juce::String::fromUTF8 (reinterpret_cast<const char*> (data + 1), (int) (size - 1));
    }

    // An answer input goes both ways the notification files see data: as the service's answer
    // text, whose notifications are then framed and read back as the sync file stores them, and
    // as the content of a damaged sync file. Returns the notifications read back from both.
    inline int parseAnswerAndFraming (const std::uint8_t* data, std::size_t size)
    {
        using namespace ZibAudio::PluginNotifications;
        const int maxNotifications = 1000; // as many as the manager keeps

        // The answer: the notifications the manager keeps of it.
        const auto answer = parseNotificationList (juce::String::fromUTF8 (reinterpret_cast<const char*> (data), (int) size), maxNotifications);

        juce::Array<juce::MemoryBlock> payloads;

        for (auto& n : answer)
            payloads.add (serialiseNotification (n));

        int count = 0;
        const auto stored = splitBlocks (joinBlocks (payloads));

        // Framing gives back exactly what it was given.
        if (stored != payloads)
            __builtin_trap();

        const auto damaged = splitBlocks (juce::MemoryBlock (data, size));

        for (auto* blocks : { &stored, &damaged })
        {
            for (auto& block : *blocks)
            {
                Notification n (parseJsonBounded (juce::String::fromUTF8 (static_cast<const char*> (block.getData()), (int) block.getSize())));
                count += n.hasUsableId() ? 1 : 0;
                count += n.properties["imageBase64"].length() > 0 ? 1 : 0;
            }
        }

        return count;
    }
}
