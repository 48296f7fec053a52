# Art of the visualiser screen: the background with its grid, the glass gloss and a vector
# fallback, drawn by tools/art/display_art.py and rasterised while CMake configures
# (cmake/DrellowGeneratedFiles.cmake).

set(_display_art_dir "${CMAKE_CURRENT_BINARY_DIR}/visualiser-art")
set(_display_art
    "${_display_art_dir}/Display_BG.png"
    "${_display_art_dir}/Display_Glanz.png"
    "${_display_art_dir}/DisplayBG_Drellow_Fallback.svg")
drellow_make_generated_files(WHAT "the visualiser screen art"
    OUTPUTS ${_display_art}
    DEPENDS "${CMAKE_SOURCE_DIR}/tools/art/display_art.py"
    COMMAND "${Python3_EXECUTABLE}" "${CMAKE_SOURCE_DIR}/tools/art/display_art.py"
            --out "${_display_art_dir}" --rsvg "${DRELLOW_RSVG_CONVERT}")

list(APPEND DRELLOW_BINARY_RESOURCES ${_display_art})
