#pragma once

#include "engine/DrellowAudioProcessor.h"
#include "presets/PresetLocations.h"
#include "presets/Presets.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace PresetTests
{
    // Points the presets folder at a fresh temporary folder for as long as it lives, so that no
    // test ever sees or touches the user's real application-data folder.
    class ScopedPresetsRoot
    {
    public:
        ScopedPresetsRoot();
        ~ScopedPresetsRoot();

        juce::File root;
        juce::File presetsFolder() const { return ZibPresetMenu::PresetLocations::presetsFolder(); }
        juce::File factoryFolder() const { return presetsFolder().getChildFile ("Factory Presets"); }
    };

    // Runs the message loop (timers, posted callbacks) for about the given time.
    void pumpMessages (int milliseconds);

    // Runs the message loop until the condition holds or the time is up; returns the condition.
    // The bound is only reached when the condition never comes (a posted load on a loaded
    // machine with the sanitizers can take seconds to come round).
    bool pumpUntil (const std::function<bool()>& condition, int timeoutMs = 20000);

    // Runs the message loop until every message posted before this call has been handled (the
    // queue is first in, first out), however long that takes.
    bool runPostedMessages();

    // A plain editor of the product's default size with the product's header strip: the bar sits
    // centred in a strip of min(H, int(0.104 H)) pixels, 0.47 W wide and 0.63 of the strip high.
    class TestEditor : public juce::Component
    {
    public:
        explicit TestEditor (ZibPresetMenu::Presets& presets, int width = 983, int height = 400);
        ~TestEditor() override;
        void resized() override;

        ZibPresetMenu::Presets& presets;
    };

    // A file dialog stand-in: records each request and answers with the queued file (an empty
    // file means "cancelled"); with nothing queued the request stays unanswered.
    struct FakeDialogs
    {
        explicit FakeDialogs (ZibPresetMenu::Presets& presets);

        juce::Array<ZibPresetMenu::Presets::FileDialogRequest> requests;
        juce::Array<juce::File> answers;
        juce::Array<juce::File> replaceQuestions;
        bool replaceAnswer = false;
    };

    juce::MouseEvent mouseEventAt (juce::Component& component, juce::Point<int> position, int clicks = 1);

    juce::Image render (juce::Component& component, float scale = 1.0f);

    // The smallest rectangle holding every pixel whose alpha is above the threshold.
    juce::Rectangle<int> opaqueBounds (const juce::Image& image, int alphaThreshold = 8);

    // The most frequent opaque colour (alpha ignored) among pixels whose alpha is above the threshold.
    juce::Colour dominantColour (const juce::Image& image, int alphaThreshold = 200);

    bool writeText (const juce::File& file, const juce::String& text);

    // A preset file in the product's format with the given body lines.
    juce::String presetText (const juce::String& root, const juce::StringArray& paramLines);

    float parameterValue (ZibAudioProcessor& processor, const juce::String& id);
    void setParameterValue (ZibAudioProcessor& processor, const juce::String& id, float plainValue);
}
