#pragma once

#include "notifications/NotificationArt.h"
#include "notifications/NotificationManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

class PluginLogo;

namespace ZibAudio::PluginNotifications
{

// A button drawn from three state images (normal, over, down) stretched over its bounds; the
// lettering is part of the images.
class NotificationArtButton : public juce::Button
{
public:
    NotificationArtButton (const juce::String& name, NotificationArt normal, NotificationArt over,
                           NotificationArt down);
    ~NotificationArtButton() override;

    void resized() override;
    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

    // Width / height of the normal art, or the fallback without it.
    float getArtAspect (float fallback) const { return aspectOf (normalArt.get(), fallback); }

protected:
    juce::SharedResourcePointer<NotificationArtLibrary> artLibrary;
    std::unique_ptr<juce::Drawable> normalArt, overArt, downArt;
    juce::Rectangle<float> artArea;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NotificationArtButton)
};

// Closes the panel: its onClick is set by the client.
class CloseButton final : public NotificationArtButton
{
public:
    CloseButton();
};

// Writes the product manual and opens it, through the product logo once the client has found it.
class ManualButton final : public NotificationArtButton
{
public:
    explicit ManualButton (const juce::WeakReference<PluginLogo>& pluginLogo);
    void clicked() override;

protected:
    // A click reaches the clicked() above through the framework's clicked (modifiers), kept visible here.
    using juce::Button::clicked;

private:
    const juce::WeakReference<PluginLogo>& pluginLogo;
};

// Dismisses every notification in the list.
class ClearAllButton final : public NotificationArtButton
{
public:
    explicit ClearAllButton (NotificationManager& manager);
    void clicked() override;

protected:
    // A click reaches the clicked() above through the framework's clicked (modifiers), kept visible here.
    using juce::Button::clicked;

private:
    NotificationManager& manager;
};

} // namespace ZibAudio::PluginNotifications
