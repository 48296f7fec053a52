#pragma once

#include "EditorFonts.h"
#include "GenEditor.h"
#include "PluginWindowHandler.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <utility>

class ZibAudioProcessor;

// Polls the DSP output values for the editor.
class VisualiserFramerate : public juce::Timer
{
public:
    ~VisualiserFramerate() override;
    void timerCallback() override;

    std::function<void()> callback;
};

// The base of every editor of the plug-in. It builds the generic parameter editor on the
// processor's wrapper and, when no content is given, shows it as the whole face; a derived
// editor that brings its own face passes itself as content and takes the generic editor's
// controls. It grabs the keyboard focus once it is showing, owns the window handler (restoring
// and saving the window size), polls the six DSP output values every 66 ms, and maps a control
// to its host parameter by the control's name.
//
// The window handler is made while the editor is being created, so that the editor has its
// restored size, its resizability and its limits before a host first asks for them: hosts size
// their window from the view when they attach it. The plain editor makes it at the end of its
// constructor; an editor that brings its own face calls createWindowHandler as the last step of
// its own constructor (the handler asks the editor's getDefaultSize, which is only the derived
// editor's once that editor is constructed).
class ZibAudioProcessorEditor : public juce::AudioProcessorEditor,
                                private juce::Timer
{
public:
    ZibAudioProcessorEditor (ZibAudioProcessor& processor, juce::Component* content);
    ~ZibAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    int getControlParameterIndex (juce::Component& component) override;

    // Asked for a component whose name is no parameter name; -1: it edits no parameter.
    virtual int getFallbackControlParameterIndex (juce::Component& component);
    // The size of a first opening, and the reference of the window's limits and fixed sizes.
    virtual std::pair<int, int> getDefaultSize();
    // Every 66 ms, once per DSP output (indices 0 to 5 in turn), on the message thread.
    virtual void visualiserValueChanged (int outputIndex, float value);

    // The window settings file of this product:
    // <user application data>/Application Support/Zib Audio/<product>/WindowSettings.
    static juce::File getWindowSettingsFile();

    static constexpr int pollIntervalMs = 66;
    static constexpr int focusRetryMs = 100;
    static constexpr int initialWidth = 800;
    static constexpr int initialHeight = 500;

    std::unique_ptr<GenEditor> genEditor;
    std::unique_ptr<ZibAudio::PluginWindowHandler> windowHandler;
    juce::ComponentBoundsConstrainer constrainer;
    ZibAudioProcessor& baseProcessor;
    std::unique_ptr<VisualiserFramerate> visualiserFramerate;
    bool initDone = false;

protected:
    // Makes the window handler, which applies the restored or default size and the resize limits
    // at once. Called once, by the constructor of the editor that is being created.
    void createWindowHandler();

private:
    void timerCallback() override;
    // Grabs the focus once the editor is showing; true when done.
    bool tryInitialFocus();
    void pollOutputValues();

    JUCE_DECLARE_WEAK_REFERENCEABLE (ZibAudioProcessorEditor)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZibAudioProcessorEditor)
};
