#pragma once

#include "ThreadSafeSlider.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

namespace ZibAudio
{

// A label tied to one ThreadSafeSlider: it follows the slider's value, mirrors its own hover and
// press state onto the slider, can pass drags and wheel moves on to the slider, and repaints when
// the slider itself is hovered. The value labels of the generic editor and of the product build
// on it. Message thread only.
class SliderBoundLabel : public juce::Label,
                         public juce::Slider::Listener,
                         public ThreadSafeComponent
{
public:
    ~SliderBoundLabel() override;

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
    virtual juce::String formatSliderValue() const = 0;

    ThreadSafeSlider& getSlider() const noexcept { return slider; }

    std::atomic<bool> hovered { false };
    std::atomic<bool> pressed { false };
    // Whether presses, drags and releases go on to the slider too (wheel moves always do).
    std::atomic<bool> forwardMouseToSlider { false };

protected:
    explicit SliderBoundLabel (ThreadSafeSlider& slider);

    // Whether the label takes mouse gestures at the moment; by default always.
    virtual bool takesMouse() const { return true; }

    // Shows the formatted current value (without notification).
    void showSliderValue();

    ThreadSafeSlider& slider;

private:
    juce::WeakReference<ThreadSafeSlider> sliderRef;
    CallbackRegistration sliderHover;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderBoundLabel)
};

} // namespace ZibAudio
