#pragma once

#include "notifications/AlphaFader.h"
#include "notifications/NotificationArt.h"
#include "notifications/NotificationManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace ZibAudio::PluginNotifications
{

// The speech bubble under the product logo. Invisible and click-through, except for a while after
// notifications arrive that it has not announced yet: then it fades in showing a bell and the
// number of unread notifications, stays 5 s and fades out over 1.5 s, all by its clock (the
// timer only says when to look at the clock again). A left click on it toggles
// the notifications panel. Each notification it announces gets its `shown` flag, so it is
// announced once, across restarts and instances.
class NotificationBubble final : public juce::Component,
                                 private NotificationManager::Listener,
                                 public juce::Timer
{
public:
    static constexpr int fadeInMs = 150;
    static constexpr int showMs = 5000;
    static constexpr int fadeOutMs = 1500;

    // `viewClock`: the time the bubble shows and fades by (tests turn one by hand).
    explicit NotificationBubble (NotificationManager& manager, ViewClock viewClock = {});
    ~NotificationBubble() override;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;

    // Makes the bubble transparent and click-through at once (the panel opened over it).
    void hide();

    // The bounds of the bubble's art (its aspect sets the bubble's width); empty without art.
    juce::Rectangle<float> getArtBounds() const;

    int getUnreadCount() const { return unreadCount; }
    bool isFading() const { return fader.isFading(); }
    AlphaFader& getFader() { return fader; }
    juce::Rectangle<float> getIconArea() const { return iconArea; }
    juce::Rectangle<float> getCountArea() const { return countArea; }

private:
    void visibleNotificationsChanged (juce::Array<Notification> visible) override;

    juce::SharedResourcePointer<NotificationArtLibrary> artLibrary;
    NotificationManager& manager;
    const ViewClock clock;
    std::unique_ptr<juce::Drawable> background;
    std::unique_ptr<juce::Drawable> bellIcon;
    juce::Rectangle<float> backgroundArea, iconArea, countArea;
    AlphaFader fader { *this, clock };
    double shownUntilMs = 0.0;
    int unreadCount = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NotificationBubble)
};

} // namespace ZibAudio::PluginNotifications
