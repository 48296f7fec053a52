# Art, font and manual of the editor widgets: the animated maker logo, the product logo,
# the window-size selector, the waiting overlay and the user manual. Everything is made from
# the scripts in tools/art, the groff source of the manual and the Roboto font of Debian's
# fonts-roboto-unhinted package.
#
# juce_add_binary_data wants its files to exist when the project is configured, and its own
# build step only watches its list of file names. So the files are made here, while CMake
# configures: each group again whenever one of its sources is newer than its outputs, and the
# sources are configure dependencies, so editing one re-runs this on the next build.

find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(DRELLOW_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(DRELLOW_GROFF groff REQUIRED)

set(_widget_art_dir "${CMAKE_CURRENT_BINARY_DIR}/widget-art")
set(_art_tools "${CMAKE_SOURCE_DIR}/tools/art")

# Runs COMMAND when an output is missing or older than a dependency.
function(_drellow_make_widget_files)
    cmake_parse_arguments(ARG "" "WHAT" "OUTPUTS;DEPENDS;COMMAND" ${ARGN})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ARG_DEPENDS})

    set(_stale FALSE)
    foreach(_output IN LISTS ARG_OUTPUTS)
        foreach(_dependency IN LISTS ARG_DEPENDS)
            if(NOT EXISTS "${_output}" OR "${_dependency}" IS_NEWER_THAN "${_output}")
                set(_stale TRUE)
            endif()
        endforeach()
    endforeach()

    if(_stale)
        message(STATUS "Making ${ARG_WHAT}")
        file(MAKE_DIRECTORY "${_widget_art_dir}")
        execute_process(COMMAND ${ARG_COMMAND} RESULT_VARIABLE _result ERROR_VARIABLE _errors)
        if(NOT _result EQUAL 0)
            message(FATAL_ERROR "Making ${ARG_WHAT} failed (${_result}): ${_errors}")
        endif()
        foreach(_output IN LISTS ARG_OUTPUTS)
            if(NOT EXISTS "${_output}")
                message(FATAL_ERROR "Making ${ARG_WHAT} did not produce ${_output}")
            endif()
        endforeach()
    endif()
endfunction()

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
_drellow_make_widget_files(WHAT "the maker logo frames"
    OUTPUTS ${_logo_frames}
    DEPENDS "${_art_tools}/zib_logo_frames.py"
    COMMAND "${Python3_EXECUTABLE}" "${_art_tools}/zib_logo_frames.py"
            --out "${_widget_art_dir}/logo" --rsvg "${DRELLOW_RSVG_CONVERT}")

# Product logo looks.
set(_product_logo
    "${_widget_art_dir}/Drellow_Normal.svg"
    "${_widget_art_dir}/Drellow_Hover.svg"
    "${_widget_art_dir}/Drellow_Click.svg")
_drellow_make_widget_files(WHAT "the product logo"
    OUTPUTS ${_product_logo}
    DEPENDS "${_art_tools}/product_logo.py"
    COMMAND "${Python3_EXECUTABLE}" "${_art_tools}/product_logo.py" --out "${_widget_art_dir}")

# Window-size selector: six radio images and three box images.
set(_window_size_art "")
foreach(_name Radio_Off_Normal Radio_Off_Over Radio_Off_Down Radio_On_Normal Radio_On_Over
              Radio_On_Down Box_Normal Box_Over Box_Down)
    list(APPEND _window_size_art "${_widget_art_dir}/WindowSize_${_name}.svg")
endforeach()
_drellow_make_widget_files(WHAT "the window-size selector images"
    OUTPUTS ${_window_size_art}
    DEPENDS "${_art_tools}/window_size_selector_art.py"
    COMMAND "${Python3_EXECUTABLE}" "${_art_tools}/window_size_selector_art.py" --out "${_widget_art_dir}")

# Waiting overlay: the centre icon and three half rings.
set(_waiting_art
    "${_widget_art_dir}/Waiting_Icon.svg"
    "${_widget_art_dir}/Waiting_Arc_Outer.svg"
    "${_widget_art_dir}/Waiting_Arc_Middle.svg"
    "${_widget_art_dir}/Waiting_Arc_Inner.svg")
_drellow_make_widget_files(WHAT "the waiting overlay images"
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
_drellow_make_widget_files(WHAT "the window-size selector font"
    OUTPUTS "${_window_size_font}"
    DEPENDS "${_roboto}"
    COMMAND "${CMAKE_COMMAND}" -E copy "${_roboto}" "${_window_size_font}")

# The user manual, typeset from its groff source.
set(_manual_source "${CMAKE_CURRENT_SOURCE_DIR}/manual/Manual.ms")
set(_manual_pdf "${_widget_art_dir}/Manual.pdf")
_drellow_make_widget_files(WHAT "the manual"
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
