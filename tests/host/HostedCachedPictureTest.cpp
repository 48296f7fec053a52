// Damaged pictures in the notification cache, as a hostile or broken service may have left
// them: every editor the host opens reads the cache and decodes its pictures at once. The editor
// opens, again and again, the cached notifications stay, and their cards show the default picture.
#include "HostedScreen.h"
#include "HostedPlugin.h"

#include <cstdlib>

namespace
{
    juce::MemoryBlock bytes (std::initializer_list<int> values)
    {
        juce::MemoryBlock block;
        for (auto v : values)
            block.append (&v, 1);
        return block;
    }

    // Start of image, application header, frame header, scan header, and then garbage.
    juce::MemoryBlock jpegBreakingAfterItsScanHeader()
    {
        auto data = bytes ({ 0xff, 0xd8,
                             0xff, 0xe0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0,
                             0xff, 0xc0, 0x00, 0x11, 8, 0x00, 0x10, 0x00, 0x18, 3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1,
                             0xff, 0xda, 0x00, 0x0c, 3, 1, 0x00, 2, 0x11, 3, 0x11, 0x00, 0x3f, 0x00 });
        for (int i = 0; i < 64; ++i)
            data.append (juce::String::charToString ((juce::juce_wchar) ('A' + i % 26)).toRawUTF8(), 1);
        return data;
    }

    // A 1 x 1 logical screen whose first frame says 65535 x 65535.
    juce::MemoryBlock gifWithAHugeFrame()
    {
        return bytes ({ 'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255,
                        0x2c, 0, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0x00, 0x02, 0x01, 0x2c, 0x00, 0x3b });
    }

    // The cache file: one block per notification, a 64-bit little-endian length and the JSON text.
    void writeCache (const juce::File& file, const juce::Array<juce::MemoryBlock>& pictures)
    {
        juce::MemoryOutputStream out;
        int index = 0;

        for (auto& picture : pictures)
        {
            const auto json = "{\"id\": \"cached-" + juce::String (index++) + "\", \"publicationTime\": \"1700000000000\", "
                              "\"productId\": \"drellow\", \"title\": \"Title\", \"body\": \"Body\", \"url\": \"https://zibaudio.example\", "
                              "\"metaJson\": \"{}\", \"imageBase64\": \"" + juce::Base64::toBase64 (picture.getData(), picture.getSize()) + "\"}";
            out.writeInt64 ((juce::int64) json.getNumBytesAsUTF8());
            out.write (json.toRawUTF8(), json.getNumBytesAsUTF8());
        }

        ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
        ASSERT_TRUE (file.replaceWithData (out.getData(), out.getDataSize()));
    }

    juce::MemoryBlock redPng()
    {
        juce::Image image (juce::Image::ARGB, 48, 48, true);
        image.clear (image.getBounds(), juce::Colours::red);
        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream (image, out);
        return out.getMemoryBlock();
    }

    // A local port nothing listens on: the plug-in's one fetch fails at once.
    int closedPort()
    {
        juce::StreamingSocket socket;
        if (! socket.createListener (0, "127.0.0.1"))
            return 9;
        const auto port = socket.getBoundPort();
        socket.close();
        return port;
    }
}

TEST (HostedCachedPicture, EveryEditorOpensOverDamagedCachedPicturesAndTheNotificationsStay)
{
    const auto sync = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                          .getChildFile ("Zib Audio/PNClient/drellow/sync");
    writeCache (sync, { jpegBreakingAfterItsScanHeader(), gifWithAHugeFrame() });
    juce::MemoryBlock cached;
    ASSERT_TRUE (sync.loadFileAsData (cached));

    const auto address = "http://127.0.0.1:" + juce::String (closedPort());
    ::setenv ("DRELLOW_NOTIFICATIONS_URL", address.toRawUTF8(), 1);

    auto instance = HostedPlugin::create();
    ASSERT_NE (instance, nullptr);

    for (int round = 0; round < 3; ++round)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr) << "round " << round;
        editor->addToDesktop (0);
        editor->setVisible (true);
        // Past the fetch, a second after the editor opened.
        TestSupport::runMessageLoopFor (round == 0 ? 1500 : 200);
        EXPECT_GT (editor->getWidth(), 0);
        editor.reset();
        TestSupport::runMessageLoopFor (20);
    }

    instance.reset();
    ::unsetenv ("DRELLOW_NOTIFICATIONS_URL");

    // The failed fetch left the cached list as it was.
    juce::MemoryBlock after;
    ASSERT_TRUE (sync.loadFileAsData (after));
    EXPECT_EQ (after, cached);
}

// Clicks and reads pixels on a screen of its own. The panel of cards over damaged cached pictures
// looks exactly like the panel over the same cards cached without pictures (the default picture),
// and unlike the panel over a red picture.
TEST (HostedCachedPicture, CardsOfDamagedCachedPicturesShowTheDefaultPicture)
{
    HostedScreen::VirtualScreen screen;
    ASSERT_TRUE (screen.canFakeInput()) << "no virtual X screen with the XTEST extension (Xvfb is a test dependency)";

    const auto previousHandler = XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
    const auto address = "http://127.0.0.1:" + juce::String (closedPort());
    ::setenv ("DRELLOW_NOTIFICATIONS_URL", address.toRawUTF8(), 1);
    const auto folder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("Zib Audio/PNClient");

    // The open panel's pixels with the cache holding these pictures.
    auto panelWith = [&] (const juce::Array<juce::MemoryBlock>& pictures)
    {
        folder.deleteRecursively();
        writeCache (folder.getChildFile ("drellow/sync"), pictures);

        auto instance = HostedPlugin::create();
        auto editor = HostedScreen::showEditor (*instance, { 40, 40 });
        EXPECT_TRUE (TestSupport::runMessageLoopUntil ([&] { return editor->getWidth() == 983 && editor->getHeight() == 400; }, 60000));
        TestSupport::runMessageLoopFor (1500);

        // The product logo, top right on the grid at 983 x 400; the panel opens below it.
        const auto origin = editor->getScreenPosition();
        const auto logo = origin + juce::Point<int> (943, 20);
        screen.click (logo);
        TestSupport::runMessageLoopFor (1200);

        const auto pixels = screen.grab (juce::Rectangle<int> (400, 60, 570, 330) + origin);
        editor.reset();
        TestSupport::runMessageLoopFor (50);
        instance.reset();
        return pixels;
    };

    auto differing = [] (const std::vector<unsigned long>& a, const std::vector<unsigned long>& b)
    {
        size_t count = 0;
        for (size_t i = 0; i < std::min (a.size(), b.size()); ++i)
            count += a[i] != b[i] ? 1 : 0;
        return count;
    };

    const auto damaged = panelWith ({ jpegBreakingAfterItsScanHeader(), gifWithAHugeFrame() });
    const auto none = panelWith ({ juce::MemoryBlock(), juce::MemoryBlock() });
    const auto red = panelWith ({ redPng(), redPng() });
    ::unsetenv ("DRELLOW_NOTIFICATIONS_URL");
    XSetErrorHandler (previousHandler);

    ASSERT_FALSE (damaged.empty());
    ASSERT_EQ (damaged.size(), none.size());
    EXPECT_EQ (differing (damaged, none), 0u);
    // Two pictures of some 40 x 40 pixels each.
    EXPECT_GT (differing (damaged, red), 1000u);
}
