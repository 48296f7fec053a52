/*
 * Two views that follow the manager's list of visible notifications. NotificationCounter counts
 * the entries the filter has not marked read or dismissed, and draws that number over a stretched
 * frame. UpToDateComponent is visible only when the list is empty; it then shows a centred smiley
 * and two lines of text. Both register as listeners when they are built, unregister when
 * destroyed, and draw text in one shared colour with the notification font.
 */
#include "notifications/NotificationCounter.h"

#include "notifications/NotificationFonts.h"

namespace ZibAudio::PluginNotifications
{

namespace
{
    // The text colour of both views.
    constexpr juce::uint32 textColour = 0xfffefefe;
}

NotificationCounter::NotificationCounter (NotificationManager& m)
    : manager (m),
      frame (artLibrary->create (NotificationArt::counterFrame))
{
    manager.addListener (this);
}

NotificationCounter::~NotificationCounter()
{
    manager.removeListener (this);
}

void NotificationCounter::visibleNotificationsChanged (juce::Array<Notification> visible)
{
    count = 0;

    for (auto& notification : visible)
    {
        // An entry with an empty id means the filter does not know the notification, and such a
        // notification always counts. For example, four visible notifications that are read,
        // dismissed, unknown, and known but unread give count 2.
        const auto entry = manager.filter.find (notification);
        const bool found = entry.id.isNotEmpty();

        if (! (found && (entry.read || entry.dismissed)))
            ++count;
    }

    // Repaints on every report, even when the count is unchanged.
    repaint();
}

void NotificationCounter::resized()
{
    const auto W = (float) getWidth();
    const auto H = (float) getHeight();
    frameArea = { 0.0f, 0.0f, W, H };
    // The text band is 65% of the height, centred vertically. For example, H 40 gives y 7 and
    // height 26.
    textArea = { 0.0f, 0.5f * H - 0.325f * H, W, 0.65f * H };
}

void NotificationCounter::paint (juce::Graphics& g)
{
    if (frame != nullptr && frameArea.getWidth() > 0.0f && frameArea.getHeight() > 0.0f)
        frame->drawWithin (g, frameArea, juce::RectanglePlacement::stretchToFit, 1.0f);

    if (textArea.getHeight() > 0.0f)
    {
        g.setColour (juce::Colour (textColour));
        g.setFont (getNotificationFont().withHeight (textArea.getHeight()));
        g.drawText (juce::String (count), textArea, juce::Justification::centred, true);
    }
}

UpToDateComponent::UpToDateComponent (NotificationManager& m)
    : manager (m),
      art (artLibrary->create (NotificationArt::smiley))
{
    manager.addListener (this);
}

UpToDateComponent::~UpToDateComponent()
{
    manager.removeListener (this);
}

void UpToDateComponent::visibleNotificationsChanged (juce::Array<Notification> visible)
{
    // Emptiness of the list is the only thing that decides visibility.
    setVisible (visible.isEmpty());
}

void UpToDateComponent::resized()
{
    const auto W = getWidth();
    const auto H = getHeight();
    const auto w = (float) W;
    const auto h = (float) H;

    if (art != nullptr)
    {
        // The art is 23% of the height, and its width follows its aspect (square when the aspect
        // is unusable). It is centred on integer halves, so W 301 centres at 150.
        const auto ah = 0.23f * h;
        const auto aw = ah * aspectOf (art.get(), 1.0f);
        artArea = { (float) (W / 2) - aw / 2.0f, (float) (H / 2) - ah / 2.0f, aw, ah };
    }

    // Both lines are the full width and 5% of the height, centred at 72% and 78% of it. For
    // example, H 400 gives y 278 and 302, each 20 high.
    firstLineArea = { (float) (W / 2) - 0.5f * w, 0.72f * h - 0.025f * h, w, 0.05f * h };
    secondLineArea = { (float) (W / 2) - 0.5f * w, 0.78f * h - 0.025f * h, w, 0.05f * h };
}

void UpToDateComponent::paint (juce::Graphics& g)
{
    if (art != nullptr && artArea.getWidth() > 0.0f && artArea.getHeight() > 0.0f)
        art->drawWithin (g, artArea, juce::RectanglePlacement::centred, 1.0f);

    // Both lines use one font, sized to the first line's height.
    if (firstLineArea.getHeight() > 0.0f && secondLineArea.getHeight() > 0.0f)
    {
        g.setColour (juce::Colour (textColour));
        g.setFont (getNotificationFont().withHeight (firstLineArea.getHeight()));
        g.drawText ("You are", firstLineArea, juce::Justification::centred, true);
        g.drawText ("up to date!", secondLineArea, juce::Justification::centred, true);
    }
}

} // namespace ZibAudio::PluginNotifications
