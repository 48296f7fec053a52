#include "SliderLinkedLabel.h"

#include "SliderValueText.h"

namespace ZibAudio
{

SliderLinkedLabel::SliderLinkedLabel (ThreadSafeSlider& s)
    : SliderBoundLabel (s)
{
    setText (formatSliderValue(), juce::dontSendNotification);
    onTextChange = [this] { applyTypedNumber(); };
}

juce::String SliderLinkedLabel::formatSliderValue() const
{
    if (textProvider)
        return textProvider();

    const double value = slider.getValue();
    const double interval = slider.getInterval();

    if (interval != 1.0 && value <= SliderValueText::minusInfinityValue)
        return SliderValueText::minusInfinityText();

    return SliderValueText::formatForInterval (value, interval);
}

void SliderLinkedLabel::applyTypedNumber()
{
    slider.setValue (SliderValueText::parseTypedNumber (getText()), juce::sendNotification);
    // When the value did not change (clamped to the value it had, or the same number typed
    // differently) the slider reports nothing; the label must still show the value, not the text.
    showSliderValue();
}

} // namespace ZibAudio
