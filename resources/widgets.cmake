# Art, font and manual of the editor widgets: the animated maker logo, the product logo,
# the window-size selector, the waiting overlay and the user manual. Everything is made from
# the scripts in tools/art, the groff source of the manual and the Roboto font of Debian's
# fonts-roboto-unhinted package, while CMake configures (cmake/DrellowGeneratedFiles.cmake).

find_program(DRELLOW_GROFF groff REQUIRED)

set(_widget_art_dir "${CMAKE_CURRENT_BINARY_DIR}/widget-art")
set(_art_tools "${CMAKE_SOURCE_DIR}/tools/art")

# The 95 frames of the maker logo, ziblogo000.png to ziblogo094.png, 300 x 168 pixels.
set(_logo_frames "")
foreach(_frame RANGE 0 94)
    string(LENGTH "${_frame}" _digits)
    if(_digits EQUAL 1)
        set(_frame "00${_frame}")
    elseif(_digits EQUAL 2)
        set(_frame "0${_frame}")
    endif()
    list(APPEND _logo_frames "${_widget_art_dir}/logo/ziblogo${_frame}.png")
endforeach()
drellow_make_generated_files(WHAT "the maker logo frames"
    OUTPUTS ${_logo_frames}
    DEPENDS "${_art_tools}/zib_logo_frames.py"
    COMMAND "${Python3_EXECUTABLE}" "${_art_tools}/zib_logo_frames.py"
            --out "${_widget_art_dir}/logo" --rsvg "${DRELLOW_RSVG_CONVERT}")

# Product logo looks.
set(_product_logo
    "${_widget_art_dir}/Drellow_Normal.svg"
    "${_widget_art_dir}/Drellow_Hover.svg"
    "${_widget_art_dir}/Drellow_Click.svg")
drellow_make_generated_files(WHAT "the product logo"
    OUTPUTS ${_product_logo}
    DEPENDS "${_art_tools}/product_logo.py"
    COMMAND "${Python3_EXECUTABLE}" "${_art_tools}/product_logo.py" --out "${_widget_art_dir}")

# Window-size selector: six radio images and three box images.
set(_window_size_art "")
foreach(_name Radio_Off_Normal Radio_Off_Over Radio_Off_Down Radio_On_Normal Radio_On_Over
              Radio_On_Down Box_Normal Box_Over Box_Down)
    list(APPEND _window_size_art "${_widget_art_dir}/WindowSize_${_name}.svg")
endforeach()
drellow_make_generated_files(WHAT "the window-size selector images"
    OUTPUTS ${_window_size_art}
    DEPENDS "${_art_tools}/window_size_selector_art.py"
    COMMAND "${Python3_EXECUTABLE}" "${_art_tools}/window_size_selector_art.py" --out "${_widget_art_dir}")

# Waiting overlay: the centre icon and three half rings.
set(_waiting_art
    "${_widget_art_dir}/Waiting_Icon.svg"
    "${_widget_art_dir}/Waiting_Arc_Outer.svg"
    "${_widget_art_dir}/Waiting_Arc_Middle.svg"
    "${_widget_art_dir}/Waiting_Arc_Inner.svg")
drellow_make_generated_files(WHAT "the waiting overlay images"
    OUTPUTS ${_waiting_art}
    DEPENDS "${_art_tools}/waiting_overlay_art.py"
    COMMAND "${Python3_EXECUTABLE}" "${_art_tools}/waiting_overlay_art.py" --out "${_widget_art_dir}")

# The window-size selector's font: Roboto Regular from the installed Debian package, copied
# under a name of its own so that its resource name cannot meet another font's.
set(_roboto "")
foreach(_candidate
        /usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf
        /usr/share/fonts/truetype/roboto/unhinted/Roboto-Regular.ttf
        /usr/share/fonts/truetype/roboto/hinted/Roboto-Regular.ttf)
    if(EXISTS "${_candidate}" AND NOT _roboto)
        set(_roboto "${_candidate}")
    endif()
endforeach()
if(NOT _roboto)
    message(FATAL_ERROR "Roboto-Regular.ttf not found: install the fonts-roboto-unhinted package")
endif()
set(_window_size_font "${_widget_art_dir}/WindowSizeFont_Roboto.ttf")
drellow_make_generated_files(WHAT "the window-size selector font"
    OUTPUTS "${_window_size_font}"
    DEPENDS "${_roboto}"
    COMMAND "${CMAKE_COMMAND}" -E copy "${_roboto}" "${_window_size_font}")

# The user manual, typeset from its groff source.
set(_manual_source "${CMAKE_CURRENT_SOURCE_DIR}/manual/Manual.ms")
set(_manual_pdf "${_widget_art_dir}/Manual.pdf")
drellow_make_generated_files(WHAT "the manual"
    OUTPUTS "${_manual_pdf}"
    DEPENDS "${_manual_source}" "${CMAKE_CURRENT_SOURCE_DIR}/manual/typeset.cmake"
    COMMAND "${CMAKE_COMMAND}" -DGROFF=${DRELLOW_GROFF} -DSOURCE=${_manual_source}
            -DOUTPUT=${_manual_pdf} -P "${CMAKE_CURRENT_SOURCE_DIR}/manual/typeset.cmake")

list(APPEND DRELLOW_BINARY_RESOURCES
    ${_logo_frames}
    ${_product_logo}
    ${_window_size_art}
    ${_waiting_art}
    "${_window_size_font}"
    "${_manual_pdf}")
