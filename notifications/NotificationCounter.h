/*
 * Declares two views that follow a NotificationManager as its listeners: a framed count of unread
 * notifications beside the panel's title, and a cover over the empty list. Each takes its art from
 * the shared art library and holds the manager by reference, so the manager must stay alive as
 * long as the view. Each also exposes the rectangles it lays out so they can be read from outside.
 */
#pragma once

#include "notifications/NotificationArt.h"
#include "notifications/NotificationManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace ZibAudio::PluginNotifications
{

// The framed number of unread notifications next to the panel's title.
class NotificationCounter final : public juce::Component,
                                  private NotificationManager::Listener
{
public:
    explicit NotificationCounter (NotificationManager& manager);
    ~NotificationCounter() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    int getCount() const { return count; }
    // Width over height of the frame art; 1.09 is the value handed to aspectOf for when there is
    // no frame drawable.
    float getFrameAspect() const { return aspectOf (frame.get(), 1.09f); }
    juce::Rectangle<float> getTextArea() const { return textArea; }

private:
    // The manager calls this with its undismissed notifications at once on addListener and again
    // on every publish.
    void visibleNotificationsChanged (juce::Array<Notification> visible) override;

    // One art library is shared by every holder of this pointer and lives while any holder does.
    juce::SharedResourcePointer<NotificationArtLibrary> artLibrary;
    NotificationManager& manager;
    std::unique_ptr<juce::Drawable> frame;
    juce::Rectangle<float> frameArea, textArea;
    int count = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NotificationCounter)
};

// Covers the empty list: a smiley over "You are" / "up to date!". Visible only while the list
// is empty.
class UpToDateComponent final : public juce::Component,
                                private NotificationManager::Listener
{
public:
    explicit UpToDateComponent (NotificationManager& manager);
    ~UpToDateComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::Rectangle<float> getArtArea() const { return artArea; }
    juce::Rectangle<float> getFirstLineArea() const { return firstLineArea; }
    juce::Rectangle<float> getSecondLineArea() const { return secondLineArea; }

private:
    // Called like the counter's handler: once on registration, then on each publish, with the
    // undismissed notifications.
    void visibleNotificationsChanged (juce::Array<Notification> visible) override;

    // The same shared library instance as the counter's, so art is not loaded once per view.
    juce::SharedResourcePointer<NotificationArtLibrary> artLibrary;
    NotificationManager& manager;
    std::unique_ptr<juce::Drawable> art;
    juce::Rectangle<float> artArea, firstLineArea, secondLineArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpToDateComponent)
};

} // namespace ZibAudio::PluginNotifications
