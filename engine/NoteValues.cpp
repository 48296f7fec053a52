/*
 * Maps note-value indices 1 to 22 to their texts and to delay lengths through one table, ordered
 * triplet, plain, dotted from the shortest value up. Index i reads entry i - 1, and both index
 * lookups turn away indices outside the table.
 */
#include "NoteValues.h"

#include <cstring>

namespace NoteValues
{
    namespace
    {
        enum class Kind { plain, triplet, dotted };

        struct Entry
        {
            const char* text;
            double base;
            Kind kind;
        };

        // Each base is in beats (quarter notes): 1/4 is 1.0, so a 1/8 is half a beat. The four
        // longest values have only a plain form.
        constexpr Entry entries[lastIndex] = {
            { "1/64T", 0.0625, Kind::triplet }, { "1/64", 0.0625, Kind::plain }, { "1/64D", 0.0625, Kind::dotted },
            { "1/32T", 0.125, Kind::triplet },  { "1/32", 0.125, Kind::plain },  { "1/32D", 0.125, Kind::dotted },
            { "1/16T", 0.25, Kind::triplet },   { "1/16", 0.25, Kind::plain },   { "1/16D", 0.25, Kind::dotted },
            { "1/8T", 0.5, Kind::triplet },     { "1/8", 0.5, Kind::plain },     { "1/8D", 0.5, Kind::dotted },
            { "1/4T", 1.0, Kind::triplet },     { "1/4", 1.0, Kind::plain },     { "1/4D", 1.0, Kind::dotted },
            { "1/2T", 2.0, Kind::triplet },     { "1/2", 2.0, Kind::plain },     { "1/2D", 2.0, Kind::dotted },
            { "1/1", 4.0, Kind::plain },        { "2/1", 8.0, Kind::plain },     { "3/1", 12.0, Kind::plain },
            { "4/1", 16.0, Kind::plain },
        };
    }

    const char* textForIndex (int index) noexcept
    {
        if (index < firstIndex || index > lastIndex)
            return "N/A";
        return entries[index - 1].text;
    }

    int indexForText (const char* text) noexcept
    {
        // A linear search over the texts. The returned index is one more than the array position,
        // so "1/64T" gives 1.
        for (int i = 0; i < lastIndex; ++i)
            if (std::strcmp (entries[i].text, text) == 0)
                return i + 1;
        return -1;
    }

    double lengthMs (double beatMs, int index) noexcept
    {
        if (index < firstIndex || index > lastIndex)
            return 0.0;

        const auto& entry = entries[index - 1];
        // With beatMs 500 and index 10 ("1/8T", base 0.5), x is 250 and the triplet gives 250 -
        // 250 * 0.33333333333333, about 166.67 ms. Index 12 ("1/8D") gives 250 + 125 = 375 ms.
        const double x = beatMs * entry.base;

        switch (entry.kind)
        {
            case Kind::triplet: return x + x * (-0.33333333333333);
            case Kind::dotted:  return x + x * 0.5;
            case Kind::plain:   break;
        }
        return x;
    }
}
