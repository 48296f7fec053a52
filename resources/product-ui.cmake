# Art of the product panel: the background, the tape decks, the switches, the knobs, the Spread
# control and the value-label plates. Every file is drawn by the scripts in tools/art while
# CMake configures (cmake/DrellowGeneratedFiles.cmake); the PNGs are rasterised with
# rsvg-convert from SVG sources written to panel-art-src.

set(_panel_art_dir "${CMAKE_CURRENT_BINARY_DIR}/panel-art")
set(_panel_art_work "${CMAKE_CURRENT_BINARY_DIR}/panel-art-src")
set(_art_tools "${CMAKE_SOURCE_DIR}/tools/art")
set(_panel_art_common "${_art_tools}/panel_art_common.py")

# Background, 3257 x 1324 pixels, and the same image reduced to the size the default editor
# draws it at (so the first editor neither decodes the full image nor reduces it).
set(_panel_background "${_panel_art_dir}/Background.png" "${_panel_art_dir}/Background_Reduced.png")
drellow_make_generated_files(WHAT "the panel background"
    OUTPUTS ${_panel_background}
    DEPENDS "${_art_tools}/panel_background.py" "${_panel_art_common}"
    COMMAND "${Python3_EXECUTABLE}" "${_art_tools}/panel_background.py"
            --out "${_panel_art_dir}" --work "${_panel_art_work}" --rsvg "${DRELLOW_RSVG_CONVERT}")

# Switches: power, reverse, Freeze, time mode, and the Freeze and time-mode indicator lines.
set(_panel_switch_art "")
foreach(_side L R)
    foreach(_toggle Off On)
        foreach(_state Normal Hover Click)
            list(APPEND _panel_switch_art "${_panel_art_dir}/Power_${_side}_${_toggle}_${_state}.svg")
        endforeach()
        foreach(_state Disabled Normal Hover Click)
            list(APPEND _panel_switch_art "${_panel_art_dir}/Reverse_${_side}_${_toggle}_${_state}.svg")
        endforeach()
    endforeach()
endforeach()
foreach(_toggle Off On)
    foreach(_state Normal Hover Click)
        list(APPEND _panel_switch_art
            "${_panel_art_dir}/Freeze_${_toggle}_${_state}.svg"
            "${_panel_art_dir}/Note_${_toggle}_${_state}.svg"
            "${_panel_art_dir}/Freeze_Line_${_toggle}_${_state}.svg")
    endforeach()
endforeach()
foreach(_state Normal Hover Click)
    list(APPEND _panel_switch_art "${_panel_art_dir}/Note_Line_${_state}.svg")
endforeach()
drellow_make_generated_files(WHAT "the panel switch art"
    OUTPUTS ${_panel_switch_art}
    DEPENDS "${_art_tools}/panel_switch_art.py" "${_panel_art_common}"
    COMMAND "${Python3_EXECUTABLE}" "${_art_tools}/panel_switch_art.py" --out "${_panel_art_dir}")

# Tape decks: seams, speed keys and the reverse light strip.
set(_panel_deck_art
    "${_panel_art_dir}/Links_Fugen_BG.svg"
    "${_panel_art_dir}/Links_Fugen_ON.svg"
    "${_panel_art_dir}/Rechts_Fugen_BG.svg"
    "${_panel_art_dir}/Rechts_Fugen_on.svg"
    "${_panel_art_dir}/Speed_On_Normal.svg")
foreach(_side L R)
    foreach(_toggle Off On)
        foreach(_state Disabled Normal Hover Click)
            list(APPEND _panel_deck_art "${_panel_art_dir}/Speed_${_side}_${_toggle}_${_state}.svg")
        endforeach()
    endforeach()
endforeach()
foreach(_speed Off Slow Normal Fast)
    list(APPEND _panel_deck_art "${_panel_art_dir}/Dot_Lines_${_speed}.svg")
endforeach()
drellow_make_generated_files(WHAT "the tape deck art"
    OUTPUTS ${_panel_deck_art}
    DEPENDS "${_art_tools}/panel_deck_art.py" "${_panel_art_common}"
    COMMAND "${Python3_EXECUTABLE}" "${_art_tools}/panel_deck_art.py" --out "${_panel_art_dir}")

# Knobs: Age and Shine, Feedback and time, Gain, and the Mix bar.
set(_panel_knob_art "")
foreach(_name Age_BG Age_Mask Age_Symbol_BG Age_Symbol_Mask Bright_Symbol_BG Bright_Symbol_Mask
              Basetime_BG Basetime_Mask Gain_BG Gain_Mask Gain_Indicator_L Gain_Indicator_R
              Gain_Indicator_Disabled Mix_BG Mix_Mask)
    list(APPEND _panel_knob_art "${_panel_art_dir}/${_name}.svg")
endforeach()
foreach(_name Age_Shadow Age_Shadow_Symbol Bright_Shadow_Symbol Basetime_Shadow Gain_Shadow)
    list(APPEND _panel_knob_art "${_panel_art_dir}/${_name}.png")
endforeach()
drellow_make_generated_files(WHAT "the panel knob art"
    OUTPUTS ${_panel_knob_art}
    DEPENDS "${_art_tools}/panel_knob_art.py" "${_panel_art_common}"
    COMMAND "${Python3_EXECUTABLE}" "${_art_tools}/panel_knob_art.py"
            --out "${_panel_art_dir}" --work "${_panel_art_work}" --rsvg "${DRELLOW_RSVG_CONVERT}")

# The Spread control.
set(_panel_spread_art "")
foreach(_name Spread_Dots_BG Spread_Dots_Mono Spread_Dots_Mask Spread_Knob_BG Spread_Knob_Mono
              Spread_Knob_Mask Spread_Dot_Indicator_12 Spread_Dot_Indicator_0)
    list(APPEND _panel_spread_art "${_panel_art_dir}/${_name}.svg")
endforeach()
drellow_make_generated_files(WHAT "the Spread control art"
    OUTPUTS ${_panel_spread_art}
    DEPENDS "${_art_tools}/panel_spread_art.py" "${_panel_art_common}"
    COMMAND "${Python3_EXECUTABLE}" "${_art_tools}/panel_spread_art.py" --out "${_panel_art_dir}")

# Value-label plates.
set(_panel_label_art "")
foreach(_name Off_Normal Off_Hover Off_Click On_Normal On_Hover On_Click
              MS_Off_Normal MS_On_Normal MS_On_Hover MS_On_Click)
    list(APPEND _panel_label_art "${_panel_art_dir}/Number_Frame_${_name}.svg")
endforeach()
drellow_make_generated_files(WHAT "the value-label plates"
    OUTPUTS ${_panel_label_art}
    DEPENDS "${_art_tools}/panel_label_art.py" "${_panel_art_common}"
    COMMAND "${Python3_EXECUTABLE}" "${_art_tools}/panel_label_art.py" --out "${_panel_art_dir}")

list(APPEND DRELLOW_BINARY_RESOURCES
    ${_panel_background}
    ${_panel_switch_art}
    ${_panel_deck_art}
    ${_panel_knob_art}
    ${_panel_spread_art}
    ${_panel_label_art})
