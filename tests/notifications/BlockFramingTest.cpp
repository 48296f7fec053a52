/*
 * Checks the notification store's building blocks: how byte blocks are framed with a length
 * prefix, the bound on JSON nesting that is checked before parsing, and replacing and reading the
 * shared notification file from several threads. It also checks the Notification record's text
 * properties and the size bounds on its fields. A frame is an 8-byte length with its low byte
 * first, followed by that many payload bytes, as the byte lists below spell out. The helpers
 * bytes, ScratchFolder and notificationJson come from the test support header.
 */
#include "notifications/NotificationTestSupport.h"

#include "notifications/BlockFile.h"
#include "notifications/LocalFilter.h"
#include "notifications/Notification.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace NotificationTest;

TEST (BlockFraming, TheFlagsExampleIsFifteenBytesExactlyAndReadsBack)
{
    FilterEntry entry;
    entry.id = "abc";
    entry.shown = true;
    entry.dismissed = true;

    // The payload of this entry is 7 bytes: the three id bytes, a zero byte, then one byte per
    // flag in the order shown, read, dismissed (1, 0, 1). Framing adds the 8-byte length 7, so the
    // frame is 8 + 7 = 15 bytes.
    const auto framed = joinBlocks ({ LocalFilter::payloadOf (entry) });
    EXPECT_EQ (framed, bytes ({ 7, 0, 0, 0, 0, 0, 0, 0, 0x61, 0x62, 0x63, 0, 1, 0, 1 }));

    const auto blocks = splitBlocks (framed);
    ASSERT_EQ (blocks.size(), 1);
    const auto back = LocalFilter::entryOf (blocks[0]);
    EXPECT_EQ (back.id, "abc");
    EXPECT_TRUE (back.shown);
    EXPECT_FALSE (back.read);
    EXPECT_TRUE (back.dismissed);

    FilterEntry unnamed;
    // A default entry gives four zero bytes, one more than its three false flags.
    EXPECT_EQ (LocalFilter::payloadOf (unnamed), bytes ({ 0, 0, 0, 0 }));
}

TEST (BlockFraming, DamagedDataIsNeverReadPastItsEndAndKeepsTheCompleteBlocksBeforeTheDamage)
{
    // The good block is the length 2 followed by 'h' and 'i', 10 bytes in all.
    const auto good = bytes ({ 2, 0, 0, 0, 0, 0, 0, 0, 'h', 'i' });

    struct Case { const char* what; juce::MemoryBlock tail; };
    // In the 2^64-8 case, the tail's length field ends at offset 18 of the joined data, and 18 +
    // 2^64 - 8 wraps to 10, a position inside the data. Taken alone, 8 + 2^64 - 8 wraps to 0.
    // Either way the length itself has to be refused, not the wrapped sum.
    const Case cases[] = {
        { "nothing after the good block", {} },
        { "a length past the end", bytes ({ 9, 0, 0, 0, 0, 0, 0, 0, 'a', 'b' }) },
        { "the length 2^64-1", bytes ({ 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 'a' }) },
        { "the length 2^63", bytes ({ 0, 0, 0, 0, 0, 0, 0, 0x80, 'a' }) },
        { "the length 2^64-8 (wraps when added to the position)", bytes ({ 0xf8, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff }) },
        { "a short length field", bytes ({ 1, 0, 0, 0, 0 }) },
        { "a single stray byte", bytes ({ 0 }) },
    };

    for (auto& c : cases)
    {
        // The damaged tail on its own heap block of exactly its size, so that AddressSanitizer
        // sees any read past it.
        juce::MemoryBlock data (good);
        data.append (c.tail.getData(), c.tail.getSize());

        const auto blocks = splitBlocks (data);
        // The whole block before the damage is kept, and the damaged tail is dropped without
        // failing the split.
        ASSERT_EQ (blocks.size(), 1) << c.what;
        EXPECT_EQ (blocks[0].toString(), "hi") << c.what;

        // On its own, each tail yields no block, and that includes the empty one.
        EXPECT_TRUE (splitBlocks (c.tail).isEmpty()) << c.what;
    }

    EXPECT_TRUE (splitBlocks ({}).isEmpty());

    // Sixteen zero bytes are two length fields of zero, so a zero length is a valid empty block
    // rather than an end marker.
    const auto empties = splitBlocks (bytes ({ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }));
    ASSERT_EQ (empties.size(), 2);
    EXPECT_EQ (empties[0].getSize(), 0u);
}

TEST (BlockFraming, JsonNestingIsBoundedBeforeTheParserRuns)
{
    struct Case { juce::String text; bool within; };
    // In the last two cases, 30 levels are opened, 50 quoted closers follow, then 10 more levels
    // are opened, for 40 levels, which the test expects to exceed the bound. If the quoted closers
    // counted, the depth would end at 10 instead.
    const Case cases[] = {
        { "[{\"a\": [1, 2, {\"b\": {}}]}]", true },
        { juce::String::repeatedString ("[", maxJsonNestingDepth) + juce::String::repeatedString ("]", maxJsonNestingDepth), true },
        { juce::String::repeatedString ("[", maxJsonNestingDepth + 1), false },
        { "[\"" + juce::String::repeatedString ("[", 100) + "\"]", true },              // brackets inside a string
        { "[\"a backslash ends the text\\", true },                                        // nothing read past its end
        // closing brackets inside strings (single-quoted, or after an escaped quote) close nothing
        { juce::String::repeatedString ("[", 30) + "'" + juce::String::repeatedString ("]", 50) + "'" + juce::String::repeatedString (",[", 10), false },
        { juce::String::repeatedString ("[", 30) + "\"\\\"" + juce::String::repeatedString ("]", 50) + "\"" + juce::String::repeatedString (",[", 10), false },
    };

    for (auto& c : cases)
        EXPECT_EQ (jsonNestingWithin (c.text), c.within) << c.text.substring (0, 80);

    // At 200000 levels, parseJsonBounded gives a void var instead of handing the text to the
    // parser.
    const auto deep = juce::String::repeatedString ("[", 200000) + juce::String::repeatedString ("]", 200000);
    EXPECT_TRUE (parseJsonBounded (deep).isVoid());
    // Text within the bound parses normally.
    EXPECT_TRUE (parseJsonBounded ("[1, {\"id\": \"a\"}]").isArray());
}

// Instances write the same shared file from their own threads and read it between their writes:
// every read gives one writer's whole file, never one file's bytes cut to another's length, and
// no temporary file is left behind.
TEST (BlockFile, ReadsWhileOthersReplaceTheFileGiveOneWholeFile)
{
    ScratchFolder scratch;
    const auto file = scratch.folder.getChildFile ("sync");
    // Each of the 8 writers replaces the file and then reads it back, 150 times.
    constexpr int writers = 8, rounds = 150;

    // Each writer's content differs in both length and byte: writer 3 writes 1000 + 3 × 97 = 1291
    // bytes of 'd'. A read that paired one writer's bytes with another's length would match no
    // writer's content.
    auto contentOf = [] (int writer)
    {
        juce::MemoryBlock data;
        data.setSize (1000 + (size_t) writer * 97);
        data.fillWith ((juce::uint8) ('a' + writer));
        return data;
    };

    std::atomic<int> torn { 0 };
    std::vector<std::thread> threads;

    for (int w = 0; w < writers; ++w)
        threads.emplace_back ([&, w]
        {
            const auto mine = contentOf (w);
            for (int r = 0; r < rounds; ++r)
            {
                (void) replaceNotificationFile (file, mine);

                juce::MemoryBlock seen;
                // A failed read is not counted. Only data that matches no writer's whole content
                // counts as torn.
                if (readNotificationFile (file, seen))
                {
                    bool whole = false;
                    for (int other = 0; other < writers; ++other)
                        whole = whole || seen == contentOf (other);
                    // torn is atomic because all eight threads add to it.
                    torn += whole ? 0 : 1;
                }
            }
        });

    for (auto& t : threads)
        t.join();

    EXPECT_EQ (torn.load(), 0);
    // Exactly one file, the shared one, must remain. The second count includes hidden files, so a
    // hidden temporary file left behind would also fail.
    EXPECT_EQ (scratch.folder.getNumberOfChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, "*"), 1);
    EXPECT_EQ (scratch.folder.getNumberOfChildFiles (juce::File::findFiles, "*"), 1);
}

TEST (NotificationRecord, PropertiesAreTheObjectsValuesAsTextLookedUpIgnoringCase)
{
    // The input mixes types: a number id, a capitalised key and a nested object.
    auto json = juce::JSON::parse ("{\"id\": 42, \"Title\": \"Hello\", \"nested\": {\"x\": 1}}");
    Notification n (json);

    // The number 42 becomes the text "42", and lookups ignore case, so "title" finds "Title". All
    // three top-level keys, the nested object included, become properties.
    EXPECT_EQ (n.getId(), "42");
    EXPECT_EQ (n.properties["title"], "Hello");
    EXPECT_EQ (n.properties.size(), 3);

    // A copy keeps the case-insensitive lookup ("TITLE") and serialises to the same text.
    Notification copy (n);
    EXPECT_EQ (copy.properties["TITLE"], "Hello");
    EXPECT_EQ (serialiseNotification (copy), serialiseNotification (n));

    // A non-object value gives no properties, and a void value gives an empty id.
    EXPECT_EQ (Notification (juce::var (3)).properties.size(), 0);
    EXPECT_EQ (Notification (juce::var()).getId(), "");
    // Pins the known keys and their order.
    EXPECT_EQ (notificationKeys.joinIntoString (","), "id,publicationTime,productId,title,body,url,metaJson,imageBase64");
}

TEST (NotificationRecord, EachFieldIsBoundedAndARecordBeyondABoundIsRefusedWhole)
{
    // text (n) is n ASCII 'x' characters, and so n bytes in UTF-8.
    const auto text = [] (size_t bytes) { return juce::String::repeatedString ("x", (int) bytes); };

    struct Case { const char* key; juce::var value; bool storable; };
    // "é" is two bytes in UTF-8, so title / 2 copies reach the title bound in bytes while holding
    // half as many characters. Adding "x" goes one byte further, and the test expects that to be
    // refused.
    const auto accented = juce::String::repeatedString (juce::CharPointer_UTF8 ("\xc3\xa9"), (int) FieldLimits::title / 2);
    // The object ends up held by reference count in the var that wraps it in the cases table.
    auto* nested = new juce::DynamicObject();
    nested->setProperty ("deep", text (FieldLimits::other));

    // Each bounded field is tried at its bound and one past it. Keys match ignoring case, and an
    // unknown key falls under FieldLimits::other.
    const Case cases[] = {
        { "id",          text (FieldLimits::id),              true },
        { "id",          text (FieldLimits::id + 1),          false },
        { "title",       text (FieldLimits::title),           true },
        { "TITLE",       text (FieldLimits::title + 1),       false },
        { "title",       accented,                            true },  // counted in UTF-8 bytes
        { "title",       accented + "x",                      false },
        { "body",        text (FieldLimits::body),            true },
        { "body",        text (FieldLimits::body + 1),        false },
        { "url",         text (FieldLimits::url),             true },
        { "url",         text (FieldLimits::url + 1),         false },
        { "metaJson",    text (FieldLimits::other + 1),       false },
        { "unknown",     text (FieldLimits::other),           true },
        { "unknown",     juce::var (nested),                  false }, // measured as JSON text
        { "imageBase64", text (FieldLimits::picture),         true },
        { "imageBase64", text (FieldLimits::picture + 1),     false },
    };

    for (auto& c : cases)
    {
        // Each case starts from a fresh record and sets one key, so that key alone decides whether
        // the record can be stored.
        auto json = notificationJson (juce::String (c.key) == "id" ? "" : "n");
        json.getDynamicObject()->setProperty (c.key, c.value);
        EXPECT_EQ (Notification (json).isStorable(), c.storable) << c.key << " " << c.value.toString().length();
    }

    // Fields each within bounds, together beyond the record's: refused; the picture does not count.
    auto crowded = notificationJson ("crowded");
    // Adds five extras of other - 100 bytes each: each is within its own bound, but together they
    // are expected to go over the record's bound.
    for (int i = 0; i < 5; ++i)
        crowded.getDynamicObject()->setProperty ("extra" + juce::String (i), text (FieldLimits::other - 100));
    EXPECT_FALSE (Notification (crowded).isStorable());

    auto pictured = notificationJson ("pictured");
    // Adds three such extras plus a picture at its full bound, which is expected to be storable,
    // so the picture's bytes are left out of the record's total.
    for (int i = 0; i < 3; ++i)
        pictured.getDynamicObject()->setProperty ("extra" + juce::String (i), text (FieldLimits::other - 100));
    pictured.getDynamicObject()->setProperty ("imageBase64", text (FieldLimits::picture));
    EXPECT_TRUE (Notification (pictured).isStorable());
}
