/*
 * Implements the Dismiss button and the free helpers that set a notification's read or dismissed
 * flag through the manager's filter and choose a button's state art. A click passes the button's
 * own copies of the notification and manager pointer to markNotificationDismissed, whose filter
 * update rebuilds the list.
 */
#include "notifications/NotificationDismissButton.h"

namespace ZibAudio::PluginNotifications
{

void markNotificationRead (NotificationManager* manager, Notification notification)
{
    // A null manager makes this a no-op, so buttons and cards built without a manager stay inert.
    if (manager == nullptr)
        return;

    // The entry is copied out, changed and written back whole with update.
    auto entry = manager->filter.get (notification);
    entry.read = true;
    manager->filter.update (entry, true);
}

void markNotificationDismissed (NotificationManager* manager, Notification notification)
{
    if (manager == nullptr)
        return;

    auto entry = manager->filter.get (notification);
    entry.dismissed = true;
    manager->filter.update (entry, true);
}

void drawButtonArt (juce::Graphics& g, juce::Rectangle<float> area, bool highlighted, bool down,
                    const juce::Drawable* normal, const juce::Drawable* over, const juce::Drawable* pressed)
{
    // Pressed beats hover, hover beats normal: with down and highlighted both true, the pressed
    // art is drawn.
    const auto* art = down ? pressed : (highlighted ? over : normal);

    // A missing drawable for the chosen state or an empty area draws nothing; no other state is
    // used instead.
    if (art != nullptr && area.getWidth() > 0.0f && area.getHeight() > 0.0f)
        art->drawWithin (g, area, juce::RectanglePlacement::stretchToFit, 1.0f);
}

DismissButton::DismissButton (const Notification& n, NotificationManager* m)
    : juce::Button ("Dismiss"),
      notification (n),
      manager (m),
      normalArt (artLibrary->create (NotificationArt::dismissNormal)),
      overArt (artLibrary->create (NotificationArt::dismissOver)),
      downArt (artLibrary->create (NotificationArt::dismissDown))
{
    setButtonText ("Dismiss");
}

DismissButton::~DismissButton() = default;

void DismissButton::resized()
{
    // The art fills the whole button; paintButton reads this area.
    artArea = getLocalBounds().toFloat();
}

void DismissButton::clicked()
{
    // The flag change rebuilds the list, which deletes this button before it returns.
    markNotificationDismissed (manager, notification);
}

void DismissButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    drawButtonArt (g, artArea, highlighted, down, normalArt.get(), overArt.get(), downArt.get());
}

} // namespace ZibAudio::PluginNotifications
