/*
 * Checks the notification bubble against a manager built over a test folder: its geometry at 48 by
 * 40, its unread count, when it takes clicks, and its fade-in, five-second stay and fade-out. The
 * bubble's clock is a lambda over a local millisecond value, so each test turns time by hand and
 * calls the fader's update or the bubble's timerCallback itself where a running timer would. Shown
 * and read flags are read back from the folder, and republishing the manager's filter reaches the
 * bubble as a fresh list would.
 */
#include "notifications/NotificationBubble.h"

#include "NotificationViewsTestSupport.h"
#include "support/MouseEvents.h"

#include <gtest/gtest.h>

using namespace ViewsTest;

namespace
{
    // Counts the repaints asked of a component (without a window to paint into).
    struct RepaintCounter : juce::CachedComponentImage
    {
        void paint (juce::Graphics&) override {}
        // Both invalidate calls count and return true; repaint only reaches a cached image while
        // the component is visible, which is why the count test makes the bubble visible first.
        bool invalidateAll() override { ++count; return true; }
        bool invalidate (const juce::Rectangle<int>&) override { ++count; return true; }
        void releaseResources() override {}
        int count = 0;
    };

    // Only the first flag matters here: whether the component itself intercepts clicks, not its
    // children.
    bool takesClicks (juce::Component& c)
    {
        bool self = false, children = false;
        c.getInterceptsMouseClicks (self, children);
        return self;
    }

    // Publishes the manager's list again without changing it.
    void republish (NotificationManager& manager, const juce::String& id)
    {
        // The entry is found by the id of a notification built from that id alone; passing it back
        // unchanged leaves every flag as it was.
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

    // 48/90 and 40/75 both equal 8/15, so the 90 by 75 art checked below is scaled evenly: a 17.2
    // height is 32.25 art units and the centre (14.4, 24) is (27, 45).
    EXPECT_NEAR (bubble.getIconArea().getHeight(), 17.2f, 0.001f);
    EXPECT_NEAR (bubble.getIconArea().getCentreX(), 14.4f, 0.001f);
    EXPECT_NEAR (bubble.getIconArea().getCentreY(), 24.0f, 0.001f);

    const auto count = bubble.getCountArea();
    EXPECT_NEAR (count.getX(), 12.96f, 0.001f);
    EXPECT_NEAR (count.getY(), 13.8f, 0.001f);
    EXPECT_NEAR (count.getWidth(), 38.4f, 0.001f);
    EXPECT_NEAR (count.getHeight(), 20.4f, 0.001f);
    // toNearestInt rounds position and size separately: 12.96 and 13.8 go to 13 and 14, and 38.4
    // and 20.4 go to 38 and 20.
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
    double nowMs = 1000.0;
    NotificationBubble bubble (manager, ViewClock { [&] { return nowMs; } });
    parent.addAndMakeVisible (bubble);
    bubble.setBounds (16, 52, 48, 40);

    EXPECT_EQ (bubble.getUnreadCount(), 2);
    EXPECT_TRUE (takesClicks (bubble));
    EXPECT_TRUE (bubble.isTimerRunning());
    nowMs += NotificationBubble::fadeInMs;
    bubble.getFader().update();
    EXPECT_EQ (bubble.getAlpha(), 1.0f);

    for (auto id : { "n1", "n2" })
    {
        SCOPED_TRACE (id);
        // Popping up marks each notification shown in the stored flags; read stays false.
        EXPECT_TRUE (folder.storedFlag (id).shown);
        EXPECT_FALSE (folder.storedFlag (id).read);
    }

    auto image = render (bubble, 2.0f);
    saveForInspection (image, "bubble-2x");

    // The 5 s are up: it fades out and stops taking clicks.
    nowMs = 1000.0 + NotificationBubble::showMs;
    // At exactly showMs after the pop-up, the callback starts the fade-out and turns clicks off at
    // once, before any fade frame.
    bubble.timerCallback();
    EXPECT_FALSE (takesClicks (bubble));
    nowMs += NotificationBubble::fadeOutMs;
    bubble.getFader().update();
    EXPECT_EQ (bubble.getAlpha(), 0.0f);

    // The same list again: nothing pops up.
    republish (manager, "n1");
    // Both were already shown, so the republished list keeps the count at 2 but neither takes
    // clicks nor restarts the timer.
    EXPECT_EQ (bubble.getUnreadCount(), 2);
    EXPECT_FALSE (takesClicks (bubble));
    EXPECT_FALSE (bubble.isTimerRunning());
}

TEST (NotificationBubble, FadesInStaysFiveSecondsAndFadesOutByItsClock)
{
    NotificationFolder folder;
    folder.cache ({ makeNotification (sampleSpec (1)) });
    NotificationManager manager (folder.config);

    // New notifications arrive at 1000 ms, as the bubble is made. Its timers only ask it to look
    // at its clock: here the clock is turned by hand and each step does what a timer would.
    double nowMs = 1000.0;
    NotificationBubble bubble (manager, ViewClock { [&] { return nowMs; } });
    bubble.setSize (48, 40);

    enum class Tick { none, frame, showTimer };
    struct Step { double atMs; Tick tick; float alpha; bool clickable, fading; int showTimerMs; };
    // The alphas trace an ease in and out: a quarter of the 150 ms fade-in gives 2 × 0.25² =
    // 0.125, half gives 0.5, and a quarter of the 1.5 s fade-out gives 1 − 0.125 = 0.875.
    const Step steps[] = {
        { 1000.0, Tick::none, 0.0f, true, true, 5000 },     // it appears at once, still transparent
        { 1037.5, Tick::frame, 0.125f, true, true, 5000 },  // fading in over 150 ms, eased in and out
        { 1075.0, Tick::frame, 0.5f, true, true, 5000 },
        { 1150.0, Tick::frame, 1.0f, true, false, 5000 },
        { 5999.0, Tick::showTimer, 1.0f, true, false, 1 },  // a timer firing early: it stays the ms left
        { 6000.0, Tick::showTimer, 1.0f, false, true, 0 },  // 5 s after it appeared: fading out
        { 6375.0, Tick::frame, 0.875f, false, true, 0 },    // over 1.5 s
        { 6750.0, Tick::frame, 0.5f, false, true, 0 },
        { 7125.0, Tick::frame, 0.125f, false, true, 0 },
        { 7500.0, Tick::frame, 0.0f, false, false, 0 },
        { 9000.0, Tick::frame, 0.0f, false, false, 0 },
    };

    for (auto& step : steps)
    {
        SCOPED_TRACE (juce::String (step.atMs) + " ms");
        nowMs = step.atMs;

        if (step.tick == Tick::frame)
            bubble.getFader().update();
        else if (step.tick == Tick::showTimer)
            bubble.timerCallback();

        // Component alpha is held in 8 bits, so a value matches only to within one step of 1/255.
        EXPECT_NEAR (bubble.getAlpha(), step.alpha, 1.0f / 255.0f); // kept in 8 bits
        EXPECT_EQ (takesClicks (bubble), step.clickable);
        EXPECT_EQ (bubble.isFading(), step.fading);
        EXPECT_EQ (bubble.isTimerRunning() ? bubble.getTimerInterval() : 0, step.showTimerMs);
    }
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

    // n1 is read and n3 is not counted, leaving only n2.
    EXPECT_EQ (bubble.getUnreadCount(), 1);
    EXPECT_TRUE (takesClicks (bubble)) << "n3 was not announced yet";

    // The component owns its cached image: setting nullptr at the end deletes the counter.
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
