#pragma once

#include "CallbackList.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace ZibAudio
{

// The part of every editor control through which other widgets follow it: its hover, press and
// wheel events as callback lists, and three queries that read the component's own state
// directly (no lock), so a widget that knows a control only through this interface can ask it.
//
// Registrants that may be destroyed before the control (value labels, hover names, switch art)
// register with addScoped or addGuarded, so the control never calls into a deleted object.
class ThreadSafeComponent
{
public:
    using HoverCallbacks = CallbackList<bool /*isOver*/>;
    using PressCallbacks = CallbackList<bool /*isDown*/, juce::ModifierKeys>;
    using WheelCallbacks = CallbackList<juce::MouseWheelDetails, bool /*before*/>;

    virtual ~ThreadSafeComponent() = default;

    // False when the control or any of its parents is disabled.
    virtual bool isComponentEnabled() const = 0;
    virtual juce::String getComponentName() const = 0;
    // Bounds relative to the parent.
    virtual juce::Rectangle<int> getComponentBounds() const = 0;

    // Called with true when the mouse enters the control, false when it leaves.
    HoverCallbacks hoverCallbacks;
    // Called with true after a press was handled, false after a release, and the event's keys.
    PressCallbacks pressCallbacks;
    // Called around a slider's wheel handling: true before, false after.
    WheelCallbacks wheelCallbacks;

    // True when both ctrl and the command key are held. Only a Mac keyboard has a command key
    // distinct from ctrl; elsewhere the framework reports ctrl as command too, and treating that
    // as "both held" would swallow every plain ctrl-click, so the combination never holds there.
    static bool isCtrlAndCommandHeld (juce::ModifierKeys mods) noexcept;
};

} // namespace ZibAudio
