#pragma once

// A notification folder, a manager and a small editor for the tests of the notification views.

#include "editor/TemporaryHome.h"
#include "engine/DrellowAudioProcessor.h"
#include "LocalHttpServer.h"
#include "NotificationTestSupport.h"
#include "notifications/BlockFile.h"
#include "notifications/LinkOpener.h"
#include "notifications/NotificationManager.h"
#include "widgets/PluginLogo.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace ViewsTest
{
    using namespace ZibAudio::PluginNotifications;

    // A spec may give only the first fields (often just the id): the others are empty.
    struct NotificationSpec
    {
        juce::String id, title {}, body {}, publicationTime {}, url {}, imageBase64 {};
    };

    inline Notification makeNotification (const NotificationSpec& spec)
    {
        auto* object = new juce::DynamicObject();
        object->setProperty ("id", spec.id);
        object->setProperty ("publicationTime", spec.publicationTime);
        object->setProperty ("productId", "drellow");
        object->setProperty ("title", spec.title);
        object->setProperty ("body", spec.body);
        object->setProperty ("url", spec.url);
        object->setProperty ("metaJson", "{}");
        object->setProperty ("imageBase64", spec.imageBase64);
        return Notification (juce::var (object));
    }

    // A PNG of one colour as Base64.
    inline juce::String pngBase64 (juce::Colour colour, int w = 48, int h = 48)
    {
        juce::Image image (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
        image.clear (image.getBounds(), colour);
        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream (image, out);
        return juce::Base64::toBase64 (out.getData(), out.getDataSize());
    }

    inline NotificationSpec sampleSpec (int index, bool withPicture = true)
    {
        static const juce::Colour colours[] = { juce::Colour (0xff50ceae), juce::Colour (0xff3e9acc),
                                                juce::Colour (0xffd9a441) };
        return { "n" + juce::String (index),
                 "Drellow 1.7." + juce::String (index) + " is out",
                 "Smoother tape speed changes, a new Freeze mode and three factory presets.",
                 "1699920000000",
                 "https://zibaudio.example/news/" + juce::String (index),
                 withPicture ? pngBase64 (colours[index % 3]) : juce::String() };
    }

    // A notification folder with a cached list and flags, and the configuration that points at it.
    // The service address is a closed local port: the one fetch fails at once and changes nothing.
    struct NotificationFolder
    {
        NotificationFolder()
        {
            config.productId = "drellow";
            config.companyName = "Zib Audio";
            config.panelAspectRatio = 1.7f;
            config.bubbleSizeRatio = 1.0f;
            config.folder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                                .getChildFile ("Zib Audio").getChildFile ("PNClient").getChildFile ("drellow");
            config.baseUrl = juce::URL ("http://127.0.0.1:" + juce::String (TestHttp::LocalHttpServer::unusedPort()));
            config.folder.createDirectory();
        }

        // Writes the "sync" file the manager reads when it is built.
        void cache (const juce::Array<Notification>& list)
        {
            juce::Array<juce::MemoryBlock> blocks;

            for (auto& n : list)
                blocks.add (serialiseNotification (n));

            replaceNotificationFile (config.folder.getChildFile ("sync"), joinBlocks (blocks));
        }

        void flags (const juce::Array<FilterEntry>& entries)
        {
            LocalFilter (config).save (entries);
        }

        juce::Array<FilterEntry> storedFlags() const
        {
            return LocalFilter (config).load();
        }

        FilterEntry storedFlag (const juce::String& id) const
        {
            for (auto& e : storedFlags())
                if (e.id == id)
                    return e;

            return {};
        }

        TemporaryHome home;
        ClientConfig config;
    };

    using NotificationTest::filterEntry;

    // A rectangle within a hundredth of a pixel (or the given tolerance) of the expected one.
    inline void expectRect (juce::Rectangle<float> actual, juce::Rectangle<float> expected, float tolerance = 0.01f)
    {
        EXPECT_NEAR (actual.getX(), expected.getX(), tolerance);
        EXPECT_NEAR (actual.getY(), expected.getY(), tolerance);
        EXPECT_NEAR (actual.getWidth(), expected.getWidth(), tolerance);
        EXPECT_NEAR (actual.getHeight(), expected.getHeight(), tolerance);
    }


    // Records the links a card would open, instead of opening them.
    struct LinkRecorder
    {
        LinkRecorder()
        {
            previous = LinkOpener::current();
            LinkOpener::current() = [this] (const juce::String& link) { links.add (link); return true; };
        }

        ~LinkRecorder() { LinkOpener::current() = previous; }

        juce::StringArray links;
        LinkOpener::Function previous;
    };

    inline juce::Image render (juce::Component& c, float scale = 1.0f)
    {
        return c.createComponentSnapshot (c.getLocalBounds(), true, scale);
    }

    // Writes a rendering next to the build for a look by eye.
    inline void saveForInspection (const juce::Image& image, const juce::String& name)
    {
        if (! image.isValid() || image.getWidth() <= 0 || image.getHeight() <= 0)
            return;

        auto folder = juce::File (DRELLOW_BINARY_DIR).getChildFile ("test-renders").getChildFile ("notifications");
        folder.createDirectory();
        auto file = folder.getChildFile (name + ".png");
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (image, out);
    }

    // A plain editor of the product's processor with a product logo at given bounds.
    struct TestEditor : juce::AudioProcessorEditor
    {
        TestEditor (juce::AudioProcessor& p, juce::Rectangle<int> logoBounds, int w, int h)
            : juce::AudioProcessorEditor (p)
        {
            addAndMakeVisible (holder);
            holder.addAndMakeVisible (logo);
            holder.setBounds (0, 0, w, h);
            logo.setBounds (logoBounds);
            setSize (w, h);
        }

        void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff1a1a1a)); }

        juce::Component holder;
        PluginLogo logo;
    };
}
