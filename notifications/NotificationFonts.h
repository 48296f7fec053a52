#pragma once

#include <juce_graphics/juce_graphics.h>

namespace ZibAudio::PluginNotifications
{

// The two faces of the notification views, each made once from the embedded font data on its
// first use and shared by every view. Callers copy the font and set their own height on the copy.

// Medium weight: titles, counts and the up-to-date text.
const juce::Font& getNotificationFont();

// Regular weight: a card's body and date.
const juce::Font& getNotificationBodyFont();

} // namespace ZibAudio::PluginNotifications
