# The plug-in's VST3 wrapper and the framework's GUI module are compiled from copies of the
# framework's juce_audio_plugin_client and juce_gui_basics modules in the build tree, with the small
# fixes of cmake/patches applied at configure time. The installed framework is never changed.
#
# vst3-shared-host-run-loop.patch: hosts give every plug-in view the same run loop. JUCE 7.0.5
# removes a closed view's run loop from its set of registrations with erase (key), which drops
# every registration of that run loop, so the plug-in's event handling left the host's loop and
# every other open editor of the plug-in stopped (no repaint, no timer) until another one opened.
# The fix removes one registration per closed view, as later JUCE versions do.
#
# vst3-host-x-errors.patch: inside a plug-in the process's X error handler is the host's, and a
# GTK 2 host (Ardour, Mixbus) ends the process on any X error. The framework makes X requests on
# windows that the host destroys when it likes: it walks up from the focused window with
# XQueryTree when its window loses the focus, reads properties and geometry of its own window,
# paints into it and destroys it after the host has destroyed the window around it. While the
# host's thread is in the wrapper (run loop callbacks, attached, removed, onSize,
# setContentScaleFactor, the view's destructor) a local error handler is in place, as JUCE does
# around its shared memory probe: it drops the errors of the plug-in's own X connection and passes
# any other to the host's handler, which it puts back on the way out. removed() and the view's
# destructor sync first, as the host may stop running the plug-in's loop after them.
#
# peer-keeps-keyboard-focus.patch: when a window gets the native focus back, the framework gives
# the keyboard focus to the component that had it when the window lost the native focus. Inside a
# host the window loses it on every mouse press (the window manager focuses the host's toplevel,
# whose toolkit keeps it on a focus proxy) and the plug-in takes it back while it handles the
# press. A text field opened by that press (a double-click on a value) has the keyboard focus by
# the time the native focus returns, and the framework took it away again: the typed keys went to
# the control clicked before (Return toggled a switch) or to none. The fix leaves the keyboard
# focus where it is when a component of the window has it.

find_program(DRELLOW_PATCH_PROGRAM patch)
if(NOT DRELLOW_PATCH_PROGRAM)
    message(FATAL_ERROR "The program 'patch' is needed to apply cmake/patches to the framework's modules "
                        "(Debian package 'patch': apt-get install patch).")
endif()

set(DRELLOW_PATCHED_JUCE_DIR "${CMAKE_BINARY_DIR}/patched-juce")

# Copies one module of the framework to DRELLOW_PATCHED_JUCE_DIR and applies the patches to the copy.
# FILES are the files the patches change: the framework ships them with CR LF line ends, the patches
# have LF.
function(drellow_patch_juce_module module)
    cmake_parse_arguments(ARG "" "" "PATCHES;FILES" ${ARGN})
    set(_staging "${CMAKE_BINARY_DIR}/patched-juce-staging")
    set(_patched "${DRELLOW_PATCHED_JUCE_DIR}")

    file(REMOVE_RECURSE "${_staging}")
    file(COPY "${JUCE_MODULES_DIR}/${module}" DESTINATION "${_staging}")

    foreach(_file IN LISTS ARG_FILES)
        file(READ "${_staging}/${module}/${_file}" _text)
        string(REPLACE "\r\n" "\n" _text "${_text}")
        file(WRITE "${_staging}/${module}/${_file}" "${_text}")
    endforeach()

    foreach(_patch IN LISTS ARG_PATCHES)
        set(_patch "${CMAKE_SOURCE_DIR}/cmake/patches/${_patch}")
        execute_process(
            COMMAND "${DRELLOW_PATCH_PROGRAM}" -p1 --forward --batch --fuzz=0 --no-backup-if-mismatch -i "${_patch}"
            WORKING_DIRECTORY "${_staging}/${module}"
            RESULT_VARIABLE _result
            OUTPUT_VARIABLE _output
            ERROR_VARIABLE _output)
        if(NOT _result EQUAL 0)
            message(FATAL_ERROR "${_patch} no longer applies to the framework's ${module} in ${JUCE_MODULES_DIR} "
                                "(JUCE ${JUCE_VERSION}). Check whether this JUCE version still needs it, then update "
                                "or remove the patch.\n${_output}")
        endif()
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_patch}")
    endforeach()

    # Only files whose content changed are replaced, so a new configure run rebuilds nothing.
    file(GLOB_RECURSE _files RELATIVE "${_staging}" "${_staging}/${module}/*")
    foreach(_file IN LISTS _files)
        get_filename_component(_folder "${_patched}/${_file}" DIRECTORY)
        file(MAKE_DIRECTORY "${_folder}")
        file(COPY_FILE "${_staging}/${_file}" "${_patched}/${_file}" ONLY_IF_DIFFERENT)
    endforeach()
    file(REMOVE_RECURSE "${_staging}")
endfunction()

drellow_patch_juce_module(juce_audio_plugin_client
    PATCHES vst3-shared-host-run-loop.patch vst3-host-x-errors.patch
    FILES VST3/juce_VST3_Wrapper.cpp)
drellow_patch_juce_module(juce_gui_basics
    PATCHES peer-keeps-keyboard-focus.patch
    FILES windows/juce_ComponentPeer.cpp)

# The framework's VST3 wrapper target compiles the patched copy instead of the installed file.
set_property(TARGET juce_audio_plugin_client_VST3 PROPERTY
    INTERFACE_SOURCES "${DRELLOW_PATCHED_JUCE_DIR}/juce_audio_plugin_client/juce_audio_plugin_client_VST3.cpp")
# Whatever compiles the GUI module (the plug-in, the test variants of the core and the test host)
# compiles the patched copy. Its header is the installed one's unchanged copy; the copy's source
# reads it by a relative path, and no other file of the module is included from elsewhere.
set_property(TARGET juce_gui_basics PROPERTY
    INTERFACE_SOURCES "${DRELLOW_PATCHED_JUCE_DIR}/juce_gui_basics/juce_gui_basics.cpp")

# The wrapper also includes its module's own header by its module path; the plug-in's VST3 target
# finds the copy there first, so no header of the module is read from two places.
function(drellow_use_patched_juce target)
    target_include_directories(${target} SYSTEM BEFORE PRIVATE "${DRELLOW_PATCHED_JUCE_DIR}")
endfunction()
