#pragma once

// The note-value vocabulary of synchronised loop times, shared by the DSP patch, the parameter
// value texts and the editor's value labels. Index 1 to 22; anything else is not a note value.
namespace NoteValues
{
    constexpr int firstIndex = 1;
    constexpr int lastIndex = 22;

    // "1/64T" ... "4/1", or "N/A" outside 1..22.
    const char* textForIndex (int index) noexcept;

    // The index of a text equal to one of the table's (case-sensitive), or -1.
    int indexForText (const char* text) noexcept;

    // Delay length in milliseconds for a beat (quarter note) length and a note index, computed the
    // way the loop delay does it: x = beat * base, a triplet adds x * -0.33333333333333,
    // a dotted value adds x * 0.5. Indices outside the table give 0.
    double lengthMs (double beatMs, int index) noexcept;
}
