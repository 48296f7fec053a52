#pragma once

#include "notifications/NotificationElement.h"

namespace ZibAudio::PluginNotifications
{

// The content of the panel's scrolling list: one card per visible notification, rebuilt at every
// change of the visible list. Pictures are decoded once per change of their text and kept from
// one rebuild to the next.
class NotificationsHolder final : public juce::Component,
                                  private NotificationManager::Listener
{
public:
    explicit NotificationsHolder (NotificationManager& manager);
    ~NotificationsHolder() override;

    void resized() override;

    // Height of the whole list of `cardCount` cards at this width (ratio: card height / width).
    static int totalHeight (int cardCount, float ratio, float width);

    // Card height / card width of the first card's art, 0.23 without art; 0 without cards.
    float getCardRatio() const;

    int getNumCards() const { return cards.size(); }
    NotificationElement* getCard (int index) const { return cards[index]; }
    const NotificationPictureCache& getPictureCache() const { return pictures; }

private:
    void visibleNotificationsChanged (juce::Array<Notification> visible) override;

    NotificationManager& manager;
    NotificationPictureCache pictures;
    juce::OwnedArray<NotificationElement> cards;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NotificationsHolder)
};

// The look of the list's scroll bar: a slim rounded track and thumb.
class ScrollbarLAF final : public juce::LookAndFeel_V4
{
public:
    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height,
                        bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                        bool isMouseOver, bool isMouseDown) override;

    struct Geometry
    {
        juce::Rectangle<int> track, thumb;
        float corner;
    };

    static Geometry geometry (int x, int y, int width, int height, bool vertical,
                              int thumbStartPosition, int thumbSize);
};

} // namespace ZibAudio::PluginNotifications
