// Notification pictures through the real decoding path: valid pictures of every kind look as the
// framework's loaders made them, hostile ones give the card's default picture (run under the
// sanitizers in the .asan variant), and every input that once crashed a fuzzer is harmless.
#include "notifications/NotificationsHolder.h"

#include "fuzz/FuzzInputs.h"
#include "NotificationViewsTestSupport.h"
#include "PictureSamples.h"

#include <gtest/gtest.h>

using namespace ViewsTest;

namespace
{
    // Encodes the whole byte vector as Base64, the text form that NotificationPicture::decode
    // takes in these tests.
    juce::String base64Of (const PictureSamples::Bytes& data)
    {
        return juce::Base64::toBase64 (data.data(), data.size());
    }

    // Largest difference of one channel over the pixels, after the alpha, and the colours of the
    // pixels that are not transparent.
    int largestDifference (const juce::Image& a, const juce::Image& b)
    {
        // Starts at 0, so two identical images give 0. The loops run over a's size only, so the
        // callers compare widths and heights before calling this.
        int largest = 0;

        for (int y = 0; y < a.getHeight(); ++y)
        {
            for (int x = 0; x < a.getWidth(); ++x)
            {
                const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
                largest = juce::jmax (largest, std::abs (p.getAlpha() - q.getAlpha()));

                // Colour channels count only where both pixels have some alpha. For example, two
                // fully transparent pixels with different RGB give 0. Where only one pixel is
                // transparent, the alpha difference above already counts.
                if (p.getAlpha() > 0 && q.getAlpha() > 0)
                    for (auto channel : { &juce::Colour::getRed, &juce::Colour::getGreen, &juce::Colour::getBlue })
                        largest = juce::jmax (largest, std::abs ((p.*channel)() - (q.*channel)()));
            }
        }

        return largest;
    }

    // Lists the files directly inside tests/fuzz/regressions/<kind> of the source tree. The false
    // keeps the search out of subfolders.
    juce::Array<juce::File> regressionFiles (const char* kind)
    {
        return juce::File (DRELLOW_SOURCE_DIR).getChildFile ("tests/fuzz/regressions").getChildFile (kind)
                   .findChildFiles (juce::File::findFiles, false);
    }
}

TEST (NotificationPicture, DecodesValidPicturesOfEveryKindAsTheFrameworksLoadersDid)
{
    // Each sample must decode to its declared size. Its pixels are then compared exactly for GIFs,
    // and within 2 per channel for every other kind.
    for (auto& sample : PictureSamples::valid())
    {
        SCOPED_TRACE (sample.name);
        const auto image = NotificationPicture::decode (base64Of (sample.data));
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), sample.width);
        EXPECT_EQ (image.getHeight(), sample.height);

        // Premultiplied 8-bit colours round a little differently between the two ways. The
        // framework's GIF loader reads outside its tables on valid GIFs: those pixels are known.
        if (sample.data[0] == 'G')
        {
            // The image starts cleared, then every pixel is set from gifPixel, so any difference
            // at all fails the test.
            juce::Image expected (juce::Image::ARGB, sample.width, sample.height, true);
            for (int y = 0; y < sample.height; ++y)
                for (int x = 0; x < sample.width; ++x)
                    expected.setPixelAt (x, y, juce::Colour (PictureSamples::gifPixel (x, y)));
            EXPECT_EQ (largestDifference (image, expected), 0);
            continue;
        }

        // The framework decodes the same raw bytes from memory, and that result is the reference.
        const auto framework = juce::ImageFileFormat::loadFrom (sample.data.data(), sample.data.size());
        ASSERT_TRUE (framework.isValid());
        // A tolerance of 2 leaves room for premultiplied rounding.
        EXPECT_LE (largestDifference (image, framework), 2);
    }
}

TEST (NotificationPicture, HostilePicturesGiveTheDefaultPictureOrNoMoreThanTheyClaim)
{
    for (auto& sample : PictureSamples::hostile())
    {
        SCOPED_TRACE (sample.name);
        // Starts true, so the check below passes only if decode writes false into it for pictures
        // within maxPixels.
        bool overLimit = true;
        const auto image = NotificationPicture::decode (base64Of (sample.data), NotificationPicture::maxPixels, &overLimit);
        // Validity must match what the sample says. Dimensions are checked only when both the
        // sample and the result decode.
        EXPECT_EQ (image.isValid(), sample.decodes);
        EXPECT_FALSE (overLimit);

        if (sample.decodes && image.isValid())
        {
            EXPECT_EQ (image.getWidth(), sample.width);
            EXPECT_EQ (image.getHeight(), sample.height);
        }
    }

    // A picture over the list's budget is refused for the budget alone, before it is decoded.
    bool overLimit = false;
    // A 64 by 64 GIF holds 4096 pixels and the budget is 4032, one row short. The result must be
    // invalid, with overLimit set.
    EXPECT_FALSE (NotificationPicture::decode (base64Of (PictureSamples::gif (64, 64)), 64 * 63, &overLimit).isValid());
    EXPECT_TRUE (overLimit);
}

TEST (NotificationPicture, EveryInputThatCrashedAFuzzerDecodesOrParsesWithoutHarm)
{
    const auto pictures = regressionFiles ("picture");
    const auto answers = regressionFiles ("answer");
    // Both checks fail on empty folders, so a missing regression folder cannot pass without
    // testing anything.
    EXPECT_FALSE (pictures.isEmpty());
    EXPECT_FALSE (answers.isEmpty());

    for (auto& file : pictures)
    {
        SCOPED_TRACE (file.getFileName());
        juce::MemoryBlock data;
        ASSERT_TRUE (file.loadFileAsData (data));
        // The raw file bytes go through FuzzInputs::pictureText to make the text handed to decode.
        // Every such input must give an invalid image.
        const auto text = FuzzInputs::pictureText (static_cast<const std::uint8_t*> (data.getData()), data.getSize());
        EXPECT_FALSE (NotificationPicture::decode (text).isValid());
    }

    for (auto& file : answers)
    {
        SCOPED_TRACE (file.getFileName());
        juce::MemoryBlock data;
        ASSERT_TRUE (file.loadFileAsData (data));
        // Results are discarded: the test only requires that both calls return.
        FuzzInputs::parseAnswerAndFraming (static_cast<const std::uint8_t*> (data.getData()), data.getSize());
        NotificationManager::parseAnswer (data.toString());
    }
}

TEST (NotificationPicture, ReadsOnlyNumbersTheFrameworksParserCanHold)
{
    // parsed is the expected answer of both jsonNumbersWithin and parseJsonBounded.
    struct Case { const char* name; juce::String text; bool parsed; };
    // Integers are accepted up to 18 digits, and exponents up to 9 digits whatever their sign.
    // Digits inside a string do not count, but a long number after a string with an escaped quote
    // does. Input that ends right after a minus is refused.
    const Case cases[] = {
        { "publication time", "[{\"id\": \"a\", \"publicationTime\": 1700000000000}]", true },
        { "18 integer digits", "[123456789012345678]", true },
        { "19 integer digits", "[1234567890123456789]", false },
        { "19 negative digits", "[-1234567890123456789.5]", false },
        { "long fraction", "[0.12345678901234567890123456789]", true },
        { "9 exponent digits", "[1e-123456789, 2E+999999999]", true },
        { "10 exponent digits", "[1e1234567890]", false },
        { "10 exponent digits after a minus", "[1e-1234567890]", false },
        { "10 exponent digits after a plus", "[1E+1234567890]", false },
        { "digits inside a string", "[\"12345678901234567890123\"]", true },
        { "digits after a quoted quote", "['it\\'s', 12345678901234567890]", false },
        { "minus, white space, digits", "[- 42, -7]", true },
        { "minus before no digit", "[-[777777777777777777]]", false },
        { "minus at the end", "[1, -", false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Both functions must give the same answer as the case.
        EXPECT_EQ (jsonNumbersWithin (c.text), c.parsed);
        EXPECT_EQ (parseJsonBounded (c.text).isArray(), c.parsed);
    }

    // A broken character before white space: the framework's parser would skip past the end.
    const char broken[] = "[1, \xeb\x6b]";
    // The length is sizeof minus 1, which leaves the terminating null out of the text.
    EXPECT_FALSE (parseJsonBounded (juce::String::fromUTF8 (broken, (int) sizeof (broken) - 1)).isArray());
    // A multi-byte character inside a string still parses, so the refusal above is about the
    // broken bytes alone.
    EXPECT_TRUE (parseJsonBounded (juce::String (juce::CharPointer_UTF8 ("[1, \"\xc3\xa9\"]"))).isArray());
}

TEST (NotificationPicture, CachedHostilePicturesShowTheDefaultPictureAndTheNotificationsStay)
{
    juce::Array<Notification> cached;
    const auto hostile = PictureSamples::hostile();

    // Each hostile sample replaces the picture of an ordinary sample notification with the same
    // index.
    for (size_t i = 0; i < hostile.size(); ++i)
    {
        auto spec = sampleSpec ((int) i);
        spec.imageBase64 = base64Of (hostile[i].data);
        cached.add (makeNotification (spec));
    }

    NotificationFolder folder;
    // The cache is written before the manager is built, because the manager reads it when it is
    // built.
    folder.cache (cached);
    NotificationManager manager (folder.config);
    NotificationsHolder holder (manager);
    // A tall size lets the holder lay out a card for every cached notification.
    holder.setSize (600, 2000);
    ASSERT_EQ (holder.getNumCards(), (int) hostile.size());

    for (int i = 0; i < holder.getNumCards(); ++i)
    {
        SCOPED_TRACE (hostile[(size_t) i].name);
        auto& card = *holder.getCard (i);
        // A card has its own picture only when the sample decodes.
        EXPECT_EQ (card.hasPicture(), hostile[(size_t) i].decodes);

        // The default picture's dark tile, not a blank area.
        const auto image = render (card);
        const auto centre = card.getImageArea().getCentre().toInt();
        // Whatever the sample, the centre of the picture area must be nearly opaque.
        EXPECT_GT (image.getPixelAt (centre.x, centre.y).getAlpha(), 200);
    }
}
