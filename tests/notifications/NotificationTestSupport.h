/*
 * Builds shared test data for the notification tests: client configurations, flag entries,
 * notification JSON objects and lists, a service answer made from a list, and raw byte blocks.
 * notificationJson fills every key the Notification constructor is given, with an empty picture,
 * and answerFor serialises each notification's json back into one JSON array. ScratchFolder makes
 * a uniquely named temporary folder for one test's files and removes it when the object goes.
 */
#pragma once

#include "notifications/LocalFilter.h"
#include "notifications/NotificationsConfig.h"
#include "notifications/Notification.h"

#include <juce_core/juce_core.h>

#include <initializer_list>

namespace NotificationTest
{
    using namespace ZibAudio::PluginNotifications;

    // The product's configuration with the given folder and service address.
    inline ClientConfig configFor (const juce::File& folder, const juce::String& baseUrl = "http://127.0.0.1:9/")
    {
        ClientConfig config;
        config.productId = "drellow";
        config.companyName = "Zib Audio";
        config.panelAspectRatio = 1.7f;
        config.bubbleSizeRatio = 1.0f;
        config.folder = folder;
        config.baseUrl = juce::URL (baseUrl);
        return config;
    }

    // One line of the flags file.
    inline FilterEntry filterEntry (const juce::String& id, bool shown, bool read, bool dismissed)
    {
        FilterEntry e;
        e.id = id;
        e.shown = shown;
        e.read = read;
        e.dismissed = dismissed;
        return e;
    }

    // A notification object with an id and a title (and the other keys, fixed).
    inline juce::var notificationJson (const juce::String& id, const juce::String& title = "Title")
    {
        auto* object = new juce::DynamicObject();
        object->setProperty ("id", id);
        // The publication time is stored as a string, not as a number.
        object->setProperty ("publicationTime", "1700000000000");
        object->setProperty ("productId", "drellow");
        object->setProperty ("title", title);
        object->setProperty ("body", "Text of " + id);
        object->setProperty ("url", "https://zibaudio.example/" + id);
        object->setProperty ("metaJson", "{}");
        // An empty picture, so these notifications carry no image.
        object->setProperty ("imageBase64", "");
        return juce::var (object);
    }

    inline Notification notification (const juce::String& id, const juce::String& title = "Title")
    {
        return Notification (notificationJson (id, title));
    }

    inline juce::Array<Notification> notifications (std::initializer_list<const char*> ids)
    {
        juce::Array<Notification> list;

        for (auto* id : ids)
            list.add (notification (id));

        return list;
    }

    // The service's answer holding these notifications, as JSON text.
    inline juce::String answerFor (const juce::Array<Notification>& list)
    {
        juce::Array<juce::var> elements;

        for (auto& n : list)
            elements.add (n.json);

        // The array holds each notification's own json, so its ids and fields match the list
        // passed in.
        return juce::JSON::toString (juce::var (elements));
    }

    inline juce::StringArray idsOf (const juce::Array<Notification>& list)
    {
        juce::StringArray ids;

        for (auto& n : list)
            ids.add (n.getId());

        return ids;
    }

    inline juce::MemoryBlock bytes (std::initializer_list<int> values)
    {
        juce::MemoryBlock block;

        for (auto v : values)
        {
            // Each value is cast to uint8, so values outside 0 to 255 wrap: 256 becomes 0 and -1
            // becomes 255.
            const auto b = (juce::uint8) v;
            block.append (&b, 1);
        }

        return block;
    }

    // A fresh folder under the temporary folder, removed with the object.
    struct ScratchFolder
    {
        // A fresh Uuid in the name keeps each object's folder separate from others. The result of
        // createDirectory is ignored.
        ScratchFolder()
            : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getChildFile ("drellow-notifications-" + juce::Uuid().toString()))
        {
            (void) folder.createDirectory();
        }

        // The deletion is recursive, so every file a test wrote inside the folder goes with it.
        ~ScratchFolder() { (void) folder.deleteRecursively(); }

        juce::File folder;
    };
}
