# Resources of the preset bar and browser: the arrow and close art, the bar's typeface and the
# factory-preset archive built from the preset sources in factory_presets/.

# Arrow and close button art (hand-written SVG).
foreach(kind Undo Redo Previous Next)
    foreach(state Normal Hover Click)
        list(APPEND DRELLOW_BINARY_RESOURCES "${CMAKE_CURRENT_LIST_DIR}/presets/art/${kind}_${state}.svg")
    endforeach()
endforeach()
list(APPEND DRELLOW_BINARY_RESOURCES
    "${CMAKE_CURRENT_LIST_DIR}/presets/art/Close_Normal.svg"
    "${CMAKE_CURRENT_LIST_DIR}/presets/art/Close_Hover.svg")

# The preset name typeface: Inter Regular (SIL Open Font License) from Debian's fonts-inter,
# copied under a name of its own so that it cannot clash with other embedded fonts.
set(DRELLOW_PRESET_BAR_FONT_SOURCE "/usr/share/fonts/opentype/inter/Inter-Regular.otf")
if(NOT EXISTS "${DRELLOW_PRESET_BAR_FONT_SOURCE}")
    message(FATAL_ERROR "${DRELLOW_PRESET_BAR_FONT_SOURCE} is missing: install the Debian package fonts-inter")
endif()
set(DRELLOW_PRESET_BAR_FONT "${CMAKE_CURRENT_BINARY_DIR}/PresetBarFont.otf")
configure_file("${DRELLOW_PRESET_BAR_FONT_SOURCE}" "${DRELLOW_PRESET_BAR_FONT}" COPYONLY)
list(APPEND DRELLOW_BINARY_RESOURCES "${DRELLOW_PRESET_BAR_FONT}")

# The factory presets: 32 entries in this order, folder entries (ending in "/") before their files.
file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/factory_presets/entries.txt" DRELLOW_FACTORY_PRESET_ENTRIES)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/factory_presets/entries.txt")

set(_factory_root "${CMAKE_CURRENT_LIST_DIR}/factory_presets")
set(_factory_files "")
foreach(entry IN LISTS DRELLOW_FACTORY_PRESET_ENTRIES)
    if(NOT entry MATCHES "/$")
        list(APPEND _factory_files "${_factory_root}/${entry}")
    endif()
endforeach()

# The binary-data step reads its files when CMake configures and does not watch them afterwards,
# so every source of these resources is a configure dependency: changing one re-runs CMake, which
# packs the archive again and regenerates the embedded data.
find_program(DRELLOW_ZIP_EXECUTABLE zip REQUIRED)
set(DRELLOW_FACTORY_PRESETS_ZIP "${CMAKE_CURRENT_BINARY_DIR}/Factory_Presets.zip")
set(_pack_script "${CMAKE_SOURCE_DIR}/tools/presets/PackFactoryPresets.cmake")

execute_process(COMMAND "${CMAKE_COMMAND}" -DZIP_EXECUTABLE=${DRELLOW_ZIP_EXECUTABLE} -DSOURCE_DIR=${_factory_root}
                        -DENTRIES_FILE=${CMAKE_CURRENT_LIST_DIR}/factory_presets/entries.txt
                        -DOUTPUT=${DRELLOW_FACTORY_PRESETS_ZIP} -P "${_pack_script}"
                RESULT_VARIABLE _pack_result)
if(NOT _pack_result EQUAL 0)
    message(FATAL_ERROR "Packing the factory presets failed")
endif()
list(APPEND DRELLOW_BINARY_RESOURCES "${DRELLOW_FACTORY_PRESETS_ZIP}")

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${_factory_files} "${_pack_script}" "${DRELLOW_PRESET_BAR_FONT_SOURCE}")
foreach(resource IN LISTS DRELLOW_BINARY_RESOURCES)
    if(resource MATCHES "/presets/art/")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${resource}")
    endif()
endforeach()
