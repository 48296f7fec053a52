/*
 * Tests the notifications panel and its parts against a folder of cached sample notifications: the
 * worked layout of a 731 x 430 panel, card list sizing and scrolling, scroll bar geometry, the
 * up-to-date view and counter, clearing all, and rendering. PanelFixture writes the notifications
 * first, then builds a NotificationManager over that folder and a panel over the manager, so each
 * test starts with the list loaded. Some tests count reads of the flags file through the manager's
 * filter, and picture decodes through the holder's cache, to show that one pass serves the cards,
 * counter and bubble alike.
 */
#include "notifications/NotificationBubble.h"
#include "notifications/NotificationsComponent.h"

#include "NotificationViewsTestSupport.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

using namespace ViewsTest;

namespace
{
    struct PanelFixture
    {
        // withPictures is passed to sampleSpec for every notification, so all cards get pictures
        // or none do.
        explicit PanelFixture (int notifications, bool withPictures = true)
        {
            juce::Array<Notification> list;

            for (int i = 1; i <= notifications; ++i)
                list.add (makeNotification (sampleSpec (i, withPictures)));

            folder.cache (list);
            manager = std::make_unique<NotificationManager> (folder.config);
            // The logo reference is default-constructed and so null: the panel is built with no
            // logo.
            panel = std::make_unique<NotificationsComponent> (*manager, logo);
            // This is the panel size the client's layout yields in an 800 x 500 editor.
            panel->setSize (731, 430);
        }

        // The panel, which is built from the manager, is declared last so it is destroyed first;
        // the manager goes next and the folder last.
        NotificationFolder folder;
        std::unique_ptr<NotificationManager> manager;
        juce::WeakReference<PluginLogo> logo;
        std::unique_ptr<NotificationsComponent> panel;
    };
}

TEST (NotificationsPanel, LaysOutA731By430PanelAsWorkedOut)
{
    PanelFixture f (0);
    auto& panel = *f.panel;

    // The fill starts at 16.882 and is 697.235 wide, leaving 16.883 on the right, so it is centred
    // in 731. The viewport, from 54 to 367, lies between the upper divider at 50.849 and the lower
    // one at 366.60.
    EXPECT_NEAR (panel.getLeftCapArea().getWidth(), 18.882f, 0.001f);
    expectRect (panel.getFillArea(), { 16.882f, 0.0f, 697.235f, 430.0f }, 0.001f);
    EXPECT_NEAR (panel.getLowerDividerArea().getHeight(), 2.1006f, 0.0001f);
    EXPECT_NEAR (panel.getLowerDividerArea().getY(), 366.60f, 0.01f);
    EXPECT_NEAR (panel.getUpperDividerArea().getY(), 50.849f, 0.001f);
    EXPECT_EQ (panel.getViewport().getBounds(), juce::Rectangle<int> (15, 54, 701, 313));
    EXPECT_EQ (panel.getUpToDateView().getBounds(), panel.getViewport().getBounds());
    expectRect (panel.getTitleArea(), { 15.05f, 15.91f, 111.8f, 19.78f });
    EXPECT_EQ (panel.getCounter().getBounds(), juce::Rectangle<int> (127, 13, 39, 29));
    EXPECT_EQ (panel.getCloseButton().getBounds(), juce::Rectangle<int> (697, 12, 25, 25));
    EXPECT_EQ (panel.getManualButton().getBounds(), juce::Rectangle<int> (597, 384, 122, 30));
    EXPECT_EQ (panel.getClearAllButton().getBounds(), juce::Rectangle<int> (13, 384, 94, 31));
}

TEST (NotificationsPanel, SizesTheListForItsCardsAndScrollsOnlyWhenTheyDoNotFit)
{
    // One row gives the card count, the holder's expected bounds, each card's bounds and whether
    // the vertical scroll bar shows.
    struct Case { int cards; juce::Rectangle<int> holder; std::vector<juce::Rectangle<int>> cardBounds; bool scrollBar; };
    // Cards are 16 apart and 16 from the holder's ends, so one card gives 16 + 165 + 16 = 197.
    // Three give cards at 16, 192 and 368, each 160 tall, with 368 + 160 + 16 = 544. With three
    // cards the holder is 679 wide, 22 less than the viewport's 701, and the scroll bar shows.
    const Case cases[] = {
        { 1, { 0, 0, 701, 197 }, { juce::Rectangle<int> (0, 16, 701, 165) }, false },
        { 3, { 0, 0, 679, 544 }, { juce::Rectangle<int> (0, 16, 679, 160), juce::Rectangle<int> (0, 192, 679, 160), juce::Rectangle<int> (0, 368, 679, 160) }, true },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.cards) + " cards");
        PanelFixture f (c.cards);
        auto& holder = f.panel->getHolder();
        EXPECT_EQ (holder.getBounds(), c.holder);
        ASSERT_EQ (holder.getNumCards(), c.cards);

        for (int i = 0; i < c.cards; ++i)
            EXPECT_EQ (holder.getCard (i)->getBounds(), c.cardBounds[(size_t) i]);

        EXPECT_EQ (f.panel->getViewport().getVerticalScrollBar().isVisible(), c.scrollBar);
        EXPECT_FALSE (f.panel->getUpToDateView().isVisible());
    }
}

TEST (NotificationsPanel, ScrollBarTrackAndThumbAsWorkedOut)
{
    // In an 8 x 300 vertical bar, the track is inset 15 at each end (15 to 285) and takes the 6
    // pixels right of a 2-pixel margin. The horizontal case is the same geometry turned.
    const auto vertical = ScrollbarLAF::geometry (0, 0, 8, 300, true, 100, 60);
    EXPECT_EQ (vertical.track, juce::Rectangle<int> (2, 15, 6, 270));
    EXPECT_EQ (vertical.thumb, juce::Rectangle<int> (2, 115, 6, 30));
    EXPECT_NEAR (vertical.corner, 2.96f, 0.0001f);

    const auto horizontal = ScrollbarLAF::geometry (0, 0, 300, 8, false, 100, 60);
    EXPECT_EQ (horizontal.track, juce::Rectangle<int> (15, 2, 270, 6));
    EXPECT_EQ (horizontal.thumb, juce::Rectangle<int> (115, 2, 30, 6));

    // A bar too small for its insets must still give a thumb whose height is not negative.
    const auto tiny = ScrollbarLAF::geometry (0, 0, 1, 2, true, 0, 1);
    EXPECT_GE (tiny.thumb.getHeight(), 0);
}

TEST (NotificationsPanel, UpToDateViewAndCounterLayOutAsWorkedOut)
{
    NotificationFolder folder;
    NotificationManager manager (folder.config);
    UpToDateComponent upToDate (manager);
    upToDate.setSize (701, 313);
    EXPECT_TRUE (upToDate.isVisible());
    EXPECT_NEAR (upToDate.getArtArea().getHeight(), 71.99f, 0.001f);
    EXPECT_NEAR (upToDate.getArtArea().getCentreX(), 350.0f, 0.001f);
    EXPECT_NEAR (upToDate.getArtArea().getCentreY(), 156.0f, 0.001f);
    // The two text lines are 18.78 apart and span the view's full 701 width.
    expectRect (upToDate.getFirstLineArea(), { -0.5f, 217.535f, 701.0f, 15.65f }, 0.001f);
    expectRect (upToDate.getSecondLineArea(), { -0.5f, 236.315f, 701.0f, 15.65f }, 0.001f);

    NotificationCounter counter (manager);
    counter.setSize (39, 29);
    // The counter's text is centred in its 29 height: 5.075 + 18.85 + 5.075 = 29.
    expectRect (counter.getTextArea(), { 0.0f, 5.075f, 39.0f, 18.85f }, 0.001f);
    EXPECT_EQ (counter.getCount(), 0);
}

TEST (NotificationsPanel, ClearAllDismissesEveryNotificationAndShowsUpToDate)
{
    PanelFixture f (3);
    // Marking n2 read leaves two of the three unread, which is why the counter shows 2.
    auto entry = f.manager->filter.get (makeNotification ({ "n2" }));
    entry.read = true;
    f.manager->filter.update (entry, true);

    EXPECT_EQ (f.panel->getCounter().getCount(), 2);
    EXPECT_FALSE (f.panel->getUpToDateView().isVisible());

    // One write and one rebuild for the whole list: one per notification rebuilt every card N
    // times, each card reading the flags file (ten seconds for 200 notifications).
    struct Publications : NotificationManager::Listener
    {
        int count = 0;
        void visibleNotificationsChanged (juce::Array<Notification>) override { ++count; }
    } publications;
    f.manager->addListener (&publications);
    // The count is reset after adding the listener, so only publications caused by the clear are
    // counted.
    publications.count = 0;

    f.panel->getClearAllButton().clicked();
    EXPECT_EQ (publications.count, 1);
    f.manager->removeListener (&publications);

    EXPECT_EQ (f.panel->getCounter().getCount(), 0);
    EXPECT_TRUE (f.panel->getUpToDateView().isVisible());
    EXPECT_EQ (f.panel->getHolder().getNumCards(), 0);
    EXPECT_EQ (f.panel->getHolder().getHeight(), 0);

    for (auto id : { "n1", "n2", "n3" })
    {
        SCOPED_TRACE (id);
        EXPECT_TRUE (f.folder.storedFlag (id).dismissed);
    }

    f.panel->getClearAllButton().clicked(); // an empty list: nothing happens
    // The flags file still holds the three entries written by the first clear.
    EXPECT_EQ (f.folder.storedFlags().size(), 3);
}

TEST (NotificationsPanel, APassOverTheListReadsTheFlagsFileOnceForAllViews)
{
    // The cards, the counter and the bubble each look up every notification's flags: reading the
    // file for each lookup took seconds for a list of 1,000.
    PanelFixture f (5);
    auto& filter = f.manager->filter;

    // The filter counts its reads of the flags file; each check compares the change across a step.
    auto reads = filter.getFileReadCount();
    NotificationBubble bubble (*f.manager); // announces all five, with one write
    EXPECT_EQ (filter.getFileReadCount() - reads, 2); // the pass, the write's read-back
    EXPECT_EQ (bubble.getUnreadCount(), 5);

    for (int i = 1; i <= 5; ++i)
        EXPECT_TRUE (f.folder.storedFlag ("n" + juce::String (i)).shown) << i;

    reads = filter.getFileReadCount();
    auto entry = filter.get (makeNotification ({ "n2" }));
    entry.read = true;
    filter.update (entry, true);
    EXPECT_EQ (filter.getFileReadCount() - reads, 4); // get, update, its read-back, the pass

    EXPECT_EQ (bubble.getUnreadCount(), 4);
    EXPECT_EQ (f.panel->getCounter().getCount(), 4);
    // These expectations put n2 at card index 1: it loses its unread dot, while the card at index
    // 0 keeps its dot.
    EXPECT_FALSE (f.panel->getHolder().getCard (1)->showsUnreadDot());
    EXPECT_TRUE (f.panel->getHolder().getCard (0)->showsUnreadDot());

    // Outside a pass every lookup reads the file: another instance's flags show at once.
    auto other = LocalFilter (f.folder.config).get (makeNotification ({ "n3" }));
    other.read = true;
    // A separate LocalFilter on the same folder writes n3's flags, and the panel's filter sees
    // them on its next find.
    LocalFilter (f.folder.config).update (other, false);
    EXPECT_TRUE (filter.find (makeNotification ({ "n3" })).read);
}

TEST (NotificationsPanel, RebuildingTheCardsDecodesEachPictureOncePerChange)
{
    PanelFixture f (3);
    const auto& pictures = f.panel->getHolder().getPictureCache();
    // There is one decode for each of the three cards' pictures.
    EXPECT_EQ (pictures.decodeCount(), 3);

    // Reading one card and dismissing another rebuild the list twice: nothing is decoded again,
    // and the dismissed notification's picture is let go.
    auto entry = f.manager->filter.get (makeNotification ({ "n1" }));
    entry.read = true;
    f.manager->filter.update (entry, true);
    // Dismisses the card at index 2, the second change that rebuilds the list.
    f.panel->getHolder().getCard (2)->getDismissButton().clicked();

    EXPECT_EQ (f.panel->getHolder().getNumCards(), 2);
    EXPECT_EQ (pictures.decodeCount(), 3);
    EXPECT_EQ (pictures.size(), 2);
}

TEST (NotificationsPanel, RendersAtOneAndTwoTimesScale)
{
    PanelFixture full (3);
    // One card is marked read, so the rendering shows both the read and the unread card state.
    auto first = full.manager->filter.get (makeNotification ({ "n1" }));
    first.read = true;
    full.manager->filter.update (first, true);
    PanelFixture empty (0);

    for (auto scale : { 1.0f, 2.0f })
    {
        const auto suffix = juce::String ((int) scale) + "x";
        auto withCards = render (*full.panel, scale);
        auto upToDate = render (*empty.panel, scale);
        saveForInspection (withCards, "panel-cards-" + suffix);
        saveForInspection (upToDate, "panel-up-to-date-" + suffix);

        // The panel's dark fill is painted, the corners stay clear.
        EXPECT_EQ (withCards.getPixelAt (0, 0).getAlpha(), 0);
        // The coordinates are multiplied by the scale, so both renders sample the same spot of the
        // panel.
        const auto middle = withCards.getPixelAt ((int) (365 * scale), (int) (420 * scale));
        EXPECT_EQ (middle.getARGB(), 0xff161617u);
    }

    // The first card is resized and rendered on its own at 2x.
    full.panel->getHolder().getCard (0)->setSize (600, 141);
    saveForInspection (render (*full.panel->getHolder().getCard (0), 2.0f), "card-2x");
}
