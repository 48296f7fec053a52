#pragma once

#include "widgets/DesktopOpener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <memory>

namespace ZibAudio::PluginNotifications { class Client; }

// The product's logo: a picture with three looks (normal, hover, pressed) that acts as a
// button. A click calls `onClick` when it is set; otherwise it toggles the notifications panel
// of the client it holds, and without a client it writes the PDF manual embedded in the
// plug-in to the user's application-data folder and opens it.
class PluginLogo : public juce::Component
{
public:
    PluginLogo();
    PluginLogo (std::unique_ptr<juce::Drawable> normal,
                std::unique_ptr<juce::Drawable> hover,
                std::unique_ptr<juce::Drawable> pressedLook);
    ~PluginLogo() override;

    // Writes the manual to <app data>/<maker>/<product>/Manual.pdf and opens it. The copy is
    // written completely before it is opened, once per process while it stays as written (a
    // copy that was deleted, edited or replaced is written again). Nothing is opened unless
    // the file on disk holds the whole manual.
    void openManual();

    // Where openManual writes the manual.
    juce::File getManualFile() const;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    std::function<void()> onClick;

    std::unique_ptr<juce::Drawable> normalDrawable, hoverDrawable, pressedDrawable;

    std::atomic<bool> pressed { false };
    std::atomic<bool> hovered { false };

    const void* manualData = nullptr;
    int manualSize = 0;
    juce::String makerFolderName;
    juce::String productFolderName;

    // The notification client, owned here although it moves itself into the editor; assigning
    // deletes the one held before, and the logo's destructor deletes it.
    std::unique_ptr<ZibAudio::PluginNotifications::Client> notificationClient;

    // Opens the written manual; the desktop's default application unless replaced (tests).
    ZibAudio::DesktopOpener::Function openDocument = ZibAudio::DesktopOpener::openWithSystem;

private:
    bool writeManual (const juce::File& target) const;

    juce::Rectangle<float> drawArea;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PluginLogo)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginLogo)
};
