# Files made while CMake configures (art rasterised from our scripts, fonts copied from packages,
# the manual typeset). juce_add_binary_data wants its files to exist when the project is
# configured, and its own build step only watches its list of file names. So each group of files
# is made again whenever one of its sources is newer than its outputs, and the sources are
# configure dependencies, so editing one re-runs this on the next build.

find_package(Python3 REQUIRED COMPONENTS Interpreter)
# The art scripts import each other: their compiled modules would land in tools/art/__pycache__,
# inside the sources. Every script runs while CMake configures, so this covers them all.
set(ENV{PYTHONDONTWRITEBYTECODE} 1)
find_program(DRELLOW_RSVG_CONVERT rsvg-convert REQUIRED)

# Runs COMMAND when an output is missing or older than a dependency.
function(drellow_make_generated_files)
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
        foreach(_output IN LISTS ARG_OUTPUTS)
            get_filename_component(_output_dir "${_output}" DIRECTORY)
            file(MAKE_DIRECTORY "${_output_dir}")
        endforeach()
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
