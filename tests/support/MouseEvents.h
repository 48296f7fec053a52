#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace TestSupport
{
    // A synthetic mouse event on `component` at `position` (component coordinates), for calling
    // a component's mouse handlers directly.
    inline juce::MouseEvent mouseEvent (juce::Component& component, juce::Point<float> position,
                                        juce::ModifierKeys mods, int clicks = 1, bool dragged = false)
    {
        // Every event gets a later time than the one before (the slider ignores a second wheel
        // event with the same time).
        static juce::int64 lastMillis = 0;
        lastMillis = juce::jmax (lastMillis + 1, juce::Time::currentTimeMillis());
        const auto now = juce::Time (lastMillis);
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &component, &component, now, position, now, clicks, dragged);
    }

    inline juce::ModifierKeys leftButton (int extraModifiers = 0)
    {
        return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | extraModifiers);
    }

    inline juce::ModifierKeys rightButton (int extraModifiers = 0)
    {
        return juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier | extraModifiers);
    }

    inline juce::MouseWheelDetails wheelUp (float amount = 0.5f)
    {
        juce::MouseWheelDetails wheel;
        wheel.deltaX = 0.0f;
        wheel.deltaY = amount;
        wheel.isReversed = false;
        wheel.isSmooth = false;
        wheel.isInertial = false;
        return wheel;
    }
}
