#pragma once

#include "notifications/NotificationCounter.h"
#include "notifications/NotificationPanelButtons.h"
#include "notifications/NotificationsHolder.h"

namespace ZibAudio::PluginNotifications
{

// The notifications panel: a dark rounded card with the title and the unread counter, a close
// button, the scrolling list of cards, and "Clear All" and "Open Manual" at the bottom. The
// up-to-date view covers the list while it is empty. It only lays out and paints: the list, the
// counter and the up-to-date view follow the manager themselves.
class NotificationsComponent final : public juce::Component
{
public:
    NotificationsComponent (NotificationManager& manager, const juce::WeakReference<PluginLogo>& pluginLogo);
    ~NotificationsComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    CloseButton& getCloseButton() { return closeButton; }
    ManualButton& getManualButton() { return manualButton; }
    ClearAllButton& getClearAllButton() { return clearAllButton; }
    NotificationCounter& getCounter() { return counter; }
    UpToDateComponent& getUpToDateView() { return upToDateView; }
    NotificationsHolder& getHolder() { return holder; }
    juce::Viewport& getViewport() { return viewport; }

    juce::Rectangle<float> getFillArea() const { return fillArea; }
    juce::Rectangle<float> getLeftCapArea() const { return leftCapArea; }
    juce::Rectangle<float> getLowerDividerArea() const { return lowerDividerArea; }
    juce::Rectangle<float> getUpperDividerArea() const { return upperDividerArea; }
    juce::Rectangle<float> getTitleArea() const { return titleArea; }

private:
    juce::SharedResourcePointer<NotificationArtLibrary> artLibrary;
    CloseButton closeButton;
    std::unique_ptr<juce::Drawable> leftCap, rightCap, divider;
    juce::Rectangle<float> panelArea, leftCapArea, rightCapArea, fillArea, lowerDividerArea,
                           upperDividerArea, titleArea;
    juce::Viewport viewport;
    NotificationsHolder holder;
    ScrollbarLAF scrollbarLook;
    ManualButton manualButton;
    ClearAllButton clearAllButton;
    UpToDateComponent upToDateView;
    NotificationCounter counter;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NotificationsComponent)
};

} // namespace ZibAudio::PluginNotifications
