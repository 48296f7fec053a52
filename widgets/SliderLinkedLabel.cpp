#include "SliderLinkedLabel.h"

#include "SliderValueText.h"

namespace ZibAudio
{

SliderLinkedLabel::SliderLinkedLabel (ThreadSafeSlider& s)
    : juce::Label ({}, {}), slider (s), sliderRef (&s)
{
    setName (slider.getName());
    slider.addListener (this);
    setText (formatSliderValue(), juce::dontSendNotification);
    setEditable (false, true, false);
    onTextChange = [this] { applyTypedNumber(); };

    // Removed with the label, so the slider never calls into a deleted label.
    sliderHover = slider.hoverCallbacks.addScoped ([this] (bool isOver)
    {
        slider.hovered.exchange (isOver);
        repaint();
    });
}

SliderLinkedLabel::~SliderLinkedLabel()
{
    sliderHover.reset();
    if (auto* s = sliderRef.get())
        s->removeListener (this);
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

void SliderLinkedLabel::showSliderValue()
{
    setText (formatSliderValue(), juce::dontSendNotification);
    repaint();
}

void SliderLinkedLabel::applyTypedNumber()
{
    slider.setValue (SliderValueText::parseTypedNumber (getText()), juce::sendNotification);
    // When the value did not change (clamped to the value it had, or the same number typed
    // differently) the slider reports nothing; the label must still show the value, not the text.
    showSliderValue();
}

void SliderLinkedLabel::mouseEnter (const juce::MouseEvent&)
{
    hovered.exchange (true);
    slider.hovered.exchange (true);
    if (auto* parent = getParentComponent())
        parent->repaint();
    hoverCallbacks.call (true);
}

void SliderLinkedLabel::mouseExit (const juce::MouseEvent&)
{
    hovered.exchange (false);
    slider.hovered.exchange (false);
    if (auto* parent = getParentComponent())
        parent->repaint();
    hoverCallbacks.call (false);
}

void SliderLinkedLabel::mouseDown (const juce::MouseEvent& e)
{
    pressed.exchange (true);
    slider.pressed.exchange (true);
    repaint();
    if (forwardMouseToSlider)
        slider.mouseDown (e);
    pressCallbacks.call (true, e.mods);
}

void SliderLinkedLabel::mouseDrag (const juce::MouseEvent& e)
{
    if (forwardMouseToSlider)
        slider.mouseDrag (e);
}

void SliderLinkedLabel::mouseUp (const juce::MouseEvent& e)
{
    pressed.exchange (false);
    slider.pressed.exchange (false);
    repaint();
    juce::Label::mouseUp (e);
    if (forwardMouseToSlider)
        slider.mouseUp (e);
    pressCallbacks.call (false, e.mods);
}

void SliderLinkedLabel::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    slider.mouseWheelMove (e, wheel);
}

void SliderLinkedLabel::sliderValueChanged (juce::Slider* changed)
{
    if (changed == &slider)
        showSliderValue();
}

bool SliderLinkedLabel::isComponentEnabled() const
{
    return isEnabled();
}

juce::String SliderLinkedLabel::getComponentName() const
{
    return getName();
}

juce::Rectangle<int> SliderLinkedLabel::getComponentBounds() const
{
    return getBounds();
}

} // namespace ZibAudio
