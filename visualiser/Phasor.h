#pragma once

#include <cmath>

// A phase accumulator in [0, 1): the oscilloscope's sweep position. Each step adds the increment;
// a phase of 1 or more either wraps back by whole turns or, in clamp mode, stops at exactly 1.
template <typename FloatType>
class Phasor
{
public:
    enum class EndMode { wrap, clamp };

    Phasor() = default;
    Phasor (FloatType initialIncrement, FloatType initialPhase = 0, EndMode initialEndMode = EndMode::wrap) noexcept
        : phase (initialPhase), increment (initialIncrement), endMode (initialEndMode) {}

    // Advances the phase by one increment and returns it.
    FloatType next() noexcept
    {
        phase = applyEnd (phase + increment);
        return phase;
    }

    // value advanced by numSteps increments, with the end rule applied; the phase is unchanged.
    FloatType incValue (FloatType value, int numSteps) const noexcept
    {
        return applyEnd (value + (FloatType) numSteps * increment);
    }

    // The same advance on the range [min, max): value is taken as a position in that range.
    // An empty or reversed range returns value unchanged.
    FloatType incValue (FloatType value, FloatType min, FloatType max, int numSteps) const noexcept
    {
        if (! (min < max))
            return value;

        const FloatType span = max - min;
        return min + span * applyEnd ((value - min) / span + (FloatType) numSteps * increment);
    }

    // Takes whole turns off a value of 1 or more. value - floor (value) is exactly what
    // subtracting 1 until the value is below 1 gives, but it also ends for values so large
    // that subtracting 1 no longer changes them. Values that are not finite give 0.
    static FloatType wrap (FloatType value) noexcept
    {
        if (! std::isfinite (value))
            return 0;

        return value >= (FloatType) 1 ? value - std::floor (value) : value;
    }

    FloatType phase = 0;
    FloatType increment = 0;
    EndMode endMode = EndMode::wrap;

private:
    FloatType applyEnd (FloatType value) const noexcept
    {
        if (endMode == EndMode::clamp && value >= (FloatType) 1)
            return 1;

        return wrap (value);
    }
};
