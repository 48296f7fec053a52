/*
 * Shows the bubble that announces new notifications. Each time the manager reports the visible
 * list, the bubble counts the unread entries. If some entries have an unset `shown` flag, it fades
 * in, arms its timer and marks those entries shown. resized lays out three areas as fractions of
 * the component's size, and paint draws into them. timerCallback checks the view clock and re-arms
 * until the show time is over, then fades out. hide and a left click end the show early; the click
 * also toggles the Client's panel.
 */
#include "notifications/NotificationBubble.h"

#include "notifications/NotificationFonts.h"
#include "notifications/NotificationsClient.h"

#include <cmath>

namespace ZibAudio::PluginNotifications
{

// artLibrary and clock are declared before the drawables and the fader, so they already exist when
// these initialisers and the fader's use them.
NotificationBubble::NotificationBubble (NotificationManager& m, ViewClock viewClock)
    : manager (m),
      clock (std::move (viewClock)),
      background (artLibrary->create (NotificationArt::bubble)),
      bellIcon (artLibrary->create (NotificationArt::bell))
{
    // Starts invisible and click-through, so nothing shows or takes clicks until fresh
    // notifications arrive.
    setAlpha (0.0f);
    setInterceptsMouseClicks (false, false);
    manager.addListener (this);
}

NotificationBubble::~NotificationBubble()
{
    // Unregistering here keeps the manager from calling a destroyed bubble.
    manager.removeListener (this);
}

juce::Rectangle<float> NotificationBubble::getArtBounds() const
{
    return background != nullptr ? background->getDrawableBounds() : juce::Rectangle<float>();
}

void NotificationBubble::resized()
{
    const auto W = (float) getWidth();
    const auto H = (float) getHeight();

    backgroundArea = { 0.0f, 0.0f, W, H };

    if (bellIcon != nullptr)
    {
        const auto iconBounds = bellIcon->getDrawableBounds().getSmallestIntegerContainer();
        // The bell is 43% of the bubble's height, and its width follows the art's aspect. With H
        // 100 and art of 30 x 40, ih is 43 and iw is 32.25. Art of zero height gives a square.
        const auto ih = 0.43f * H;
        const auto iw = iconBounds.getHeight() > 0 ? ih * ((float) iconBounds.getWidth() / (float) iconBounds.getHeight())
                                                   : ih;
        // The centre sits 20% of the width left of the middle and 10% of the height below it. For
        // example, W 200 and H 100 give cx 60 and cy 60.
        const auto cx = (float) (W * 0.5 + W * -0.2);
        const auto cy = (float) (H * 0.5 + H * 0.1);
        iconArea = { cx - iw * 0.5f, cy - ih * 0.5f, iw, ih };
    }

    // With W 200 and H 100, the count box is {54, 34.5, 160, 51}.
    countArea = { 0.67f * W - 0.4f * W, 0.6f * H - 0.255f * H, 0.8f * W, 0.51f * H };
}

void NotificationBubble::paint (juce::Graphics& g)
{
    if (background != nullptr && backgroundArea.getWidth() > 0.0f && backgroundArea.getHeight() > 0.0f)
    {
        background->drawWithin (g, backgroundArea, juce::RectanglePlacement::stretchToFit, 1.0f);

        // The bell is drawn only over a drawn background. The count below is drawn either way.
        if (bellIcon != nullptr && iconArea.getWidth() > 0.0f && iconArea.getHeight() > 0.0f)
            bellIcon->drawWithin (g, iconArea, juce::RectanglePlacement::centred, 1.0f);
    }

    if (countArea.getHeight() > 0.0f)
    {
        g.setColour (juce::Colour (0xffe7e7e7));
        g.setFont (getNotificationFont().withHeight (countArea.getHeight()));
        g.drawText (juce::String (unreadCount), countArea.toNearestInt(), juce::Justification::centred, true);
    }
}

void NotificationBubble::visibleNotificationsChanged (juce::Array<Notification> visible)
{
    const auto previousCount = unreadCount;
    unreadCount = 0;
    juce::Array<Notification> fresh;

    for (auto& notification : visible)
    {
        // An entry with an empty id is not in the filter. Such a notification never counts as
        // fresh, yet always counts as unread. For example, visible notifications that are read,
        // unknown, and known but neither shown nor read give unreadCount 2 and one fresh.
        const auto entry = manager.filter.find (notification);

        if (entry.id.isNotEmpty() && ! entry.shown)
            fresh.add (notification);

        if (! (entry.id.isNotEmpty() && entry.read))
            ++unreadCount;
    }

    // The count shows at once, also when nothing new pops the bubble up.
    if (unreadCount != previousCount)
        repaint();

    // Without fresh notifications the bubble keeps whatever state it has; only the count may have
    // repainted.
    if (fresh.isEmpty())
        return;

    if (auto* parent = getParentComponent())
        parent->resized();

    // The bubble takes clicks only while it is shown. The end time comes from the clock, and the
    // timer only wakes the bubble to check it.
    setInterceptsMouseClicks (true, true);
    fader.fadeTo (1.0f, fadeInMs);
    shownUntilMs = clock.now() + showMs;
    startTimer (showMs);

    // Announced: one write for all of them, telling nobody (the list has not changed).
    manager.filter.changeAll (fresh, [] (FilterEntry& entry) { entry.shown = true; }, false);
}

void NotificationBubble::timerCallback()
{
    // A timer may fire a little early: the bubble stays until its clock says the time is up.
    const auto left = shownUntilMs - clock.now();

    if (left > 0.0)
    {
        // Re-arms for the time left, rounded up and at least 1 ms. For example, 2.3 ms left gives
        // 3 ms.
        startTimer (juce::jmax (1, (int) std::ceil (left)));
        return;
    }

    stopTimer();
    setInterceptsMouseClicks (false, false);
    fader.fadeTo (0.0f, fadeOutMs);
}

void NotificationBubble::hide()
{
    stopTimer();
    setInterceptsMouseClicks (false, false);
    // Fades out over fadeInMs, 150 ms, instead of the timed fadeOutMs.
    fader.fadeTo (0.0f, fadeInMs);
}

void NotificationBubble::mouseDown (const juce::MouseEvent& e)
{
    if (! e.mods.isLeftButtonDown())
        return;

    // Without a Client ancestor the click does nothing, and the bubble stays as it was.
    auto* client = findParentComponentOfClass<Client>();

    if (client == nullptr)
        return;

    // Once clicked the bubble is on its way out: it takes no more clicks, so its transparent
    // area never swallows a click meant for what lies beneath.
    hide();
    client->togglePanel();
}


} // namespace ZibAudio::PluginNotifications
