#pragma once

#include "Phasor.h"

namespace ZibAudio::Oscilloscope
{
    // A sweep length as a note value: numerator / denominator of a whole note.
    struct SweepNoteValue
    {
        int numerator;
        int denominator;
    };

    // The seven sweep lengths the display offers, from a whole note to a 1/64 note.
    inline constexpr SweepNoteValue sweepNoteValues[] = {
        { 1, 1 }, { 1, 2 }, { 1, 4 }, { 1, 8 }, { 1, 16 }, { 1, 32 }, { 1, 64 },
    };

    inline constexpr int numSweepNoteValues = (int) (sizeof (sweepNoteValues) / sizeof (sweepNoteValues[0]));

    // Beats (quarter notes) per sweep of a note index; an index outside the table counts as 4/4.
    inline constexpr float beatsPerSweep (int noteIndex) noexcept
    {
        const SweepNoteValue value = (noteIndex >= 0 && noteIndex < numSweepNoteValues) ? sweepNoteValues[noteIndex]
                                                                                        : SweepNoteValue { 4, 4 };
        return 4.0f * (float) value.numerator / (float) value.denominator;
    }

    // The sweep's phase rule: wrap mode 0 takes whole turns off, 1 stops at exactly 1, and any
    // other value leaves the phase as it is.
    inline float advanceSweepPhase (float phase, float amount, int wrapMode) noexcept
    {
        const float raw = phase + amount;

        if (raw < 1.0f)
            return raw;

        if (wrapMode == 0)
            return Phasor<float>::wrap (raw);

        return wrapMode == 1 ? 1.0f : raw;
    }
}
