# Art and fonts of the notification views (bubble, cards, panel and its buttons).
#
# The art is drawn by tools/art/notification_art.py while CMake configures; its button lettering
# is set in the same font the views use for their text, which the script turns into outlines
# with fontTools (Debian's python3-fonttools). The 48 x 48 default picture of a card is
# rasterised from the script's SVG with rsvg-convert.
#
# The two fonts: Inter Medium and Inter Regular (SIL Open Font Licence) from Debian's
# fonts-inter, copied under names of their own.

set(DRELLOW_NOTIFICATION_FONT_SOURCE "/usr/share/fonts/opentype/inter/Inter-Medium.otf")
set(DRELLOW_NOTIFICATION_BODY_FONT_SOURCE "/usr/share/fonts/opentype/inter/Inter-Regular.otf")
foreach(_font IN ITEMS DRELLOW_NOTIFICATION_FONT_SOURCE DRELLOW_NOTIFICATION_BODY_FONT_SOURCE)
    if(NOT EXISTS "${${_font}}")
        message(FATAL_ERROR "${${_font}} is missing: install the Debian package fonts-inter")
    endif()
endforeach()

# The art script needs fontTools: take the first Python that has it (the system's Python
# carries Debian's python3-fonttools even when another Python comes first on PATH).
if(NOT DRELLOW_ART_PYTHON)
    foreach(_python "${Python3_EXECUTABLE}" /usr/bin/python3)
        execute_process(COMMAND "${_python}" -c "import fontTools"
                        RESULT_VARIABLE _missing OUTPUT_QUIET ERROR_QUIET)
        if(_missing EQUAL 0)
            set(DRELLOW_ART_PYTHON "${_python}" CACHE FILEPATH "Python with fontTools, for the art scripts")
            break()
        endif()
    endforeach()
endif()
if(NOT DRELLOW_ART_PYTHON)
    message(FATAL_ERROR "No Python with fontTools found: install the Debian package python3-fonttools")
endif()

set(_notification_dir "${CMAKE_CURRENT_BINARY_DIR}/notification-art")
set(_notification_names
    Notification_Bubble Notification_Bell
    Notification_Card Notification_Card_Hover Notification_Dot
    Notification_Dismiss_Normal Notification_Dismiss_Hover Notification_Dismiss_Click
    Notification_Cap_Left Notification_Cap_Right Notification_Divider
    Notification_Close_Normal Notification_Close_Hover Notification_Close_Click
    Notification_Manual_Normal Notification_Manual_Hover Notification_Manual_Click
    Notification_ClearAll_Normal Notification_ClearAll_Hover Notification_ClearAll_Click
    Notification_Smiley Notification_Counter)
set(_notification_art "")
foreach(_name IN LISTS _notification_names)
    list(APPEND _notification_art "${_notification_dir}/${_name}.svg")
endforeach()
set(_default_picture_svg "${_notification_dir}/DefaultPicture.svg")

drellow_make_generated_files(WHAT "the notification art"
    OUTPUTS ${_notification_art} "${_default_picture_svg}"
    DEPENDS "${CMAKE_SOURCE_DIR}/tools/art/notification_art.py" "${DRELLOW_NOTIFICATION_FONT_SOURCE}"
    COMMAND "${DRELLOW_ART_PYTHON}" "${CMAKE_SOURCE_DIR}/tools/art/notification_art.py"
            --out "${_notification_dir}" --font "${DRELLOW_NOTIFICATION_FONT_SOURCE}")

set(_default_picture "${_notification_dir}/Notification_DefaultPicture.png")
drellow_make_generated_files(WHAT "the notification default picture"
    OUTPUTS "${_default_picture}"
    DEPENDS "${_default_picture_svg}" "${CMAKE_SOURCE_DIR}/tools/art/notification_art.py"
    COMMAND "${DRELLOW_RSVG_CONVERT}" -w 48 -h 48 -o "${_default_picture}" "${_default_picture_svg}")

set(_notification_font "${CMAKE_CURRENT_BINARY_DIR}/fonts/NotificationFont_Medium.otf")
set(_notification_body_font "${CMAKE_CURRENT_BINARY_DIR}/fonts/NotificationFont_Regular.otf")
configure_file("${DRELLOW_NOTIFICATION_FONT_SOURCE}" "${_notification_font}" COPYONLY)
configure_file("${DRELLOW_NOTIFICATION_BODY_FONT_SOURCE}" "${_notification_body_font}" COPYONLY)

list(APPEND DRELLOW_BINARY_RESOURCES
    ${_notification_art}
    "${_default_picture}"
    "${_notification_font}"
    "${_notification_body_font}")
