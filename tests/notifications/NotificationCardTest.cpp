/*
 * Checks the notification card's layout and drawing, the decoding and budget of its pictures, its
 * date and link handling, and how the holder of cards reacts to clicks. Cards are built over a
 * fixture whose folder caches one notification before the manager is made, so the manager starts
 * with that list. Crafted Base64 and raw header bytes go straight to NotificationPicture's static
 * functions. The click tests go through NotificationsHolder, which rebuilds its cards when a flag
 * changes, so after a click a card is always fetched again from the holder.
 */
#include "notifications/NotificationElement.h"
#include "notifications/NotificationsHolder.h"

#include "NotificationViewsTestSupport.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"

#include <gtest/gtest.h>

#include <ctime>

using namespace ViewsTest;
using TestSupport::leftButton;
using TestSupport::mouseEvent;
using TestSupport::rightButton;

namespace
{
    // A PNG header (signature and IHDR) claiming the given size, with nothing after it.
    juce::String pngHeaderBase64 (juce::uint32 width, juce::uint32 height)
    {
        // Writes the PNG signature and an IHDR chunk with a 13-byte length, then width and height
        // big-endian as PNG stores them; no image data follows, so the size is only claimed and
        // must be refused from the header alone.
        juce::MemoryOutputStream out;
        const juce::uint8 signature[] = { 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a };
        out.write (signature, 8);
        out.writeIntBigEndian (13);
        out.write ("IHDR", 4);
        out.writeIntBigEndian ((int) width);
        out.writeIntBigEndian ((int) height);
        const juce::uint8 rest[] = { 8, 6, 0, 0, 0, 0, 0, 0, 0 };
        out.write (rest, sizeof (rest));
        return juce::Base64::toBase64 (out.getData(), out.getDataSize());
    }

    juce::MemoryBlock bytesOf (std::initializer_list<int> values)
    {
        juce::MemoryBlock block;
        for (auto v : values)
            block.append (&v, 1);
        return block;
    }

    // A card of one notification with a manager over a folder that caches it.
    struct CardFixture
    {
        // The manager is made in the body, after the folder has cached the notification; members
        // are destroyed in reverse order, so the manager goes before the folder.
        explicit CardFixture (const NotificationSpec& spec)
            : notification (makeNotification (spec))
        {
            folder.cache ({ notification });
            manager = std::make_unique<NotificationManager> (folder.config);
        }

        NotificationFolder folder;
        Notification notification;
        std::unique_ptr<NotificationManager> manager;
    };
}

TEST (NotificationCard, LaysOutA600By141CardAsWorkedOut)
{
    CardFixture f (sampleSpec (1));
    NotificationElement card (f.notification, f.manager.get());
    card.setSize (600, 141);

    // The picture is a square 43.71 wide, 31% of the 141 height; the title's integer bounds round
    // x, y, width and height separately, 102.855 to 103 and 43.71 to 44.
    expectRect (card.getImageArea(), { 32.145f, 19.035f, 43.71f, 43.71f });
    expectRect (card.getTitleArea(), { 102.855f, 19.035f, 372.0f, 43.71f });
    EXPECT_EQ (card.getTitleArea().toNearestInt(), juce::Rectangle<int> (103, 19, 372, 44));
    expectRect (card.getBodyArea(), { 102.855f, 69.3015f, 372.0f, 65.142f });
    expectRect (card.getDateArea(), { 15.0f, 11.985f, 570.0f, 38.07f });
    EXPECT_NEAR (card.getDotArea().getWidth(), 10.575f, 0.001f);
    EXPECT_NEAR (card.getDotArea().getCentreX(), 15.0f, 0.001f);
    EXPECT_NEAR (card.getDotArea().getCentreY(), 14.1f, 0.001f);
    EXPECT_EQ (card.getDismissButton().getBounds(), juce::Rectangle<int> (493, 93, 95, 38));
}

TEST (NotificationCard, DecodesOnlyPicturesItCanAffordAndFallsBackToTheDefault)
{
    struct Case { const char* name; juce::String base64; bool decodes; };
    const auto valid = pngBase64 (juce::Colours::red);
    // Only strict Base64 of a picture within the limits decodes: a space inside or a line break at
    // the end fails, and so do headers that merely claim a size, 4097 wide, or a width with the
    // top bit set, which a signed 32-bit read sees as negative.
    const Case cases[] = {
        { "valid PNG", valid, true },
        { "three bytes", "AAAA", false },
        { "not Base64", "%%%%", false },
        { "white space inside", valid.substring (0, 8) + " " + valid.substring (8), false },
        { "line break at the end", valid + "\n", false },
        { "empty", "", false },
        { "PNG header claiming 100000 x 100000", pngHeaderBase64 (100000, 100000), false },
        { "PNG header claiming 4097 x 1", pngHeaderBase64 (4097, 1), false },
        { "PNG header claiming 0x80000000 wide", pngHeaderBase64 (0x80000000u, 4), false },
        { "text over the length cap", juce::String::repeatedString ("AAAA", NotificationPicture::maxBase64Length / 4 + 1), false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (NotificationPicture::decode (c.base64).isValid(), c.decodes);
    }

    auto spec = sampleSpec (1);
    spec.imageBase64 = "%%%%";
    CardFixture f (spec);
    NotificationElement card (f.notification, f.manager.get());
    card.setSize (600, 141);
    // An undecodable picture leaves the card without one.
    EXPECT_FALSE (card.hasPicture());

    // The default picture is what shows: its dark tile, not a blank area.
    auto image = render (card);
    const auto centre = card.getImageArea().getCentre().toInt();
    // An opaque pixel at the image area's centre shows the default tile was drawn in its place.
    EXPECT_GT (image.getPixelAt (centre.x, centre.y).getAlpha(), 200);
}

TEST (NotificationCard, ThePicturesOfOneListTogetherStayWithinAPixelBudget)
{
    // Each picture may pass the limits of one picture, yet a 4 MB answer holds some forty
    // 4096 x 4096 pictures (64 MB each decoded). Beyond its budget a list shows the default picture.
    NotificationPictureCache pictures (2 * 64 * 64);
    const auto red = pngBase64 (juce::Colours::red, 64, 64);
    const auto green = pngBase64 (juce::Colours::green, 64, 64);
    const auto blue = pngBase64 (juce::Colours::blue, 64, 64);

    EXPECT_TRUE (pictures.get (red).isValid());
    EXPECT_TRUE (pictures.get (green).isValid());
    EXPECT_TRUE (pictures.get (red).isValid()); // the same picture again costs nothing more
    // Blue would bring the total to 12288, over the 8192 budget, so it is refused rather than
    // pushing another picture out.
    EXPECT_FALSE (pictures.get (blue).isValid());

    // The next list starts with the whole budget; what it does not show is let go.
    pictures.dropUnused();
    // Blue and green fill the fresh 8192 budget, so red is refused although it was decoded for the
    // last list; the second dropUnused lets red go, leaving two.
    EXPECT_TRUE (pictures.get (blue).isValid());
    EXPECT_TRUE (pictures.get (green).isValid());
    EXPECT_FALSE (pictures.get (red).isValid());
    pictures.dropUnused();
    EXPECT_EQ (pictures.size(), 2);
}

TEST (NotificationCard, ReadsImageDimensionsFromTheHeaderOfEachFormat)
{
    struct Case { const char* name; juce::MemoryBlock data; bool known; int w, h; };
    // Only the complete GIF and JPEG headers yield a size; the others cut a header short, give a
    // JPEG segment a zero length or no marker byte, or are a format that is not read, even with a
    // frame-header pattern right after its first two bytes.
    const Case cases[] = {
        { "GIF", bytesOf ({ 'G', 'I', 'F', '8', '9', 'a', 0x10, 0x27, 0x20, 0x4e }), true, 10000, 20000 },
        { "JPEG start of frame", bytesOf ({ 0xff, 0xd8, 0xff, 0xe0, 0x00, 0x04, 0, 0, 0xff, 0xc0, 0x00, 0x11, 8, 0xff, 0xff, 0x7f, 0xff }), true, 32767, 65535 },
        { "JPEG cut short", bytesOf ({ 0xff, 0xd8, 0xff, 0xe0, 0x00, 0x40 }), false, 0, 0 },
        { "JPEG with a zero length", bytesOf ({ 0xff, 0xd8, 0xff, 0xe0, 0x00, 0x00, 0xff, 0xc0 }), false, 0, 0 },
        { "JPEG whose segment starts with no marker byte", bytesOf ({ 0xff, 0xd8, 0x12, 0xc0, 0x00, 0x11, 8, 0x00, 0x10, 0x00, 0x20 }), false, 0, 0 },
        { "unknown, with a frame header after two bytes", bytesOf ({ 'B', 'M', 0xff, 0xc0, 0x00, 0x11, 8, 0x00, 0x10, 0x00, 0x20 }), false, 0, 0 },
        { "PNG signature only", bytesOf ({ 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a }), false, 0, 0 },
        { "PNG whose first chunk is no header", bytesOf ({ 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13, 'I', 'D', 'A', 'T', 0, 0, 1, 0, 0, 0, 1, 0 }), false, 0, 0 },
        { "unknown", bytesOf ({ 'B', 'M', 0, 0, 0, 0, 0, 0 }), false, 0, 0 },
        { "unknown, as long as a header", bytesOf ({ 'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }), false, 0, 0 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // w and h are compared only when the call succeeds, so what a failed read leaves in them
        // is not checked.
        int w = 0, h = 0;
        EXPECT_EQ (NotificationPicture::readDimensions (c.data, w, h), c.known);

        if (c.known)
        {
            EXPECT_EQ (w, c.w);
            EXPECT_EQ (h, c.h);
        }
    }
}

TEST (NotificationCard, LaysOutOnlyTheBeginningOfAVeryLongTitleOrBodyAndLooksTheSame)
{
    const auto longText = juce::String::repeatedString ("word ", 200000); // a million characters
    // textToFit cuts a million characters to exactly maxFittedCharacters and returns short text as
    // it is.
    EXPECT_EQ (NotificationElement::textToFit (longText).length(), NotificationElement::maxFittedCharacters);
    EXPECT_EQ (NotificationElement::textToFit ("Short"), "Short");

    auto spec = sampleSpec (1, false);
    spec.title = longText;
    spec.body = longText;
    CardFixture f (spec);
    NotificationElement card (f.notification, f.manager.get());
    card.setSize (600, 141);

    auto cut = spec;
    cut.title = longText.substring (0, NotificationElement::maxFittedCharacters);
    cut.body = cut.title;
    // A card given the already cut text must draw identical pixels, so laying out only the
    // beginning changes nothing visible at this size.
    NotificationElement same (makeNotification (cut), f.manager.get());
    same.setSize (600, 141);

    const auto drawn = render (card), expected = render (same);
    int differing = 0;

    for (int y = 0; y < drawn.getHeight(); ++y)
        for (int x = 0; x < drawn.getWidth(); ++x)
            differing += drawn.getPixelAt (x, y) != expected.getPixelAt (x, y) ? 1 : 0;

    EXPECT_EQ (differing, 0);
}

TEST (NotificationCard, WritesThePublicationDateInTheLocalTimeZone)
{
    // TZ is set to UTC and tzset rereads it, so each time gives the same local date on any
    // machine; the previous value goes back at the end.
    const auto previous = juce::SystemStats::getEnvironmentVariable ("TZ", {});
    ::setenv ("TZ", "UTC", 1);
    ::tzset();

    // Times are milliseconds since 1970: leading spaces, a plus sign and text after the digits are
    // accepted, -86400000 is exactly one day before zero, and text without digits gives zero.
    const std::pair<const char*, const char*> cases[] = {
        { "1699920000000", "14 Nov 2023" },
        { "  1699920000000", "14 Nov 2023" },
        { "1699920000000ms", "14 Nov 2023" },
        { "+1699920000000", "14 Nov 2023" },
        { "-86400000", "31 Dec 1969" },
        { "soon", "1 Jan 1970" },
        { "", "1 Jan 1970" },
        { "99999999999999999999999", "" }, // too long for a date: no crash, whatever it shows
    };

    for (auto& [text, expected] : cases)
    {
        SCOPED_TRACE (text);
        const auto date = NotificationElement::formatDate (text);

        // An empty expectation only checks that formatting returns without crashing.
        if (juce::String (expected).isNotEmpty())
        {
            EXPECT_EQ (date, expected);
        }
    }

    ::setenv ("TZ", previous.toRawUTF8(), 1);
    ::tzset();
}

TEST (NotificationCard, PassesOnlyWebLinksToTheOpener)
{
    // Only http and https, in any letter case and with a host, pass; other schemes, bare paths, an
    // empty host, shell characters, spaces, line breaks, quotes, non-ASCII bytes and a leading
    // dash are refused.
    const std::pair<const char*, bool> cases[] = {
        { "https://zibaudio.example/news/1", true },
        { "http://zibaudio.example", true },
        { "HTTPS://zibaudio.example/a?b=1&c=2#top", true },
        { "file:///etc/passwd", false },
        { "/home/user/file.pdf", false },
        { "javascript:alert(1)", false },
        { "ftp://zibaudio.example", false },
        { "https://", false },
        { "https:///path", false },
        { "https://zibaudio.example/$(reboot)", false },
        { "https://zibaudio.example/`id`", false },
        { "https://zibaudio.example/a;b", false },
        { "https://zibaudio.example/a b", false },
        { "https://zibaudio.example/\nnext", false },
        { "https://zibaudio.example/'quote'", false },
        { "https://zibaudio.example/caf\xc3\xa9", false },
        { "-https://zibaudio.example", false },
        { "", false },
    };

    for (auto& [link, safe] : cases)
    {
        SCOPED_TRACE (link);
        EXPECT_EQ (LinkOpener::isSafeLink (juce::String::fromUTF8 (link)), safe);
    }

    // The base plus maxLength letters is longer than maxLength, so the length limit alone refuses
    // it.
    EXPECT_FALSE (LinkOpener::isSafeLink ("https://zibaudio.example/" + juce::String::repeatedString ("a", LinkOpener::maxLength)));
}

TEST (NotificationCard, ALeftPressOpensTheLinkAndMarksTheNotificationRead)
{
    LinkRecorder recorder;

    struct Case { const char* name; juce::String url; bool opened; };
    const Case cases[] = {
        { "web link", "https://zibaudio.example/news/1", true },
        { "no link", "", false },
        { "a file link", "file:///etc/passwd", false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        recorder.links.clear();
        auto spec = sampleSpec (1);
        spec.url = c.url;
        CardFixture f (spec);
        NotificationsHolder holder (*f.manager);
        holder.setSize (600, 400);
        ASSERT_EQ (holder.getNumCards(), 1);
        EXPECT_TRUE (holder.getCard (0)->showsUnreadDot());

        auto* card = holder.getCard (0);
        // A right press neither hands on a link nor marks the notification read.
        card->mouseDown (mouseEvent (*card, { 300.0f, 40.0f }, rightButton()));
        EXPECT_TRUE (recorder.links.isEmpty());
        EXPECT_FALSE (f.folder.storedFlag ("n1").read);

        // The press rebuilds the list: the card is deleted inside its own handler.
        card->mouseDown (mouseEvent (*card, { 300.0f, 40.0f }, leftButton()));
        // The left press marks n1 read in each case, but a link reaches the recorder only when
        // isSafeLink takes it.
        EXPECT_EQ (recorder.links.size(), c.opened ? 1 : 0);
        if (c.opened)
        {
            EXPECT_EQ (recorder.links[0], c.url);
        }
        EXPECT_TRUE (f.folder.storedFlag ("n1").read);
        // card points at a deleted component by now, so the new card is fetched from the holder;
        // its unread dot is gone.
        ASSERT_EQ (holder.getNumCards(), 1);
        EXPECT_FALSE (holder.getCard (0)->showsUnreadDot());
    }
}

TEST (NotificationCard, DismissRemovesTheCardThroughTheButtonsOwnClickHandling)
{
    NotificationFolder folder;
    folder.cache ({ makeNotification (sampleSpec (1)), makeNotification (sampleSpec (2)) });
    NotificationManager manager (folder.config);
    NotificationsHolder holder (manager);
    holder.setSize (600, 400);
    ASSERT_EQ (holder.getNumCards(), 2);

    // The click arrives as a message, goes through the framework's click handling and deletes
    // the button (and its card) inside its own handler.
    holder.getCard (0)->getDismissButton().triggerClick();
    // triggerClick posts a message, so the card goes only once the message loop runs, given up to
    // 20 s here.
    ASSERT_TRUE (TestSupport::runMessageLoopUntil ([&] { return holder.getNumCards() == 1; }, 20000));

    EXPECT_EQ (holder.getCard (0)->getNotification().getId(), "n2");
    // The remaining card moves up to the first slot, at y 14.
    EXPECT_EQ (holder.getCard (0)->getY(), 14); // moved up to the first place
    EXPECT_TRUE (folder.storedFlag ("n1").dismissed);
    EXPECT_FALSE (folder.storedFlag ("n2").dismissed);
}
