#pragma once

#include <juce_core/juce_core.h>

namespace ZibAudio::PluginNotifications
{

// The keys of a notification record, in this order; the first one identifies a notification.
inline const juce::StringArray notificationKeys { "id", "publicationTime", "productId", "title",
                                                  "body", "url", "metaJson", "imageBase64" };

// One notification as the service sent it: the parsed JSON and each of its properties as text.
// Copies share the JSON object (as every copy of a juce::var does) and rebuild the properties.
class Notification
{
public:
    Notification() = default;
    Notification (const juce::var& json);
    Notification (const Notification& other);
    Notification& operator= (const Notification& other);
    // A move takes the properties along: they already belong to the JSON that moves.
    Notification (Notification&&) noexcept = default;
    Notification& operator= (Notification&&) noexcept = default;

    // Rebuilds `properties` from `json`: one text per property of a JSON object, nothing otherwise.
    void refreshProperties();

    // The text of the "id" property; empty when there is none. Two notifications are the same
    // notification when their ids are equal (exact comparison).
    juce::String getId() const { return properties["id"]; }

    // True when the record has an id that names it the same way at every reading: a JSON object
    // whose "id" has a non-empty text and is no object or array. An object's text is its address
    // in memory, which changes each time the record is parsed, and an array's is "[Array]" for
    // every array: such ids name nothing, and their records count as having no id.
    bool hasUsableId() const;

    // True when every value is within its bound of FieldLimits::forKey, and all values but the
    // picture, with their keys, together within FieldLimits::record.
    bool withinFieldLimits() const;

    // A record that is kept and stored: a usable id and every field within its bound.
    bool isStorable() const { return hasUsableId() && withinFieldLimits(); }

    juce::var json;
    juce::StringPairArray properties { true }; // keys compared ignoring case
};

// The bounds of what one stored notification may hold, in bytes of each value's UTF-8 text (a
// value that is no text: of its JSON text). Far beyond any real notification, they keep a broken
// or hostile service from filling the shared files: the "filter" file holds one id per entry and
// is read and rewritten at every flag change. A record beyond any bound is refused whole (an id
// cut short would name another notification, a link cut short would lead elsewhere).
struct FieldLimits
{
    static constexpr size_t id = 256;
    static constexpr size_t title = 4096;
    static constexpr size_t body = 65536;
    static constexpr size_t url = 8192;
    static constexpr size_t picture = 4 * 1024 * 1024; // as large as a whole answer may be
    static constexpr size_t other = 65536;             // every other key, known or not
    static constexpr size_t record = 256 * 1024;       // all values but the picture together

    // The bound of the value under `key` (keys compared ignoring case, as `properties` does).
    static size_t forKey (const juce::String& key);

    static bool isPictureKey (const juce::String& key) { return key.equalsIgnoreCase ("imageBase64"); }
};

// The bytes a notification is stored and compared as: the UTF-8 text of juce::JSON::toString
// of its JSON (default formatting), without a terminating zero.
juce::MemoryBlock serialiseNotification (const Notification& notification);

// True when two JSON values serialise to the same bytes with serialiseNotification: the same
// kinds of value, equal texts, bit-equal numbers, arrays element by element, objects with the same
// property names in the same order and equal values. Decided on the trees, without serialising.
bool sameJson (const juce::var& a, const juce::var& b);

// The same notification record: sameJson of both.
inline bool sameNotification (const Notification& a, const Notification& b) { return sameJson (a.json, b.json); }

// The deepest nesting of arrays and objects that is parsed; deeper text is refused unparsed, so
// that no input can exhaust the parser's stack.
inline constexpr int maxJsonNestingDepth = 32;

// True when no array or object in the text nests deeper than maxDepth (strings, quoted by " or ', are skipped).
bool jsonNestingWithin (const juce::String& text, int maxDepth = maxJsonNestingDepth);

// The framework's parser gathers the digits a number starts with (before any fraction) in a
// 64-bit integer, and those of its exponent in a 32-bit one: more digits than these overflow them.
inline constexpr int maxJsonIntegerDigits = 18;
inline constexpr int maxJsonExponentDigits = 9;

// True when no number outside strings has more integer or exponent digits than those, and every
// minus sign outside strings is followed (after white space) by a digit.
bool jsonNumbersWithin (const juce::String& text);

// juce::JSON::parse for text that is valid UTF-8, whose nesting is within maxJsonNestingDepth and
// whose numbers are within jsonNumbersWithin; void otherwise.
juce::var parseJsonBounded (const juce::String& text);

// The notifications of a service answer: the storable objects of a JSON array, in its order, at
// most maxCount of them; nothing when the text is not a JSON array (or is refused unparsed).
// `isList`, when given, tells whether the text was a JSON array.
juce::Array<Notification> parseNotificationList (const juce::String& text, int maxCount, bool* isList = nullptr);

} // namespace ZibAudio::PluginNotifications
