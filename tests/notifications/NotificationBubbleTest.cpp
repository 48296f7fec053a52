#include "notifications/NotificationBubble.h"

#include "NotificationViewsTestSupport.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"

#include <gtest/gtest.h>

using namespace ViewsTest;
using TestSupport::runMessageLoopUntil;

namespace
{
    // Counts the repaints asked of a component (without a window to paint into).
    struct RepaintCounter : juce::CachedComponentImage
    {
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override { ++count; return true; }
        bool invalidate (const juce::Rectangle<int>&) override { ++count; return true; }
        void releaseResources() override {}
        int count = 0;
    };

    bool takesClicks (juce::Component& c)
    {
        bool self = false, children = false;
        c.getInterceptsMouseClicks (self, children);
        return self;
    }

    // Publishes the manager's list again without changing it.
    void republish (NotificationManager& manager, const juce::String& id)
    {
        auto entry = manager.filter.find (makeNotification ({ id }));
        manager.filter.update (entry, true);
    }
}

TEST (NotificationBubble, PlacesIconAndCountIn48By40AsWorkedOut)
{
    NotificationFolder folder;
    NotificationManager manager (folder.config);
    NotificationBubble bubble (manager);
    bubble.setSize (48, 40);

    EXPECT_NEAR (bubble.getIconArea().getHeight(), 17.2f, 0.001f);
    EXPECT_NEAR (bubble.getIconArea().getCentreX(), 14.4f, 0.001f);
    EXPECT_NEAR (bubble.getIconArea().getCentreY(), 24.0f, 0.001f);

    const auto count = bubble.getCountArea();
    EXPECT_NEAR (count.getX(), 12.96f, 0.001f);
    EXPECT_NEAR (count.getY(), 13.8f, 0.001f);
    EXPECT_NEAR (count.getWidth(), 38.4f, 0.001f);
    EXPECT_NEAR (count.getHeight(), 20.4f, 0.001f);
    EXPECT_EQ (count.toNearestInt(), juce::Rectangle<int> (13, 14, 38, 20));
    EXPECT_EQ (bubble.getArtBounds(), juce::Rectangle<float> (0.0f, 0.0f, 90.0f, 75.0f));
}

TEST (NotificationBubble, NewNotificationsPopItUpOnceAndAreMarkedShownButNotRead)
{
    NotificationFolder folder;
    folder.cache ({ makeNotification (sampleSpec (1)), makeNotification (sampleSpec (2)) });
    NotificationManager manager (folder.config);

    juce::Component parent;
    parent.setSize (200, 200);
    NotificationBubble bubble (manager);
    parent.addAndMakeVisible (bubble);
    bubble.setBounds (16, 52, 48, 40);

    EXPECT_EQ (bubble.getUnreadCount(), 2);
    EXPECT_TRUE (takesClicks (bubble));
    EXPECT_TRUE (bubble.isTimerRunning());
    EXPECT_TRUE (runMessageLoopUntil ([&] { return bubble.getAlpha() == 1.0f; }, 2000));

    for (auto id : { "n1", "n2" })
    {
        SCOPED_TRACE (id);
        EXPECT_TRUE (folder.storedFlag (id).shown);
        EXPECT_FALSE (folder.storedFlag (id).read);
    }

    auto image = render (bubble, 2.0f);
    saveForInspection (image, "bubble-2x");

    // The 5 s are up: it fades out and stops taking clicks.
    bubble.timerCallback();
    EXPECT_FALSE (takesClicks (bubble));
    EXPECT_TRUE (runMessageLoopUntil ([&] { return bubble.getAlpha() == 0.0f; }, 3000));

    // The same list again: nothing pops up.
    republish (manager, "n1");
    EXPECT_EQ (bubble.getUnreadCount(), 2);
    EXPECT_FALSE (takesClicks (bubble));
    EXPECT_FALSE (bubble.isTimerRunning());
}

TEST (NotificationBubble, CountsUnreadNotificationsAndRepaintsWhenTheCountChanges)
{
    NotificationFolder folder;
    folder.cache ({ makeNotification (sampleSpec (1)), makeNotification (sampleSpec (2)),
                    makeNotification (sampleSpec (3)) });
    // n1 announced and read, n2 announced only, n3 announced, read and not counted.
    folder.flags ({ filterEntry ("n1", true, true, false), filterEntry ("n2", true, false, false), filterEntry ("n3", false, true, false) });
    NotificationManager manager (folder.config);
    NotificationBubble bubble (manager);
    bubble.setSize (48, 40);
    bubble.setVisible (true);

    EXPECT_EQ (bubble.getUnreadCount(), 1);
    EXPECT_TRUE (takesClicks (bubble)) << "n3 was not announced yet";

    auto* counter = new RepaintCounter();
    bubble.setCachedComponentImage (counter);

    auto entry = manager.filter.get (makeNotification ({ "n2" }));
    entry.read = true;
    manager.filter.update (entry, true);
    EXPECT_EQ (bubble.getUnreadCount(), 0);
    EXPECT_GT (counter->count, 0);

    bubble.setCachedComponentImage (nullptr);
}

TEST (NotificationBubble, AnEmptyListCountsZeroAndStaysHiddenAndClickThrough)
{
    NotificationFolder folder;
    NotificationManager manager (folder.config);
    NotificationBubble bubble (manager);
    EXPECT_EQ (bubble.getUnreadCount(), 0);
    EXPECT_FALSE (takesClicks (bubble));
}
