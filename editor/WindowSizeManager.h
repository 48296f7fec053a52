#pragma once

#include "editor/WindowSizeSelectorLooks.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace ZibAudio
{

class PluginWindowHandler;

// The small panel with which the user chooses how the editor's size is remembered: "Dynamic"
// (the editor reopens at the size it last had) or "Fixed" (at a percentage, 50 to 400, of its
// default size, picked or typed in the box). The mode is the lock state of the window handler's
// position file (writable: Dynamic, read-only: Fixed) together with its fixed-size file.
//
// It works only inside the plug-in's editor, which it finds among its parents; until it is
// placed there it retries, five times at once, then every 2000 ms.
class WindowSizeManager : public juce::Component,
                          public juce::Button::Listener,
                          public juce::ComboBox::Listener,
                          public juce::Timer
{
public:
    using RadioButtonLAF = WindowSizeRadioButtonLAF;

    explicit WindowSizeManager (PluginWindowHandler& handler);
    ~WindowSizeManager() override;

    // Connects the panel to its editor and shows the current mode and size.
    void init();
    // Reads the box's text and applies the percentage to the editor and the handler's files.
    void applySelectedSize();

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;
    void comboBoxChanged (juce::ComboBox*) override;
    void timerCallback() override;

    bool isInitialised() const noexcept { return initialised; }
    int getInitRetries() const noexcept { return initRetries; }

    static constexpr int retryIntervalMs = 2000;
    static constexpr int minimumPercent = 50;
    static constexpr int maximumPercent = 400;

    juce::WeakReference<PluginWindowHandler> handler;
    std::unique_ptr<WindowSizeTooltips> tooltips;
    juce::Line<float> separatorLine;
    RadioButtonLAF radioButtonLAF;
    juce::ToggleButton dynamicButton { "Dynamic" };
    juce::ToggleButton fixedButton { "Fixed" };
    WindowSizeComboBoxLAF comboBoxLAF;
    juce::ComboBox sizeBox;
    std::unique_ptr<ComboBoxDisabledOverlay> disabledOverlay;

private:
    juce::AudioProcessorEditor* findEditor() const;
    // The editor's width in percent of the default width, rounded; 100 without editor or handler.
    int currentEditorPercent() const;
    int storedPercent() const;
    void showPercent (int percent);

    bool initialised = false;
    int maxInitRetries = 5;
    int initRetries = 0;

    JUCE_DECLARE_WEAK_REFERENCEABLE (WindowSizeManager)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WindowSizeManager)
};

} // namespace ZibAudio
