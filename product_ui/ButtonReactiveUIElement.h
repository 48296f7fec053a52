#pragma once

#include "widgets/ThreadSafeButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

namespace DrellowUI
{

// A passive piece of panel art that mirrors one toggle button: it shows one of six drawables,
// chosen by the button's toggle state and by whether the pointer is over the button or pressing
// it. It never changes the button and does nothing with clicks on itself.
//
// Drawables 0 to 2 are the on state (normal, over, down), 3 to 5 the off state. Without
// drawable 3 the element shows 0 to 2 whatever the toggle state, so it follows hover and press
// alone. It repaints on the button's hover and press changes and on every change of its toggle
// state, whether made by a click, the host, a preset load or undo. Its registrations on the
// button end with it, so the button may outlive it.
class ButtonReactiveUIElement final : public juce::Component,
                                      private juce::Button::Listener
{
public:
    ButtonReactiveUIElement (ZibAudio::ThreadSafeButton& button,
                             std::unique_ptr<juce::Drawable> onNormal, std::unique_ptr<juce::Drawable> onOver,
                             std::unique_ptr<juce::Drawable> onDown, std::unique_ptr<juce::Drawable> offNormal,
                             std::unique_ptr<juce::Drawable> offOver, std::unique_ptr<juce::Drawable> offDown);
    ~ButtonReactiveUIElement() override;

    void paint (juce::Graphics& g) override;

    // The slot paint draws now (0 to 5), by the rule above; the slot may be empty.
    int getCurrentSlot() const;

    const juce::Drawable* getDrawable (int slot) const;

private:
    void buttonClicked (juce::Button*) override;
    void buttonStateChanged (juce::Button*) override;

    ZibAudio::ThreadSafeButton& button;
    juce::Component::SafePointer<juce::Button> buttonRef;
    std::array<std::unique_ptr<juce::Drawable>, 6> drawables;
    ZibAudio::CallbackRegistration hoverRegistration, pressRegistration;
    bool lastToggleState = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ButtonReactiveUIElement)
};

} // namespace DrellowUI
