/*
 * Shows panel art that follows one toggle button. The constructor takes ownership of the six
 * drawables and subscribes to the button's hover and press callbacks and to its listener events;
 * each of these only asks for a repaint. paint asks getCurrentSlot for the slot that matches the
 * button's atomic pressed and hovered flags and its toggle state, then draws that slot's drawable
 * centred in the bounds. The destructor removes the subscriptions before the drawables are freed.
 */
#include "ButtonReactiveUIElement.h"

namespace DrellowUI
{

ButtonReactiveUIElement::ButtonReactiveUIElement (ZibAudio::ThreadSafeButton& b,
                                                  std::unique_ptr<juce::Drawable> onNormal,
                                                  std::unique_ptr<juce::Drawable> onOver,
                                                  std::unique_ptr<juce::Drawable> onDown,
                                                  std::unique_ptr<juce::Drawable> offNormal,
                                                  std::unique_ptr<juce::Drawable> offOver,
                                                  std::unique_ptr<juce::Drawable> offDown)
    : button (b), buttonRef (&b)
{
    // These indices are the ones getCurrentSlot returns: the interaction value is 0, 1 or 2, and
    // the off state adds 3.
    drawables[0] = std::move (onNormal);
    drawables[1] = std::move (onOver);
    drawables[2] = std::move (onDown);
    drawables[3] = std::move (offNormal);
    drawables[4] = std::move (offOver);
    drawables[5] = std::move (offDown);

    // The lambdas capture this, so these scoped registrations must end before the element is
    // destroyed. The destructor resets them first.
    hoverRegistration = button.hoverCallbacks.addScoped ([this] (bool) { repaint(); });
    pressRegistration = button.pressCallbacks.addScoped ([this] (bool, juce::ModifierKeys) { repaint(); });

    // A toggle set by the host or a preset load comes without hover or press.
    lastToggleState = button.getToggleState();
    button.addListener (this);
}

ButtonReactiveUIElement::~ButtonReactiveUIElement()
{
    hoverRegistration.reset();
    pressRegistration.reset();
    // The SafePointer is null when the button is deleted before this element, and then no listener
    // needs removing.
    if (auto* b = buttonRef.getComponent())
        b->removeListener (this);

    for (int slot = (int) drawables.size(); --slot >= 0;)
        drawables[(size_t) slot].reset();
}

int ButtonReactiveUIElement::getCurrentSlot() const
{
    // Pressed wins over hovered. For example, a press while hovered gives 2, not 1.
    const int interaction = button.pressed.load() ? 2 : (button.hovered.load() ? 1 : 0);

    // The off slots are used only when slot 3 holds art. For example, off and hovered gives 4;
    // with slot 3 empty the same case gives 1.
    if (! button.getToggleState() && drawables[3] != nullptr)
        return 3 + interaction;

    return interaction;
}

const juce::Drawable* ButtonReactiveUIElement::getDrawable (int slot) const
{
    // isPositiveAndBelow rejects negative and too-large slots, so any value yields null rather
    // than an out-of-range read.
    return juce::isPositiveAndBelow (slot, (int) drawables.size()) ? drawables[(size_t) slot].get() : nullptr;
}

void ButtonReactiveUIElement::paint (juce::Graphics& g)
{
    if (auto* art = getDrawable (getCurrentSlot()))
        art->drawWithin (g, getLocalBounds().toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

void ButtonReactiveUIElement::buttonClicked (juce::Button*)
{
    repaint();
}

void ButtonReactiveUIElement::buttonStateChanged (juce::Button*)
{
    // buttonStateChanged also fires on hover and press changes. Comparing with the stored toggle
    // state limits this path to real toggle changes.
    if (button.getToggleState() != lastToggleState)
    {
        lastToggleState = button.getToggleState();
        repaint();
    }
}

} // namespace DrellowUI
