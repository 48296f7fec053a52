/*
 * Implements a slider that sets its name, turns on the scroll wheel and listens to itself, so any
 * value change repaints it. The hover and press handlers write the atomic flags and repaint before
 * the framework's handling, then fire the callback lists. Filtered presses still set and clear the
 * pressed flag, but skip the framework slider and pressCallbacks. Wheel moves are bracketed by
 * wheel callbacks.
 */
#include "ThreadSafeSlider.h"

namespace ZibAudio
{

ThreadSafeSlider::ThreadSafeSlider (const juce::String& name)
{
    setName (name);
    setScrollWheelEnabled (true);
    addListener (this);
}

ThreadSafeSlider::~ThreadSafeSlider()
{
    removeListener (this);
}

void ThreadSafeSlider::mouseEnter (const juce::MouseEvent& e)
{
    hovered.exchange (true);
    repaint();
    juce::Slider::mouseEnter (e);
    hoverCallbacks.call (true);
}

void ThreadSafeSlider::mouseExit (const juce::MouseEvent& e)
{
    hovered.exchange (false);
    repaint();
    juce::Slider::mouseExit (e);
    hoverCallbacks.call (false);
}

bool ThreadSafeSlider::isFilteredPress (const juce::MouseEvent& e) noexcept
{
    return isCtrlAndCommandHeld (e.mods) || ! e.mods.isLeftButtonDown();
}

void ThreadSafeSlider::mouseDown (const juce::MouseEvent& e)
{
    // Set before the filter check, so a right-click or ctrl+command press still shows the knob as
    // pressed.
    pressed.exchange (true);
    repaint();

    // The framework slider never sees these presses, so they cannot start a drag or change the
    // value.
    if (isFilteredPress (e))
        return;

    juce::Slider::mouseDown (e);
    pressCallbacks.call (true, e.mods);
}

void ThreadSafeSlider::mouseUp (const juce::MouseEvent& e)
{
    pressed.exchange (false);
    repaint();

    if (isFilteredPress (e))
        return;

    juce::Slider::mouseUp (e);
    pressCallbacks.call (false, e.mods);
}

void ThreadSafeSlider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // Followers hear about the wheel move before and after the slider's value changes, so they can
    // compare the two states.
    wheelCallbacks.call (wheel, true);
    juce::Slider::mouseWheelMove (e, wheel);
    wheelCallbacks.call (wheel, false);
}

bool ThreadSafeSlider::hitTest (int, int)
{
    // Every point in the bounds takes the mouse, so a round knob responds in its corners too.
    return true;
}

void ThreadSafeSlider::resized()
{
    juce::Slider::resized();
}

void ThreadSafeSlider::sliderValueChanged (juce::Slider*)
{
    // Covers value changes from any source, not only the mouse.
    repaint();
}

bool ThreadSafeSlider::isComponentEnabled() const
{
    return isEnabled();
}

juce::String ThreadSafeSlider::getComponentName() const
{
    return getName();
}

juce::Rectangle<int> ThreadSafeSlider::getComponentBounds() const
{
    return getBounds();
}

} // namespace ZibAudio
