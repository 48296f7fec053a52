#pragma once

#include "notifications/NotificationArt.h"
#include "notifications/NotificationManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace ZibAudio::PluginNotifications
{

// The "Dismiss" button of a notification card: marks its notification dismissed, which removes
// the notification (and with it the card and this button) from the list.
class DismissButton final : public juce::Button
{
public:
    DismissButton (const Notification& notification, NotificationManager* manager);
    ~DismissButton() override;

    void resized() override;
    void clicked() override;
    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

    // The art's width / height (the card sizes the button from it).
    float getArtAspect() const { return aspectOf (normalArt.get(), 1.65f); }

protected:
    // A click reaches the clicked() above through the framework's clicked (modifiers), kept visible here.
    using juce::Button::clicked;

private:
    juce::SharedResourcePointer<NotificationArtLibrary> artLibrary;
    Notification notification;
    NotificationManager* manager;
    std::unique_ptr<juce::Drawable> normalArt, overArt, downArt;
    juce::Rectangle<float> artArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DismissButton)
};

// Sets one flag of a notification in the manager's flags file and tells the list views, which
// rebuild their cards at once. Takes everything by value: the caller may be deleted by the
// rebuild before this returns.
void markNotificationRead (NotificationManager* manager, Notification notification);
void markNotificationDismissed (NotificationManager* manager, Notification notification);

// Draws the state art of a button: pressed over highlighted over normal, stretched to fill.
void drawButtonArt (juce::Graphics& g, juce::Rectangle<float> area, bool highlighted, bool down,
                    const juce::Drawable* normal, const juce::Drawable* over, const juce::Drawable* pressed);

} // namespace ZibAudio::PluginNotifications
