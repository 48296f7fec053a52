#pragma once

#include "ThreadSafeComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

namespace ZibAudio
{

// A slider whose hover and press states are atomic flags that looks and companion widgets read
// without a lock, and whose hover, press and wheel events other widgets follow through the
// callback lists of ThreadSafeComponent. It listens to itself, so every value change (mouse,
// keyboard, host automation, preset load) repaints it.
class ThreadSafeSlider : public juce::Slider,
                         public juce::Slider::Listener,
                         public ThreadSafeComponent
{
public:
    explicit ThreadSafeSlider (const juce::String& name);
    ~ThreadSafeSlider() override;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    bool hitTest (int x, int y) override;
    void resized() override;

    void sliderValueChanged (juce::Slider* slider) override;

    bool isComponentEnabled() const override;
    juce::String getComponentName() const override;
    juce::Rectangle<int> getComponentBounds() const override;

    std::atomic<bool> hovered { false };
    std::atomic<bool> pressed { false };
    // Set when the parameter's unit ends in "Off": the value label then shows "Off" at the minimum.
    bool offAtMinimum = false;

private:
    // Presses that the framework slider must not see: anything but the left button, and
    // ctrl+command on a Mac.
    static bool isFilteredPress (const juce::MouseEvent& e) noexcept;

    JUCE_DECLARE_WEAK_REFERENCEABLE (ThreadSafeSlider)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ThreadSafeSlider)
};

} // namespace ZibAudio
