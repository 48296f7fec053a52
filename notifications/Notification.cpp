#include "notifications/Notification.h"

#include <cstring>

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

bool Notification::hasUsableId() const
{
    auto* object = json.getDynamicObject();

    if (object == nullptr)
        return false;

    // The value `properties` took its "id" text from: the last key that matches ignoring case.
    const juce::var* id = nullptr;

    for (auto& property : object->getProperties())
        if (property.name.toString().equalsIgnoreCase ("id"))
            id = &property.value;

    return id != nullptr && ! id->isObject() && ! id->isArray() && getId().isNotEmpty();
}

size_t FieldLimits::forKey (const juce::String& key)
{
    if (key.equalsIgnoreCase ("id"))
        return id;

    if (key.equalsIgnoreCase ("title"))
        return title;

    if (key.equalsIgnoreCase ("body"))
        return body;

    if (key.equalsIgnoreCase ("url"))
        return url;

    if (isPictureKey (key))
        return picture;

    return other;
}

bool Notification::withinFieldLimits() const
{
    auto* object = json.getDynamicObject();

    if (object == nullptr)
        return true;

    size_t recordBytes = 0;

    for (auto& property : object->getProperties())
    {
        const auto& value = property.value;
        const auto name = property.name.toString();
        const auto limit = FieldLimits::forKey (name);

        // Only a text can be long without being large to serialise first; anything else is
        // measured by its JSON text, bounded by what was parsed.
        const size_t bytes = value.isString() ? value.toString().getNumBytesAsUTF8()
                                              : juce::JSON::toString (value, true).getNumBytesAsUTF8();

        if (bytes > limit)
            return false;

        if (! FieldLimits::isPictureKey (name))
        {
            recordBytes += bytes + name.getNumBytesAsUTF8();

            if (recordBytes > FieldLimits::record)
                return false;
        }
    }

    return true;
}

juce::MemoryBlock serialiseNotification (const Notification& notification)
{
    const auto text = juce::JSON::toString (notification.json);
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}

bool sameJson (const juce::var& a, const juce::var& b)
{
    if (a.isString() || b.isString())
        return a.isString() && b.isString() && a.toString() == b.toString();

    if (a.isBool() || b.isBool())
        return a.isBool() && b.isBool() && (bool) a == (bool) b;

    if (a.isInt() || a.isInt64() || b.isInt() || b.isInt64())
        return (a.isInt() || a.isInt64()) && (b.isInt() || b.isInt64()) && (juce::int64) a == (juce::int64) b;

    if (a.isDouble() || b.isDouble())
    {
        const double x = a, y = b;
        return a.isDouble() && b.isDouble() && std::memcmp (&x, &y, sizeof (double)) == 0;
    }

    if (auto* first = a.getArray())
    {
        auto* second = b.getArray();

        if (second == nullptr || first->size() != second->size())
            return false;

        for (int i = 0; i < first->size(); ++i)
            if (! sameJson (first->getReference (i), second->getReference (i)))
                return false;

        return true;
    }

    if (auto* first = a.getDynamicObject())
    {
        auto* second = b.getDynamicObject();

        if (second == nullptr)
            return false;

        if (first == second)
            return true;

        auto& p = first->getProperties();
        auto& q = second->getProperties();

        if (p.size() != q.size())
            return false;

        for (int i = 0; i < p.size(); ++i)
            if (p.getName (i) != q.getName (i) || ! sameJson (p.getValueAt (i), q.getValueAt (i)))
                return false;

        return true;
    }

    if (b.isArray() || b.getDynamicObject() != nullptr)
        return false;

    // void, undefined, methods and binary data: what serialises alike
    return juce::JSON::toString (a) == juce::JSON::toString (b);
}

namespace
{
    // Calls `visit` with each character of the text outside strings, until it returns false.
    // Strings are skipped as the framework's parser reads them: quoted by " or ', a backslash
    // taking the next character with it.
    template <typename Visit>
    bool visitOutsideStrings (const juce::String& text, Visit&& visit)
    {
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

                    // Read, not stepped over: a step by the first byte's length would leave the
                    // text when it ends inside a multi-byte character.
                    (void) p.getAndAdvance();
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
            else if (! visit (c))
            {
                return false;
            }
        }

        return true;
    }
}

bool jsonNestingWithin (const juce::String& text, int maxDepth)
{
    int depth = 0;

    return visitOutsideStrings (text, [&] (juce::juce_wchar c)
    {
        if (c == '[' || c == '{')
            return ++depth <= maxDepth;

        if (c == ']' || c == '}')
            depth = juce::jmax (0, depth - 1);

        return true;
    });
}

bool jsonNumbersWithin (const juce::String& text)
{
    enum class Part { none, integer, fraction, exponent };
    auto part = Part::none;
    int digits = 0;
    bool afterMinus = false;

    const bool within = visitOutsideStrings (text, [&] (juce::juce_wchar c)
    {
        // The framework's parser takes whatever follows a minus sign (after white space) as the
        // number's first digit, so "-[" followed by digits starts a number worth 43 and more.
        // Only a digit may follow one here.
        if (afterMinus)
        {
            if (juce::CharacterFunctions::isWhitespace (c))
                return true;

            if (c < '0' || c > '9')
                return false;

            afterMinus = false;
        }
        else if (c == '-' && part != Part::exponent)
        {
            afterMinus = true;
            part = Part::none;
            return true;
        }

        if (c >= '0' && c <= '9')
        {
            if (part == Part::none)
                part = Part::integer, digits = 0;

            ++digits;
            return part == Part::fraction
                || digits <= (part == Part::integer ? maxJsonIntegerDigits : maxJsonExponentDigits);
        }

        if (part == Part::integer && c == '.')
            part = Part::fraction;
        else if (part != Part::none && part != Part::exponent && (c == 'e' || c == 'E'))
            part = Part::exponent, digits = 0;
        else if (! (part == Part::exponent && digits == 0 && (c == '+' || c == '-')))
            part = Part::none;

        return true;
    });

    // A minus sign at the end would have the parser read its first digit past the end.
    return within && ! afterMinus;
}

juce::var parseJsonBounded (const juce::String& text)
{
    // Text made from broken UTF-8 is refused first: the framework's parser steps over white space
    // by each character's first byte, but reads characters by their valid bytes, so a broken
    // character could carry its white-space skip past the text's end.
    const auto* bytes = text.toRawUTF8();

    if (! juce::CharPointer_UTF8::isValidString (bytes, (int) std::strlen (bytes)))
        return {};

    if (! jsonNestingWithin (text) || ! jsonNumbersWithin (text))
        return {};

    return juce::JSON::parse (text);
}

juce::Array<Notification> parseNotificationList (const juce::String& text, int maxCount, bool* isList)
{
    const auto parsed = parseJsonBounded (text);

    if (isList != nullptr)
        *isList = parsed.isArray();

    juce::Array<Notification> list;

    if (auto* elements = parsed.getArray())
    {
        for (auto& element : *elements)
        {
            if (list.size() >= maxCount)
                break;

            if (element.isObject())
            {
                Notification n (element);

                if (n.isStorable())
                    list.add (std::move (n));
            }
        }
    }

    return list;
}

} // namespace ZibAudio::PluginNotifications
