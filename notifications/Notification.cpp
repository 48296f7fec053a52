#include "notifications/Notification.h"

namespace ZibAudio::PluginNotifications
{

Notification::Notification (const juce::var& source) : json (source)
{
    refreshProperties();
}

Notification::Notification (const Notification& other) : json (other.json)
{
    refreshProperties();
}

Notification& Notification::operator= (const Notification& other)
{
    if (this != &other)
    {
        json = other.json;
        refreshProperties();
    }

    return *this;
}

void Notification::refreshProperties()
{
    properties.clear();
    properties.minimiseStorageOverheads();

    if (auto* object = json.getDynamicObject())
        for (auto& property : object->getProperties())
            properties.set (property.name.toString(), property.value.toString());
}

juce::MemoryBlock serialiseNotification (const Notification& notification)
{
    const auto text = juce::JSON::toString (notification.json);
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}

bool jsonNestingWithin (const juce::String& text, int maxDepth)
{
    // Strings are skipped as the framework's parser reads them: quoted by " or ', a backslash
    // taking the next character with it.
    int depth = 0;
    juce::juce_wchar quote = 0;

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();

        if (quote != 0)
        {
            if (c == '\\')
            {
                if (p.isEmpty())
                    break;

                ++p;
            }
            else if (c == quote)
            {
                quote = 0;
            }
        }
        else if (c == '"' || c == '\'')
        {
            quote = c;
        }
        else if (c == '[' || c == '{')
        {
            if (++depth > maxDepth)
                return false;
        }
        else if (c == ']' || c == '}')
        {
            depth = juce::jmax (0, depth - 1);
        }
    }

    return true;
}

juce::var parseJsonBounded (const juce::String& text)
{
    if (! jsonNestingWithin (text))
        return {};

    return juce::JSON::parse (text);
}

} // namespace ZibAudio::PluginNotifications
