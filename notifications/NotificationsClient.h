#pragma once

#include "notifications/AlphaFader.h"
#include "notifications/NotificationBubble.h"
#include "notifications/NotificationsComponent.h"
#include "notifications/NotificationsConfig.h"

class PluginLogo;

namespace ZibAudio::PluginNotifications
{

// The notification feature inside the plug-in's editor. Built by the product panel and owned by
// the product logo, it moves itself into the enclosing editor, finds the logo there, covers the
// editor and lays out the bubble just under the logo and the panel below it. The layout is worked
// out against the face (the editor's child that holds the logo). The face fills the editor but
// at a size of other proportions than its own, where it takes only part of it: the panel then
// opens over the face as in an editor of the face's size. A click on the logo (or on
// the bubble, the close button, or anywhere outside the open panel, bands beside the face
// included) toggles the panel.
//
// Attaching retries every 10 ms, for at most `attachTimeLimitMs` after construction; a step that finds
// what it waits for stops retrying, and a destroyed client's pending retries do nothing.
// Message thread only.
class Client final : public juce::Component
{
public:
    using Config = ClientConfig;

    static constexpr int retryDelayMs = 10;
    static constexpr int fadeMs = 150;

    // How long after construction the attach steps keep retrying (tests shorten it).
    int attachTimeLimitMs = 30000;

    explicit Client (const Config& config);
    ~Client() override;

    void addToEditor();
    void findPluginLogo();
    void initializeSize();
    void togglePanel();

    void setPanelAspectRatio (float ratio);
    void setBubbleSizeRatio (float ratio);

    void mouseDown (const juce::MouseEvent&) override;
    void resized() override;
    void parentSizeChanged() override;

    NotificationManager& getManager() { return manager; }
    NotificationBubble& getBubble() { return bubble; }
    NotificationsComponent& getPanel() { return panel; }
    PluginLogo* getPluginLogo() const { return pluginLogo.get(); }
    juce::Component* getEditor() const { return editor.get(); }
    bool isPanelOpen() const { return panelOpen; }

    // The face's bounds in the editor: the editor's child whose subtree holds the logo, or the
    // whole editor when the logo sits right on it. Empty before the client is in an editor.
    juce::Rectangle<int> getFaceArea() const;

    // Where the bubble and the panel go, in the editor's coordinates, for the logo's bounds
    // there, the editor's size and the bounds of the bubble's art (empty: no art). The client
    // passes the face's size and the logo's bounds in the face, and moves the result by the
    // face's place.
    struct Layout
    {
        juce::Rectangle<int> bubble, panel;
    };

    static Layout computeLayout (juce::Rectangle<int> logo, int editorWidth, int editorHeight,
                                 juce::Rectangle<float> bubbleArt, float panelAspectRatio,
                                 float bubbleSizeRatio);

    // True while one of the attach steps still has a retry pending.
    bool isAttaching() const { return attaching; }

private:
    // Runs the step again after 10 ms while this client exists and the step's time is not up.
    void retry (void (Client::*step)());

    NotificationManager manager;
    juce::WeakReference<PluginLogo> pluginLogo;
    juce::WeakReference<juce::Component> editor;
    NotificationBubble bubble;
    NotificationsComponent panel;
    AlphaFader panelFader { panel };
    bool panelOpen = false;
    float panelAspectRatio = 1.09f;
    float bubbleSizeRatio = 2.0f;

    bool attaching = false;
    juce::uint32 attachStartedMs = 0;

    JUCE_DECLARE_WEAK_REFERENCEABLE (Client)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Client)
};

// The first PluginLogo in a depth-first, pre-order search from `root` (children in index order).
PluginLogo* findLogoInTree (juce::Component* root);

} // namespace ZibAudio::PluginNotifications
