#pragma once

#include "ThreadSafeSlider.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>

namespace ZibAudio
{

// A label that shows the value of one ThreadSafeSlider, lets the user type a new value after a
// double-click, lights up and presses its knob while the mouse is on it, and passes drags and
// wheel moves on it to the knob. Message thread only.
class SliderLinkedLabel : public juce::Label,
                          public juce::Slider::Listener,
                          public ThreadSafeComponent
{
public:
    explicit SliderLinkedLabel (ThreadSafeSlider& slider);
    ~SliderLinkedLabel() override;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

    void sliderValueChanged (juce::Slider* changed) override;

    bool isComponentEnabled() const override;
    juce::String getComponentName() const override;
    juce::Rectangle<int> getComponentBounds() const override;

    // The text for the slider's current value.
    juce::String formatSliderValue() const;

    ThreadSafeSlider& getSlider() const noexcept { return slider; }

    std::atomic<bool> hovered { false };
    std::atomic<bool> pressed { false };
    std::atomic<bool> forwardMouseToSlider { false };
    // When set, replaces the number formatting.
    std::function<juce::String()> textProvider;

protected:
    // Number entry: sets the slider to the committed number and shows the result.
    void applyTypedNumber();
    // Shows the formatted current value (without notification).
    void showSliderValue();

    ThreadSafeSlider& slider;

private:
    juce::WeakReference<ThreadSafeSlider> sliderRef;
    CallbackRegistration sliderHover;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderLinkedLabel)
};

} // namespace ZibAudio
