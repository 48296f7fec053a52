/*
 * Maps each switch look to its eight art resource names and builds a DrawableButtonLAF from them.
 * switchArtNames holds the table, one row per look. makeSwitchLook asks the art source for each
 * name in slot order and hands the eight results to the look's constructor.
 */
#include "product_ui/SwitchLooks.h"

namespace DrellowUI
{

std::array<const char*, 8> switchArtNames (SwitchLook look) noexcept
{
    // Only the two reverse rows fill all eight slots; the power, freeze and time-mode rows leave
    // slots 0 and 4 null.
    switch (look)
    {
        case SwitchLook::tape1Power:
            return { nullptr, "Power_L_Off_Normal_svg", "Power_L_Off_Hover_svg", "Power_L_Off_Click_svg",
                     nullptr, "Power_L_On_Normal_svg",  "Power_L_On_Hover_svg",  "Power_L_On_Click_svg" };
        case SwitchLook::tape2Power:
            return { nullptr, "Power_R_Off_Normal_svg", "Power_R_Off_Hover_svg", "Power_R_Off_Click_svg",
                     nullptr, "Power_R_On_Normal_svg",  "Power_R_On_Hover_svg",  "Power_R_On_Click_svg" };
        case SwitchLook::freeze:
            return { nullptr, "Freeze_Off_Normal_svg", "Freeze_Off_Hover_svg", "Freeze_Off_Click_svg",
                     nullptr, "Freeze_On_Normal_svg",  "Freeze_On_Hover_svg",  "Freeze_On_Click_svg" };
        case SwitchLook::timeMode:
            return { nullptr, "Note_Off_Normal_svg", "Note_Off_Hover_svg", "Note_Off_Click_svg",
                     nullptr, "Note_On_Normal_svg",  "Note_On_Hover_svg",  "Note_On_Click_svg" };
        case SwitchLook::tape1Reverse:
            return { "Reverse_L_Off_Disabled_svg", "Reverse_L_Off_Normal_svg", "Reverse_L_Off_Hover_svg", "Reverse_L_Off_Click_svg",
                     "Reverse_L_On_Disabled_svg",  "Reverse_L_On_Normal_svg",  "Reverse_L_On_Hover_svg",  "Reverse_L_On_Click_svg" };
        case SwitchLook::tape2Reverse:
            return { "Reverse_R_Off_Disabled_svg", "Reverse_R_Off_Normal_svg", "Reverse_R_Off_Hover_svg", "Reverse_R_Off_Click_svg",
                     "Reverse_R_On_Disabled_svg",  "Reverse_R_On_Normal_svg",  "Reverse_R_On_Hover_svg",  "Reverse_R_On_Click_svg" };
    }

    // Reached only for a value that is none of the six looks; it yields eight null names.
    return {};
}

DrawableButtonLAF makeSwitchLook (SwitchLook look, const ArtSource& art)
{
    // Each slot is looked up on its own, so the switches without disabled art pass null for slots
    // 0 and 4.
    const auto names = switchArtNames (look);
    return DrawableButtonLAF (art.drawable (names[0]), art.drawable (names[1]), art.drawable (names[2]), art.drawable (names[3]),
                              art.drawable (names[4]), art.drawable (names[5]), art.drawable (names[6]), art.drawable (names[7]));
}

} // namespace DrellowUI
