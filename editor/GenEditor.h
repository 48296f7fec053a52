#pragma once

#include "widgets/SliderLabel.h"
#include "widgets/ThreadSafeButton.h"
#include "widgets/ThreadSafeSlider.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class GenWrapper;

// Turns the wrapper's host parameters into controls: one ThreadSafeSlider, ThreadSafeButton or
// ComboBox per parameter (by its type), each attached to its parameter with the wrapper's undo
// manager, plus one slider per internal slider parameter of the internals tree, kept in step
// with the tree. Shown as a scrolling list by the plain editor; a product panel takes the three
// control arrays instead and finds each control by its position, which follows the DSP
// parameter order.
class GenEditor : public juce::Component,
                  public juce::ValueTree::Listener
{
public:
    explicit GenEditor (GenWrapper& wrapper);
    ~GenEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // Any thread; the internal sliders are only touched on the message thread.
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    // The list component that lays the controls out in rows, names on the left.
    class UiElementHolder : public juce::Component
    {
    public:
        UiElementHolder (GenEditor& editor, int labelWidth);
        ~UiElementHolder() override;

        void paint (juce::Graphics& g) override;
        void resized() override;

        GenEditor& editor;
        int labelWidth;
    };

    static constexpr int rowHeight = 38;
    static constexpr int controlGap = 13;
    static constexpr int controlHeight = 25;
    static constexpr int scrollBarRoom = 15;

    int getNumControls() const noexcept;

    GenWrapper* wrapper;
    juce::OwnedArray<ZibAudio::ThreadSafeSlider> sliders;
    juce::OwnedArray<ZibAudio::ThreadSafeButton> buttons;
    juce::OwnedArray<juce::ComboBox> comboBoxes;
    juce::OwnedArray<ZibAudio::SliderLabel> sliderLabels;
    juce::ValueTree internals;
    juce::OwnedArray<ZibAudio::ThreadSafeSlider> internalSliders;
    // One entry per control, at the control's index; empty for an id the parameter tree lacks.
    juce::OwnedArray<juce::AudioProcessorValueTreeState::SliderAttachment> sliderAttachments;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ButtonAttachment> buttonAttachments;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ComboBoxAttachment> comboBoxAttachments;
    std::unique_ptr<UiElementHolder> holder;
    juce::Viewport viewport;

private:
    void initUiElementsForGenParameters();
    void initUiElementsForInternalGenParameters();
    void moveInternalSlider (const juce::Identifier& type, double value);

    // Made on the message thread, so that other threads only ever copy it.
    juce::WeakReference<GenEditor> weakSelf;

    JUCE_DECLARE_WEAK_REFERENCEABLE (GenEditor)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GenEditor)
};
