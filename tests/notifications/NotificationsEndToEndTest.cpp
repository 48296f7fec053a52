// The notification client in the product editor, against a local service.

#include "notifications/NotificationsClient.h"
#include "product_ui/DrellowAudioProcessorEditor.h"
#include "product_ui/PanelColours.h"

#include "NotificationViewsTestSupport.h"
#include "ThreadWaits.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"

#include <gtest/gtest.h>

using namespace ViewsTest;
using TestSupport::leftButton;
using TestSupport::mouseEvent;
using TestSupport::runMessageLoopUntil;

namespace
{
    // Sets the service address the product reads for the test's duration.
    struct ServiceAddress
    {
        explicit ServiceAddress (const juce::String& address)
        {
            had = std::getenv (serviceAddressVariable) != nullptr;
            previous = juce::SystemStats::getEnvironmentVariable (serviceAddressVariable, {});
            ::setenv (serviceAddressVariable, address.toRawUTF8(), 1);
        }

        ~ServiceAddress()
        {
            if (had)
                ::setenv (serviceAddressVariable, previous.toRawUTF8(), 1);
            else
                ::unsetenv (serviceAddressVariable);
        }

        bool had = false;
        juce::String previous;
    };

    std::string serviceAnswer()
    {
        juce::Array<juce::var> list;

        for (int i = 1; i <= 2; ++i)
            list.add (makeNotification (sampleSpec (i, i == 1)).json);

        return juce::JSON::toString (juce::var (list)).toStdString();
    }

    std::unique_ptr<DrellowAudioProcessorEditor> openEditor (DrellowAudioProcessor& processor)
    {
        std::unique_ptr<juce::AudioProcessorEditor> created (processor.createEditor());
        auto* editor = dynamic_cast<DrellowAudioProcessorEditor*> (created.get());
        if (editor == nullptr)
            return {};
        created.release();
        return std::unique_ptr<DrellowAudioProcessorEditor> (editor);
    }
}

TEST (NotificationsEndToEnd, TheEditorFetchesShowsTheBubbleAndTheLogoOpensThePanel)
{
    TemporaryHome home;
    TestHttp::LocalHttpServer server ([] (const TestHttp::Request&) { return TestHttp::Reply::ok (serviceAnswer()); });
    ServiceAddress address (server.baseUrl());

    DrellowAudioProcessor processor;
    const auto opened = juce::Time::getMillisecondCounter();
    auto editor = openEditor (processor);
    ASSERT_NE (editor, nullptr);
    auto& logo = editor->panel.productLogo;
    ASSERT_NE (logo.notificationClient, nullptr);
    auto& client = *logo.notificationClient;

    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! client.isAttaching(); }, 20000));
    EXPECT_EQ (client.getParentComponent(), editor.get());
    EXPECT_EQ (client.getPluginLogo(), &logo);

    ASSERT_TRUE (runMessageLoopUntil ([&] { return client.getBubble().getUnreadCount() == 2; }, 10000));
    // About a second later: the framework's timer thread takes what elapsed since its last round
    // off a timer just started, so a one-second timer may fire a few hundred ms early when the
    // message thread was busy (opening the editor).
    EXPECT_GE (juce::Time::getMillisecondCounter() - opened, 600u);
    ASSERT_EQ (server.requestCount(), 1u);
    EXPECT_EQ (server.requests()[0].path(), "/listNotifications");

    ASSERT_TRUE (runMessageLoopUntil ([&] { return client.getBubble().getAlpha() == 1.0f; }, 20000));
    const auto bubbleBounds = client.getBubble().getBounds();
    EXPECT_EQ (bubbleBounds.getCentreX(), logo.getBounds().getCentreX() + logo.getParentComponent()->getX());
    saveForInspection (render (*editor), "product-editor-bubble-1x");

    const auto centre = logo.getLocalBounds().getCentre().toFloat();
    logo.mouseDown (mouseEvent (logo, centre, leftButton()));
    logo.mouseUp (mouseEvent (logo, centre, leftButton()));
    EXPECT_TRUE (client.isPanelOpen());
    ASSERT_TRUE (runMessageLoopUntil ([&] { return client.getPanel().getAlpha() == 1.0f; }, 20000));
    EXPECT_EQ (client.getPanel().getHolder().getNumCards(), 2);
    EXPECT_EQ (client.getPanel().getCounter().getCount(), 2);
    saveForInspection (render (*editor), "product-editor-panel-1x");
    saveForInspection (render (*editor, 2.0f), "product-editor-panel-2x");
}

TEST (NotificationsEndToEnd, ClosingTheEditorWhileTheRequestHangsReturnsAtOnce)
{
    TemporaryHome home;
    TestHttp::LocalHttpServer server ([] (const TestHttp::Request&) { return TestHttp::Reply::never(); });
    ServiceAddress address (server.baseUrl());

    // The request's thread is held once its cancelled request has returned, until the editor is
    // gone: a close that waited for the thread would wait out the hold.
    NotificationTest::HeldRequestThreads held;
    DrellowAudioProcessor processor;
    auto editor = openEditor (processor);
    ASSERT_NE (editor, nullptr);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return server.requestCount() == 1; }, 10000));

    editor.reset();
    held.release();
    EXPECT_EQ (held.outlasted(), 0) << "closing the editor waited for the request's thread";
}

TEST (NotificationsEndToEnd, WithoutAServiceAddressNoClientIsMadeAndTheFolderIsLeftAlone)
{
    TemporaryHome home;
    ServiceAddress address ("");

    DrellowAudioProcessor processor;
    auto editor = openEditor (processor);
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->panel.productLogo.notificationClient, nullptr);
    EXPECT_FALSE (juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                      .getChildFile ("Zib Audio").getChildFile ("PNClient").exists());
}

// A host may set a size of other proportions than the face's (Ardour sets its window's size
// without asking): the face then takes the largest centred area of its proportions. The
// notification panel opens over that area just as in an editor of the area's own size, shifted
// by the area's place, at 1x and 2x, and the bands beside the face stay the plain fill. The
// client still covers the whole editor, so a click in a band closes the panel.
TEST (NotificationsEndToEnd, AtSizesOfOtherProportionsThePanelOpensOverTheFaceAsInAnEditorOfTheFacesSize)
{
    TemporaryHome home;
    TestHttp::LocalHttpServer server ([] (const TestHttp::Request&) { return TestHttp::Reply::ok (serviceAnswer()); });
    ServiceAddress address (server.baseUrl());

    DrellowAudioProcessor processor;
    auto editor = openEditor (processor);
    ASSERT_NE (editor, nullptr);
    auto& logo = editor->panel.productLogo;
    ASSERT_NE (logo.notificationClient, nullptr);
    auto& client = *logo.notificationClient;
    auto& panel = client.getPanel();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! client.isAttaching(); }, 3000));
    ASSERT_TRUE (runMessageLoopUntil ([&] { return client.getBubble().getUnreadCount() == 2; }, 10000));

    const auto centre = logo.getLocalBounds().getCentre().toFloat();
    logo.mouseDown (mouseEvent (logo, centre, leftButton()));
    logo.mouseUp (mouseEvent (logo, centre, leftButton()));
    ASSERT_TRUE (runMessageLoopUntil ([&] { return panel.getAlpha() == 1.0f; }, 2000));

    struct Case
    {
        const char* what;
        int width, height;
        juce::Rectangle<int> face; // where the face goes in the editor
    };
    const Case cases[] = {
        { "sideways", 1280, 400, { 148, 0, 983, 400 } },
        { "downwards", 983, 630, { 0, 115, 983, 400 } },
        { "larger and sideways", 1600, 560, { 112, 0, 1376, 560 } },
    };

    // The editor's corner grip sits in the editor's corner, over the band there.
    constexpr int gripSize = 18;
    const auto bandFill = juce::Colour (DrellowUI::PanelColours::panelFill);

    // Pixels of the editor's drawing of `area` at `scale` that are not the bands' plain fill.
    const auto offFillIn = [&] (juce::Rectangle<int> area, float scale)
    {
        const auto picture = editor->createComponentSnapshot (area, true, scale);
        const juce::Image::BitmapData data (picture, juce::Image::BitmapData::readOnly);
        int count = 0;
        for (int y = 0; y < picture.getHeight(); ++y)
            for (int x = 0; x < picture.getWidth(); ++x)
                count += data.getPixelColour (x, y) != bandFill ? 1 : 0;
        return count;
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.what) + ", " + juce::String (c.width) + " x " + juce::String (c.height));

        editor->setSize (c.face.getWidth(), c.face.getHeight());
        ASSERT_EQ (editor->panel.getBounds(), editor->getLocalBounds());
        const auto atFaceSize = panel.getBounds();

        editor->setSize (c.width, c.height);
        ASSERT_EQ (editor->panel.getBounds(), c.face);
        EXPECT_EQ (client.getBounds(), editor->getLocalBounds());
        EXPECT_EQ (panel.getBounds(), atFaceSize + c.face.getPosition());
        EXPECT_TRUE (c.face.contains (panel.getBounds())) << panel.getBounds().toString();

        // Only the bands are drawn: whatever of the editor reaches into them shows there.
        juce::RectangleList<int> bands (editor->getLocalBounds());
        bands.subtract (c.face);
        bands.subtract ({ c.width - gripSize, c.height - gripSize, gripSize, gripSize });

        for (const float scale : { 1.0f, 2.0f })
        {
            SCOPED_TRACE (scale == 1.0f ? "1x" : "2x");
            int offFill = 0;
            for (const auto& band : bands)
                offFill += offFillIn (band, scale);
            EXPECT_EQ (offFill, 0) << "pixels beside the face that are not its plain fill";
        }
    }
}
