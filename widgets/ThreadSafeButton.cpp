/*
 * Implements a toggle button that listens to itself and repaints after each click. Each mouse
 * handler first writes its atomic flag and repaints, then runs the framework's handling, then
 * fires the matching callback list. On a Mac, a ctrl+command release ends the press without
 * toggling.
 */
#include "ThreadSafeButton.h"

namespace ZibAudio
{

ThreadSafeButton::ThreadSafeButton (const juce::String& name)
    : juce::ToggleButton (name)
{
    setName (name);
    // Self-listening makes every click, programmatic ones included, reach buttonClicked and
    // repaint.
    addListener (this);
}

ThreadSafeButton::~ThreadSafeButton()
{
    removeListener (this);
}

void ThreadSafeButton::mouseEnter (const juce::MouseEvent& e)
{
    // The flag is set before the framework handler runs, so a look that draws during that handling
    // already sees the new state.
    hovered.exchange (true);
    repaint();
    juce::ToggleButton::mouseEnter (e);
    hoverCallbacks.call (true);
}

void ThreadSafeButton::mouseExit (const juce::MouseEvent& e)
{
    hovered.exchange (false);
    repaint();
    juce::ToggleButton::mouseExit (e);
    hoverCallbacks.call (false);
}

void ThreadSafeButton::mouseDown (const juce::MouseEvent& e)
{
    pressed.exchange (true);
    repaint();
    juce::ToggleButton::mouseDown (e);
    pressCallbacks.call (true, e.mods);
}

void ThreadSafeButton::mouseUp (const juce::MouseEvent& e)
{
    pressed.exchange (false);
    repaint();

    // This release is dropped before the framework's mouseUp and before pressCallbacks, so
    // followers see a press with no matching release.
    if (isCtrlAndCommandHeld (e.mods))
    {
        // No click: leave the framework's pressed state without toggling.
        setState (isMouseOver() ? juce::Button::buttonOver : juce::Button::buttonNormal);
        return;
    }

    juce::ToggleButton::mouseUp (e);
    pressCallbacks.call (false, e.mods);
}

bool ThreadSafeButton::hitTest (int, int)
{
    // The whole bounds take the mouse, transparent areas included.
    return true;
}

void ThreadSafeButton::resized()
{
}

void ThreadSafeButton::buttonClicked (juce::Button*)
{
    // Repaints so looks that read the toggle state redraw after a click.
    repaint();
}

bool ThreadSafeButton::isComponentEnabled() const
{
    return isEnabled();
}

juce::String ThreadSafeButton::getComponentName() const
{
    return getName();
}

juce::Rectangle<int> ThreadSafeButton::getComponentBounds() const
{
    return getBounds();
}

} // namespace ZibAudio
