#pragma once

#include "notifications/LinkOpener.h"
#include "notifications/NotificationDismissButton.h"
#include "notifications/NotificationPicture.h"

namespace ZibAudio::PluginNotifications
{

// One notification as a card in the panel's list: picture, title, body, date, an unread dot and
// a Dismiss button. A left press opens the notification's link and marks it read.
//
// Cards live from one change of the visible list to the next: the list that holds them builds
// them anew at every change, and a flag change made by a card is such a change, so a card can be
// deleted inside its own mouse handler.
class NotificationElement final : public juce::Component,
                                  private NotificationManager::Listener
{
public:
    // The picture comes from `pictures` when given (the list's cache), else it is decoded here.
    NotificationElement (const Notification& notification, NotificationManager* manager,
                         NotificationPictureCache* pictures = nullptr);
    ~NotificationElement() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    // The publication time as the card writes it: "14 Nov 2023" in the local time zone.
    static juce::String formatDate (const juce::String& publicationTime);

    // The part of a title or body that the card lays out. The fitted layout shows two or three
    // lines, but it lays out the whole text first: a megabyte of text from the service took a
    // second at every paint. The lines shown fit well within this many characters.
    static constexpr int maxFittedCharacters = 1000;
    static juce::String textToFit (const juce::String& text);

    // Card height / card width of the art (0.23 when the art is missing).
    float getArtHeightRatio() const;

    bool hasPicture() const { return image.isValid(); }
    bool showsUnreadDot() const { return unreadDot != nullptr; }
    const Notification& getNotification() const { return notification; }
    DismissButton& getDismissButton() { return dismissButton; }

    juce::Rectangle<float> getImageArea() const { return imageArea; }
    juce::Rectangle<float> getTitleArea() const { return titleArea; }
    juce::Rectangle<float> getBodyArea() const { return bodyArea; }
    juce::Rectangle<float> getDateArea() const { return dateArea; }
    juce::Rectangle<float> getDotArea() const { return dotArea; }

private:
    void visibleNotificationsChanged (juce::Array<Notification> visible) override;

    juce::SharedResourcePointer<NotificationArtLibrary> artLibrary;
    Notification notification;
    NotificationManager* manager;
    juce::Image image;
    juce::Image defaultImage;
    std::unique_ptr<juce::Drawable> cardArt;
    std::unique_ptr<juce::Drawable> cardArtHover;
    std::unique_ptr<juce::Drawable> unreadDot;
    juce::Rectangle<float> cardArea, imageArea, titleArea, bodyArea, dateArea, dotArea;
    DismissButton dismissButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NotificationElement)
};

} // namespace ZibAudio::PluginNotifications
