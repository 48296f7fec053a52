/*
 * Tests the notification client that a product logo owns. First a pure layout calculation places
 * the bubble and the panel from the logo's bounds. Then a client is placed inside a small test
 * editor: it looks for its editor and logo, sizes itself to the editor, and opens or closes its
 * panel on clicks. Most tests build ClientInEditor, wait for attach() on the message loop, then
 * call mouse handlers or buttons directly and poll fades with runMessageLoopUntil. Tests that
 * delete clients end by running the timers due within Client::retryDelayMs, so that retries those
 * clients scheduled fire after they are gone.
 */
#include "notifications/NotificationsClient.h"

#include "NotificationViewsTestSupport.h"
#include "ThreadWaits.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"

#include <gtest/gtest.h>

using namespace ViewsTest;
using TestSupport::leftButton;
using TestSupport::mouseEvent;
using TestSupport::runMessageLoopUntil;
using NotificationTest::runTimersDueWithin;

namespace
{
    // One row of the layout table: the editor's size, the logo's bounds, whether bubble art is
    // passed, and the bubble and panel bounds computeLayout must return.
    struct LayoutCase
    {
        const char* name;
        int editorW, editorH;
        juce::Rectangle<int> logo;
        bool withArt;
        juce::Rectangle<int> bubble, panel;
    };

    // A product logo holding a client inside a small editor, as the product panel builds them.
    struct ClientInEditor
    {
        // Caches the given number of sample notifications in the folder before the client is made,
        // so they are on disk when it starts; the default of zero leaves the list empty. The
        // client starts as a hidden child of the logo, and attach() later waits for it to move
        // into the editor.
        explicit ClientInEditor (int cachedNotifications = 0)
            : editor (processor, { 20, 10, 40, 40 }, 800, 500)
        {
            juce::Array<Notification> list;
            for (int i = 1; i <= cachedNotifications; ++i)
                list.add (makeNotification (sampleSpec (i)));
            folder.cache (list);

            // The logo holds the client through a unique_ptr, so assigning or resetting that
            // pointer deletes the client it held.
            editor.logo.notificationClient = std::make_unique<Client> (folder.config);
            editor.logo.addChildComponent (*editor.logo.notificationClient);
        }

        Client& client() { return *editor.logo.notificationClient; }

        // Runs the message loop until the client stops attaching, for at most 20000. A false
        // result means the client was still attaching at the limit, and every caller ASSERTs on
        // it.
        bool attach() { return runMessageLoopUntil ([this] { return ! client().isAttaching(); }, 20000); }

        // Sends a left press and release at the logo's centre straight to the logo's own handlers,
        // with no window or real mouse involved.
        void clickLogo()
        {
            const auto centre = editor.logo.getLocalBounds().getCentre().toFloat();
            editor.logo.mouseDown (mouseEvent (editor.logo, centre, leftButton()));
            editor.logo.mouseUp (mouseEvent (editor.logo, centre, leftButton()));
        }

        // The members are declared in construction order: the folder and the processor exist
        // before the editor that takes the processor. Destruction runs in reverse, so the editor,
        // with its logo and client, goes before them.
        NotificationFolder folder;
        DrellowAudioProcessor processor;
        TestEditor editor;
    };
}

TEST (NotificationsClient, LayoutPlacesTheBubbleUnderTheLogoAndThePanelBelowIt)
{
    // The art is 90 wide by 75 tall. Every expected bubble with art keeps that 1.2 ratio at the
    // logo's height: a 40-tall logo gives 48 wide, and centring it on that logo's centre x of 40
    // puts it at x 16.
    const juce::Rectangle<float> art (0.0f, 0.0f, 90.0f, 75.0f);
    // Each expected panel is close to the 1.7 width-to-height ratio passed below (731/430 is 1.7,
    // 490/288 about 1.70). The centred case leaves 35 and 34 either side of 800, and the
    // width-limited one leaves 5 either side of 500. A logo near the editor's bottom yields an
    // empty panel.
    const LayoutCase cases[] = {
        { "centred panel", 800, 500, { 20, 10, 40, 40 }, true, { 16, 52, 48, 40 }, { 35, 60, 731, 430 } },
        { "panel at the right", 1000, 625, { 900, 20, 60, 30 }, true, { 912, 51, 36, 30 }, { 353, 60, 637, 375 } },
        { "width-limited panel", 500, 625, { 20, 10, 40, 40 }, true, { 16, 52, 48, 40 }, { 5, 60, 490, 288 } },
        { "no bubble art", 800, 500, { 20, 10, 40, 40 }, false, { 10, 52, 60, 40 }, { 35, 60, 731, 430 } },
        { "logo at the bottom", 800, 500, { 20, 470, 40, 20 }, true, { 28, 491, 24, 20 }, { 798, 495, 0, 0 } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto layout = Client::computeLayout (c.logo, c.editorW, c.editorH,
                                                   c.withArt ? art : juce::Rectangle<float>(), 1.7f, 1.0f);
        EXPECT_EQ (layout.bubble, c.bubble);
        EXPECT_EQ (layout.panel, c.panel);
    }
}

TEST (NotificationsClient, MovesIntoTheEditorFindsTheLogoAndLaysItselfOut)
{
    ClientInEditor setup;
    ASSERT_TRUE (setup.attach());

    auto& client = setup.client();
    // After attaching, the client has moved from the logo into the editor, covers the editor's
    // whole area and keeps a pointer to the logo it started in.
    EXPECT_EQ (client.getParentComponent(), &setup.editor);
    EXPECT_TRUE (client.isVisible());
    EXPECT_EQ (client.getPluginLogo(), &setup.editor.logo);
    EXPECT_EQ (client.getBounds(), setup.editor.getLocalBounds());
    EXPECT_EQ (client.getBubble().getBounds(), juce::Rectangle<int> (16, 52, 48, 40));
    EXPECT_EQ (client.getPanel().getBounds(), juce::Rectangle<int> (35, 60, 731, 430));

    // Closed: neither the client nor the panel takes clicks, so the editor below gets them.
    bool self = true, children = false;
    // self starts true, so a false afterwards shows the call actually wrote it.
    client.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    client.getPanel().getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);

    // Resizing the editor resizes the client to match, with no second attach.
    setup.editor.setSize (1000, 625);
    EXPECT_EQ (client.getBounds(), setup.editor.getLocalBounds());
}

TEST (NotificationsClient, ALogoClickOpensThePanelAndTheCloseButtonOrAClickOutsideClosesIt)
{
    ClientInEditor setup;
    ASSERT_TRUE (setup.attach());
    auto& client = setup.client();
    auto& panel = client.getPanel();

    setup.clickLogo();
    EXPECT_TRUE (client.isPanelOpen());
    ASSERT_TRUE (runMessageLoopUntil ([&] { return panel.getAlpha() == 1.0f; }, 20000));

    // Both flags start false, so the checks below pass only if the open client and panel really
    // report taking clicks.
    bool self = false, children = false;
    client.getInterceptsMouseClicks (self, children);
    EXPECT_TRUE (self);
    panel.getInterceptsMouseClicks (self, children);
    EXPECT_TRUE (self && children);

    // Calls the close button's handler directly. isPanelOpen turns false at once, while the fade
    // out runs on the message loop.
    panel.getCloseButton().onClick();
    EXPECT_FALSE (client.isPanelOpen());
    ASSERT_TRUE (runMessageLoopUntil ([&] { return panel.getAlpha() == 0.0f; }, 20000));

    setup.clickLogo();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return panel.getAlpha() == 1.0f; }, 20000));
    // The point (790, 490) lies inside the 800 x 500 client but right of the panel, which ends at
    // x 35 + 731 = 766, so it counts as a click outside.
    client.mouseDown (mouseEvent (client, { 790.0f, 490.0f }, leftButton()));
    EXPECT_FALSE (client.isPanelOpen());
    client.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
}

TEST (NotificationsClient, ATogglePressedDuringAFadeReversesIt)
{
    ClientInEditor setup;
    ASSERT_TRUE (setup.attach());
    auto& client = setup.client();

    // Half-way through the opening fade, whatever the machine's speed: the toggle reads the
    // panel's opacity, and no frame of the fade runs between these calls.
    client.togglePanel();
    EXPECT_TRUE (client.isPanelOpen());
    // Gives the panel the opacity a half-finished opening fade would have, so the second toggle
    // closes it and the panel fades back to 0.
    client.getPanel().setAlpha (0.5f);
    client.togglePanel();
    EXPECT_FALSE (client.isPanelOpen());
    ASSERT_TRUE (runMessageLoopUntil ([&] { return client.getPanel().getAlpha() == 0.0f; }, 20000));
}

TEST (NotificationsClient, StopsLookingForAnEditorOrLogoAfterItsTimeLimit)
{
    NotificationFolder folder;

    {
        SCOPED_TRACE ("no editor");
        Client client (folder.config);
        // The limit is set right after construction. This client never gets a parent, so once the
        // limit passes it stops attaching with no editor and an empty size.
        client.attachTimeLimitMs = 100;
        EXPECT_TRUE (client.isAttaching());
        EXPECT_TRUE (runMessageLoopUntil ([&] { return ! client.isAttaching(); }, 20000));
        EXPECT_EQ (client.getEditor(), nullptr);
        EXPECT_TRUE (client.getBounds().isEmpty());
    }

    {
        SCOPED_TRACE ("an editor without a logo");
        DrellowAudioProcessor processor;
        juce::GenericAudioProcessorEditor editor (processor);
        juce::Component holder;
        editor.addAndMakeVisible (holder);
        auto client = std::make_unique<Client> (folder.config);
        client->attachTimeLimitMs = 100;
        // The client sits in a plain holder inside a generic editor. It reports that editor but
        // finds no logo, and so stays empty.
        holder.addChildComponent (*client);
        EXPECT_TRUE (runMessageLoopUntil ([&] { return ! client->isAttaching(); }, 20000));
        EXPECT_EQ (client->getEditor(), &editor);
        EXPECT_EQ (client->getPluginLogo(), nullptr);
        EXPECT_TRUE (client->getBounds().isEmpty());
    }
}

TEST (NotificationsClient, AClientDestroyedWithRetriesPendingDoesNothingMore)
{
    NotificationFolder folder;
    auto client = std::make_unique<Client> (folder.config);
    ASSERT_TRUE (client->isAttaching());
    // The client is destroyed while still attaching, so the retries it scheduled are still
    // pending.
    client.reset();
    // The pending retries fire and find nothing (a retry left unfired would be reported as a leak).
    ASSERT_TRUE (runTimersDueWithin (Client::retryDelayMs));
}

TEST (NotificationsClient, TheLogoOwnsItsClientAndAClickWithoutOneOpensTheManual)
{
    NotificationFolder folder;
    PluginLogo logo;
    logo.setSize (40, 40);
    int opened = 0;
    // A 100-byte zeroed block is the manual's data. openDocument is replaced by a counter, so
    // opening the manual only increments opened.
    juce::MemoryBlock manual (100, true);
    logo.manualData = manual.getData();
    logo.manualSize = (int) manual.getSize();
    logo.makerFolderName = "Zib Audio";
    logo.productFolderName = "Drellow";
    logo.openDocument = [&] (const juce::File&) { ++opened; return true; };

    auto click = [&]
    {
        logo.mouseDown (mouseEvent (logo, { 20.0f, 20.0f }, leftButton()));
        logo.mouseUp (mouseEvent (logo, { 20.0f, 20.0f }, leftButton()));
    };

    logo.notificationClient = std::make_unique<Client> (folder.config);
    // The weak reference clears when its component is deleted, which is how the check below sees
    // that the assignment deleted the first client.
    juce::WeakReference<juce::Component> first (logo.notificationClient.get());
    logo.addChildComponent (*logo.notificationClient);
    // While the logo holds a client, a click opens the panel and leaves the manual unopened.
    click();
    EXPECT_TRUE (logo.notificationClient->isPanelOpen());
    EXPECT_EQ (opened, 0);

    logo.notificationClient = std::make_unique<Client> (folder.config);
    EXPECT_EQ (first.get(), nullptr) << "assigning deletes the client held before";

    logo.notificationClient.reset();
    // With no client, the same click opens the manual through openDocument instead.
    click();
    EXPECT_EQ (opened, 1);
    ASSERT_TRUE (runTimersDueWithin (Client::retryDelayMs)); // the deleted clients' pending retries fire and do nothing
}

TEST (NotificationsClient, TheManualButtonOpensTheManualThroughTheLogoOnceFound)
{
    ClientInEditor setup;
    int opened = 0;
    juce::MemoryBlock manual (100, true);
    setup.editor.logo.manualData = manual.getData();
    setup.editor.logo.manualSize = (int) manual.getSize();
    setup.editor.logo.makerFolderName = "Zib Audio";
    setup.editor.logo.productFolderName = "Drellow";
    setup.editor.logo.openDocument = [&] (const juce::File&) { ++opened; return true; };

    auto& button = setup.client().getPanel().getManualButton();
    button.clicked(); // before the logo is found: nothing
    EXPECT_EQ (opened, 0);

    // Once attach has found the logo, the button opens the manual through it.
    ASSERT_TRUE (setup.attach());
    button.clicked();
    EXPECT_EQ (opened, 1);
}

TEST (NotificationsClient, ABubbleThatPopsUpWhileTheClientAttachesKeepsItsLayout)
{
    // The cached notification has not been announced: the bubble pops up inside the client's
    // constructor, before the client has a size, and fades in while the client lays it out.
    ClientInEditor setup (1);
    ASSERT_TRUE (setup.attach());
    auto& bubble = setup.client().getBubble();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! bubble.isFading(); }, 20000));
    // After the fade, the bubble has the bounds of an attached client, not bounds worked out while
    // the client had no size.
    EXPECT_EQ (bubble.getBounds(), juce::Rectangle<int> (16, 52, 48, 40));
    EXPECT_EQ (bubble.getUnreadCount(), 1);
    EXPECT_EQ (bubble.getAlpha(), 1.0f);

    saveForInspection (render (setup.editor), "editor-with-bubble-1x");

    // A right or middle click does nothing; a left click on the bubble opens the panel, and the
    // bubble goes and takes no more clicks.
    for (auto other : { juce::ModifierKeys::rightButtonModifier, juce::ModifierKeys::middleButtonModifier })
    {
        // Each non-left press must leave the panel closed and the bubble fully shown, not fading
        // out.
        bubble.mouseDown (mouseEvent (bubble, { 24.0f, 20.0f }, juce::ModifierKeys (other)));
        EXPECT_FALSE (setup.client().isPanelOpen());
        EXPECT_FALSE (bubble.isFading());
        EXPECT_EQ (bubble.getAlpha(), 1.0f);
    }
    bubble.mouseDown (mouseEvent (bubble, { 24.0f, 20.0f }, leftButton()));
    EXPECT_TRUE (setup.client().isPanelOpen());
    // Both flags start true, so the false below proves the call wrote self.
    bool self = true, children = true;
    bubble.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! bubble.isFading(); }, 20000));
    EXPECT_EQ (bubble.getAlpha(), 0.0f);
    saveForInspection (render (setup.editor, 2.0f), "editor-with-panel-2x");
}
