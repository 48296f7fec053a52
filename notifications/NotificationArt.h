#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>

namespace ZibAudio::PluginNotifications
{

// The embedded art of the notification views.
enum class NotificationArt
{
    bubble, bell,
    card, cardHover, unreadDot,
    dismissNormal, dismissOver, dismissDown,
    leftCap, rightCap, divider,
    closeNormal, closeOver, closeDown,
    manualNormal, manualOver, manualDown,
    clearAllNormal, clearAllOver, clearAllDown,
    smiley, counterFrame
};

// The parsed art, shared by every view that holds a juce::SharedResourcePointer to it: each
// SVG is parsed once, on first use, and later requests copy that drawable, so rebuilding a list
// of cards does not parse the same text again for every card. The library goes with the last
// view that holds it. Message thread only.
class NotificationArtLibrary
{
public:
    // A new drawable of the art; null when the art cannot be parsed.
    std::unique_ptr<juce::Drawable> create (NotificationArt art);

private:
    std::map<NotificationArt, std::unique_ptr<juce::Drawable>> parsed;
};

// The 48 x 48 picture a card shows when its notification brings none (shared through the
// image cache).
juce::Image getDefaultNotificationPicture();

// The width / height of a drawable's own bounds, or the fallback when it is missing or empty.
float aspectOf (const juce::Drawable* drawable, float fallback);

} // namespace ZibAudio::PluginNotifications
