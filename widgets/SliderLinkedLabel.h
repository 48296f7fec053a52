#pragma once

#include "SliderBoundLabel.h"

#include <functional>

namespace ZibAudio
{

// A label that shows the value of one ThreadSafeSlider, lets the user type a new value after a
// double-click, lights up and presses its knob while the mouse is on it, and passes drags and
// wheel moves on it to the knob. Message thread only.
class SliderLinkedLabel : public SliderBoundLabel
{
public:
    explicit SliderLinkedLabel (ThreadSafeSlider& slider);

    juce::String formatSliderValue() const override;

    // When set, replaces the number formatting.
    std::function<juce::String()> textProvider;

protected:
    // Number entry: sets the slider to the committed number and shows the result.
    void applyTypedNumber();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderLinkedLabel)
};

} // namespace ZibAudio
