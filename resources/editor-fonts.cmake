# The editor's two typefaces, taken when the build is configured from the installed Debian font packages
# (scripts/extra-packages.txt) under fixed resource names:
#   CaptionFont.ttf  Roboto Condensed Medium   (fonts-roboto-unhinted, Apache licence 2.0)
#   DisplayFont.ttf  Roboto Condensed Regular  (fonts-roboto-unhinted, Apache licence 2.0)
set(DRELLOW_CAPTION_FONT_SOURCE "/usr/share/fonts/truetype/roboto/unhinted/RobotoCondensed-Medium.ttf")
set(DRELLOW_DISPLAY_FONT_SOURCE "/usr/share/fonts/truetype/roboto/unhinted/RobotoCondensed-Regular.ttf")

foreach(_font IN ITEMS DRELLOW_CAPTION_FONT_SOURCE DRELLOW_DISPLAY_FONT_SOURCE)
    if(NOT EXISTS "${${_font}}")
        message(FATAL_ERROR "Font ${${_font}} is missing: run scripts/install-dependencies.sh")
    endif()
endforeach()

set(_caption_font "${CMAKE_CURRENT_BINARY_DIR}/fonts/CaptionFont.ttf")
set(_display_font "${CMAKE_CURRENT_BINARY_DIR}/fonts/DisplayFont.ttf")

# juce_add_binary_data wants its files when CMake configures, so they are copied then (and again
# whenever the package's file changes).
configure_file("${DRELLOW_CAPTION_FONT_SOURCE}" "${_caption_font}" COPYONLY)
configure_file("${DRELLOW_DISPLAY_FONT_SOURCE}" "${_display_font}" COPYONLY)

list(APPEND DRELLOW_BINARY_RESOURCES "${_caption_font}" "${_display_font}")
