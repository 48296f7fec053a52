#include "notifications/NotificationPanelButtons.h"

#include "notifications/NotificationDismissButton.h"
#include "widgets/PluginLogo.h"

namespace ZibAudio::PluginNotifications
{

NotificationArtButton::NotificationArtButton (const juce::String& name, NotificationArt normal,
                                              NotificationArt over, NotificationArt down)
    : juce::Button (name),
      normalArt (artLibrary->create (normal)),
      overArt (artLibrary->create (over)),
      downArt (artLibrary->create (down))
{
    setButtonText (name);
}

NotificationArtButton::~NotificationArtButton() = default;

void NotificationArtButton::resized()
{
    artArea = getLocalBounds().toFloat();
}

void NotificationArtButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    drawButtonArt (g, artArea, highlighted, down, normalArt.get(), overArt.get(), downArt.get());
}

CloseButton::CloseButton()
    : NotificationArtButton ("Close", NotificationArt::closeNormal, NotificationArt::closeOver,
                             NotificationArt::closeDown)
{
}

ManualButton::ManualButton (const juce::WeakReference<PluginLogo>& logo)
    : NotificationArtButton ("Open Manual", NotificationArt::manualNormal, NotificationArt::manualOver,
                             NotificationArt::manualDown),
      pluginLogo (logo)
{
}

void ManualButton::clicked()
{
    if (auto* logo = pluginLogo.get())
        logo->openManual();
}

ClearAllButton::ClearAllButton (NotificationManager& m)
    : NotificationArtButton ("Clear All", NotificationArt::clearAllNormal, NotificationArt::clearAllOver,
                             NotificationArt::clearAllDown),
      manager (m)
{
}

void ClearAllButton::clicked()
{
    // Its own copy: the dismissal changes the manager's list. All of them with one write and one
    // rebuild of the list: one update each rebuilt every card once per notification, every card
    // reading the flags file each time.
    const auto notifications = manager.visibleNotifications;

    if (notifications.isEmpty())
        return;

    manager.filter.changeAll (notifications, [] (FilterEntry& entry) { entry.dismissed = true; }, true);
}

} // namespace ZibAudio::PluginNotifications
