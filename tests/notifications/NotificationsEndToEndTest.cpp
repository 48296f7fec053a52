// The notification client in the product editor, against a local service.

#include "notifications/NotificationsClient.h"
#include "product_ui/DrellowAudioProcessorEditor.h"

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
