/*
 * Ties a text label to one ThreadSafeSlider in both directions. The constructor subscribes to the
 * slider's value changes and its hover list, so the text follows the value and the label repaints
 * on slider hover. The mouse handlers write the label's and the slider's atomic hovered and
 * pressed flags, repaint, and pass gestures on to the slider when asked, then fire the label's own
 * callback lists. Subclasses supply the text through formatSliderValue and may switch mouse
 * handling off through takesMouse.
 */
#include "SliderBoundLabel.h"

namespace ZibAudio
{

SliderBoundLabel::SliderBoundLabel (ThreadSafeSlider& s)
    : juce::Label ({}, {}), slider (s), sliderRef (&s)
{
    setName (slider.getName());
    slider.addListener (this);
    // No single-click editing: a double-click opens the editor, and losing focus keeps the typed
    // text rather than discarding it.
    setEditable (false, true, false);

    // Removed with the label, so the slider never calls into a deleted label.
    sliderHover = slider.hoverCallbacks.addScoped ([this] (bool isOver)
    {
        slider.hovered.exchange (isOver);
        repaint();
    });
}

SliderBoundLabel::~SliderBoundLabel()
{
    // The hover registration is dropped first, so the slider cannot call back into this label
    // while it is being torn down.
    sliderHover.reset();
    // The slider may already be destroyed here, so the plain reference must not be used; only the
    // weak reference says whether there is still a listener to remove.
    if (auto* s = sliderRef.get())
        s->removeListener (this);
}

void SliderBoundLabel::showSliderValue()
{
    setText (formatSliderValue(), juce::dontSendNotification);
    repaint();
}

void SliderBoundLabel::mouseEnter (const juce::MouseEvent&)
{
    if (! takesMouse())
        return;
    // Both flags are set, so a knob look that reads only the slider's pressed or hovered state
    // reacts to the label too.
    hovered.exchange (true);
    slider.hovered.exchange (true);
    if (auto* parent = getParentComponent())
        parent->repaint();
    // The slider may keep its drawing between paints (buffered), which the parent's repaint
    // does not renew: it draws its new hover state only when asked itself.
    slider.repaint();
    hoverCallbacks.call (true);
}

void SliderBoundLabel::mouseExit (const juce::MouseEvent&)
{
    if (! takesMouse())
        return;
    hovered.exchange (false);
    slider.hovered.exchange (false);
    if (auto* parent = getParentComponent())
        parent->repaint();
    slider.repaint();
    hoverCallbacks.call (false);
}

void SliderBoundLabel::mouseDown (const juce::MouseEvent& e)
{
    if (! takesMouse())
        return;
    pressed.exchange (true);
    slider.pressed.exchange (true);
    repaint();
    if (forwardMouseToSlider)
        slider.mouseDown (e);
    pressCallbacks.call (true, e.mods);
}

void SliderBoundLabel::mouseDrag (const juce::MouseEvent& e)
{
    if (! takesMouse())
        return;
    if (forwardMouseToSlider)
        slider.mouseDrag (e);
}

void SliderBoundLabel::mouseUp (const juce::MouseEvent& e)
{
    if (! takesMouse())
        return;
    pressed.exchange (false);
    slider.pressed.exchange (false);
    repaint();
    // The framework label still sees the release before the slider does.
    juce::Label::mouseUp (e);
    if (forwardMouseToSlider)
        slider.mouseUp (e);
    pressCallbacks.call (false, e.mods);
}

void SliderBoundLabel::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (! takesMouse())
        return;
    // Wheel moves go on to the slider even when forwardMouseToSlider is off.
    slider.mouseWheelMove (e, wheel);
}

void SliderBoundLabel::sliderValueChanged (juce::Slider* changed)
{
    // Other sliders' changes are ignored, in case this label listens to more than one.
    if (changed == &slider)
        showSliderValue();
}

bool SliderBoundLabel::isComponentEnabled() const
{
    return isEnabled();
}

juce::String SliderBoundLabel::getComponentName() const
{
    return getName();
}

juce::Rectangle<int> SliderBoundLabel::getComponentBounds() const
{
    return getBounds();
}

} // namespace ZibAudio
